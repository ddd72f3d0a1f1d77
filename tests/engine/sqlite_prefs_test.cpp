/*
 * Runs the SQLite preferences backend on real files, directly and beneath the `Prefs` cache, and
 * checks what remains on disk after ordinary use, damage, blocked paths, locks, full disks and
 * killed writers. Each test works in its own temporary folder, and results are read back through a
 * new backend so that they come from the file and not from a cache. An empty map from `load_all`
 * means a usable store without keys, while no value means that the store could not be read. Log
 * counts are part of what is checked: a streak of failures may produce one error line.
 */
#include "backends/sqlite/sqlite_prefs_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "locked_store.h"
#include "tmpfs_mount.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefValue;
using engine::SqlitePrefsBackend;

namespace {

// A file that cannot be opened gives an empty string, because the stream iterator is then at its
// end from the start.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the next line of a test can open the file and
// find the bytes there.
void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file with a plain connection, the way another program (or a tamperer) would.
void exec_sql(const fs::path& file, const std::string& sql) {
    // The error text is copied before `sqlite3_free` releases it, and the connection is closed
    // before the final assertion, which returns from this function on failure. Such a return does
    // not end the calling test, so the loops below check `HasFatalFailure` after building a file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Files in `dir` whose names contain ".corrupt-".
std::vector<fs::path> set_aside_files(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    // Directory iteration has no specified order; sorting lets a test take the front entry as the
    // main file when its companions were moved too.
    std::sort(out.begin(), out.end());
    return out;
}

class SqlitePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process. Process ids are reused, so a leftover folder of the
        // same name is removed first.
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("offroad-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "progress.db";
        Log::get().set_echo(false);
        // The log is shared by the whole process, so lines from an earlier test would spoil the
        // exact counts made here.
        Log::get().clear();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn into a failure during teardown.
        fs::remove_all(dir_, ec);
        Log::get().set_echo(true);
    }

    // A store written through the backend, with `keys` int keys, closed again.
    void make_store(int keys) {
        // Leaving the function destroys the backend, so the file is closed before a test edits it
        // from outside. The "volume" float added after the numbered keys is the row that the
        // damage cases alter. Callers ask for 400 keys where the store has to span several pages.
        SqlitePrefsBackend backend(file_);
        backend.load_all();
        std::vector<std::pair<std::string, PrefValue>> batch;
        for (int i = 0; i < keys; ++i)
            batch.emplace_back("progress_key_with_a_long_name_" + std::to_string(i), PrefValue::of_int(i));
        batch.emplace_back("volume", PrefValue::of_float(0.5f));
        ASSERT_TRUE(backend.write_batch(batch));
    }

    // What a fresh backend reads from `file`; a file it cannot read fails the test.
    static std::map<std::string, PrefValue> read_store(const fs::path& file) {
        // The backend is a temporary that is gone at the end of this statement, so the file is no
        // longer open when the caller goes on. After a failed read the function still returns an
        // empty map, which lets the caller's own comparison report as well.
        auto rows = SqlitePrefsBackend(file).load_all();
        EXPECT_TRUE(rows.has_value()) << "the store could not be read";
        return rows.value_or(std::map<std::string, PrefValue>{});
    }
    std::map<std::string, PrefValue> reopen() { return read_store(file_); }

    // The progress an earlier session left in `file`.
    static void save_progress(const fs::path& file) {
        SqlitePrefsBackend backend(file);
        ASSERT_TRUE(backend.load_all().has_value());
        ASSERT_TRUE(backend.write_batch({saved_progress.begin(), saved_progress.end()}));
    }
    // A level won from what the cache holds, the way the mission controllers do it.
    static void win_level(Prefs& prefs) {
        // Each value is read before it is written, so the result shows which base the run started
        // from: 12345 becomes 12845 on the saved progress, while an empty cache would give 500.
        prefs.set_int("Total_Cash", prefs.get_int("Total_Cash") + 500);
        prefs.set_int("ModeTwolevelOpen", prefs.get_int("ModeTwolevelOpen") + 1);
    }
    // This run's own choices, made before the store could be read.
    static void change_settings(Prefs& prefs) {
        prefs.set_float("soundvalue", 0.8f);
        prefs.set_int("tut", 1);
    }

    inline static const std::map<std::string, PrefValue> saved_progress = {
        {"Total_Cash", PrefValue::of_int(12345)},
        {"ModeTwolevelOpen", PrefValue::of_int(5)},
        {"gun2", PrefValue::of_int(1)},
        {"soundvalue", PrefValue::of_float(0.5f)},
    };
    // The saved progress after change_settings and win_level: one level more on top of it, this
    // run's settings over the saved ones, and every other saved key as it was.
    inline static const std::map<std::string, PrefValue> progress_after_the_run = {
        {"Total_Cash", PrefValue::of_int(12845)},
        {"ModeTwolevelOpen", PrefValue::of_int(6)},
        {"gun2", PrefValue::of_int(1)},
        {"soundvalue", PrefValue::of_float(0.8f)},
        {"tut", PrefValue::of_int(1)},
    };

    fs::path dir_;
    fs::path file_;
};

} // namespace

