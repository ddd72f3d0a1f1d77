#pragma once
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of a device-log line; lines below the chosen level are dropped.
enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };

/// Parses "debug", "info", "warning" or "error"; returns false for anything else.
bool parse_log_level(std::string_view text, LogLevel& out);

/// The device log: one per process, to stderr and to offroad.log in the data folder.
/// It also remembers every line since launch so acceptance scripts can ask what was logged.
class Log {
public:
    /// The process-wide log.
    static Log& get();

    /// Lines below this level are neither printed nor remembered.
    void set_level(LogLevel level);
    LogLevel level() const;
    /// Appends to this file from now on (the folder is created); false when it cannot be opened.
    bool open_file(const std::filesystem::path& path);
    void close_file();
    /// Silences stderr (tests that provoke errors on purpose keep their output readable).
    void set_echo(bool echo);

    /// Writes one line; safe from any thread.
    void write(LogLevel level, std::string_view message);

    /// True when a remembered line contains `text`.
    bool contains(std::string_view text) const;
    /// Every remembered message (without prefix), oldest first.
    std::vector<std::string> lines() const;
    /// Number of remembered lines at `level` exactly.
    size_t count(LogLevel level) const;
    /// Forgets the remembered lines (tests start from a clean log).
    void clear();

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    mutable std::mutex mutex_;
    LogLevel level_ = LogLevel::info;
    bool echo_ = true;
    std::ofstream file_;
    std::vector<Line> lines_;
};

/// Shorthands for the process-wide log.
void log_debug(std::string_view message);
void log_info(std::string_view message);
void log_warning(std::string_view message);
void log_error(std::string_view message);

} // namespace engine
