#pragma once
#include <functional>
#include <map>
#include <string>

namespace platform {

/// The crash reporter of the analytics SDK.
class CrashReporting {
  public:
    /// Owned by its analytics SDK.
    virtual ~CrashReporting() = default;
    /// From now on an uncaught exception (or a fatal signal) writes a fatal report.
    virtual void set_report_uncaught_exceptions_as_fatal(bool report) = 0;
    /// True once reporting is switched on.
    virtual bool reports_uncaught_exceptions() const = 0;
};

/// The analytics and crash-reporting SDK.
class Analytics {
  public:
    /// Status of a dependency check that found everything it needs.
    static constexpr int available = 0;

    /// The SDK lives as long as its longest user.
    virtual ~Analytics() = default;
    /// Checks (and repairs what it can of) what the SDK needs; `done` gets the status on the main
    /// thread, never inside this call.
    virtual void check_and_fix_dependencies(std::function<void(int status)> done) = 0;
    /// Takes the default app instance, which initialises the SDK.
    virtual void default_app() = 0;
    /// Records a named event with its parameters.
    virtual void log_event(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
    /// The crash reporter.
    virtual CrashReporting& crash_reporting() = 0;
};

} // namespace platform