TEST_F(SqlitePrefsTest, ValuesSurviveReopen) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The values sit at the edges of their types, and the keys would break SQL built by joining
    // strings. The key with an embedded NUL needs its length of 10 given (3 + 1 + 6 characters),
    // or the string would end after "nul".
    const std::map<std::string, PrefValue> written = {
        {"Total_Cash", PrefValue::of_int(123456)},
        {"negative", PrefValue::of_int(-42)},
        {"int_min", PrefValue::of_int(std::numeric_limits<int32_t>::min())},
        {"int_max", PrefValue::of_int(std::numeric_limits<int32_t>::max())},
        {"soundvalue", PrefValue::of_float(0.1f)}, // not exact as a double: must come back as this float
        {"neg_zero", PrefValue::of_float(-0.0f)},
        {"denormal", PrefValue::of_float(tiny)},
        {"float_max", PrefValue::of_float(std::numeric_limits<float>::max())},
        {"inf", PrefValue::of_float(-std::numeric_limits<float>::infinity())},
        {"it's \"quoted\"; DROP TABLE prefs; --", PrefValue::of_int(7)},
        {"f\xC3\xBChrerschein \xE8\xBD\xA6 \xF0\x9F\x9A\x99", PrefValue::of_int(8)},
        {std::string("nul\0inside", 10), PrefValue::of_int(9)},
        {"", PrefValue::of_int(10)},
    };
    {
        Prefs prefs(std::make_unique<SqlitePrefsBackend>(file_));
        for (const auto& [key, value] : written) {
            if (value.kind == PrefValue::Kind::Int)
                prefs.set_int(key, value.i);
            else
                prefs.set_float(key, value.f);
        }
        // NaN does not equal itself, so it is kept out of the table and checked on its own with
        // `isnan`.
        prefs.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.flush());
    }

    auto loaded = reopen();
    ASSERT_TRUE(loaded.count("nan"));
    EXPECT_TRUE(std::isnan(loaded["nan"].f));
    loaded.erase("nan");
    ASSERT_EQ(loaded.size(), written.size());
    for (const auto& [key, value] : written) {
        ASSERT_TRUE(loaded.count(key)) << key;
        EXPECT_EQ(loaded[key].kind, value.kind) << key;
        EXPECT_EQ(loaded[key].i, value.i) << key;
        // Comparing bit patterns tells -0.0f from 0.0f, which `==` treats as equal, and leaves no
        // room for rounding in 0.1f or the denormal.
        EXPECT_EQ(std::bit_cast<uint32_t>(loaded[key].f), std::bit_cast<uint32_t>(value.f)) << key;
    }
    EXPECT_EQ(Log::get().count(LogLevel::error), 0u);
}

TEST_F(SqlitePrefsTest, OverwritesAndClearPersist) {
    {
        SqlitePrefsBackend backend(file_);
        backend.load_all();
        ASSERT_TRUE(backend.write_batch({{"a", PrefValue::of_int(1)}, {"b", PrefValue::of_float(2.0f)}}));
        // Both keys change kind here, a from int to float and b the other way, so an overwrite
        // must replace the kind together with the value.
        ASSERT_TRUE(backend.write_batch({{"a", PrefValue::of_float(1.5f)}, {"b", PrefValue::of_int(3)}}));
    }
    EXPECT_EQ(reopen(),
              (std::map<std::string, PrefValue>{{"a", PrefValue::of_float(1.5f)}, {"b", PrefValue::of_int(3)}}));
    {
        SqlitePrefsBackend backend(file_);
        backend.load_all();
        ASSERT_TRUE(backend.clear_all());
    }
    EXPECT_TRUE(reopen().empty());
    // A cleared store is still a valid store: reopening it gives no keys and does not treat the
    // file as damaged.
    EXPECT_TRUE(set_aside_files(dir_).empty());
}

