/*
 * Appends analytics events to a file as one JSON object per line. Events are dropped until
 * default_app has set the flag that log_event checks; the dependency check does not set it. That
 * check and event logging share one append helper, so the check exercises the same open and close
 * that a real event needs. The file is opened and closed for each event, so no handle is held
 * between calls.
 */
#include "backends/analytics/local_analytics.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace analytics {

namespace {

std::string utc_now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 1700000123456 ms since the epoch gives
    // 456, printed as ".456Z".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

/// Appends `text` to the events file; false with `error` set when it cannot.
bool append(const std::filesystem::path& file, std::string_view text, std::string& error) {
    const int fd = engine::open_private_file(file, engine::PrivateOpen::append, error);
    if (fd < 0) return false;
    const bool written = engine::write_all(fd, text);
    if (!written) error = "cannot write '" + file.string() + "'";
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    return ::close(fd) == 0 && written;
}

bool writable(const std::filesystem::path& events) {
    std::string error;
    const std::filesystem::path dir = events.parent_path();
    // Opening the events file for appending is the real test: a folder can exist and still
    // refuse new files.
    if (engine::make_private_folder(dir, error) && append(events, "", error)) return true;
    engine::log_warning("Analytics: " + error);
    return false;
}

} // namespace

// data_dir_ is declared before crashes_, so it is already set here, while the parameter has been
// moved from. An empty folder stays empty, which CrashReporter refuses, instead of becoming a
// relative "crashes".
LocalAnalytics::LocalAnalytics(std::filesystem::path data_dir, std::shared_ptr<platform::MainThreadQueue> queue)
    : data_dir_(std::move(data_dir)), queue_(std::move(queue)),
      crashes_(data_dir_.empty() ? data_dir_ : data_dir_ / "crashes") {}

void LocalAnalytics::check_and_fix_dependencies(std::function<void(int status)> done) {
    const int status = !data_dir_.empty() && writable(events_file()) ? available : unavailable_other;
    // The probe has already run; only its answer waits in the queue. The lambda holds copies and
    // not this object.
    queue_->post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalAnalytics::default_app() { initialised_ = true; }

void LocalAnalytics::log_event(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!initialised_) {
        engine::log_warning("Analytics event '" + name + "' dropped: the analytics app is not initialised");
        return;
    }
    nlohmann::json line{{"time", utc_now()}, {"name", name}, {"parameters", nlohmann::json::object()}};
    for (const auto& [key, value] : parameters) line["parameters"][key] = value;
    // dump without an indent escapes line breaks inside strings, so an event stays on one line.
    const std::string text = line.dump();
#ifdef __EMSCRIPTEN__
    // A page's events file sits in the origin's storage, out of a developer's sight: the console shows them.
    emscripten_log(EM_LOG_CONSOLE, "analytics: %s", text.c_str());
#endif
    std::string error;
    if (!append(events_file(), text + "\n", error))
        engine::log_warning("Analytics event '" + name + "' could not be written: " + error);
}

} // namespace analytics
