// The weather of each place stands in its own scenes only: snow in the snow levels, blowing sand
// in the desert, mist in the jungle, and clear air everywhere else (the mountain, free drive,
// the menus); and it comes to life with its level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component_cast.h"
#include "engine/render/weather.h"
#include "level/controller_script.h"
#include "mission_world.h"

namespace {

namespace fs = std::filesystem;
const fs::path content = OFFROAD_CONTENT_DIR;

/// The weather kinds a scene file (or a level's part) holds, with their sprite counts.
void collect(const nlohmann::json& object, std::multimap<std::string, int>& out) {
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Weather") {
            const auto fields = c.value("fields", nlohmann::json::object());
            out.emplace(fields.value("kind", "none"), fields.value("count", 0));
        }
    for (const auto& child : object.value("children", nlohmann::json::array())) collect(child, out);
}

std::multimap<std::string, int> weather_in(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::multimap<std::string, int> out;
    // A file that never names the type holds none: most scenes are spared the parse.
    if (text.find("\"Weather\"") == std::string::npos) return out;
    const nlohmann::json scene = nlohmann::json::parse(text);
    for (const auto& o : scene.value("objects", nlohmann::json::array())) collect(o, out);
    return out;
}

/// A sanitizer build parses JSON about thirty times slower, so it looks at each place's first
/// level alone (the generator gives all ten the same weather); the release build at all ten.
#if defined(__SANITIZE_ADDRESS__)
#define OFFROAD_WEATHER_SLICE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OFFROAD_WEATHER_SLICE 1
#endif
#endif
#ifdef OFFROAD_WEATHER_SLICE
constexpr int levels_looked_at = 1;
#else
constexpr int levels_looked_at = 10;
#endif

} // namespace

TEST(WeatherContent, EachPlaceHasItsOwnWeatherAndNoOtherSceneHasAny) {
    const std::map<std::string, std::string> place_weather = {
        {"junglemode", "mist"}, {"SnowMode", "snow"}, {"DesertScene", "sand"}};
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(content / "scenes")) {
        const std::string scene = entry.path().stem().string();
        SCOPED_TRACE(scene);
        ++scenes;
        EXPECT_TRUE(weather_in(entry.path()).empty()) << "the scene itself holds none: each level brings its own";
        const fs::path levels = content / "levels" / scene;
        const auto want = place_weather.find(scene);
        if (!fs::exists(levels)) {
            EXPECT_EQ(want, place_weather.end()) << "a place with weather has levels to hold it";
            continue;
        }
        int parts = 0;
        for (int level = 0; level < levels_looked_at; ++level) {
            const fs::path part = levels / ("Level" + std::to_string(level) + ".json");
            SCOPED_TRACE(part.filename().string());
            ASSERT_TRUE(fs::exists(part));
            ++parts;
            const auto weather = weather_in(part);
            if (want == place_weather.end()) {
                EXPECT_TRUE(weather.empty()) << "clear air";
                continue;
            }
            ASSERT_EQ(weather.size(), 1u) << "one weather a level";
            EXPECT_EQ(weather.begin()->first, want->second);
            // Cheap: a few hundred small sprites at most, never the most any weather may ask.
            EXPECT_GT(weather.begin()->second, 0);
            EXPECT_LE(weather.begin()->second, engine::Weather::max_count / 2);
        }
        EXPECT_EQ(parts, levels_looked_at);
    }
    EXPECT_GT(scenes, 10) << "every scene was looked at";
}

TEST(WeatherContent, TheJungleMistComesToLifeWithItsLevelLowInItsValley) {
    mission_test::MissionWorld m;
    m.load("junglemode");
    m.frames(2);
    int live = 0;
    const engine::Weather* mist = nullptr;
    for (engine::Component* c : m.world().components())
        if (auto* w = engine::component_as<engine::Weather>(c); w && w->is_live()) {
            ++live;
            mist = w;
        }
    ASSERT_EQ(live, 1) << "the level being played brings its weather, the other nine stay dark";
    EXPECT_EQ(mist->kind, engine::WeatherKind::mist);
    // The track runs along the valley floor near 0 m; the mist lies a little above it, below the
    // chase camera's eye.
    EXPECT_GT(mist->height, 0.5f);
    EXPECT_LT(mist->height, 4.0f);
}
