// What the menus show of the player's progress and of the vehicles, on the real scenes: each
// level's state and best time, each place's "done of 10", the shop's rated bars against the
// handling the missions drive with, the driven vehicle's highlight and the confirmed choice, and
// the HUD's speedometer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/rigidbody.h"
#include "menus/menus_types.h"
#include "menus/vehicle_choice_note.h"
#include "menus/vehicle_stats.h"
#include "mission_world.h"
#include "progress/level_records.h"
#include "sanitized_build.h"

using mission_test::live;
using mission_test::MissionWorld;

namespace {

/// A run on the real content with no menu value left from another test.
class ProgressScreens : public ::testing::Test {
  protected:
    ProgressScreens() { menus::reset_statics(); }
    ~ProgressScreens() override { menus::reset_statics(); }
    /// The text at that path.
    std::string text_at(const std::string& path) { return m.at(path).require_component<engine::Text>().text; }
    MissionWorld m;
};

/// A store as a player's might hold it, and what level selection and the episode card must show.
struct StoreCase {
    /// The case's name.
    std::string name;
    /// The jungle's unlock counter.
    int counter;
    /// Best times stored, level to hundredths.
    std::map<int, int> best;
    /// Each level's line: a time, "DONE", "PLAY" or nothing (locked).
    std::vector<std::string> lines;
    /// The jungle card's count.
    std::string count;
};

const std::string L = ""; // locked

std::vector<StoreCase> store_cases() {
    std::vector<StoreCase> cases{
        {"FreshInstall", 0, {}, {"PLAY", L, L, L, L, L, L, L, L, L}, "0 of 10"},
        {"ProgressFromBeforeBestTimes", 3, {}, {"DONE", "DONE", "DONE", "PLAY", L, L, L, L, L, L}, "3 of 10"},
        {"TimesWhereDriven",
         3,
         {{0, 4218}, {2, 6000}},
         {"0:42.18", "DONE", "1:00.00", "PLAY", L, L, L, L, L, L},
         "3 of 10"},
        // The last level opens nothing, so only its time tells that it was driven.
        {"LastLevelOpen",
         9,
         {},
         {"DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "PLAY"},
         "9 of 10"},
        {"LastLevelDone",
         9,
         {{9, 9999}},
         {"DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "DONE", "1:39.99"},
         "10 of 10"},
        // A time on a level the counter has not reached (a counter set back) leaves it locked.
        {"TimeOnALockedLevel", 1, {{5, 3000}}, {"DONE", "PLAY", L, L, L, L, L, L, L, L}, "1 of 10"},
    };
#ifdef OFFROAD_SANITIZED_BUILD
    // Each case loads two scenes; under the sanitizer the two that mix every state do.
    cases = {cases[2], cases[4]};
#endif
    return cases;
}

class StoreFixtures : public ProgressScreens, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreFixtures, LevelStatesBestTimesAndDoneOfTen) {
    const StoreCase& c = GetParam();
    m.prefs().set_int("ModeOnelevelOpen", c.counter);
    for (const auto& [level, hundredths] : c.best)
        m.prefs().set_int(progress::best_time_key(progress::ModeNumber::jungle, level), hundredths);
    m.prefs().set_int("mode", 1);
    m.load("levelselection");
    m.frames(1);
    for (int level = 0; level < 10; ++level) {
        const std::string button = "Canvas/Mode1/Board/Level" + std::to_string(level + 1);
        SCOPED_TRACE(button);
        const bool locked = c.lines[level].empty();
        EXPECT_EQ(text_at(button + "/Best"), c.lines[level]);
        EXPECT_EQ(m.at(button + "/Lock").active_self(), locked);
        EXPECT_EQ(m.at(button + "/Done").active_self(), !locked && c.lines[level] != "PLAY");
    }
    m.load("Episode1");
    m.frames(1);
    EXPECT_EQ(text_at("Canvas/Jungle/Info"), c.count);
    EXPECT_EQ(text_at("Canvas/Snow/Info"), "0 of 10") << "another mode's progress is its own";
    EXPECT_EQ(m.errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFixtures, ::testing::ValuesIn(store_cases()),
                         [](const auto& param_info) { return param_info.param.name; });

/// The component of that type on the object named `name` anywhere in a scene file's tree.
const nlohmann::json* component_in(const nlohmann::json& objects, const std::string& name,
                                   const std::string& type) {
    for (const nlohmann::json& o : objects) {
        if (o.value("name", "") == name && o.contains("components"))
            for (const nlohmann::json& c : o["components"])
                if (c.value("type", "") == type) return &c;
        if (o.contains("children"))
            if (const nlohmann::json* c = component_in(o["children"], name, type)) return c;
    }
    return nullptr;
}

/// Whether `a` is above, level with or below `b`.
int order(double a, double b) { return a > b ? 1 : a < b ? -1 : 0; }

// The shop rates what the missions drive: each bar ranks the three vehicles as their handling
// in every mission scene does (top speed; engine pull from standstill over the mass, four driven
// wheels or two; tyre grip), and paging shows each vehicle's own bars.
TEST_F(ProgressScreens, ShopBarsRankTheVehiclesAsTheirHandlingDoes) {
    m.load("Gun Selection");
    m.frames(1);
    auto& stats = m.first<menus::VehicleStats>();
    ASSERT_EQ(stats.top_speed.size(), 3);
    for (const char* scene : {"junglemode", "SnowMode", "DesertScene", "MountainScene", "FreeMode"}) {
        SCOPED_TRACE(scene);
        std::ifstream in(std::string(OFFROAD_CONTENT_DIR) + "/scenes/" + scene + ".json");
        const nlohmann::json data = nlohmann::json::parse(in);
        std::vector<double> speed, pull, grip;
        for (int k = 0; k < 3; ++k) {
            const nlohmann::json* ctl =
                component_in(data["objects"], "Car" + std::to_string(k), "VehicleController");
            const nlohmann::json* body = component_in(data["objects"], "Car" + std::to_string(k), "Rigidbody");
            ASSERT_TRUE(ctl && body) << "Car" << k;
            const nlohmann::json& f = (*ctl)["fields"];
            const int driven = f.value("all_wheel_drive", true) ? 4 : 2;
            speed.push_back(f.at("top_speed_kmh").get<double>());
            pull.push_back(f.at("engine_force").get<double>() * driven /
                           (*body)["fields"].at("mass").get<double>());
            grip.push_back(f.at("friction_slip").get<double>());
        }
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                EXPECT_EQ(order(stats.top_speed[a], stats.top_speed[b]), order(speed[a], speed[b])) << a << b;
                EXPECT_EQ(order(stats.acceleration[a], stats.acceleration[b]), order(pull[a], pull[b])) << a << b;
                EXPECT_EQ(order(stats.grip[a], stats.grip[b]), order(grip[a], grip[b])) << a << b;
            }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(stats.top_speed_kmh[k], static_cast<int>(speed[k]));
    }
    auto& shop = m.first<menus::Gun_Selection>();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(stats.name->text, shop.gunsname[k]);
        EXPECT_FLOAT_EQ(stats.top_speed_bar->fill_amount, stats.top_speed[k]);
        EXPECT_FLOAT_EQ(stats.acceleration_bar->fill_amount, stats.acceleration[k]);
        EXPECT_FLOAT_EQ(stats.grip_bar->fill_amount, stats.grip[k]);
        EXPECT_EQ(stats.top_speed_value->text, std::to_string(stats.top_speed_kmh[k]) + " km/h");
        shop.Button_Click("right");
        m.frames(1);
    }
}

/// What the shop shows at its opening for a stored choice.
struct Highlight {
    /// "vehicle" and which vehicles were bought.
    int vehicle;
    bool own1, own2;
    /// The chip marked driven (-1 none), and the badge of the vehicle on show (always the first).
    int driving_chip;
    const char* badge;
};

// The shop opens on the first vehicle whatever is stored; the vehicle driven is marked among the
// chips from the start, and the card says whether the one on show is it.
TEST_F(ProgressScreens, TheShopOpensOnTheFirstVehicleAndHighlightsTheOneDriven) {
    for (Highlight h : {Highlight{0, false, false, 0, "Selected"}, Highlight{1, true, false, 1, "Owned"},
                        Highlight{2, true, true, 2, "Owned"},
                        // A choice of a vehicle not bought (a store edited by hand) marks nothing.
                        Highlight{2, true, false, -1, "Owned"}}) {
        SCOPED_TRACE("vehicle " + std::to_string(h.vehicle));
        m.prefs().set_int("vehicle", h.vehicle);
        m.prefs().set_int("gun1", h.own1);
        m.prefs().set_int("gun2", h.own2);
        m.load("Gun Selection");
        m.frames(1);
        EXPECT_EQ(m.first<menus::Gun_Selection>().gun_index, 0);
        auto& stats = m.first<menus::VehicleStats>();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(stats.driving_marks[k]->active_self(), k == h.driving_chip) << k;
            EXPECT_EQ(stats.shown_marks[k]->active_self(), k == 0) << k;
        }
        for (const char* badge : {"Selected", "Owned", "ForSale"})
            EXPECT_EQ(m.at(std::string("Canvas/VehicleCard/") + badge).active_self(), std::string(badge) == h.badge)
                << badge;
    }
    // Paging on to a vehicle for sale says so.
    m.first<menus::Gun_Selection>().Button_Click("left");
    m.frames(1);
    EXPECT_TRUE(m.at("Canvas/VehicleCard/ForSale").active_self());
}

