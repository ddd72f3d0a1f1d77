/*
 * Collects log lines in memory and copies them to stderr and to a size-capped file when those are
 * on. Plain writes go straight to emit(); repeating ones pass through a table of streaks, which
 * next_frame() ages and which ends in a summary line. Public methods take mutex_, while emit(),
 * rotate() and end_streak() take no lock and count on the caller holding it.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/private_files.h"

namespace engine {

namespace {
const char* level_name(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
    }
    return "?";
}

std::string timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the current second: 1234567 since the epoch gives 567.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
} // namespace

// Accepts the exact lower-case names of level_name(); on any other text `out` keeps its value.
bool parse_log_level(std::string_view text, LogLevel& out) {
    for (LogLevel l : {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error}) {
        if (text == level_name(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

Log& Log::get() {
    static Log log;
    return log;
}

void Log::set_level(LogLevel level) {
    std::lock_guard lock(mutex_);
    level_ = level;
}

LogLevel Log::level() const {
    std::lock_guard lock(mutex_);
    return level_;
}

Log::~Log() {
    // Before the close, so that the last summaries still reach the file.
    end_streaks();
    if (file_ >= 0) ::close(file_);
}

bool Log::open_file(const std::filesystem::path& path, std::string* why) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // A failure here is not reported by itself: without the directory the open below fails and
    // gives the reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (file_ >= 0) ::close(file_);
    std::string error;
    file_ = open_private_file(path, PrivateOpen::append, error);
    file_path_ = path;
    if (file_ < 0) {
        if (why) *why = error;
        return false;
    }
    // What earlier runs wrote counts towards the cap.
    const off_t size = ::lseek(file_, 0, SEEK_END);
    // A failed seek returns -1 and counts as an empty file.
    file_bytes_ = size > 0 ? static_cast<uintmax_t>(size) : 0;
    return true;
}

void Log::close_file() {
    // end_streaks() takes the mutex itself, so it runs ahead of this method's own lock.
    end_streaks();
    std::lock_guard lock(mutex_);
    if (file_ >= 0) ::close(file_);
    file_ = -1;
}

void Log::set_file_cap(uintmax_t bytes) {
    std::lock_guard lock(mutex_);
    file_cap_ = bytes;
}

void Log::set_echo(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void Log::write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (level < level_) return;
    emit(level, std::string(message));
}

// The first occurrence is emitted at once and later ones only raise a count, so the same text in
// frames 10, 11 and 12 gives one line and repeats = 2. Streaks are keyed by text alone: a repeat
// at another level joins the streak and keeps its first level.
void Log::write_repeating(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (level < level_) return;
    std::string text(message);
    if (auto found = streak_of_.find(text); found != streak_of_.end()) {
        ++found->second->repeats;
        found->second->last_frame = frame_;
        return;
    }
    // A full table gives up its oldest streak, whose summary is then emitted ahead of the new
    // line.
    if (streaks_.size() >= max_streaks) end_streak(streaks_.begin());
    streaks_.push_back({level, text, frame_, 0});
    streak_of_.emplace(text, std::prev(streaks_.end()));
    emit(level, text);
}

// A streak ends once more than streak_gap_frames have passed since its last repeat, so a failure
// in every frame stays one open streak and gets its summary when it stops.
void Log::next_frame() {
    std::lock_guard lock(mutex_);
    ++frame_;
    // In the order the lines first came, so the summaries read in that order too.
    for (auto it = streaks_.begin(); it != streaks_.end();)
        it = frame_ - it->last_frame > streak_gap_frames ? end_streak(it) : std::next(it);
}

void Log::end_streaks() {
    std::lock_guard lock(mutex_);
    while (!streaks_.empty()) end_streak(streaks_.begin());
}

std::list<Log::Streak>::iterator Log::end_streak(std::list<Streak>::iterator streak) {
    if (streak->repeats > 0)
        emit(streak->level, streak->text + " (repeated " + std::to_string(streak->repeats) +
                                (streak->repeats == 1 ? " more time)" : " more times)"));
    // The key is read from the list node, so the map entry goes before the node does.
    streak_of_.erase(streak->text);
    return streaks_.erase(streak);
}

void Log::emit(LogLevel level, const std::string& text) {
    lines_.push_back({level, text});
    if (echo_) std::fprintf(stderr, "[%s] %s\n", level_name(level), text.c_str());
    if (file_ < 0) return;
    const std::string line = timestamp() + " [" + level_name(level) + "] " + text + "\n";
    // An empty file takes a line of any length, as rotating could not make more room. With a cap
    // of 100, 90 bytes held and a line of 20, the file rotates and restarts at 20.
    if (file_bytes_ > 0 && file_bytes_ + line.size() > file_cap_) rotate();
    // rotate() may have failed to reopen the file.
    if (file_ < 0) return;
    if (write_all(file_, line)) file_bytes_ += line.size();
}

// Keeps one older file: a rename onto an existing ".1" replaces it.
void Log::rotate() {
    ::close(file_);
    std::error_code ec;
    std::filesystem::path old = file_path_;
    old += ".1";
    // rename replaces a link at the old name; it never writes through one.
    std::filesystem::rename(file_path_, old, ec);
    // Truncated even when the rename failed: the cap holds either way.
    std::string error;
    file_ = open_private_file(file_path_, PrivateOpen::truncate, error);
    file_bytes_ = 0;
    // Straight to stderr, as write() would take the mutex the caller already holds.
    if (file_ < 0 && echo_) std::fprintf(stderr, "[error] the log file stops: %s\n", error.c_str());
}

// Passing an earlier line_count() as `from` limits the search to lines added since.
bool Log::contains(std::string_view text, size_t from) const {
    std::lock_guard lock(mutex_);
    for (size_t k = from; k < lines_.size(); ++k)
        if (lines_[k].text.find(text) != std::string::npos) return true;
    return false;
}

size_t Log::line_count() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

// Returns copies, so the caller can read them without the lock.
std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

// Counts this level exactly, not the more severe ones.
size_t Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Line& l : lines_) n += l.level == level;
    return n;
}

// Open streaks are dropped without a summary, so a text seen before is emitted again as new. The
// file is left as it is.
void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    streaks_.clear();
    streak_of_.clear();
}

void log_debug(std::string_view m) { Log::get().write(LogLevel::debug, m); }
void log_info(std::string_view m) { Log::get().write(LogLevel::info, m); }
void log_warning(std::string_view m) { Log::get().write(LogLevel::warning, m); }
void log_error(std::string_view m) { Log::get().write(LogLevel::error, m); }

} // namespace engine
