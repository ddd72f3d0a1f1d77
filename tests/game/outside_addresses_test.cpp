// The addresses outside the game that its scenes and house ads open: one site for all of them, and
// the same developer page from the main menu and from free drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/adnet/adnet_settings.h"

namespace {

nlohmann::json read_scene(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

/// Every text of the JSON that is a web address, wherever it stands.
void collect_addresses(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) out.push_back(text);
    } else if (value.is_structured()) {
        for (const auto& item : value) collect_addresses(item, out);
    }
}

/// The first field of that name on any component of the scene.
std::string component_field(const nlohmann::json& value, const std::string& name) {
    if (value.is_object()) {
        if (auto it = value.find("fields"); it != value.end() && it->is_object() && it->contains(name))
            return (*it)[name].get<std::string>();
    }
    if (value.is_structured())
        for (const auto& item : value)
            if (std::string found = component_field(item, name); !found.empty()) return found;
    return {};
}

} // namespace

TEST(OutsideAddresses, FreeDriveAndTheMainMenuOpenTheSameDeveloperPage) {
    const std::filesystem::path scenes = std::filesystem::path(OFFROAD_CONTENT_DIR) / "scenes";
    const std::string developer = component_field(read_scene(scenes / "MainMenu.json"), "developerPageAddress");
    ASSERT_FALSE(developer.empty());
    EXPECT_EQ(component_field(read_scene(scenes / "FreeMode.json"), "moreGamesUrl"), developer);
}

TEST(OutsideAddresses, EveryAddressOfTheScenesAndHouseAdsIsOnTheGamesSite) {
    const std::filesystem::path scenes = std::filesystem::path(OFFROAD_CONTENT_DIR) / "scenes";
    const std::string developer = component_field(read_scene(scenes / "MainMenu.json"), "developerPageAddress");
    const std::string site = developer.substr(0, developer.find('/', std::string("https://").size()) + 1);
    ASSERT_EQ(site, "https://offroadmissions.example/");
    size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::vector<std::string> addresses;
        collect_addresses(read_scene(entry.path()), addresses);
        for (const std::string& address : addresses) {
            ++seen;
            EXPECT_EQ(address.rfind(site, 0), 0u) << entry.path().filename() << ": " << address;
        }
    }
    EXPECT_GT(seen, 10u) << "the menus' links were found";
    for (const adnet::HouseAd& ad : adnet::AdNetworkSettings{}.house_ads)
        EXPECT_EQ(ad.url.rfind(site, 0), 0u) << ad.title << ": " << ad.url;
}