// The game sets a damaged file aside and starts fresh; a backend that only looks (the prefs
// commands that read) fails the load and leaves the file, its side files and the folder as they were.
TEST_F(SqlitePrefsTest, FileThatIsNotAStoreIsSetAsideUnlessOnlyLookedAt) {
    // `make` builds the file in an empty folder, `set_aside` tells whether the game is expected to
    // move it away, and `side_files` lists the suffixes of companions that must move along with
    // it.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool set_aside;
        std::vector<const char*> side_files;
    };
    auto garbage = [](size_t n) {
        // The fixed seed yields the same bytes on every run, so a failure can be repeated.
        std::mt19937 rng(1234);
        std::string bytes(n, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        return bytes;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [&] { write_bytes(file_, garbage(8192)); }, true, {}},
        {"a text file", [&] { write_bytes(file_, "cash=100\nlevel=3\n"); }, true, {}},
        {"garbage with side files",
         [&] {
             // SQLite keeps its write-ahead log and shared memory beside the database under these
             // two suffixes. If they stayed behind, they would sit next to the new store as though
             // they belonged to it.
             write_bytes(file_, garbage(4096));
             write_bytes(file_.string() + "-wal", "old wal bytes");
             write_bytes(file_.string() + "-shm", "old shm bytes");
         },
         true,
         {"-wal", "-shm"}},
        {"a truncated store",
         [&] {
             make_store(400);
             fs::resize_file(file_, fs::file_size(file_) / 2);
         },
         true,
         {}},
        {"a database of another program",
         [&] {
             // This is a sound SQLite database that lacks the prefs table, so being readable by
             // SQLite is not enough to count as a store.
             exec_sql(file_, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
         },
         true,
         {}},
        {"a store missing a column",
         [&] {
             make_store(3);
             exec_sql(file_, "ALTER TABLE prefs DROP COLUMN fvalue");
         },
         true,
         {}},
        {"a store from an unknown version",
         [&] {
             make_store(3);
             // `user_version` is a number in the database header that SQLite leaves to the
             // application. The rows are intact here, yet a store with an unexpected number must
             // be refused rather than read on a guess.
             exec_sql(file_, "PRAGMA user_version=99");
         },
         true,
         {}},
        {"a store whose index is scribbled over",
         [&] {
             make_store(400);
             // Leaving WAL mode brings the contents into the main file, so that no page from a log
             // can hide the bytes overwritten below.
             exec_sql(file_, "PRAGMA journal_mode=DELETE");
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
             // Returns the first column of the first row, or 0 when there is none. Page 1 holds
             // the schema, so the assertion on `page` below catches an index that was not found.
             auto query = [&](const char* sql) {
                 sqlite3_stmt* stmt = nullptr;
                 sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
                 int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
                 sqlite3_finalize(stmt);
                 return static_cast<size_t>(value);
             };
             const size_t page = query("SELECT rootpage FROM sqlite_master WHERE type='index'");
             const size_t page_size = query("PRAGMA page_size");
             sqlite3_close(db);
             ASSERT_GT(page, 1u);
             // Only the key index is hit, so the rows themselves still read back; the integrity
             // check is what has to notice.
             std::string bytes = read_bytes(file_);
             ASSERT_GE(bytes.size(), page * page_size);
             // SQLite numbers pages from 1, hence `page - 1`, and packs entries from the end of a
             // page backwards, so the last 300 bytes hold index entries. With page 3 and 4096-byte
             // pages, offsets 11988 to 12287 are overwritten.
             for (size_t i = page_size - 300; i < page_size; ++i) bytes[(page - 1) * page_size + i] = '\x55';
             write_bytes(file_, bytes);
         },
         true,
         {}},
        {"an int that is text",
         [&] {
             make_store(3);
             // SQLite keeps a text in an integer column when it cannot convert it, so the column's
             // declared type does not rule this row out and the reader has to check it.
             exec_sql(file_, "UPDATE prefs SET ivalue='lots' WHERE key='volume'");
         },
         true,
         {}},
        {"an int out of range",
         [&] {
             make_store(3);
             // Kind 0 marks an int. SQLite integers have 64 bits, so 5000000000 is stored without
             // complaint although a preference can hold at most 2147483647.
             exec_sql(file_, "UPDATE prefs SET kind=0, ivalue=5000000000 WHERE key='volume'");
         },
         true,
         {}},
        {"an unknown kind",
         [&] {
             make_store(3);
             exec_sql(file_, "UPDATE prefs SET kind=7 WHERE key='volume'");
         },
         true,
         {}},
        {"a float without its bits",
         [&] {
             make_store(3);
             // "volume" was written as a float, and its row still has `fvalue`. The store must be
             // refused all the same, because the float cannot be taken from that column alone.
             exec_sql(file_, "UPDATE prefs SET ivalue=NULL WHERE key='volume'");
         },
         true,
         {}},
        // An empty file is what a first launch killed before its first commit can leave: nothing to keep.
        {"an empty file", [&] { write_bytes(file_, ""); }, false, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        if (HasFatalFailure()) return;
        // The bytes are taken before any backend opens the file, since the later comparisons must
        // be with the damaged file exactly as it was made.
        const std::string original = read_bytes(file_);
        std::map<std::string, std::string> original_sides;
        for (const char* side : c.side_files) original_sides[side] = read_bytes(file_.string() + side);
        Log::get().clear();

        if (c.set_aside) {
            // The number of entries in the folder is compared again after the look, which would
            // reveal a moved file as well as a new journal or log.
            const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
            SqlitePrefsBackend look(file_, SqlitePrefsBackend::Damaged::leave);
            EXPECT_FALSE(look.load_all().has_value());
            EXPECT_FALSE(look.write_batch({{"after", PrefValue::of_int(1)}}));
            EXPECT_TRUE(read_bytes(file_) == original) << "a look changed the file";
            for (const char* side : c.side_files)
                EXPECT_TRUE(read_bytes(file_.string() + side) == original_sides[side]);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before)
                << "a look moved the file or left files of its own";
            EXPECT_TRUE(Log::get().contains("is not a valid progress store")) << "the look says what it found";
            // The look has logged its own finding. Without clearing it, the check further down for
            // exactly one error from the game's opening would count both.
            Log::get().clear();
        }

        {
            // One backend goes through the whole recovery: it loads as an empty store, is open,
            // and accepts a write at once, without being constructed again.
            SqlitePrefsBackend backend(file_);
            EXPECT_EQ(backend.load_all(), (std::map<std::string, PrefValue>{}));
            EXPECT_TRUE(backend.is_open());
            EXPECT_TRUE(backend.write_batch({{"after", PrefValue::of_int(1)}}));
        }
        EXPECT_EQ(reopen(), (std::map<std::string, PrefValue>{{"after", PrefValue::of_int(1)}}));

        auto aside = set_aside_files(dir_);
        if (!c.set_aside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(Log::get().count(LogLevel::error), 0u);
            continue;
        }
        // One entry for the database plus one per companion, so the case with "-wal" and "-shm"
        // expects three.
        ASSERT_EQ(aside.size(), 1 + c.side_files.size());
        const fs::path& moved = aside.front(); // sorts before its "-shm" and "-wal"
        EXPECT_TRUE(std::regex_match(moved.filename().string(), std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})")))
            << moved;
        EXPECT_TRUE(read_bytes(moved) == original) << "the old bytes must be kept exactly";
        for (const char* side : c.side_files)
            EXPECT_TRUE(read_bytes(moved.string() + side) == original_sides[side]) << side;

        ASSERT_EQ(Log::get().count(LogLevel::error), 1u);
        const auto lines = Log::get().lines();
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.find(moved.string()) != l.npos; });
        ASSERT_NE(line, lines.end());
        // The moved file's path begins with the original path, so finding `progress.db` alone
        // would prove nothing. The space after it shows that the original is named separately in
        // the same line.
        EXPECT_NE(line->find(file_.string() + " "), std::string::npos) << *line;
        EXPECT_EQ(line->find('\n'), std::string::npos) << *line;
    }
}

