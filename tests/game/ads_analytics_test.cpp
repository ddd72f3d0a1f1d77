// Analytics start-up: the "Game_Started" event per start of its scene, crash reporting switched
// on, and the dependency failure path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/fire_base_custom_script.h"
#include "ads/int_inliz.h"
#include "ads_world.h"
#include "engine/scene/scene_manager.h"

using ads_test::AdsWorld;
using ads_test::TempDir;

namespace {

// Reads one JSON value per line. A missing file gives an empty list, while a line that is not
// valid JSON throws and fails the test.
std::vector<nlohmann::json> events(const std::filesystem::path& data) {
    std::vector<nlohmann::json> out;
    std::ifstream in(data / "analytics" / "events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Counts log lines equal to the whole text; a line that merely contains it does not count.
int count_lines(const std::string& text) {
    int n = 0;
    for (const std::string& line : engine::Log::get().lines()) n += line == text;
    return n;
}

} // namespace

TEST(AnalyticsStartup, GameStartedIsSentOncePerStartOfItsScene) {
    TempDir data;
    AdsWorld w(ads_test::Net().consent(false), 4096, data.path());
    ASSERT_TRUE(w.world().scenes().load_now("Splash"));
    w.frames(3);
    ASSERT_EQ(events(data.path()).size(), 1u);
    // Unlike load_now, this load is followed by frames before its effect is checked. The second
    // event is appended, so the file then holds both.
    w.world().scenes().load("Splash");
    w.frames(3);
    const auto sent = events(data.path());
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& e : sent) {
        EXPECT_EQ(e["name"], "Game_Started");
        EXPECT_TRUE(e["parameters"].empty());
        EXPECT_TRUE(e["time"].is_string());
    }
    // One line for each of the two scene starts.
    EXPECT_EQ(count_lines("Dependicies Found"), 2);
    auto& crashes = platform::analytics(w.world()).crash_reporting();
    EXPECT_TRUE(crashes.reports_uncaught_exceptions()) << "int_inliz switched crash reports on";
    // Hand the test process its own handlers back.
    crashes.set_report_uncaught_exceptions_as_fatal(false);
    EXPECT_EQ(w.errors(), 0u);
}

TEST(AnalyticsStartup, MissingDependenciesLogOneErrorPerComponentAndSendNothing) {
    TempDir data;
    // The temporary stream closes at the end of the statement, so the blocking file exists before
    // the world starts up.
    std::ofstream(data.path() / "analytics") << "a file where the folder should be";
    AdsWorld w({}, 4096, data.path());
    engine::GameObject& o = w.world().create_object("Analytics");
    o.add_component<ads::FireBaseCustomScript>();
    o.add_component<ads::int_inliz>();
    w.frames(3);
    // One error from each of the two components. Three frames have run, so the failure is not
    // logged again on each frame.
    EXPECT_EQ(w.errors(), 2u);
    EXPECT_TRUE(engine::Log::get().contains("Could not resolve all analytics dependencies: 2"));
    EXPECT_EQ(count_lines("Dependicies Found"), 0);
    // Crash reporting stays off when the dependencies fail.
    EXPECT_FALSE(platform::analytics(w.world()).crash_reporting().reports_uncaught_exceptions());
}
