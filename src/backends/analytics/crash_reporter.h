#pragma once
#include <filesystem>

#include "platform/analytics.h"

namespace analytics {

/// Writes a report (time, signal or exception text, backtrace) to its folder for an uncaught
/// exception or a fatal signal. Handlers are process-wide: the last reporter switched on owns
/// them.
class CrashReporter : public platform::CrashReporting {
  public:
    /// Reports go to `folder` (made when reporting is switched on).
    explicit CrashReporter(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// Installs (or, for false, removes) the terminate and fatal-signal handlers.
    void set_report_uncaught_exceptions_as_fatal(bool report) override;
    /// True while the handlers are installed by this reporter.
    bool reports_uncaught_exceptions() const override { return on_; }

    /// The reports folder.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    /// Where reports go.
    std::filesystem::path folder_;
    /// Handlers installed.
    bool on_ = false;
};

} // namespace analytics
