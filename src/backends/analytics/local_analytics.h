#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backends/analytics/crash_reporter.h"
#include "platform/analytics.h"
#include "platform/main_thread_queue.h"

namespace analytics {

/// The local analytics sink: events are appended as JSON lines to analytics/events.jsonl in the
/// data folder, and crash reports go to crashes/.
class LocalAnalytics : public platform::Analytics {
  public:
    /// Answers through `queue`; everything is written below `data_dir`.
    LocalAnalytics(std::filesystem::path data_dir, std::shared_ptr<platform::MainThreadQueue> queue);

    /// Status 0 when the analytics folder can be written, else a non-zero status; the answer
    /// arrives in the next frame.
    void check_and_fix_dependencies(std::function<void(int status)> done) override;
    /// Initialises the sink.
    void default_app() override;
    /// Appends one line; before default_app the event is dropped with a warning.
    void log_event(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    /// The crash reporter.
    platform::CrashReporting& crash_reporting() override { return crashes_; }

    /// The events file.
    std::filesystem::path events_file() const { return data_dir_ / "analytics" / "events.jsonl"; }

    /// Status when the analytics folder cannot be made or written.
    static constexpr int unavailable_other = 2;

  private:
    /// Where everything lives.
    std::filesystem::path data_dir_;
    /// Where answers go.
    std::shared_ptr<platform::MainThreadQueue> queue_;
    /// The default app was taken.
    bool initialised_ = false;
    /// Crash reports.
    CrashReporter crashes_;
};

} // namespace analytics