// "next" stores the choice, as it always did, and the episode screen it opens confirms it for a
// few seconds; reached any other way, that screen confirms nothing.
TEST_F(ProgressScreens, TheChoiceIsConfirmedOnTheScreenNextOpens) {
    m.prefs().set_int("gun1", 1);
    m.load("Gun Selection");
    m.frames(1);
    auto& shop = m.first<menus::Gun_Selection>();
    shop.Button_Click("right");
    m.frames(1);
    shop.nextBtn->click();
    m.frames(2);
    ASSERT_EQ(m.world().scenes().active_scene_name(), "EpisodeSelection");
    EXPECT_EQ(m.prefs().get_int("vehicle"), 1);
    EXPECT_TRUE(live(m.at("Canvas/ChoiceNote")));
    EXPECT_EQ(text_at("Canvas/ChoiceNote/Text"), "ROLL-CAGE BUGGY SELECTED");
    m.seconds(2.6);
    EXPECT_FALSE(live(m.at("Canvas/ChoiceNote")));
    m.load("EpisodeSelection");
    m.frames(1);
    EXPECT_FALSE(live(m.at("Canvas/ChoiceNote")));
    EXPECT_EQ(m.errors(), 0u);
}

// The speedometer reads the vehicle driven in whole km/h of ground speed (a vehicle bobbing on its
// springs or creeping at rest reads 0) and fills its bar to the dial's scale.
TEST_F(ProgressScreens, SpeedometerReadsTheDrivenVehicle) {
    auto& ctl = mission_test::start_level<level::Controller_Script>(m, 2, 1);
    engine::GameObject& gauge = m.at("Canvas/HUD/Speedometer");
    const std::vector<std::pair<glm::vec3, std::string>> readings{{{0.0f, 0.0f, 0.0f}, "0"},
                                                                  {{0.0f, 0.8f, 0.0f}, "0"},
                                                                  {{0.2f, 0.0f, 0.2f}, "0"},
                                                                  {{0.0f, 0.0f, 20.0f}, "72"},
                                                                  {{30.0f, 5.0f, 40.0f}, "180"}};
    for (const auto& [velocity, reading] : readings) {
        ctl.playercar->require_component<engine::Rigidbody>().velocity = velocity;
        m.frames(1);
        EXPECT_EQ(gauge.child(0).require_component<engine::Text>().text, reading);
    }
    EXPECT_FLOAT_EQ(m.at("Canvas/HUD/Speedometer/Bar/Fill").require_component<engine::Image>().fill_amount, 1.0f);
    EXPECT_EQ(m.errors(), 0u);
}

} // namespace
