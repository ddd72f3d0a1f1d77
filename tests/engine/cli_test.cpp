// The command line as a player or a tester meets it: the real binary, its exit codes and output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "locked_store.h"

extern char** environ;

namespace {

struct Result {
    int code;
    std::string output;
};

class Cli : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("offroad-cli-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// Runs the binary with the test's own data folder; output is stdout and stderr together.
    /// `env` goes before the command ("PATH=... "). A run that hangs is killed after a minute and
    /// fails with code 124.
    Result run(const std::string& args, const std::string& env = "") {
        std::string command = env + "timeout 60 " + std::string(OFFROAD_BIN) + " --data-dir '" + dir_.string() +
                              "' " + args + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        std::array<char, 4096> buf{};
        while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
        int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }

    /// Starts the binary in the background with the test's data folder, its output thrown away.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> words = {OFFROAD_BIN, "--data-dir", dir_.string()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, OFFROAD_BIN, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// Waits (up to 5 s) until the game `pid` names itself in the data folder's lock file.
    bool named_in_lock_file(pid_t pid) {
        const std::string wanted = std::to_string(pid) + "\n";
        for (int i = 0; i < 500; ++i) {
            if (read(dir_ / "offroad.lock") == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string write(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(Cli, UsageErrorsExitTwoWithAMessage) {
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--seconds", "--seconds needs a value"},
        {"--seconds abc", "--seconds expects a non-negative number"},
        {"--dt 0", "--dt expects a positive number"},
        {"--log-level loud", "--log-level is debug, info, warning or error"},
        {"--system-memory-mb -5", "--system-memory-mb expects a positive whole number"},
        {"--window 640", "--window expects WIDTHxHEIGHT"},
        {"--window 0x480", "--window expects a positive whole number"},
        {"--headless --scene NoSuchScene", "unknown scene 'NoSuchScene'"},
        {"--headless --script /no/such/file.script", "cannot read the script"},
        {"--check-content --version", "cannot be combined"},
        {"prefs", "what should it do?"},
        {"prefs get", "get takes one KEY"},
        {"prefs set x int 1.5", "'1.5' is not a 32-bit integer"},
        {"prefs set x int 3000000000", "is not a 32-bit integer"},
        {"prefs set x double 1", "the kind is 'int' or 'float'"},
        {"prefs reset", "confirm with 'reset --yes'"},
        // Numbers the run cannot use; --dt 1e-300 once hung the run.
        {"--headless --seconds 1 --dt 1e-300", "--dt is a frame step from 0.0001 to 0.25 seconds"},
        {"--headless --seconds 1 --dt 0.00009", "--dt is a frame step from 0.0001 to 0.25 seconds"},
        {"--headless --seconds 1 --dt 1.5", "--dt is a frame step from 0.0001 to 0.25 seconds"},
        // Past the frame clamp game time fell behind the script's clock (a step of 1 ran at a quarter).
        {"--headless --seconds 1 --dt 1", "--dt is a frame step from 0.0001 to 0.25 seconds (the longest frame "
                                          "the game runs), not '1'"},
        {"--headless --seconds 1 --dt 0.2501", "--dt is a frame step from 0.0001 to 0.25 seconds"},
        // An empty name once meant the default scene or data folder.
        {"--headless --seconds 1 --scene ''", "--scene needs a scene name, not an empty word"},
        {"--headless --seconds 1 --scene=", "--scene needs a scene name"},
        {"--headless --seconds 1 --data-dir ''", "--data-dir needs a folder, not an empty word"},
        {"--data-dir '' prefs list", "--data-dir needs a folder"},
        {"--dt nan", "--dt expects a positive number, not 'nan'"},
        {"--dt=inf", "--dt expects a positive number, not 'inf'"},
        {"--seconds inf", "--seconds expects a non-negative number, not 'inf'"},
        {"--seconds -1", "--seconds expects a non-negative number"},
        {"--ad-fill nan", "--ad-fill expects a non-negative number"},
        {"--ad-latency -inf", "--ad-latency expects a non-negative number"},
        {"--system-memory-mb 1e3", "--system-memory-mb expects a positive whole number"},
        {"--window 640xnan", "--window expects a positive whole number"},
        {"--render-scale 0.4", "--render-scale is a share of the resolution from 0.5 to 1, not '0.4'"},
        {"--render-scale 1.01", "--render-scale is a share of the resolution from 0.5 to 1"},
        {"--render-scale nan", "--render-scale expects a positive number, not 'nan'"},
        {"--render-scale=-inf", "--render-scale expects a positive number"},
        {"--render-scale", "--render-scale needs a value"},
        {"--headless --script '" + dir_.string() + "'",
         "cannot read the script '" + dir_.string() + "': it is a folder"},
        {"prefs set '' int 1", "the KEY cannot be empty"},
        {"prefs set x float nan", "'nan' is not a number"},
        {"prefs frobnicate", "unknown prefs command"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(Cli, ARefusedPrefsCommandTouchesNoStore) {
    EXPECT_EQ(run("prefs set x int 1.5").code, 2);
    EXPECT_EQ(run("prefs reset").code, 2);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "progress.db"));
}

// A key set as the other kind would read back as 0 in the game; the stored value stays.
TEST_F(Cli, PrefsSetKeepsEachKeysKind) {
    ASSERT_EQ(run("prefs set Total_Cash int 600").code, 0);
    ASSERT_EQ(run("prefs set soundvalue float 0.25").code, 0);
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"prefs set Total_Cash float 600", "'Total_Cash' is stored as int, not float"},
        {"prefs set soundvalue int 1", "'soundvalue' is stored as float, not int"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_EQ(run("prefs list").output, "Total_Cash int 600\nsoundvalue float 0.25\n");
    EXPECT_EQ(run("prefs set Total_Cash int 700").code, 0);
}

TEST_F(Cli, PrefsRoundTripThroughTheStore) {
    EXPECT_EQ(run("prefs set Total_Cash int 600").code, 0);
    EXPECT_EQ(run("prefs set soundvalue float 0.25").code, 0);
    EXPECT_EQ(run("prefs set CurrentLevel int -3").code, 0);
    Result list = run("prefs list");
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.output, "CurrentLevel int -3\nTotal_Cash int 600\nsoundvalue float 0.25\n");
    EXPECT_EQ(run("prefs get Total_Cash").output, "600\n");
    EXPECT_EQ(run("prefs get never_written").output, "0\n");
    EXPECT_EQ(run("prefs reset --yes").code, 0);
    EXPECT_EQ(run("prefs list").output, "");
}

TEST_F(Cli, HelpVersionAndCheckContent) {
    Result help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("prefs list | get KEY"), std::string::npos);
    Result version = run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.output.rfind("offroad ", 0), 0u);
    // Every scene of the shipped build list reads, and every scene its components can load is in it.
    Result check = run("--check-content");
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_EQ(check.output, "content ok: 14 scenes\n");

    // A broken scene in a copy of the content is reported, once, and fails the check.
    std::filesystem::copy(OFFROAD_FIXTURES_DIR "/script", dir_ / "content",
                          std::filesystem::copy_options::recursive);
    write("content/scenes/ScriptB.json", R"({"name": "ScriptB", "objects": [{"name": "A", "colour": 1}]})");
    Result broken = run("--check-content --content '" + (dir_ / "content").string() + "'");
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.output.find("object 'A': unknown key 'colour'"), std::string::npos) << broken.output;

    // A game scene without the component its screen runs on: it reads, and would show a dead screen.
    std::filesystem::create_directories(dir_ / "menu" / "scenes");
    write("menu/assets.json", "{}");
    write("menu/build_list.json", R"({ "scenes": ["MainMenu"] })");
    write("menu/scenes/MainMenu.json", "{}");
    Result empty = run("--check-content --content '" + (dir_ / "menu").string() + "'");
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.output, (dir_ / "menu" / "scenes" / "MainMenu.json").string() +
                                ": no object carries a 'Main_Controller', which the screen of scene 'MainMenu' "
                                "needs\ncontent: 1 error\n");
}

TEST_F(Cli, HeadlessRunsAndScriptExitCodes) {
    const std::string content = " --content '" OFFROAD_FIXTURES_DIR "/script' --headless --scene ScriptB";
    EXPECT_EQ(run(content + " --seconds 0.5").code, 0);
    EXPECT_EQ(run(content + " --script '" + write("ok.script", "at 0.5 expect scene ScriptB\n") + "'").code, 0);
    Result failed = run(content + " --script '" + write("bad.script", "expect scene ScriptA\n") + "'");
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.output.find("expected scene \"ScriptA\", saw \"ScriptB\""), std::string::npos)
        << failed.output;
    Result malformed = run(content + " --script '" + write("malformed.script", "\n\nat x quit\n") + "'");
    EXPECT_EQ(malformed.code, 2);
    EXPECT_NE(malformed.output.find("malformed.script:3: malformed"), std::string::npos) << malformed.output;
    // Numbers a script cannot use stop it before it runs, naming the line.
    struct Script {
        const char* text;
        const char* message;
    };
    const Script scripts[] = {
        {"at 0.1 expect scene ScriptB\nat inf quit\n", "inf.script:2: malformed: 'inf' is not a time"},
        {"# drive\ndrive 0 nan\n", "inf.script:2: malformed: expected a finite number as word 3, not 'nan'"},
        {"drive 1 0 1e39\n", "inf.script:1: malformed: expected a finite number as word 4"},
    };
    for (const Script& c : scripts) {
        // The cap on the run keeps a script that would wait forever from hanging the test.
        Result r = run(content + " --seconds 2 --script '" + write("inf.script", c.text) + "'");
        EXPECT_EQ(r.code, 2) << c.text << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.text << r.output;
    }
    // The run wrote its log into the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "offroad.log"));
}

} // namespace

