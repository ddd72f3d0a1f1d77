#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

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
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
} // namespace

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

bool Log::open_file(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    file_.close();
    file_.clear();
    file_.open(path, std::ios::app);
    return file_.is_open();
}

void Log::close_file() {
    std::lock_guard lock(mutex_);
    file_.close();
}

void Log::set_echo(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void Log::write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (level < level_) return;
    lines_.push_back({level, std::string(message)});
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), static_cast<int>(message.size()), message.data());
    if (file_.is_open()) {
        file_ << timestamp() << " [" << level_name(level) << "] " << message << '\n';
        file_.flush();
    }
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

size_t Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Line& l : lines_) n += l.level == level;
    return n;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void log_debug(std::string_view m) { Log::get().write(LogLevel::debug, m); }
void log_info(std::string_view m) { Log::get().write(LogLevel::info, m); }
void log_warning(std::string_view m) { Log::get().write(LogLevel::warning, m); }
void log_error(std::string_view m) { Log::get().write(LogLevel::error, m); }

} // namespace engine
