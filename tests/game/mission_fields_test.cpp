// The four controllers' field tables: each lists exactly its own fields, in the editor's order,
// so scene data written for one mode cannot quietly set a field another mode lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "mission_world.h"

using mission_test::MissionWorld;

namespace {

// A type the registry does not know gives an empty list rather than a crash, so the comparison
// with the expected names fails and names the type.
std::vector<std::string> field_names(const engine::World& world, const std::string& type) {
    std::vector<std::string> names;
    const engine::TypeInfo* info = const_cast<engine::World&>(world).registry().find(type);
    if (!info) return names;
    for (const engine::FieldInfo& f : info->fields) names.push_back(f.name);
    return names;
}

// Cuts at spaces and drops empty pieces, so doubled, leading or trailing spaces add no word: "a
// b" gives "a" and "b".
std::vector<std::string> split(const std::string& words) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find(' ', at);
        // The last word has no space after it, so it ends at the string's end; `at` then moves
        // past the size and the loop stops.
        if (end == std::string::npos) end = words.size();
        if (end > at) out.push_back(words.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST(MissionFieldsTest, EachControllerListsItsOwnFieldsInOrder) {
    // The shared runs carry the spaces that part them from their neighbours: without the one that
    // opens `bodies`, "TimeOver" and "playerbody" would join into one name.
    const std::string panels = "pausepannel compannel failpannel allcontrollbtnspannel cameraobject ";
    const std::string flags = " failfalg comflag flagtrueonce playerspawnpos all_levles allcars ";
    const std::string bodies = " playerbody player1 player2 player3";
    const std::string displays = " LevelDisplay RewardDisplay ResultDisplay";
    struct Case {
        const char* type;
        std::string fields;
    };
    // TimeDisplay, alltimes and TimeOver belong to all four types but not in one order, so each
    // row spells them out instead of sharing a run.
    const Case cases[] = {
        {"Controller_Script",
         panels +
             "steerinimageglow leftrigfhtimageglow settingPannel nextbutton nextformode JeepMan g1 g2 g3 g4 g5 "
             "allcameras adLoading loadingpannel" +
             flags + "Canvaobject tutorialcanavas playercar soundslider TimeDisplay alltimes TimeOver" + bodies +
             displays},
        {"ModeTwo_Scripts",
         panels +
             "steerinimageglow leftrigfhtimageglow settingPannel nextbutton nextformode JeepMan g1 allcameras "
             "adLoading loadingpannel tutorialcanavas" +
             flags + "playercar soundslider alltimes TimeDisplay TimeOver" + bodies + displays},
        {"DesertMode_Script",
         panels +
             "steerinimageglow leftrigfhtimageglow settingPannel nextbutton nextformode allcameras adLoading "
             "loadingpannel tutorialcanavas" +
             flags + "playercar soundslider alltimes TimeOver TimeDisplay" + bodies + displays},
        {"MountainMode_Script",
         panels +
             "settingPannel steerinimageglow leftrigfhtimageglow nextbutton nextformode allcameras adLoading "
             "loadingpannel tutorialcanavas" +
             flags + "playercar TimeDisplay alltimes TimeOver" + bodies + " soundslider Timerstop" + displays},
    };
    MissionWorld m;
    // Vectors are equal only with the same names in the same places, so a field added, dropped or
    // moved fails here.
    for (const Case& c : cases) EXPECT_EQ(field_names(m.world(), c.type), split(c.fields)) << c.type;
}

// The rows that load are the control: JeepMan is refused on DesertMode_Script but accepted on
// ModeTwo_Scripts, so the refusal comes from the type's field list and not from the fixture.
TEST(MissionFieldsTest, SceneSettingAnotherModesFieldFailsToLoad) {
    struct Case {
        const char* type;
        const char* field;
        bool loads;
    };
    const Case cases[] = {
        {"DesertMode_Script", "JeepMan", false},   {"MountainMode_Script", "g1", false},
        {"ModeTwo_Scripts", "g2", false},          {"ModeTwo_Scripts", "Canvaobject", false},
        {"Controller_Script", "Timerstop", false}, {"MountainMode_Script", "Timerstop", true},
        {"Controller_Script", "g5", true},         {"ModeTwo_Scripts", "JeepMan", true},
    };
    MissionWorld m;
    for (const Case& c : cases) {
        // Timerstop takes a boolean; the other fields take the name of the "Prop" object declared
        // in the same scene.
        nlohmann::json field_value =
            std::string(c.field) == "Timerstop" ? nlohmann::json(true) : nlohmann::json("Prop");
        nlohmann::json data = {{"objects",
                                {{{"name", "Prop"}},
                                 {{"name", "GameManager"},
                                  {"components", {{{"type", c.type}, {"fields", {{c.field, field_value}}}}}}}}}};
        // Fresh for each case, so messages from a refused scene do not count against the next one.
        std::vector<std::string> errors;
        auto scene = engine::load_scene_json(m.world(), data, "fixture.json", errors);
        // A refusal has to show twice, as no scene and as at least one error; a good load gives a
        // scene and no errors.
        EXPECT_EQ(scene != nullptr, c.loads) << c.type << "." << c.field;
        EXPECT_EQ(errors.empty(), c.loads) << c.type << "." << c.field;
    }
}

// No scene is loaded here, so the values read are the ones the flags start with.
TEST(MissionFieldsTest, OutcomeFlagsAreClassWideAndStartArmed) {
    MissionWorld m;
    for (const char* type : {"Controller_Script", "ModeTwo_Scripts", "DesertMode_Script", "MountainMode_Script"}) {
        const engine::TypeInfo* info = m.world().registry().find(type);
        ASSERT_NE(info, nullptr) << type;
        for (const char* flag : {"failfalg", "comflag", "flagtrueonce"}) {
            const engine::FieldInfo* f = info->find_field(flag);
            // Stops the test here, since the next lines read through the pointer.
            ASSERT_NE(f, nullptr) << type << "." << flag;
            EXPECT_TRUE(f->is_static) << type << "." << flag;
            // A static field is read without an instance, hence the null. Only failfalg is
            // expected to start true; for comflag and flagtrueonce the comparison gives false.
            EXPECT_EQ(f->value(nullptr).b, std::string(flag) == "failfalg") << type << "." << flag;
        }
    }
}

} // namespace
