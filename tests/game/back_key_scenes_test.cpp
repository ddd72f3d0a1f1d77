// Every screen a player can stand on has a way back that Escape (a phone's back key) presses:
// the shipped scenes mark their back, close, resume and pause buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

/// The names of the objects whose Button is marked as the way back, in scene order.
void marked(const nlohmann::json& object, std::vector<std::string>& out) {
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Button" && c.contains("fields") && c["fields"].value("back_key", false))
            out.push_back(object.value("name", ""));
    for (const auto& child : object.value("children", nlohmann::json::array())) marked(child, out);
}

} // namespace

TEST(BackKeyScenes, EveryScreenButTheSplashMarksItsWaysBack) {
    const std::filesystem::path content(OFFROAD_CONTENT_DIR);
    std::ifstream list_file(content / "build_list.json");
    const auto list = nlohmann::json::parse(list_file);
    // What Escape presses on each screen when nothing is open, and the panels' own ways back.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Splash", {}},
        {"MainMenu", {"Close", "No", "Close", "Exit"}},
        {"Gun Selection", {"Back", "Close"}},
        {"ModeSelection", {"Back", "Back"}},
        {"EpisodeSelection", {"Back"}},
        {"Episode1", {"Back"}},
        {"Episode2", {"Back"}},
        {"levelselection", {"Back", "Back", "Back", "Back"}},
        {"junglemode", {"PauseButton", "ResumeButton", "CloseButton"}},
        {"SnowMode", {"PauseButton", "ResumeButton", "CloseButton"}},
        {"DesertScene", {"PauseButton", "ResumeButton", "CloseButton"}},
        {"MountainScene", {"PauseButton", "ResumeButton", "CloseButton"}},
        {"FreeMode", {"PauseButton", "CloseButton", "ResumeButton"}},
        {"garage", {"BackButton"}},
    };
    ASSERT_EQ(list["scenes"].size(), expected.size()) << "a screen was added: give it its way back here";
    for (const auto& [scene, ways_back] : expected) {
        SCOPED_TRACE(scene);
        std::ifstream in(content / "scenes" / (scene + ".json"));
        ASSERT_TRUE(in) << "in the build list";
        std::vector<std::string> found;
        const auto data = nlohmann::json::parse(in);
        for (const auto& object : data["objects"]) marked(object, found);
        std::sort(found.begin(), found.end());
        std::vector<std::string> want = ways_back;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(found, want);
    }
}