namespace {

// Two games on one data folder would each save progress computed without the other's. The first
// holds the folder for its whole life, however it ends; meanwhile a second game and the prefs
// commands are turned away with the holder's process id.
TEST_F(Cli, OneGameADataFolder) {
    const std::vector<std::string> game = {"--content", OFFROAD_FIXTURES_DIR "/script", "--headless", "--scene",
                                           "ScriptB"};
    auto with = [&](std::vector<std::string> more) {
        std::string line;
        for (const auto& w : game) line += " '" + w + "'";
        for (const auto& w : more) line += " " + w;
        return line;
    };
    struct Case {
        const char* name;
        int signal;
    };
    for (const Case c : {Case{"the first game is stopped", SIGTERM}, Case{"the first game is killed", SIGKILL}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> first_args = game;
        first_args.insert(first_args.end(), {"--seconds", "1000000"});
        const pid_t first = start(first_args);
        ASSERT_GT(first, 0);
        // The first game names itself in the lock file once it holds the folder.
        const std::string pid = std::to_string(first);
        EXPECT_TRUE(named_in_lock_file(first));

        Result second = run(with({"--seconds", "0.5"}));
        EXPECT_EQ(second.code, 1) << second.output;
        EXPECT_NE(second.output.find("offroad: a game is running on the data folder " + dir_.string() +
                                     " (process " + pid + "); close it first"),
                  std::string::npos)
            << second.output;
        // After waiting a moment: a prefs command of its own would have let go by then.
        Result prefs = run("prefs set Total_Cash int 1");
        EXPECT_EQ(prefs.code, 1) << prefs.output;
        EXPECT_NE(prefs.output.find("offroad prefs: a game is running on the data folder " + dir_.string() +
                                    " (process " + pid + ")"),
                  std::string::npos)
            << prefs.output;

        ::kill(first, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, 0), first);
        if (c.signal == SIGTERM) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(run("prefs set Total_Cash int 1").code, 0) << "the lock went with the game";
        EXPECT_EQ(run(with({"--seconds", "0.5"})).code, 0);
    }
}

// The lock is on the folder, so nothing done to the lock file while a game runs lets a second
// one in: removing or replacing it once did, and a folder in its place let both run.
TEST_F(Cli, TheLockHoldsWhateverBecomesOfTheLockFile) {
    const auto lock = dir_ / "offroad.lock";
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"removed", [&] { std::filesystem::remove(lock); }},
        {"replaced by a new file",
         [&] {
             std::filesystem::remove(lock);
             std::ofstream(lock) << "";
         }},
        {"replaced by a folder",
         [&] {
             std::filesystem::remove(lock);
             std::filesystem::create_directory(lock);
         }},
        {"replaced by a link",
         [&] {
             std::filesystem::remove(lock);
             std::filesystem::create_symlink(write("other", "keep me"), lock);
         }},
    };
    const std::string game = "--content '" OFFROAD_FIXTURES_DIR "/script' --headless --scene ScriptB";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t first = start({"--content", OFFROAD_FIXTURES_DIR "/script", "--headless", "--scene", "ScriptB",
                                   "--seconds", "1000000"});
        ASSERT_GT(first, 0);
        EXPECT_TRUE(named_in_lock_file(first));
        c.change();
        Result second = run(game + " --seconds 0.5");
        EXPECT_EQ(second.code, 1) << second.output;
        EXPECT_NE(second.output.find("offroad: a game is running on the data folder " + dir_.string()),
                  std::string::npos)
            << second.output;
        ::kill(first, SIGKILL);
        ASSERT_EQ(::waitpid(first, nullptr, 0), first);
        std::filesystem::remove_all(lock);
    }
}