// A link at the store's path is neither read nor written through, nor set aside: followed, a
// dangling one once made the game create a store at its target.
TEST_F(SqlitePrefsTest, ALinkAtTheStoresPathIsNeverFollowed) {
    const fs::path target = dir_ / "elsewhere.db";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a dangling link", [] {}},
        {"a link to a store", [&] { save_progress(target); }},
        {"a link to a folder", [&] { fs::create_directory(target); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The target is made before the link, so the saved store is written through its real path.
        // The first case makes nothing, which leaves the link dangling.
        c.make();
        if (HasFatalFailure()) return;
        fs::create_symlink(target, file_);
        const std::string original = fs::is_regular_file(target) ? read_bytes(target) : "";
        Log::get().clear();
        {
            SqlitePrefsBackend backend(file_);
            EXPECT_FALSE(backend.load_all().has_value());
            EXPECT_FALSE(backend.write_batch({{"after", PrefValue::of_int(1)}}));
        }
        // `is_symlink` examines the link and not what it points to, so this shows that the entry
        // itself was neither replaced nor moved.
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_TRUE(set_aside_files(dir_).empty());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
                  fs::exists(target) ? 2 : 1);
        if (fs::is_regular_file(target)) {
            EXPECT_TRUE(read_bytes(target) == original);
        }
        EXPECT_TRUE(Log::get().contains("it is a symbolic link, which the game does not follow"));
    }
}

TEST_F(SqlitePrefsTest, SettingAsideNeverOverwritesAnEarlierCopy) {
    // Two bad files within the same second need two names; occupy this second's and the next's.
    char stamp[2][32];
    // The names for this second and the next are both taken, so a name built from the time alone
    // collides even if the clock ticks over before the backend gets to it.
    for (int i = 0; i < 2; ++i) {
        std::time_t t = std::time(nullptr) + i;
        std::tm tm{};
        localtime_r(&t, &tm);
        std::strftime(stamp[i], sizeof stamp[i], "%Y%m%d-%H%M%S", &tm);
        write_bytes(file_.string() + ".corrupt-" + stamp[i], "earlier copy " + std::to_string(i));
    }
    write_bytes(file_, "not a store at all, first");
    SqlitePrefsBackend(file_).load_all();
    write_bytes(file_, "not a store at all, second");
    SqlitePrefsBackend(file_).load_all();

    auto aside = set_aside_files(dir_);
    ASSERT_EQ(aside.size(), 4u);
    // Which copy got which name depends on the clock, so the contents are compared without regard
    // to order. Two earlier copies and two new ones must all be present.
    std::multiset<std::string> contents;
    for (const auto& p : aside) contents.insert(read_bytes(p));
    EXPECT_EQ(contents, (std::multiset<std::string>{"earlier copy 0", "earlier copy 1", "not a store at all, first",
                                                    "not a store at all, second"}));
    EXPECT_EQ(Log::get().count(LogLevel::error), 2u);
}

