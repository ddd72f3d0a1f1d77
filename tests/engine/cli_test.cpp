// The command line as a player or a tester meets it: the real binary, its exit codes and output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    Result run(const std::string& args) {
        std::string command = std::string(OFFROAD_BIN) + " --data-dir '" + dir_.string() + "' " + args + " 2>&1";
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
    // The shipped content's mission buttons lead to menu scenes that are not built yet; the menu
    // scenes come next, and with them this list goes and the check passes again.
    Result check = run("--check-content");
    EXPECT_EQ(check.code, 1) << check.output;
    std::string expected;
    const struct {
        const char* scene;
        const char* controller;
        std::vector<const char*> missing;
    } missing[] = {
        {"junglemode", "Controller_Script", {"MainMenu", "levelselection", "Episode1", "EpisodeSelection"}},
        {"SnowMode", "ModeTwo_Scripts", {"MainMenu", "levelselection", "EpisodeSelection"}},
        {"DesertScene", "DesertMode_Script", {"MainMenu", "levelselection"}},
        {"MountainScene", "MountainMode_Script", {"MainMenu", "levelselection", "Episode2"}},
    };
    for (const auto& m : missing)
        for (const char* name : m.missing)
            expected += std::string(OFFROAD_CONTENT_DIR) + "/scenes/" + m.scene + ".json: object 'GameManager' component '" +
                        m.controller + "': its code loads scene '" + name + "', which is not in the build list\n";
    expected += "content: 12 errors\n";
    EXPECT_EQ(check.output, expected);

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
    // The run wrote its log into the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "offroad.log"));
}

} // namespace
