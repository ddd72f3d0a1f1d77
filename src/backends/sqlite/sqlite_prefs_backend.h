#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/prefs_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The store on disk: one SQLite file in the data folder. Each batch is one transaction in WAL
/// mode, so a process killed at any moment leaves every committed value readable at next launch.
/// A file that is not a valid store is renamed aside (never overwritten) and the store starts
/// fresh (unless the owner asked it to leave such a file alone). A symbolic link at the file's path
/// is never followed. Nothing is written until a load has succeeded: a file that cannot be read now (locked,
/// a full disk) leaves the game running from the cache while later loads retry. A valid store
/// in a folder this process cannot write is opened read-only: its progress is played from and
/// every write fails (one error line) until the folder can be written again.
class SqlitePrefsBackend final : public PrefsBackend {
  public:
    /// What a load does with a file that is not a valid store.
    enum class Damaged {
        set_aside, ///< renames it aside and starts a fresh store (the game, and commands that write)
        leave,     ///< leaves it where it is and fails the load (a command that only looks)
    };

    /// Remembers the file; nothing is opened until the first load.
    explicit SqlitePrefsBackend(std::filesystem::path file, Damaged damaged = Damaged::set_aside);
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    /// Opens the file (creating it, or setting a bad one aside) and returns every stored key;
    /// nothing when the file cannot be read now.
    std::optional<std::map<std::string, PrefValue>> load_all() override;
    /// Writes the batch in one transaction; refused before a load has succeeded and while the
    /// folder cannot be written.
    bool write_batch(const std::vector<std::pair<std::string, PrefValue>>& changes) override;
    /// Deletes every key in one transaction, on the same terms as write_batch.
    bool clear_all() override;
    /// Lets later loads wait this long for another program's lock (SQLite's busy timeout).
    void set_lock_wait(double seconds) override;

    /// The store's file.
    const std::filesystem::path& file() const { return file_; }
    /// False while the file could not be opened (the game then runs from the cache).
    bool is_open() const { return db_ != nullptr; }

  private:
    /// The files SQLite keeps beside the store, by suffix.
    static constexpr std::array<const char*, 3> k_side_suffixes = {"-wal", "-shm", "-journal"};
    /// Which of the side files were there, in the order of k_side_suffixes.
    using SideFiles = std::array<bool, k_side_suffixes.size()>;
    /// What an opened file turned out to be.
    enum class Verdict { store, empty, not_a_store, unreachable };

    /// Opens and checks the file, filling `rows` with what it holds; false when it stays closed.
    bool open(std::map<std::string, PrefValue>& rows, bool after_set_aside = false);
    /// Opens the file for reading and writing, keeping its WAL out of the main file on close;
    /// null (logged) when SQLite cannot open it.
    sqlite3* connect();
    /// Opens a valid store that this process may not write, for reading; false when it stays closed.
    bool open_read_only(std::map<std::string, PrefValue>& rows);
    /// Makes the connection writable before a write: reopens a read-only or lost one. False (logged)
    /// when the file still cannot be written.
    bool ready_to_write();
    /// Decides whether `db` is a sound store and reads its rows; `why` explains a bad verdict.
    static Verdict examine(sqlite3* db, std::map<std::string, PrefValue>& rows, std::string& why);
    /// Reads every row, checking each value's kind.
    static Verdict read_rows(sqlite3* db, sqlite3_stmt* select, std::map<std::string, PrefValue>& rows,
                             std::string& why);
    /// Switches to WAL, creates the table in a new file and prepares the statements kept open.
    bool prepare_for_writing(bool create_schema, std::string& why);
    /// Renames the file and the side files that `existed` before opening to a free
    /// `<name>.corrupt-<time>` name; side files SQLite made while looking are removed. False if it failed.
    bool set_aside(std::string_view why, const SideFiles& existed);
    /// Runs `changes` (or a clear when null) inside BEGIN IMMEDIATE ... COMMIT.
    bool run_transaction(const std::vector<std::pair<std::string, PrefValue>>* changes);
    /// Closes the connection and forgets its statements.
    void close();
    /// How long a statement waits for another connection's lock, in milliseconds.
    int busy_timeout_ms() const;

    /// Logs `message` unless the current failure streak has already been logged.
    void report_failure(const std::string& message);
    /// Ends a failure streak with one info line.
    void report_success();

    std::filesystem::path file_;
    Damaged damaged_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    bool failing_ = false;
    bool loaded_ = false;
    bool read_only_ = false;
    int lock_wait_ms_ = 0;
};

} // namespace engine
