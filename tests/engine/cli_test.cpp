// The command line as a player or a tester meets it: the real binary, its exit codes and output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

    /// Runs the binary with the test's own data folder; output is stdout and stderr together. A
    /// run that hangs is killed after a minute and fails with code 124.
    Result run(const std::string& args) {
        std::string command = "timeout 60 " + std::string(OFFROAD_BIN) + " --data-dir '" + dir_.string() + "' " + args + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        std::array<char, 4096> buf{};
        while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
        int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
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
        {"--headless --seconds 1 --dt 1e-300", "--dt is a frame step from 0.0001 to 1 seconds, not '1e-300'"},
        {"--headless --seconds 1 --dt 0.00009", "--dt is a frame step from 0.0001 to 1 seconds"},
        {"--headless --seconds 1 --dt 1.5", "--dt is a frame step from 0.0001 to 1 seconds"},
        {"--dt nan", "--dt expects a positive number, not 'nan'"},
        {"--dt=inf", "--dt expects a positive number, not 'inf'"},
        {"--seconds inf", "--seconds expects a non-negative number, not 'inf'"},
        {"--seconds -1", "--seconds expects a non-negative number"},
        {"--ad-fill nan", "--ad-fill expects a non-negative number"},
        {"--ad-latency -inf", "--ad-latency expects a non-negative number"},
        {"--system-memory-mb 1e3", "--system-memory-mb expects a positive whole number"},
        {"--window 640xnan", "--window expects a positive whole number"},
        {"--headless --script '" + dir_.string() + "'", "cannot read the script '" + dir_.string() + "': it is a folder"},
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
    Result check = run("--check-content");
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find("content ok"), std::string::npos);

    // A broken scene in a copy of the content is reported, once, and fails the check.
    std::filesystem::copy(OFFROAD_FIXTURES_DIR "/script", dir_ / "content", std::filesystem::copy_options::recursive);
    write("content/scenes/ScriptB.json", R"({"name": "ScriptB", "objects": [{"name": "A", "colour": 1}]})");
    Result broken = run("--check-content --content '" + (dir_ / "content").string() + "'");
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.output.find("object 'A': unknown key 'colour'"), std::string::npos) << broken.output;
}

TEST_F(Cli, HeadlessRunsAndScriptExitCodes) {
    const std::string content = " --content '" OFFROAD_FIXTURES_DIR "/script' --headless --scene ScriptB";
    EXPECT_EQ(run(content + " --seconds 0.5").code, 0);
    EXPECT_EQ(run(content + " --script '" + write("ok.script", "at 0.5 expect scene ScriptB\n") + "'").code, 0);
    Result failed = run(content + " --script '" + write("bad.script", "expect scene ScriptA\n") + "'");
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.output.find("expected scene \"ScriptA\", saw \"ScriptB\""), std::string::npos) << failed.output;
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
