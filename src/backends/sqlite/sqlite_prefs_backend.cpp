#include "backends/sqlite/sqlite_prefs_backend.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace engine {

namespace {

// Marks the file as this game's store, so a database some other program left at the same path
// is told apart from ours. Reads "OMPS" as bytes.
constexpr int32_t k_application_id = 0x4F4D5053;
constexpr int k_schema_version = 1;
constexpr int k_kind_int = 0;
constexpr int k_kind_float = 1;
// Another program may hold the lock briefly; waiting longer would stall a frame. A load may be
// told to wait longer (the first one, at launch).
constexpr int k_busy_timeout_ms = 250;

// Floats are kept as their exact bits in ivalue: a REAL column turns -0 into 0 and NaN into NULL.
// fvalue holds the same number readably, for anyone looking into the file with a database tool.
constexpr const char* k_create_schema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL)";

bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty() || text == "not an error") text = sqlite3_errstr(rc);
    return text;
}

// Runs a statement that yields one integer (a pragma or a count).
int query_int(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Steps a statement that returns no rows and makes it ready for the next use.
int run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

bool path_taken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path with_suffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// True for a non-empty file that does not start like an SQLite database. An empty file is a
// store whose first launch was cut short, and an unreadable one is left for SQLite to report.
bool lacks_database_header(const std::filesystem::path& p) {
    static constexpr char magic[] = "SQLite format 3";
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    char head[sizeof magic] = {};
    in.read(head, sizeof head);
    if (in.gcount() == 0) return false;
    return in.gcount() < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, magic, sizeof magic) != 0;
}

// SQLite's reports span lines and keys may hold any byte; the device log wants one line each.
std::string one_line(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// Whether this process may change the store: its folder must take new files (the WAL and its
// index) and an existing file must take writes. access() also answers for a read-only mount,
// which stops root as well.
bool may_write(const std::filesystem::path& file) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(dir.c_str(), W_OK) != 0) return false;
    return ::access(file.c_str(), W_OK) == 0 || errno == ENOENT;
}