// A game that could not tell a second one away does not start: it once played on with a warning.
TEST_F(Cli, AGameThatCannotLockItsDataFolderDoesNotStart) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a file in the data folder's place", [&] { std::ofstream(dir_) << "a file"; }, "it is not a folder"},
        {"a dangling link in its place", [&] { std::filesystem::create_symlink(dir_.string() + "-nowhere", dir_); },
         "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        c.make();
        for (const char* args :
             {"--content '" OFFROAD_FIXTURES_DIR "/script' --headless --scene ScriptB --seconds 0.5",
              "prefs list"}) {
            Result r = run(args);
            EXPECT_EQ(r.code, 1) << args << "\n" << r.output;
            EXPECT_NE(r.output.find("the data folder cannot be used: cannot use the folder '" + dir_.string() +
                                    "': " + c.reason),
                      std::string::npos)
                << args << "\n"
                << r.output;
        }
        EXPECT_FALSE(std::filesystem::exists(dir_.string() + "-nowhere"));
    }
}

// A link planted in the data folder sends none of the game's writes elsewhere: the lock file,
// the log and the analytics events once went through links, and a dangling link at the store
// made the game create a store at its target. The game plays on and says why once.
TEST_F(Cli, NothingTheGameWritesFollowsALinkInTheDataFolder) {
    struct Case {
        const char* link;
        enum { to_file, to_folder, dangling } target;
    };
    const Case cases[] = {
        {"offroad.lock", Case::to_file}, {"offroad.log", Case::to_file}, {"analytics/events.jsonl", Case::to_file},
        {"analytics", Case::to_folder},  {"crashes", Case::to_folder},   {"progress.db", Case::dangling},
        {"progress.db", Case::to_file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " " + std::to_string(c.target));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "elsewhere");
        const auto link = dir_ / c.link;
        std::filesystem::create_directories(link.parent_path());
        const auto target = dir_ / "elsewhere" / "target";
        if (c.target == Case::to_file) std::ofstream(target) << "keep me";
        if (c.target == Case::to_folder) std::filesystem::create_directory(target);
        std::filesystem::create_symlink(target, link);

        Result r = run("--headless --seconds 1");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("'" + link.string() + "': it is a symbolic link, which the game does not follow"),
                  std::string::npos)
            << r.output;
        if (c.target == Case::to_file) {
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep me");
        } else if (c.target == Case::to_folder) {
            EXPECT_TRUE(std::filesystem::is_empty(target));
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link itself stays";
    }
}

