// The four controllers' field tables: each mode's scene reaches its controller through them, and
// scene data written for one mode cannot quietly set a field another mode lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "mission_world.h"

using mission_test::MissionWorld;

namespace {

/// The object in scene data that carries a component of `type`, with its path from the scene
/// root, or nullptr.
const nlohmann::json* carrier(const nlohmann::json& objects, const std::string& type, std::string& path) {
    static const nlohmann::json none = nlohmann::json::array();
    const auto list = [](const nlohmann::json& object, const char* key) -> const nlohmann::json& {
        return object.contains(key) ? object[key] : none;
    };
    for (const nlohmann::json& object : objects) {
        const std::string here = path.empty() ? object.value("name", "") : path + "/" + object.value("name", "");
        for (const nlohmann::json& component : list(object, "components"))
            if (component.value("type", "") == type) {
                path = here;
                return &component;
            }
        std::string below = here;
        if (const nlohmann::json* found = carrier(list(object, "children"), type, below)) {
            path = below;
            return found;
        }
    }
    return nullptr;
}

/// The items of a list field as the component holds them.
size_t items(const engine::FieldInfo& field, const engine::Component& component) {
    engine::FieldValue out;
    size_t n = 0;
    while (field.item(&component, n, out)) ++n;
    return n;
}

// Each controller's one fields() table is assembled from the mode's traits: every field a mode's
// scene sets must reach the controller, each object found and each list whole.
// A sanitizer build loads a mission scene about forty times slower (twelve seconds for the four),
// so it takes the jungle scene alone, the one with the most fields, and the release build all four.
#if defined(__SANITIZE_ADDRESS__)
#define OFFROAD_FIELDS_SLICE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OFFROAD_FIELDS_SLICE 1
#endif
#endif
TEST(MissionFieldsTest, EachModesSceneLoadsEveryFieldItSets) {
#ifdef OFFROAD_FIELDS_SLICE
    const std::pair<const char*, const char*> modes[] = {{"junglemode", "Controller_Script"}};
#else
    const std::pair<const char*, const char*> modes[] = {{"junglemode", "Controller_Script"},
                                                         {"SnowMode", "ModeTwo_Scripts"},
                                                         {"DesertScene", "DesertMode_Script"},
                                                         {"MountainScene", "MountainMode_Script"}};
#endif
    for (const auto& [scene, type] : modes) {
        SCOPED_TRACE(type);
        std::ifstream in(std::string(OFFROAD_CONTENT_DIR) + "/scenes/" + scene + ".json");
        const nlohmann::json data = nlohmann::json::parse(in);
        std::string path;
        const nlohmann::json* component_data = carrier(data["objects"], type, path);
        ASSERT_NE(component_data, nullptr);
        const nlohmann::json& fields = (*component_data)["fields"];
        ASSERT_GT(fields.size(), 20u);
        MissionWorld m;
        m.load(scene);
        const engine::GameObject* object = m.world().active_scene().find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::TypeInfo* info = m.world().registry().find(type);
        ASSERT_NE(info, nullptr);
        const engine::Component* controller = nullptr;
        for (const auto& c : object->components())
            if (&c->type() == info) controller = c.get();
        ASSERT_NE(controller, nullptr);
        for (const auto& [name, value] : fields.items()) {
            SCOPED_TRACE(name);
            const engine::FieldInfo* field = info->find_field(name);
            ASSERT_NE(field, nullptr);
            if (value.is_array())
                EXPECT_EQ(items(*field, *controller), value.size());
            else if (value.is_string())
                EXPECT_NE(field->value(controller).object, nullptr);
            else if (value.is_boolean())
                EXPECT_EQ(field->value(controller).b, value.get<bool>());
            else if (value.is_number()) {
                const engine::FieldValue v = field->value(controller);
                EXPECT_DOUBLE_EQ(v.kind == engine::FieldValue::Kind::integer ? static_cast<double>(v.i) : v.f,
                                 value.get<double>());
            }
        }
    }
}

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
        nlohmann::json field_value =
            std::string(c.field) == "Timerstop" ? nlohmann::json(true) : nlohmann::json("Prop");
        nlohmann::json data = {{"objects",
                                {{{"name", "Prop"}},
                                 {{"name", "GameManager"},
                                  {"components", {{{"type", c.type}, {"fields", {{c.field, field_value}}}}}}}}}};
        std::vector<std::string> errors;
        auto scene = engine::load_scene_json(m.world(), data, "fixture.json", errors);
        EXPECT_EQ(scene != nullptr, c.loads) << c.type << "." << c.field;
        EXPECT_EQ(errors.empty(), c.loads) << c.type << "." << c.field;
    }
}

TEST(MissionFieldsTest, OutcomeFlagsAreClassWideAndStartArmed) {
    MissionWorld m;
    for (const char* type : {"Controller_Script", "ModeTwo_Scripts", "DesertMode_Script", "MountainMode_Script"}) {
        const engine::TypeInfo* info = m.world().registry().find(type);
        ASSERT_NE(info, nullptr) << type;
        for (const char* flag : {"failfalg", "comflag", "flagtrueonce"}) {
            const engine::FieldInfo* f = info->find_field(flag);
            ASSERT_NE(f, nullptr) << type << "." << flag;
            EXPECT_TRUE(f->is_static) << type << "." << flag;
            EXPECT_EQ(f->value(nullptr).b, std::string(flag) == "failfalg") << type << "." << flag;
        }
    }
}

} // namespace
