#pragma once
#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// Severity of a device-log line; lines below the chosen level are dropped.
enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };

/// Parses "debug", "info", "warning" or "error"; returns false for anything else.
bool parse_log_level(std::string_view text, LogLevel& out);

/// The device log: one per process, to stderr and to offroad.log in the data folder.
/// It also remembers every line since launch so acceptance scripts can ask what was logged.
/// A fault that comes back every frame is written once and then counted (see write_repeating).
/// The file is size-capped: past the cap it moves to offroad.log.1 (replacing the one before)
/// and a fresh file starts. The file is never written through a symbolic link at its path.
class Log {
  public:
    /// Frames a line may stay away and still continue its streak: a fault in a fixed step may
    /// skip a few fast frames, and one every second still counts as repeating.
    static constexpr uint64_t streak_gap_frames = 60;
    /// The file's default cap; with its one rotation the log never holds more than twice this.
    static constexpr uintmax_t default_file_cap = 1024 * 1024;

    /// The process-wide log.
    static Log& get();
    /// Writes the summaries of the streaks still running.
    ~Log();

    /// Lines below this level are neither printed nor remembered.
    void set_level(LogLevel level);
    LogLevel level() const;
    /// Appends to this file from now on (the folder is created); false when it cannot be opened,
    /// with the reason in `why` when given.
    bool open_file(const std::filesystem::path& path, std::string* why = nullptr);
    void close_file();
    /// The size past which the file rotates.
    void set_file_cap(uintmax_t bytes);
    /// Silences stderr (tests that provoke errors on purpose keep their output readable).
    void set_echo(bool echo);

    /// Writes one line; safe from any thread.
    void write(LogLevel level, std::string_view message);
    /// Writes a line that may come back every frame (a failing callback): the first time in full,
    /// then while it keeps coming back only counted, with one summary line giving the count when
    /// the streak ends. Safe from any thread.
    void write_repeating(LogLevel level, std::string_view message);
    /// Marks the start of a frame; streaks whose line stayed away too long end with their summary.
    void next_frame();
    /// Ends every running streak now, writing the summaries (before the log closes).
    void end_streaks();

    /// True when a remembered line from the `from`-th on (0: every one) contains `text`.
    bool contains(std::string_view text, size_t from = 0) const;
    /// How many lines are remembered (a script's `mark` notes it, to look only at later lines).
    size_t line_count() const;
    /// Every remembered message (without prefix), oldest first.
    std::vector<std::string> lines() const;
    /// Number of remembered lines at `level` exactly.
    size_t count(LogLevel level) const;
    /// Forgets the remembered lines and the running streaks (tests start from a clean log).
    void clear();

  private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    /// A repeating line seen recently, and how often it came again since it was written.
    struct Streak {
        LogLevel level;
        std::string text;
        uint64_t last_frame;
        uint64_t repeats;
    };
    /// No more lines than this are followed at once (a bound on memory); a new one then ends the
    /// oldest streak.
    static constexpr size_t max_streaks = 4096;

    /// Prints, remembers and files one line (the mutex is held).
    void emit(LogLevel level, const std::string& text);
    /// Writes the summary of a streak if it repeated, and forgets it (the mutex is held).
    std::list<Streak>::iterator end_streak(std::list<Streak>::iterator streak);
    /// Moves a full file aside and starts a fresh one (the mutex is held).
    void rotate();

    mutable std::mutex mutex_;
    LogLevel level_ = LogLevel::info;
    bool echo_ = true;
    int file_ = -1;
    std::filesystem::path file_path_;
    uintmax_t file_bytes_ = 0;
    uintmax_t file_cap_ = default_file_cap;
    std::vector<Line> lines_;
    /// Running streaks in the order their lines first came, and each found by its line.
    std::list<Streak> streaks_;
    std::unordered_map<std::string, std::list<Streak>::iterator> streak_of_;
    uint64_t frame_ = 0;
};

/// Shorthands for the process-wide log.
void log_debug(std::string_view message);
void log_info(std::string_view message);
void log_warning(std::string_view message);
void log_error(std::string_view message);

} // namespace engine