// Under any umask, what the game makes in the data folder is this user's alone: it once made
// the folder 0777 and its files 0666 under umask 000.
TEST_F(Cli, TheDataFolderIsThisUsersAloneWhateverTheUmask) {
    std::filesystem::remove_all(dir_);
    Result r = run("--headless --seconds 1", "umask 000; ");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run("prefs set Total_Cash int 5", "umask 000; ").code, 0);
    auto mode = [](const std::filesystem::path& p) {
        struct stat seen {};
        ::lstat(p.c_str(), &seen);
        return seen.st_mode & 07777;
    };
    EXPECT_EQ(mode(dir_), 0700u);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(mode(entry.path()), entry.is_directory() ? 0700u : 0600u);
        files += entry.is_regular_file();
    }
    EXPECT_GE(files, 4) << "the store, the lock file, the log and the analytics events";
}

// A command that only looks at the store changes nothing: a file that is not a store is said to
// be one and stays where it is. Only the game and the commands that write set it aside.
TEST_F(Cli, PrefsThatOnlyLookLeaveAFileThatIsNotAStoreWhereItIs) {
    const auto store = dir_ / "progress.db";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"bytes that are no database", [&] { std::ofstream(store) << "no database at all"; }},
        {"a database of some other kind",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('mine')", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    auto store_files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("progress.db", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : store_files()) std::filesystem::remove(dir_ / name);
        c.make();
        std::ifstream in(store, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        for (const char* command : {"prefs list", "prefs get Total_Cash"}) {
            Result r = run(command);
            EXPECT_EQ(r.code, 1) << command << "\n" << r.output;
            EXPECT_NE(r.output.find("prefs: " + store.string() + " is not a valid progress store"),
                      std::string::npos)
                << command << "\n"
                << r.output;
            EXPECT_NE(r.output.find("offroad prefs: cannot read the store"), std::string::npos) << r.output;
            EXPECT_EQ(store_files(), std::vector<std::string>{"progress.db"}) << command;
            std::ifstream now(store, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), std::istreambuf_iterator<char>{}), bytes)
                << command;
        }
        EXPECT_EQ(run("prefs set Total_Cash int 7").code, 0);
        EXPECT_EQ(store_files().size(), 2u) << "set moved the file aside and started a store";
        EXPECT_EQ(run("prefs get Total_Cash").output, "7\n");
    }
}

