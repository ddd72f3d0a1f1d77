#pragma once
// Another program holding a store locked: a child process opens the file with plain SQLite, takes
// an exclusive lock with the given SQL and keeps it until the test lets go.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace store_test {

/// SQL that keeps every other connection from reading a WAL store.
inline constexpr const char* k_exclusive_wal =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs";
/// SQL that turns a store into a rollback-journal file and holds an exclusive transaction on it.
inline constexpr const char* k_exclusive_rollback = "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE";

/// A child process holding `file` locked from construction until release() or destruction, or
/// for `hold_seconds` when that is above 0.
class LockedStore {
  public:
    /// Starts the child and waits (up to 10 s) until it holds the lock; see locked().
    LockedStore(const std::filesystem::path& file, const char* lock_sql, double hold_seconds = 0) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            sqlite3* db = nullptr;
            char answer = 'E';
            if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, lock_sql, nullptr, nullptr, nullptr) == SQLITE_OK)
                answer = 'L';
            if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
            // Holds until the parent writes or goes away, or until the hold is over.
            pollfd wait{go[0], POLLIN, 0};
            if (::poll(&wait, 1, hold_seconds > 0 ? static_cast<int>(hold_seconds * 1000) : -1) < 0) ::_exit(3);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        pollfd p{ready[0], POLLIN, 0};
        char answer = 0;
        locked_ = child_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(ready[0], &answer, 1) == 1 && answer == 'L';
        ::close(ready[0]);
    }
    ~LockedStore() { release(); }
    LockedStore(const LockedStore&) = delete;
    LockedStore& operator=(const LockedStore&) = delete;

    /// True once the child holds the lock.
    bool locked() const { return locked_; }

    /// Lets the child commit and waits for it to end.
    void release() {
        if (go_ >= 0) {
            // A child whose hold is over has gone already; its closed pipe must not end the test.
            void (*before)(int) = ::signal(SIGPIPE, SIG_IGN);
            [[maybe_unused]] const ssize_t sent = ::write(go_, "x", 1);
            ::signal(SIGPIPE, before);
            ::close(go_);
            go_ = -1;
        }
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
        child_ = -1;
        locked_ = false;
    }

  private:
    pid_t child_ = -1;
    int go_ = -1;
    bool locked_ = false;
};

} // namespace store_test