// A path as an SQLite URI: the characters that would start a query or an escape are escaped.
std::string file_uri(const std::filesystem::path& p, std::string_view query) {
    std::string uri = "file:";
    for (char c : p.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// The path handed to SQLite: its folder resolved, so that SQLITE_OPEN_NOFOLLOW refuses a link at
// the store itself and not one among the folders above it, which the player may have made.
std::string sqlite_path(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::canonical(file.has_parent_path() ? file.parent_path() : ".", ec);
    return ec ? file.string() : (dir / file.filename()).string();
}

std::string time_stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

SqlitePrefsBackend::SqlitePrefsBackend(std::filesystem::path file, Damaged damaged)
    : file_(std::move(file)), damaged_(damaged) {}

SqlitePrefsBackend::~SqlitePrefsBackend() { close(); }

void SqlitePrefsBackend::close() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &clear_, &select_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqlitePrefsBackend::busy_timeout_ms() const { return std::max(k_busy_timeout_ms, lock_wait_ms_); }

void SqlitePrefsBackend::set_lock_wait(double seconds) {
    lock_wait_ms_ = seconds > 0 ? static_cast<int>(std::min(seconds, 3600.0) * 1000.0) : 0;
    if (db_) sqlite3_busy_timeout(db_, busy_timeout_ms());
}

void SqlitePrefsBackend::report_failure(const std::string& message) {
    if (failing_) return;
    failing_ = true;
    log_error(one_line(message));
}

void SqlitePrefsBackend::report_success() {
    if (!failing_) return;
    failing_ = false;
    log_info("prefs: " + file_.string() + " is writable again; progress is being saved");
}

std::optional<std::map<std::string, PrefValue>> SqlitePrefsBackend::load_all() {
    std::map<std::string, PrefValue> rows;
    if (!db_) {
        if (!open(rows)) return std::nullopt;
    } else {
        std::string why;
        if (read_rows(db_, select_, rows, why) != Verdict::store) {
            report_failure("prefs: cannot read " + file_.string() + " (" + why + ")");
            return std::nullopt;
        }
    }
    // The cache says what the read brought back; a read-only store has said so already.
    if (!read_only_) failing_ = false;
    loaded_ = true;
    return rows;
}

bool SqlitePrefsBackend::open(std::map<std::string, PrefValue>& rows, bool after_set_aside) {
    rows.clear();
    std::error_code ec;
    auto type = std::filesystem::symlink_status(file_, ec).type();
    if (type == std::filesystem::file_type::symlink) {
        // Followed, it would read or create a store wherever the link points.
        report_failure("prefs: cannot open '" + file_.string() +
                       "': it is a symbolic link, which the game does not follow; progress is kept in memory only");
        return false;
    }
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::none) {
        // A folder (or a device) where the store should be is not ours to move; wait for it to go.
        report_failure("prefs: cannot open " + file_.string() +
                       " (the path is taken by something that is not a file); progress is kept in memory only");
        return false;
    }
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (!may_write(file_)) return open_read_only(rows);
    // Made here rather than by SQLite, so the store is this user's alone: SQLite gives its side
    // files the store's own mode.
    std::string error;
    const int fd = open_private_file(file_, PrivateOpen::read_write, error);
    if (fd < 0) {
        report_failure("prefs: " + error + "; progress is kept in memory only");
        return false;
    }
    ::close(fd);

    // Side files present now belong to the old bytes; any SQLite creates while looking are its own.
    SideFiles existed{};
    for (size_t i = 0; i < existed.size(); ++i) existed[i] = path_taken(with_suffix(file_, k_side_suffixes[i]));
    auto set_aside_and_retry = [&](const std::string& why) {
        rows.clear();
        if (damaged_ == Damaged::leave) {
            // What SQLite made beside the file while looking goes; the file and its own side files stay.
            for (size_t i = 0; i < existed.size(); ++i)
                if (!existed[i]) std::filesystem::remove(with_suffix(file_, k_side_suffixes[i]), ec);
            report_failure("prefs: " + file_.string() + " is not a valid progress store (" + why +
                           "); it is left where it is");
            return false;
        }
        if (after_set_aside) {
            report_failure("prefs: " + file_.string() +
                           " is still not a valid store after setting the old one aside (" + why +
                           "); progress is kept in memory only");
            return false;
        }
        return set_aside(why, existed) && open(rows, true);
    };

    // Bytes that are not a database at all are set aside before SQLite opens them, so nothing
    // next to them gets rewritten by the attempt.
    if (lacks_database_header(file_)) return set_aside_and_retry("it is not a database file");

    sqlite3* db = connect();
    if (!db) return false;

    std::string why;
    Verdict verdict = examine(db, rows, why);
    if (verdict == Verdict::not_a_store) {
        sqlite3_close_v2(db);
        return set_aside_and_retry(why);
    }
    if (verdict == Verdict::unreachable) {
        sqlite3_close_v2(db);
        rows.clear();
        report_failure("prefs: cannot read " + file_.string() + " (" + why + "); progress is kept in memory only");
        return false;
    }

#ifdef SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
#endif
    db_ = db;
    if (!prepare_for_writing(verdict == Verdict::empty, why)) {
        close();
        rows.clear();
        report_failure("prefs: cannot set up " + file_.string() + " (" + why +
                       "); progress is kept in memory only");
        return false;
    }
    return true;
}

sqlite3* SqlitePrefsBackend::connect() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(sqlite_path(file_).c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = describe(db, rc);
        sqlite3_close_v2(db);
        report_failure("prefs: cannot open " + file_.string() + " (" + why + "); progress is kept in memory only");
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_timeout_ms());
#ifdef SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE
    // Until the file is known to be ours, closing it must not fold its WAL into the main file:
    // a file that gets set aside keeps its bytes exactly.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
#endif
    return db;
}

bool SqlitePrefsBackend::open_read_only(std::map<std::string, PrefValue>& rows) {
    rows.clear();
    if (!path_taken(file_)) {
        report_failure("prefs: cannot create " + file_.string() +
                       " (its folder cannot be written); progress is kept in memory only");
        return false;
    }
    // mode=ro also reads a WAL left by a crash, but needs to create its index beside the file;
    // immutable reads the main file alone, which is everything a cleanly closed store holds.
    std::string why;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file_uri(sqlite_path(file_), query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        Verdict verdict = Verdict::unreachable;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, busy_timeout_ms());
            verdict = examine(db, rows, why);
        } else {
            why = describe(db, rc);
        }
        if (verdict == Verdict::store &&
            sqlite3_prepare_v3(db, "SELECT key, kind, ivalue, fvalue FROM prefs", -1, SQLITE_PREPARE_PERSISTENT,
                               &select_, nullptr) == SQLITE_OK) {
            db_ = db;
            read_only_ = true;
            failing_ = false;
            report_failure("prefs: " + file_.string() +
                           " is in a folder this game cannot write; playing from the saved progress, "
                           "changes are kept in memory only");
            return true;
        }
        sqlite3_finalize(select_);
        select_ = nullptr;
        sqlite3_close_v2(db);
        rows.clear();
        if (verdict == Verdict::not_a_store) {
            report_failure("prefs: " + file_.string() + " is not a valid progress store (" + why +
                           ") and its folder cannot be written; it is left untouched and progress is "
                           "kept in memory only");
            return false;
        }
        if (verdict == Verdict::empty) {
            why = "it holds no store yet";
            break;
        }
    }
    report_failure("prefs: cannot read " + file_.string() + " (" + why +
                   "; its folder cannot be written); progress is kept in memory only");
    return false;
}