// A store that cannot be read is not an empty store: listing it would show nothing and reading a
// key would show 0, both as if the progress were gone.
TEST_F(Cli, PrefsOnAStoreItCannotReadSaysSoAndExitsOne) {
    const auto store = dir_ / "progress.db";
    struct Case {
        const char* name;
        std::function<std::unique_ptr<store_test::LockedStore>()> block;
    };
    const Case cases[] = {
        {"another program holds the store locked",
         [&] {
             EXPECT_EQ(run("prefs set Total_Cash int 12345").code, 0);
             return std::make_unique<store_test::LockedStore>(store, store_test::k_exclusive_wal);
         }},
        {"the store's path is a folder",
         [&] {
             std::filesystem::create_directories(store / "inside");
             return std::unique_ptr<store_test::LockedStore>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(store);
        auto lock = c.block();
        if (lock) {
            ASSERT_TRUE(lock->locked());
        }
        for (const char* command : {"prefs list", "prefs get Total_Cash", "prefs set Total_Cash int 1"}) {
            Result r = run(command);
            EXPECT_EQ(r.code, 1) << command << "\n" << r.output;
            EXPECT_NE(r.output.find("offroad prefs: cannot read the store " + store.string()), std::string::npos)
                << command << "\n"
                << r.output;
        }
        if (lock) {
            lock.reset();
            EXPECT_EQ(run("prefs list").output, "Total_Cash int 12345\n") << "the refused set changed nothing";
        }
    }
}

// Another program holds the store at launch while a snow level is won. A one-second lock is waited
// out, so the win lands on the saved progress; a lock that outlasts the run leaves the store byte
// for byte as it was, and the player is told that progress cannot be saved.
TEST_F(Cli, ALockedStoreAtLaunchIsWaitedForOrLeftAsItWas) {
    const auto store = dir_ / "progress.db";
    for (const char* pref : {"Total_Cash int 12345", "ModeTwolevelOpen int 5", "tut int 1", "soundvalue float 0.5"})
        ASSERT_EQ(run(std::string("prefs set ") + pref).code, 0);
    const std::string win = "at 1 contact trigger ModeTwo_Scripts.playercar \"Complete\"\n";
    struct Case {
        const char* name;
        double hold_seconds; // 0: until the run is over
        std::string script;
        const char* log_line;
    };
    const Case cases[] = {
        {"a one-second lock", 1.0,
         win + "at 5.2 expect active ModeTwo_Scripts.compannel\nexpect pref Total_Cash 12845\n"
               "expect pref ModeTwolevelOpen 5\nexpect pref soundvalue 0.5\nexpect nolog \"plays on in memory\"\n",
         "prefs: the saved progress could be read after waiting for the store"},
        {"a lock that outlasts the run", 0.0,
         // Without the saved "tut" the tutorial shows; closing it keeps it from freezing the level.
         "at 0.5 expect active /StatusNotice/Panel\npress tutorialscript.closetut\n" + win +
             "at 5.2 expect pref Total_Cash 500\nexpect pref ModeTwolevelOpen 1\n",
         "prefs: the saved progress cannot be read; this run plays on in memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_test::LockedStore other(store, store_test::k_exclusive_wal, c.hold_seconds);
        ASSERT_TRUE(other.locked());
        const std::string bytes = read(store);
        Result r = run("--headless --scene SnowMode --script '" + write("win.script", c.script) + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(c.log_line), std::string::npos) << r.output;
        other.release();
        if (c.hold_seconds == 0.0) {
            EXPECT_TRUE(read(store) == bytes) << "the store is left byte for byte as it was";
        }
    }
    EXPECT_EQ(run("prefs get Total_Cash").output, "12845\n");
    EXPECT_EQ(run("prefs get ModeTwolevelOpen").output, "5\n");
}

TEST_F(Cli, AHeadlessRunStartsNoProgramToOpenAnAddress) {
    // An opener on PATH that would leave a mark if anything started it.
    std::filesystem::create_directories(dir_ / "bin");
    const auto mark = dir_ / "opener-ran";
    const std::string opener = write("bin/xdg-open", "#!/bin/sh\ntouch '" + mark.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string script = write("click.script", "at 1 call AdNetwork.open_house_ad(0)\n");
    for (const char* mode : {"--headless", "--render"}) {
        SCOPED_TRACE(mode);
        // Mesa's software renderer leaks at exit, which the leak check of a sanitizer build would report.
        Result r = run(std::string(mode) + " --consent-required no --script '" + script + "'",
                       "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PATH='" +
                           (dir_ / "bin").string() + ":'\"$PATH\" ");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("without starting a program"), std::string::npos) << r.output;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(std::filesystem::exists(mark)) << "a headless run started the opener";
    }
}

} // namespace