TEST_F(SqlitePrefsTest, UnwritablePathRunsFromCacheAndRecovers) {
    struct Case {
        const char* name;
        fs::path file;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    // Tests run as root, which permissions do not stop; these paths fail for anyone.
    const fs::path under_a_file = dir_ / "not_a_folder" / "progress.db";
    const std::vector<Case> cases = {
        {"the folder is a file", under_a_file, [&] { write_bytes(dir_ / "not_a_folder", "x"); },
         [&] { fs::remove(dir_ / "not_a_folder"); }},
        {"the store is a folder", file_, [&] { fs::create_directories(file_ / "inside"); },
         [&] { fs::remove_all(file_); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        Log::get().clear();
        {
            Prefs prefs(std::make_unique<SqlitePrefsBackend>(c.file));
            prefs.set_int("cash", 300);
            // Repeated failures must leave the value in the cache, still marked as unsaved, and
            // must not add an error line for each attempt.
            for (int i = 0; i < 5; ++i) EXPECT_FALSE(prefs.flush());
            EXPECT_EQ(prefs.get_int("cash"), 300);
            EXPECT_TRUE(prefs.has_dirty());
            EXPECT_EQ(Log::get().count(LogLevel::error), 1u) << "one error for the whole streak";
            EXPECT_TRUE(set_aside_files(dir_).empty()) << "what blocks the path is not a bad store";

            c.unblock();
            // The same `Prefs` object tries the path again, so no restart is needed. In the first
            // case unblocking just removes the obstructing file, so this flush also has to create
            // the folder.
            EXPECT_TRUE(prefs.flush());
            EXPECT_FALSE(prefs.has_dirty());
            EXPECT_EQ(Log::get().count(LogLevel::info), 1u);
            EXPECT_EQ(Log::get().count(LogLevel::error), 1u);
        }
        EXPECT_EQ(SqlitePrefsBackend(c.file).load_all(),
                  (std::map<std::string, PrefValue>{{"cash", PrefValue::of_int(300)}}));
    }
}

// Another program holds the store locked at launch. A short lock is waited out by the first use
// of a key, so it costs nothing. A longer one leaves the run in memory: nothing it computes from
// the empty cache lands over the saved progress, and when the lock goes the saved keys win and
// only the keys the store lacks are added.
TEST_F(SqlitePrefsTest, StoreLockedAtLaunchIsWaitedForAndItsSavedKeysWin) {
    using Map = std::map<std::string, PrefValue>;
    struct Lock {
        const char* name;
        const char* sql;
    };
    const Lock locks[] = {
        {"a WAL store held in exclusive locking mode", store_test::k_exclusive_wal},
        {"a rollback-journal store in an exclusive transaction", store_test::k_exclusive_rollback},
    };
    // The main menu's start values, as it writes them over what it reads as 0.
    auto reach_main_menu = [](Prefs& prefs) {
        // With nothing loaded, both reads give 0 and the start values are written: volume 1.0 and
        // cash 100. On a loaded store the saved 0.5 and 12345 are not zero, so neither would be
        // replaced.
        if (prefs.get_float("soundvalue") == 0.0f) prefs.set_float("soundvalue", 1.0f);
        if (prefs.get_int("Total_Cash") == 0) prefs.set_int("Total_Cash", 100);
    };
    // These are the expected stores for a lock that ends in mid-run: first the four saved keys
    // plus "tut", then the same with one level won on top, 12345 + 500 = 12845 and 5 + 1 = 6. The
    // volume stays at the saved 0.5.
    Map saved_with_tutorial = saved_progress;
    saved_with_tutorial["tut"] = PrefValue::of_int(1);
    Map level_won_after_the_read = saved_with_tutorial;
    level_won_after_the_read["Total_Cash"] = PrefValue::of_int(12845);
    level_won_after_the_read["ModeTwolevelOpen"] = PrefValue::of_int(6);

    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        {
            SCOPED_TRACE("a one-second lock, a level won meanwhile");
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            save_progress(file_);
            store_test::LockedStore other(file_, lock.sql, 1.0);
            ASSERT_TRUE(other.locked());
            Prefs prefs(std::make_unique<SqlitePrefsBackend>(file_));
            // Constructing `Prefs` does not wait for the lock; the first read inside `win_level`
            // does. The level is therefore counted from the saved cash, and the final store holds
            // 12845.
            EXPECT_FALSE(prefs.loaded());
            win_level(prefs);
            EXPECT_TRUE(prefs.loaded()) << "the first use of a key waited for the lock";
            change_settings(prefs);
            EXPECT_TRUE(prefs.flush());
            EXPECT_FALSE(prefs.take_unread_notice());
            EXPECT_EQ(reopen(), progress_after_the_run);
        }
        {
            SCOPED_TRACE("a lock that outlasts the run");
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            save_progress(file_);
            store_test::LockedStore other(file_, lock.sql);
            ASSERT_TRUE(other.locked());
            // The bytes are taken while the other program holds the store and compared after it
            // has let go, with this run already over in between.
            const std::string bytes = read_bytes(file_);
            {
                Prefs prefs(std::make_unique<SqlitePrefsBackend>(file_), 0.3);
                reach_main_menu(prefs);
                EXPECT_TRUE(prefs.in_memory_only());
                EXPECT_TRUE(prefs.take_unread_notice());
                win_level(prefs);
                change_settings(prefs);
                // `now` is a made-up clock handed to `flush_if_due`, so seconds pass without
                // sleeping and the retries come at known times.
                double now = 0;
                prefs.flush_if_due(now);
                for (int second = 0; second < 3; ++second) EXPECT_FALSE(prefs.flush_if_due(now += 1));
                EXPECT_FALSE(prefs.flush()) << "the run's last flush";
            }
            other.release();
            EXPECT_TRUE(read_bytes(file_) == bytes) << "the store is left byte for byte as it was";
        }
        {
            SCOPED_TRACE("a lock that ends during the run");
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            save_progress(file_);
            store_test::LockedStore other(file_, lock.sql);
            ASSERT_TRUE(other.locked());
            Log::get().clear();
            Prefs prefs(std::make_unique<SqlitePrefsBackend>(file_), 0.3);
            reach_main_menu(prefs);
            win_level(prefs);
            change_settings(prefs);
            // The cache began empty: the menu wrote 100 over the 0 it read, and the won level
            // added 500. This 600 must not reach the store.
            EXPECT_EQ(prefs.get_int("Total_Cash"), 600);
            double now = 0;
            prefs.flush_if_due(now);
            EXPECT_FALSE(prefs.flush_if_due(now += 1));

            other.release();
            // The first due flush after the release reads the store, merges the two sets of keys
            // and writes the result, all within this call.
            EXPECT_TRUE(prefs.flush_if_due(now += 1));
            ASSERT_TRUE(prefs.loaded());
            EXPECT_EQ(prefs.revision(), 1u);
            EXPECT_EQ(reopen(), saved_with_tutorial) << "the saved keys won; only the tutorial key was new";
            EXPECT_EQ(prefs.get_int("Total_Cash"), 12345);
            EXPECT_EQ(prefs.get_float("soundvalue"), 0.5f);
            // This level starts from the restored 12345, so the flush that follows writes 12845
            // and not a figure built on the earlier 600.
            win_level(prefs);
            EXPECT_TRUE(prefs.flush());
            EXPECT_EQ(reopen(), level_won_after_the_read);
            EXPECT_TRUE(set_aside_files(dir_).empty());
            EXPECT_EQ(Log::get().count(LogLevel::error), 1u) << "one error for the streak";
            EXPECT_TRUE(
                Log::get().contains("prefs: the saved progress cannot be read; this run plays on in memory"));
            // The four saved keys are cash, level, gun2 and volume. This run held other values for
            // three of them (600, 1 and 0.8) and never touched gun2, which makes 3 replaced; "tut"
            // is the one key that the store lacked.
            EXPECT_TRUE(
                Log::get().contains("prefs: the saved progress could be read at last; 4 saved keys are back "
                                    "and replace this run's values for 3 of them; 1 keys only this run "
                                    "has are saved"));
        }
    }
}

// A folder the game cannot write: the store is read and played from, changes stay in memory
// with one error line, and they are saved once the folder can be written again.
TEST_F(SqlitePrefsTest, ReadOnlyFolderPlaysFromSavedProgressAndKeepsChangesInMemory) {
    struct Case {
        const char* name;
        // Makes the folder read-only, or says why this run cannot.
        std::function<std::string(const fs::path& folder)> block;
        std::function<void(const fs::path& folder)> unblock;
    };
    // Declared outside the lambdas because the mount made in `block` must last through the checks
    // and still be there for `unblock`.
    std::unique_ptr<store_test::TmpfsMount> mount;
    const Case cases[] = {
        {"a read-only mount",
         [&](const fs::path& folder) -> std::string {
             // Mounting a tmpfs over the folder hides the files already in it, so the store's
             // bytes are read first and written back into the mounted folder before it turns
             // read-only.
             const std::string saved = read_bytes(folder / "progress.db");
             mount = std::make_unique<store_test::TmpfsMount>(folder, 1 << 20);
             if (!mount->mounted()) return mount->why();
             write_bytes(folder / "progress.db", saved);
             return mount->set_read_only(true) ? "" : "remounting the tmpfs read-only failed";
         },
         [&](const fs::path&) { mount->set_read_only(false); }},
        {"a folder without write permission",
         [&](const fs::path& folder) -> std::string {
             // Permission bits do not hold root back, so this case would not block anything; the
             // returned reason makes the loop skip it.
             if (::geteuid() == 0) return "root writes through permission bits";
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return "";
         },
         [&](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); }},
    };
    std::string skipped;
    size_t skipped_cases = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / "folder";
        const fs::path file = folder / "progress.db";
        fs::create_directories(folder);
        save_progress(file);
        if (HasFatalFailure()) return;
        // An empty string means that the folder is blocked. Otherwise the case is skipped, and the
        // mount is dropped before the folder is removed, since a mount point cannot be deleted.
        if (std::string why = c.block(folder); !why.empty()) {
            std::cout << "case skipped, " << c.name << ": " << why << "\n";
            skipped += std::string(c.name) + ": " + why + "; ";
            ++skipped_cases;
            mount.reset();
            fs::remove_all(folder);
            continue;
        }
        const std::string bytes = read_bytes(file);
        Log::get().clear();
        {
            Prefs prefs(std::make_unique<SqlitePrefsBackend>(file));
            ASSERT_TRUE(prefs.loaded());
            EXPECT_EQ(prefs.get_int("Total_Cash"), 12345);
            change_settings(prefs);
            win_level(prefs);
            // Three failed flushes leave both the cached values and the file unchanged and share
            // the single error line counted below.
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(prefs.flush());
            EXPECT_EQ(prefs.get_int("Total_Cash"), 12845);
            EXPECT_EQ(Log::get().count(LogLevel::error), 1u);
            EXPECT_TRUE(
                Log::get().contains("is in a folder this game cannot write; playing from the saved progress"));
            EXPECT_TRUE(read_bytes(file) == bytes) << "the store is left exactly as it was";

            c.unblock(folder);
            // The saved progress was loaded at the start, so nothing has to be merged: this flush
            // writes the pending changes on top of it, and the cash ends at 12845.
            EXPECT_TRUE(prefs.flush());
        }
        EXPECT_EQ(read_store(file), progress_after_the_run);
        mount.reset();
        fs::remove_all(folder);
    }
    // The test counts as skipped only if neither case could run. When one of them did, its result
    // stands and the printed line tells what was left out.
    if (skipped_cases == std::size(cases)) GTEST_SKIP() << skipped;
}