bool SqlitePrefsBackend::ready_to_write() {
    if (!loaded_) {
        // Keys computed from an empty cache would land over progress nobody has read.
        report_failure("prefs: " + file_.string() + " has not been read yet; nothing is written to it");
        return false;
    }
    if (db_ && !read_only_) return true;
    if (!may_write(file_)) {
        report_failure("prefs: cannot write to " + file_.string() +
                       " (its folder cannot be written); progress is kept in memory only");
        return false;
    }
    close();
    read_only_ = false;
    std::map<std::string, PrefValue> ignored;
    return open(ignored);
}

SqlitePrefsBackend::Verdict SqlitePrefsBackend::examine(sqlite3* db, std::map<std::string, PrefValue>& rows,
                                                        std::string& why) {
    auto failed = [&](int rc, std::string_view what) {
        why = std::string(what) + ": " + describe(db, rc);
        return is_damage(rc) ? Verdict::not_a_store : Verdict::unreachable;
    };

    int64_t application_id = 0, version = 0, objects = 0;
    int rc = query_int(db, "PRAGMA application_id", application_id);
    if (rc != SQLITE_OK) return failed(rc, "reading its header");
    if ((rc = query_int(db, "PRAGMA user_version", version)) != SQLITE_OK) return failed(rc, "reading its header");
    if ((rc = query_int(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return failed(rc, "reading its schema");

    // A new file, or one whose creation was cut short before its first commit: nothing to keep.
    if (application_id == 0 && version == 0 && objects == 0) return Verdict::empty;
    if (application_id != k_application_id) {
        why = "it is a database of some other kind";
        return Verdict::not_a_store;
    }
    if (version != k_schema_version) {
        why = "unknown store version " + std::to_string(version);
        return Verdict::not_a_store;
    }

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const char* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        std::string verdict = result ? result : "";
        sqlite3_finalize(check);
        if (verdict != "ok") {
            why = "integrity check failed: " + verdict;
            return Verdict::not_a_store;
        }
    } else {
        sqlite3_finalize(check);
        return failed(rc, "checking its integrity");
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, fvalue FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A missing table or column is a plain SQL error, but it means the file is not our layout.
        Verdict v = (rc & 0xff) == SQLITE_ERROR ? Verdict::not_a_store : failed(rc, "reading its table");
        if (v == Verdict::not_a_store) why = "its table does not match: " + describe(db, rc);
        sqlite3_finalize(select);
        return v;
    }
    Verdict v = read_rows(db, select, rows, why);
    sqlite3_finalize(select);
    return v;
}

SqlitePrefsBackend::Verdict SqlitePrefsBackend::read_rows(sqlite3* db, sqlite3_stmt* select,
                                                          std::map<std::string, PrefValue>& rows,
                                                          std::string& why) {
    rows.clear();
    auto bad_row = [&](const std::string& key, std::string_view what) {
        why = "key \"" + key + "\" " + std::string(what);
        sqlite3_reset(select);
        rows.clear();
        return Verdict::not_a_store;
    };

    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Types are checked before reading: reading a column converts it and hides what it held.
        bool key_is_text = sqlite3_column_type(select, 0) == SQLITE_TEXT;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        if (!key_is_text) return bad_row(key, "is not text");
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER) return bad_row(key, "has an unknown kind");
        int64_t kind = sqlite3_column_int64(select, 1);
        if (kind != k_kind_int && kind != k_kind_float) return bad_row(key, "has an unknown kind");
        if (sqlite3_column_type(select, 2) != SQLITE_INTEGER) return bad_row(key, "has no integer value");
        int64_t raw = sqlite3_column_int64(select, 2);

        if (kind == k_kind_int) {
            if (raw < std::numeric_limits<int32_t>::min() || raw > std::numeric_limits<int32_t>::max())
                return bad_row(key, "holds an integer out of 32-bit range");
            rows[key] = PrefValue::of_int(static_cast<int32_t>(raw));
        } else {
            if (raw < 0 || raw > std::numeric_limits<uint32_t>::max())
                return bad_row(key, "holds float bits out of 32-bit range");
            rows[key] = PrefValue::of_float(std::bit_cast<float>(static_cast<uint32_t>(raw)));
        }
    }
    sqlite3_reset(select);
    if (rc != SQLITE_DONE) {
        rows.clear();
        why = "reading its rows: " + describe(db, rc);
        return is_damage(rc) ? Verdict::not_a_store : Verdict::unreachable;
    }
    return Verdict::store;
}

