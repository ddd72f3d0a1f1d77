// The device log under a fault that repeats every frame, and its file's cap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/null/null_services.h"
#include "engine/core/component.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fs = std::filesystem;

namespace {

/// Fails its update on the frames `fails` picks, like a camera given a wrong vehicle.
class Flaky : public engine::Component {
  public:
    std::function<bool(int frame)> fails;
    int frame = 0;
    void update() override {
        if (fails(frame++)) throw engine::EngineError("no vehicle to follow");
    }
};

/// The messages of a log file, without their time and level.
std::vector<std::string> file_messages(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find("] ") + 2));
    return out;
}

class LogTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("offroad-log-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log().set_echo(false);
        log().clear();
    }
    void TearDown() override {
        log().close_file();
        log().set_file_cap(engine::Log::default_file_cap);
        log().clear();
        fs::remove_all(dir_);
    }
    static engine::Log& log() { return engine::Log::get(); }

    fs::path dir_;
};

} // namespace

// Each case fails on some frames, then stays quiet long enough to end its streak: the log and
// its file hold the first failure in full and one summary per streak (10,801 lines a minute
// once).
TEST_F(LogTest, AFaultRepeatingEveryFrameIsWrittenOnceAndCountedPerStreak) {
    const std::string fault = "Failure in 'Camera' Flaky.update: no vehicle to follow";
    struct Case {
        const char* what;
        int frames;
        std::function<bool(int)> fails;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"once", 100, [](int f) { return f == 0; }, {fault}},
        {"twice", 100, [](int f) { return f < 2; }, {fault, fault + " (repeated 1 more time)"}},
        {"every frame for a minute",
         3600,
         [](int) { return true; },
         {fault, fault + " (repeated 3599 more times)"}},
        {"every half second, within one streak",
         3000,
         [](int f) { return f % 30 == 0; },
         {fault, fault + " (repeated 99 more times)"}},
        {"now and then, each its own streak", 300, [](int f) { return f % 100 == 0; }, {fault, fault, fault}},
        {"two streaks with a pause between",
         200,
         [](int f) { return f < 10 || (f >= 100 && f < 110); },
         {fault, fault + " (repeated 9 more times)", fault, fault + " (repeated 9 more times)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        const fs::path file = dir_ / (std::string(c.what) + ".log");
        ASSERT_TRUE(log().open_file(file));
        engine::World world(engine::make_null_services());
        world.create_object("Camera").add_component<Flaky>().fails = [&](int f) {
            return f < c.frames && c.fails(f);
        };
        for (int f = 0; f < c.frames + static_cast<int>(engine::Log::streak_gap_frames) + 2; ++f)
            world.frame(1.0 / 60.0);
        EXPECT_EQ(log().lines(), c.expected);
        EXPECT_EQ(file_messages(file), c.expected);
        log().close_file();
    }
}

// Two cameras failing in the same frames keep a streak each; a streak still running when the
// log closes ends with its summary then.
TEST_F(LogTest, EachFaultKeepsItsOwnStreakAndClosingEndsThem) {
    engine::World world(engine::make_null_services());
    for (const char* name : {"Left", "Right"})
        world.create_object(name).add_component<Flaky>().fails = [](int) { return true; };
    for (int f = 0; f < 120; ++f) world.frame(1.0 / 60.0);
    log().close_file();
    const std::string left = "Failure in 'Left' Flaky.update: no vehicle to follow";
    const std::string right = "Failure in 'Right' Flaky.update: no vehicle to follow";
    EXPECT_EQ(log().lines(), (std::vector<std::string>{left, right, left + " (repeated 119 more times)",
                                                       right + " (repeated 119 more times)"}));
}

// The file never grows past its cap: past it the file moves to offroad.log.1, replacing the one
// before, and what an earlier run wrote counts towards the cap.
TEST_F(LogTest, TheFileIsCappedWithOneRotation) {
    const fs::path file = dir_ / "offroad.log";
    const fs::path rotated = dir_ / "offroad.log.1";
    log().set_file_cap(2000);
    ASSERT_TRUE(log().open_file(file));
    for (int k = 0; k < 200; ++k)
        log().write(engine::LogLevel::info, "line " + std::to_string(k) + " of a long run");
    EXPECT_LE(fs::file_size(file), 2000u);
    EXPECT_LE(fs::file_size(rotated), 2000u);
    EXPECT_GT(fs::file_size(rotated), 1900u) << "a rotation moves a full file";
    EXPECT_FALSE(fs::exists(dir_ / "offroad.log.2"));
    const auto newest = file_messages(file);
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back(), "line 199 of a long run");
    // The rotated file holds the lines just before the current file's first.
    const auto older = file_messages(rotated);
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(older.back(), "line " + std::to_string(std::stoi(newest.front().substr(5)) - 1) + " of a long run");
    log().close_file();

    // A file an earlier run left near the cap rotates at this run's first lines.
    std::ofstream(file, std::ios::trunc) << std::string(1990, 'x') << "\n";
    ASSERT_TRUE(log().open_file(file));
    log().write(engine::LogLevel::info, "the next run");
    EXPECT_EQ(file_messages(file), std::vector<std::string>{"the next run"});
    EXPECT_EQ(fs::file_size(rotated), 1991u);
}