// A full disk, at launch or during the run (a small tmpfs, so root only): nothing is lost. Full
// during the run, everything the run did is saved once there is room again. Full at launch, the
// run never had the saved progress: once there is room its saved keys win, and only the keys the
// store lacks are added.
TEST_F(SqlitePrefsTest, FullDiskLosesNothing) {
    struct Case {
        const char* name;
        bool full_at_launch;
        std::map<std::string, PrefValue> after;
    };
    // Full at launch, the expected store has just "tut" added, because the level was won on an
    // empty cache. Full during the run, the level counts, because the saved progress was loaded
    // before space ran out.
    std::map<std::string, PrefValue> saved_with_tutorial = saved_progress;
    saved_with_tutorial["tut"] = PrefValue::of_int(1);
    const Case cases[] = {{"full at launch", true, saved_with_tutorial},
                          {"full during the run", false, progress_after_the_run}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_test::TmpfsMount disk(dir_ / "disk", 256 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << "needs a small tmpfs to fill: " << disk.why();
        const fs::path file = disk.dir() / "progress.db";
        // The store is saved while there is still room; the filler then takes up what is left of
        // the 262144 bytes.
        save_progress(file);
        if (HasFatalFailure()) return;
        const fs::path filler = disk.dir() / "filler";
        auto fill = [&] {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            // Flushing after each 4096-byte block hands it to the file system at once, so the
            // stream fails as soon as space is gone and the loop ends. Without the flush, the
            // failure would show up later than the block that caused it.
            while (out.write(block.data(), block.size()) && out.flush()) {
            }
        };
        Log::get().clear();
        {
            if (c.full_at_launch) fill();
            Prefs prefs(std::make_unique<SqlitePrefsBackend>(file));
            change_settings(prefs);
            // In one case the disk is already full when the store is opened, and the load fails;
            // in the other it is filled after this check, when the saved progress is in the cache.
            EXPECT_EQ(prefs.loaded(), !c.full_at_launch);
            if (!c.full_at_launch) fill();
            win_level(prefs);
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(prefs.flush());

            fs::remove(filler);
            // Removing the filler is all that changes between the failed flushes and this one, so
            // the same object must recover by itself, including the late read in the launch case.
            EXPECT_TRUE(prefs.flush());
            ASSERT_TRUE(prefs.loaded());
        }
        EXPECT_EQ(read_store(file), c.after);
        EXPECT_TRUE(set_aside_files(disk.dir()).empty());
        EXPECT_EQ(Log::get().count(LogLevel::error), 1u) << "one error for the streak";
    }
}

// A child process saves a counter as fast as it can and acknowledges each successful flush on a
// pipe; the parent kills it with SIGKILL at varied moments. Every acknowledged value must be on
// disk, every batch must land whole, and the file must never look damaged.
TEST_F(SqlitePrefsTest, SurvivesSigkillAtAnyMoment) {
    struct Round {
        int batch_keys;       // keys written with the counter in each flush
        int acks_before_kill; // acknowledgements to wait for; 0 kills during the first open
        int extra_delay_us;   // then this much longer, to land at varied points of a transaction
    };
    // A kill with no acknowledgement awaited lands around the opening of the store. Rounds with
    // one key exercise quick commits, and those with 500 or 2000 keys make a transaction long
    // enough to be cut in the middle, as with the kill 1900 microseconds after the first
    // acknowledgement.
    const Round rounds[] = {
        {1, 0, 0},     {1, 0, 300},    {1, 5, 0},    {1, 20, 137},    {500, 1, 0},
        {500, 3, 250}, {2000, 1, 700}, {2000, 2, 0}, {2000, 1, 1900}, {1, 50, 53},
    };

    // The file is kept between rounds, so the counter carries on from where the last child got to
    // and must not fall back.
    int32_t before_round = 0;
    for (size_t r = 0; r < std::size(rounds); ++r) {
        const Round& round = rounds[r];
        // Each round has its own prefix, so its keys can be told apart from those that earlier
        // rounds left in the same store.
        std::string prefix = "r"; // "r3_k"
        prefix += std::to_string(r) + "_k";
        SCOPED_TRACE(::testing::Message() << "batch " << round.batch_keys << ", kill after "
                                          << round.acks_before_kill << " acks + " << round.extra_delay_us << " us");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The child opens the store itself, after the fork, because an SQLite connection must
            // not be carried across one.
            Prefs prefs(std::make_unique<SqlitePrefsBackend>(file_));
            // The counter resumes from the stored value: if 20 was saved, this child starts at 21.
            // The loop has no end of its own; the parent's signal stops it.
            for (int32_t n = prefs.get_int("n") + 1;; ++n) {
                prefs.set_int("n", n);
                for (int k = 1; k < round.batch_keys; ++k) prefs.set_int(prefix + std::to_string(k), n);
                // The number is sent after `flush` has returned true, so an acknowledgement stands
                // for a finished commit. `_exit` leaves without running the exit handlers and
                // destructors of the test program copied by the fork.
                if (prefs.flush() && ::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(2);
            }
        }
        ::close(fds[1]);

        int32_t acknowledged = 0;
        int acks = 0;
        // Waits for one number, up to the timeout. Writes this small to a pipe are not split, so a
        // short read means the other end is closed, and that also gives false.
        auto read_ack = [&](int timeout_ms) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeout_ms) <= 0) return false;
            int32_t n = 0;
            if (::read(fds[0], &n, sizeof n) != sizeof n) return false;
            acknowledged = n;
            ++acks;
            return true;
        };
        bool child_alive = true;
        // The assignment inside the condition is intended: no acknowledgement within 20 seconds,
        // or a closed pipe, leaves `child_alive` false. With zero acknowledgements to wait for,
        // the loop is not entered and it stays true.
        while (acks < round.acks_before_kill && (child_alive = read_ack(20000))) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(round.extra_delay_us));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Acknowledgements sent before the kill may still be in the pipe. They are read after the
        // child is gone, so `acknowledged` ends as the last number it reported.
        while (read_ack(0)) {
        }
        ::close(fds[0]);
        ASSERT_TRUE(child_alive) << "the child stopped acknowledging";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        Log::get().clear();
        // Opening the store here recovers whatever the killed writer left behind, and it must do
        // so without logging an error or setting the file aside.
        auto stored = reopen();
        EXPECT_EQ(Log::get().count(LogLevel::error), 0u);
        ASSERT_TRUE(set_aside_files(dir_).empty()) << "a killed writer must not leave a damaged file";
        const int32_t n = stored.count("n") ? stored["n"].i : 0;
        // The stored counter may be ahead of the acknowledged one, since the kill can fall between
        // the commit and the write to the pipe. It must never be behind.
        EXPECT_GE(n, acknowledged);
        EXPECT_GE(n, before_round);
        // This round's keys go out with the counter in every batch: all of them or none, all equal to it.
        int with_prefix = 0, behind = 0;
        // A batch of 500 writes the counter and 499 prefixed keys with the same number. If the
        // store says 42, those 499 rows must be there and must say 42 as well.
        for (const auto& [key, value] : stored) {
            if (key.rfind(prefix, 0) != 0) continue;
            ++with_prefix;
            behind += value.i != n;
        }
        EXPECT_EQ(behind, 0) << "keys of the batch behind the counter: a batch landed in part";
        // No prefixed key is acceptable in two situations: the batch size is 1, so none were
        // written, or no batch of this round landed, in which case the counter still has its value
        // from before.
        if (with_prefix == 0)
            EXPECT_TRUE(round.batch_keys == 1 || n == before_round) << "the counter moved without its batch";
        else
            EXPECT_EQ(with_prefix, round.batch_keys - 1) << "a batch landed in part";
        before_round = n;
    }
}