bool SqlitePrefsBackend::prepare_for_writing(bool create_schema, std::string& why) {
    // WAL with synchronous=NORMAL survives a killed process at any instant; only a power cut can
    // lose the last commits, which for a game's progress is an acceptable trade for cheap flushes.
    int64_t ignored = 0;
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        journal = text ? text : "";
    }
    sqlite3_finalize(mode);
    if (journal != "wal")
        log_warning("prefs: " + file_.string() + " could not switch to WAL; saving carries on in " +
                    (journal.empty() ? "its old" : journal) + " journal mode");
    query_int(db_, "PRAGMA synchronous=NORMAL", ignored);

    if (create_schema) {
        std::string sql = std::string("BEGIN IMMEDIATE;") + k_create_schema +
                          ";PRAGMA application_id=" + std::to_string(k_application_id) +
                          ";PRAGMA user_version=" + std::to_string(k_schema_version) + ";COMMIT;";
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = describe(db_, rc);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }

    struct Wanted {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Wanted wanted[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, fvalue) VALUES(?1, ?2, ?3, ?4)"},
        {&clear_, "DELETE FROM prefs"},
        {&select_, "SELECT key, kind, ivalue, fvalue FROM prefs"},
    };
    for (const Wanted& w : wanted) {
        int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = describe(db_, rc);
            return false;
        }
    }
    return true;
}

bool SqlitePrefsBackend::set_aside(std::string_view why, const SideFiles& existed) {
    const std::string base = file_.string() + ".corrupt-" + time_stamp();
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        target = n == 1 ? base : base + "-" + std::to_string(n);
        bool available = !path_taken(target);
        for (const char* suffix : k_side_suffixes)
            available = available && !path_taken(with_suffix(target, suffix));
        if (available) break;
    }

    std::error_code ec;
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        report_failure("prefs: " + file_.string() + " is not a valid progress store (" + std::string(why) +
                       ") and could not be moved aside (" + ec.message() +
                       "); it is left untouched and progress is kept in memory only");
        return false;
    }
    // The side files belong to the old bytes; left behind, they would be applied to the new file.
    std::string side_trouble;
    for (size_t i = 0; i < existed.size(); ++i) {
        std::filesystem::path side = with_suffix(file_, k_side_suffixes[i]);
        if (!path_taken(side)) continue;
        if (existed[i])
            std::filesystem::rename(side, with_suffix(target, k_side_suffixes[i]), ec);
        else
            std::filesystem::remove(side, ec);
        if (ec) side_trouble += "; " + side.filename().string() + " could not be moved (" + ec.message() + ")";
    }
    log_error(one_line("prefs: " + file_.string() + " is not a valid progress store (" + std::string(why) +
                       "); moved it to " + target.string() + " and starting with fresh progress" + side_trouble));
    return true;
}

bool SqlitePrefsBackend::run_transaction(const std::vector<std::pair<std::string, PrefValue>>* changes) {
    int rc = run(begin_);
    if (rc == SQLITE_DONE) {
        if (changes) {
            for (const auto& [key, value] : *changes) {
                bool is_float = value.kind == PrefValue::Kind::Float;
                sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int(upsert_, 2, is_float ? k_kind_float : k_kind_int);
                const int64_t raw = is_float ? int64_t{std::bit_cast<uint32_t>(value.f)} : int64_t{value.i};
                sqlite3_bind_int64(upsert_, 3, raw);
                if (is_float && !std::isnan(value.f))
                    sqlite3_bind_double(upsert_, 4, value.f);
                else
                    sqlite3_bind_null(upsert_, 4);
                if ((rc = run(upsert_)) != SQLITE_DONE) break;
            }
        } else {
            rc = run(clear_);
        }
        if (rc == SQLITE_DONE) rc = run(commit_);
    }
    if (rc == SQLITE_DONE) {
        report_success();
        data_folder_written();
        return true;
    }
    std::string why = describe(db_, rc);
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    report_failure("prefs: cannot write to " + file_.string() + " (" + why +
                   "); progress is kept in memory and saving will be retried");
    return false;
}

bool SqlitePrefsBackend::write_batch(const std::vector<std::pair<std::string, PrefValue>>& changes) {
    if (!ready_to_write()) return false;
    if (changes.empty()) return true;
    return run_transaction(&changes);
}

bool SqlitePrefsBackend::clear_all() { return ready_to_write() && run_transaction(nullptr); }

} // namespace engine
