/*
 * Feeds scene text and scene files to the loader and checks both results it can have: a scene tree
 * that the world does not yet know, or a null pointer with messages appended to a shared `errors`
 * list. The fixture gives each test a new world holding the component types and two materials that
 * scene text can name. One test walks a complete scene, table-driven ones feed a single fault at a
 * time and expect a single message, and the rest cover defaults, several faults at once, an
 * untouched world after a failure, and path lookup among namesakes. Messages accumulate, so loops
 * clear the list before each load.
 */
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/null/null_services.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene_test_types.h"

using nlohmann::json;
using scene_test::Gauge;
using scene_test::Wiring;

namespace {

// GoogleTest constructs this fixture anew for each test, so no world, asset or message carries
// over. The world is a member with an initializer, which means it already exists when the
// constructor body fills it, and it outlives scenes held as locals of a test body.
class SceneLoaderTest : public ::testing::Test {
  protected:
    // The counters in the test types are static and survive from one test to the next in the same
    // process, so they are reset first. The types must be registered before any load because scene
    // text refers to them by name.
    SceneLoaderTest() {
        scene_test::reset_statics();
        scene_test::register_types(world.registry());
        // The returned addresses are kept so that a test can check identity: a reference to "Red"
        // must point at this very material, not at an equal one.
        red = &world.assets().add<engine::Material>("Red");
        sky = &world.assets().add<engine::Material>("Sky");
    }

    /// Loads scene text under the name "f.json".
    std::unique_ptr<engine::Scene> load(const std::string& text) {
        // `json::parse` throws on malformed text, so this helper suits text that is valid JSON but
        // may be a wrong scene. Malformed JSON goes through `write` and `load_scene_file` instead.
        return engine::load_scene_json(world, json::parse(text), "f.json", errors);
    }

    /// Writes a file into a folder of this test's own.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        // The folder name ends in the running test's name, so two tests that write a file of the
        // same name do not overwrite each other.
        auto dir = std::filesystem::temp_directory_path() /
                   ("scene_loader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely written before the path is handed to the loader.
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    // Joins the messages one per line for use as failure output; an assertion on the count alone
    // would not show which message was unexpected.
    std::string all_errors() const {
        std::string out;
        for (const auto& e : errors) out += e + "\n";
        return out;
    }

    engine::World world{engine::make_null_services()};
    std::vector<std::string> errors;
    engine::Material* red = nullptr;
    engine::Material* sky = nullptr;
};

// Keeps the order of the objects, so comparing the result with a literal list checks file order as
// well as names. It takes the owning vector type that both `roots` and `children()` provide.
std::vector<std::string> names_of(const std::vector<std::unique_ptr<engine::GameObject>>& objects) {
    std::vector<std::string> out;
    for (const auto& o : objects) out.push_back(o->name);
    return out;
}

} // namespace

TEST_F(SceneLoaderTest, BuildsTheFileAsWritten) {
    // The fixtures folder is a macro that must expand to a string literal, since it is joined to
    // the file name by adjacent-literal concatenation.
    auto scene = engine::load_scene_file(world, OFFROAD_FIXTURES_DIR "/proving_ground.json", errors);
    ASSERT_TRUE(scene) << all_errors();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(scene->name, "proving_ground");

    // Hierarchy, in file order, with tags and flags.
    ASSERT_EQ(names_of(scene->roots), (std::vector<std::string>{"Sun", "GameManager", "Course"}));
    // Indexing is valid here because the assertion above has stopped the test unless there are
    // exactly three roots in this order.
    engine::GameObject& course = *scene->roots[2];
    ASSERT_EQ(course.child_count(), 1);
    engine::GameObject& checkpoints = course.child(0);
    EXPECT_EQ(names_of(checkpoints.children()), (std::vector<std::string>{"Gate1", "Gate2"}));
    engine::GameObject* gate1 = scene->find("Course/Checkpoints/Gate1");
    engine::GameObject* gate2 = scene->find("Course/Checkpoints/Gate2");
    ASSERT_TRUE(gate1 && gate2);
    EXPECT_EQ(gate2->parent(), &checkpoints);
    EXPECT_EQ(gate1->tag, "Checkpoint");
    EXPECT_EQ(course.tag, "Untagged");
    // `active_self` is an object's own flag and is not inherited: Course is inactive while its
    // child Checkpoints still reports true.
    EXPECT_FALSE(course.active_self());
    EXPECT_TRUE(checkpoints.active_self());
    EXPECT_TRUE(gate1->active_self());
    EXPECT_FALSE(gate2->active_self());

    // Transform: rotation is Euler degrees, so a yaw of 90 turns forward onto +X.
    engine::GameObject& manager = *scene->roots[1];
    EXPECT_EQ(manager.tag, "GameController");
    const engine::Transform& t = manager.transform();
    EXPECT_EQ(t.local_position, glm::vec3(1, 2, 3));
    EXPECT_EQ(t.local_scale, glm::vec3(2, 2, 2));
    // Turning +Z by a yaw of 90 degrees gives (1, 0, 0). The sine and cosine are rounded in float,
    // hence the tolerance in the two checks that follow.
    glm::vec3 forward = t.local_rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_EQ(checkpoints.transform().local_scale, glm::vec3(1));
    // The `glm::quat` constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
    EXPECT_EQ(checkpoints.transform().local_rotation, glm::quat(1, 0, 0, 0));

    // References forward and backward in the file, to an object and to a component.
    auto* wiring = manager.get_component<Wiring>();
    ASSERT_TRUE(wiring);
    EXPECT_EQ(wiring->forward.get(), gate2);
    EXPECT_EQ(wiring->backward.get(), scene->roots[0].get());
    // The transform is itself a component and takes index 0, so three components mean the
    // transform and two gauges. That is why the first Gauge is at index 1 and the disabled one at
    // index 2.
    ASSERT_EQ(course.components().size(), 3u);
    EXPECT_EQ(wiring->gauge.get(), course.components()[1].get()) << "the first Gauge of 'Course'";
    EXPECT_EQ(wiring->times.items(), (std::vector<int>{90, 95, 100}));
    ASSERT_EQ(wiring->stops.size(), 3);
    EXPECT_EQ(wiring->stops[0].get(), gate1);
    EXPECT_EQ(wiring->stops[1].get(), gate2);
    // A reference list may hold an empty entry; it keeps its place in the list and does not fail
    // the load.
    EXPECT_EQ(wiring->stops[2].get(), nullptr);
    EXPECT_EQ(wiring->paint.get(), red);
    // The fixture constructor set this flag to false, so true here shows that the load wrote the
    // class-wide value.
    EXPECT_TRUE(Wiring::shared_flag);

    // Plain values, and a second component of the same type, disabled.
    auto* gauge = course.get_component<Gauge>();
    EXPECT_EQ(gauge->number, -7);
    EXPECT_EQ(gauge->ratio, 0.5f);
    EXPECT_TRUE(gauge->flag);
    EXPECT_EQ(gauge->label, "lap one");
    EXPECT_EQ(gauge->offset, glm::vec3(1, 0, -1));
    EXPECT_TRUE(gauge->enabled());
    EXPECT_FALSE(course.components()[2]->enabled());
    EXPECT_EQ(course.components()[2]->type_name(), "Gauge");

    // Render settings name an asset and a light in the scene.
    const engine::RenderSettings& rs = scene->render_settings;
    EXPECT_EQ(rs.skybox.get(), sky);
    // The sun setting resolves to the Light component on the first root, not to the object that
    // carries it.
    EXPECT_EQ(rs.sun.get(), scene->roots[0]->get_component<engine::Light>());
    EXPECT_EQ(rs.sun->intensity, 1.2f);
    EXPECT_EQ(rs.ambient_color, glm::vec4(0.2f, 0.25f, 0.3f, 1));
    EXPECT_TRUE(rs.fog);
    EXPECT_EQ(rs.fog_color, glm::vec4(0.5f, 0.55f, 0.6f, 1));
    EXPECT_EQ(rs.fog_density, 0.02f);
    EXPECT_EQ(rs.tint, glm::vec4(1, 0.9f, 0.8f, 1));
    EXPECT_EQ(rs.contrast, 1.2f);
    EXPECT_EQ(rs.saturation, 0.5f);

    // Read, not played: the world does not know the objects and no callback ran.
    EXPECT_EQ(Gauge::callbacks, 0);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.components().empty());
    // The scene is destroyed by hand, before the test body ends, so that the callback count can
    // still be checked after its objects are gone.
    scene.reset();
    EXPECT_EQ(Gauge::callbacks, 0) << "dropping a scene that never came to life runs no callback";
}

TEST_F(SceneLoaderTest, DefaultsFillWhatTheFileLeavesOut) {
    auto scene = load(R"({ "objects": [ { "name": "Lonely" } ] })");
    ASSERT_TRUE(scene) << all_errors();
    // The given file name is "f.json", and the fallback drops the extension.
    EXPECT_EQ(scene->name, "f") << "a scene without a name takes its file's";
    const engine::GameObject& o = *scene->roots.at(0);
    EXPECT_EQ(o.tag, "Untagged");
    EXPECT_TRUE(o.active_self());
    EXPECT_EQ(o.child_count(), 0);
    ASSERT_EQ(o.components().size(), 1u) << "only the transform";
    EXPECT_EQ(o.transform().local_position, glm::vec3(0));
    EXPECT_FALSE(scene->render_settings.fog);
}

// Every problem is one message, naming the file and as much of the place as applies.
TEST_F(SceneLoaderTest, ReportsEachProblemWithItsPlace) {
    std::string deep = R"({ "name": "N" })";
    // Each pass wraps the previous text as the one child of a new object. 120 passes around the
    // innermost object make 121 levels, which is past the limit of 100 that the last case expects.
    for (int k = 0; k < 120; ++k) deep = R"({ "name": "N", "children": [)" + deep + "] }";

    // `expected` lists fragments that must all occur in the one message. Many cases give the full
    // text, while others give just the part that matters to them.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> expected;
    };
    // An object without a usable name is reported by its index among its siblings: the second root
    // is '#1' and the first child of A is 'A/#0'. A near miss such as 'objcts' brings a
    // suggestion, while 'colour' has none to offer.
    const std::vector<Case> cases = {
        {"top is not an object", "[]", {"f.json: expected a scene object at the top, got an array"}},
        {"unknown top-level key",
         R"({ "objects": [], "objcts": [] })",
         {"f.json: unknown key 'objcts' (did you mean 'objects'?)"}},
        {"objects not a list", R"({ "objects": {} })", {"f.json: key 'objects': expected an array, got an object"}},
        {"object not an object",
         R"({ "objects": [ { "name": "A" }, 5 ] })",
         {"f.json: object '#1': expected an object, got an integer"}},
        {"object without a name",
         R"({ "objects": [ { "name": "A", "children": [ { "tag": "x" } ] } ] })",
         {"f.json: object 'A/#0': missing key 'name'"}},
        {"name with a slash",
         R"({ "objects": [ { "name": "A/B" } ] })",
         {"f.json: object 'A/B' key 'name': a name cannot contain '/'"}},
        {"unknown object key",
         R"({ "objects": [ { "name": "Canvas", "children": [ { "name": "Panel", "colour": 1 } ] } ] })",
         {"f.json: object 'Canvas/Panel': unknown key 'colour'"}},
        {"tag not a text",
         R"({ "objects": [ { "name": "A", "tag": 5 } ] })",
         {"f.json: object 'A' key 'tag': expected a text, got an integer"}},
        {"active not a boolean",
         R"({ "objects": [ { "name": "A", "active": "yes" } ] })",
         {"f.json: object 'A' key 'active': expected a boolean, got a text"}},
        {"short rotation",
         R"({ "objects": [ { "name": "A", "transform": { "rotation": [0, 90] } } ] })",
         {"f.json: object 'A' transform 'rotation': expected an array of 3 numbers"}},
        {"unknown transform key",
         R"({ "objects": [ { "name": "A", "transform": { "postion": [0, 0, 0] } } ] })",
         {"f.json: object 'A' transform: unknown key 'postion' (did you mean 'position'?)"}},
        {"children not a list",
         R"({ "objects": [ { "name": "A", "children": "B" } ] })",
         {"f.json: object 'A' key 'children': expected an array, got a text"}},
        {"component without a type",
         R"({ "objects": [ { "name": "A", "components": [ { "fields": {} } ] } ] })",
         {"f.json: object 'A' component #0: missing key 'type'"}},
        {"unknown component type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Guage" } ] } ] })",
         {"f.json: object 'A' component 'Guage': unknown component type (did you mean 'Gauge'?)"}},
        {"unknown component key",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Gauge", "enable": true } ] } ] })",
         {"f.json: object 'A' component 'Gauge': unknown key 'enable'"}},
        {"enabled not a boolean",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Gauge", "enabled": 1 } ] } ] })",
         {"f.json: object 'A' component 'Gauge' key 'enabled': expected a boolean, got an integer"}},
        {"unknown field",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Gauge", "fields": { "numbr": 1 } } ] } ] })",
         {"f.json: object 'A' component 'Gauge' field 'numbr': unknown field (did you mean 'number'?)"}},
        {"field of the wrong type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Gauge", "fields": { "flag": 1 } } ] } ] })",
         {"f.json: object 'A' component 'Gauge' field 'flag': expected a boolean, got an integer"}},
        {"list item of the wrong type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring", "fields": { "times": [1, "two"] } } ] } ] })",
         {"field 'times': item 1: expected an integer, got a text"}},
        {"unresolvable path",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [
              { "type": "Wiring", "fields": { "forward": "A/C" } } ] } ] } ] })",
         {"f.json: object 'A/B' component 'Wiring' field 'forward': no object at path 'A/C'"}},
        {"unresolvable path in a list",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring", "fields": { "stops": ["A", "Z"] } } ] } ] })",
         {"field 'stops': item 1: no object at path 'Z'"}},
        {"object without the referenced component",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring", "fields": { "gauge": "A" } } ] } ] })",
         {"field 'gauge': 'A' has no Gauge"}},
        {"unknown asset",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring", "fields": { "paint": "Purple" } } ] } ] })",
         {"field 'paint': no Material asset named 'Purple'"}},
        {"class-wide field of the wrong type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring", "fields": { "shared_flag": 3 } } ] } ] })",
         {"f.json: object 'A' component 'Wiring' field 'shared_flag': expected a boolean"}},
        {"transform listed as a component",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Transform" } ] } ] })",
         {"component 'Transform'", "'transform' key"}},
        {"unknown render setting",
         R"({ "render_settings": { "fogg": true } })",
         {"f.json: render_settings: unknown key 'fogg' (did you mean 'fog'?)"}},
        {"sun without a light",
         R"({ "render_settings": { "sun": "A" }, "objects": [ { "name": "A" } ] })",
         {"f.json: render_settings 'sun': 'A' has no Light"}},
        {"unknown sky",
         R"({ "render_settings": { "skybox": "Night" } })",
         {"f.json: render_settings 'skybox': no Material asset named 'Night'"}},
        {"runaway nesting", R"({ "objects": [ )" + deep + "] }", {"nested more than 100 levels deep"}},
    };
    // The fixture registers Gauge, Wiring and Light. With Transform registered as well, the case
    // that lists it as a component cannot be answered as an unknown type, so the message must
    // point to the 'transform' key.
    world.registry().add<engine::Transform>("Transform");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        EXPECT_EQ(load(c.text), nullptr);
        // Exactly one message also means that a fault causes no follow-up errors. The assertion
        // has to stop the test on an empty list, because the next line reads the first entry.
        ASSERT_EQ(errors.size(), 1u) << all_errors();
        for (const std::string& part : c.expected) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    }
}

TEST_F(SceneLoaderTest, FileProblemsNameTheFile) {
    auto missing = engine::load_scene_file(world, "/no/such/dir/scene.json", errors);
    EXPECT_EQ(missing, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/no/such/dir/scene.json: no such file");

    // The message about the absent file is still in the list, and the count below would be 2
    // without this.
    errors.clear();
    auto file = write("broken.json", "{\n  \"objects\": [\n    { \"name\": \"A\", }\n  ]\n}\n");
    EXPECT_EQ(engine::load_scene_file(world, file, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The parser stops at the brace after the stray comma: line 3, column 20.
    EXPECT_EQ(errors[0].rfind(file.string() + ": line 3, column 20: malformed JSON: ", 0), 0u) << errors[0];
}

// Numbers a field cannot hold are errors at their place; they once wrapped (2^64-100 read as
// -100), turned into infinities, or, past double range, aborted the process.
TEST_F(SceneLoaderTest, RefusesNumbersTheirFieldsCannotHold) {
    // Wraps the text of a fields object in a minimal scene with one Gauge on object A, so each
    // case below spells out just the value under test.
    auto gauge = [](const std::string& fields) {
        return R"({ "objects": [ { "name": "A", "components": [ { "type": "Gauge", "fields": )" + fields +
               " } ] } ] }";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::string field = "f.json: object 'A' component 'Gauge' field ";
    // The parser keeps 18446744073709551516 as an unsigned 64-bit integer, so the loader can quote
    // it in a range error. 18446744073709551616 is one past that type and arrives as floating
    // point, hence the message about the wrong kind of number. The largest float is about
    // 3.4028e38, so -3.5e38 is already beyond it.
    const std::vector<Case> cases = {
        {"2^64-100", gauge(R"({ "number": 18446744073709551516 })"),
         field + "'number': 18446744073709551516 is outside the 32-bit integer range"},
        {"2^31", gauge(R"({ "number": 2147483648 })"), field + "'number': 2147483648 is outside the 32-bit"},
        {"-2^31-1", gauge(R"({ "number": -2147483649 })"), field + "'number': -2147483649 is outside the 32-bit"},
        {"2^64, kept as a float by the parser", gauge(R"({ "number": 18446744073709551616 })"),
         field + "'number': expected an integer, got a number"},
        {"float overflow", gauge(R"({ "ratio": 1e39 })"), field + "'ratio': 1e+39 is beyond the range of a float"},
        {"negative float overflow", gauge(R"({ "ratio": -3.5e38 })"), field + "'ratio': -3.5e+38 is beyond"},
        {"vector item", gauge(R"({ "offset": [0, 1e300, 0] })"),
         field + "'offset': item 1: 1e+300 is beyond the range of a float"},
        {"list item",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring", "fields": { "times": [1, 4294967296] } } ] } ] })",
         "f.json: object 'A' component 'Wiring' field 'times': item 1: 4294967296 is outside the 32-bit"},
        {"transform", R"({ "objects": [ { "name": "A", "transform": { "position": [1e39, 0, 0] } } ] })",
         "f.json: object 'A' transform 'position': item 0: 1e+39 is beyond the range of a float"},
        {"render setting", R"({ "render_settings": { "fog_density": 1e39 } })",
         "f.json: render_settings 'fog_density': 1e+39 is beyond the range of a float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        EXPECT_EQ(load(c.text), nullptr);
        ASSERT_EQ(errors.size(), 1u) << all_errors();
        // `rfind` with position 0 matches only at the start of the message, so `expected` acts as
        // a prefix and several cases may stop in mid-sentence.
        EXPECT_EQ(errors[0].rfind(c.expected, 0), 0u) << errors[0];
    }

    // The edges of each range still load.
    auto scene = load(gauge(R"({ "number": -2147483648, "ratio": 3.4e38 })"));
    ASSERT_TRUE(scene) << all_errors();
    auto* g = scene->roots[0]->get_component<Gauge>();
    EXPECT_EQ(g->number, INT32_MIN);
    EXPECT_FLOAT_EQ(g->ratio, 3.4e38f);
    EXPECT_TRUE(load(gauge(R"({ "number": 2147483647 })")));

    // Past double range the parser itself stops, at the number's place.
    errors.clear();
    // 1e400 exceeds what a double can hold (about 1.8e308), so it fails in the parser and the
    // loader never sees a value. The number begins at column 46 of the second line, and the
    // message gives that column.
    auto file = write("huge.json",
                      "{ \"objects\": [\n  { \"name\": \"A\", \"transform\": { \"scale\": [1, 1e400, 1] } } ] }");
    EXPECT_EQ(engine::load_scene_file(world, file, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << all_errors();
    EXPECT_EQ(errors[0], file.string() + ": line 2, column 46: malformed JSON: number overflow parsing '1e400'");
}

// A value its field declares no sense for is an error at its place, like a value of the wrong
// type; each of these once loaded and broke the game later (a division by 0, a NaN, a camera
// that sees nothing, a sound source's rate the mixer cannot play).
TEST_F(SceneLoaderTest, RefusesValuesOutsideTheirFieldsRange) {
    // The fixture registers just the small test types and Light; Camera, Rigidbody, Collider and
    // the others named below have to be made known first.
    engine::register_engine_types(world.registry());
    auto one = [](const std::string& type, const std::string& fields) {
        return R"({ "objects": [ { "name": "A", "components": [ { "type": ")" + type + R"(", "fields": )" + fields +
               " } ] } ] }";
    };
    // `expected` holds the part of the message after the word "field". The accepted cases leave it
    // empty, and their loop does not read it.
    struct Case {
        std::string type;
        std::string fields;
        std::string expected;
    };
    // The bounds differ in kind. "Above" and "below" exclude the limit, so a field of view of 0 or
    // 180 is refused. "At least" and "from ... to" include it, so a mass of 0 passes and a pitch
    // of 0.2 fails against 0.25. In a vector each item is checked, and the message gives its
    // index.
    const std::vector<Case> refused = {
        {"CanvasScaler", R"({ "reference_resolution": [0, 720] })",
         "'reference_resolution': item 0: expected a number above 0, got 0"},
        {"CanvasScaler", R"({ "reference_resolution": [1280, -720] })",
         "'reference_resolution': item 1: expected a number above 0, got -720"},
        {"Camera", R"({ "field_of_view": 0 })", "'field_of_view': expected a number above 0 and below 180, got 0"},
        {"Camera", R"({ "field_of_view": 180 })",
         "'field_of_view': expected a number above 0 and below 180, got 180"},
        {"Camera", R"({ "field_of_view": -60 })",
         "'field_of_view': expected a number above 0 and below 180, got -60"},
        {"Rigidbody", R"({ "mass": -1 })", "'mass': expected a number at least 0, got -1"},
        {"Rigidbody", R"({ "velocity": [0, 1e38, 0] })",
         "'velocity': item 1: expected a number from -1000 to 1000, got 1e+38"},
        {"Rigidbody", R"({ "angular_velocity": [-1e38, 0, 0] })",
         "'angular_velocity': item 0: expected a number from -100 to 100, got -1e+38"},
        {"Collider", R"({ "size": [1, -1, 1] })", "'size': item 1: expected a number at least 0, got -1"},
        {"Collider", R"({ "radius": -0.5 })", "'radius': expected a number at least 0, got -0.5"},
        {"Collider", R"({ "height": -2 })", "'height': expected a number at least 0, got -2"},
        {"AudioSource", R"({ "pitch": 0.2 })", "'pitch': expected a number from 0.25 to 4, got 0.2"},
        {"AudioSource", R"({ "pitch": 4.5 })", "'pitch': expected a number from 0.25 to 4, got 4.5"},
        {"Text", R"({ "font_size": 0 })", "'font_size': expected a number above 0, got 0"},
        {"Text", R"({ "font_size": -12 })", "'font_size': expected a number above 0, got -12"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.fields);
        errors.clear();
        EXPECT_EQ(load(one(c.type, c.fields)), nullptr);
        ASSERT_EQ(errors.size(), 1u) << all_errors();
        // The whole message is compared here, not a prefix, so both the wording of the range and
        // the printed value are fixed.
        EXPECT_EQ(errors[0], "f.json: object 'A' component '" + c.type + "' field " + c.expected);
    }

    // The edges that make sense still load.
    const std::vector<Case> accepted = {
        {"CanvasScaler", R"({ "reference_resolution": [1, 1] })", ""},
        {"Camera", R"({ "field_of_view": 179.5 })", ""},
        {"Camera", R"({ "field_of_view": 0.5 })", ""},
        {"Rigidbody", R"({ "mass": 0, "velocity": [-1000, 0, 1000], "angular_velocity": [100, 0, -100] })", ""},
        {"Collider", R"({ "size": [0, 0, 0], "radius": 0, "height": 0 })", ""},
        {"AudioSource", R"({ "pitch": 0.25 })", ""},
        {"AudioSource", R"({ "pitch": 4 })", ""},
        {"Text", R"({ "font_size": 1 })", ""},
    };
    // Pitch 0.25 and 4 and the velocities of -1000 and 1000 sit on inclusive limits, while 0.5 and
    // 179.5 degrees lie just inside a range whose ends are refused.
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.fields);
        errors.clear();
        EXPECT_TRUE(load(one(c.type, c.fields))) << all_errors();
    }
}

TEST_F(SceneLoaderTest, CollectsEveryProblemInOnePass) {
    // Four unrelated faults are spread over two objects: an unknown key, a path whose first step B
    // exists but has no such child, an absent material, and a text where a number belongs. None of
    // them may keep the others from being reported.
    auto scene = load(R"({ "objects": [
        { "name": "A", "colour": "red",
          "components": [ { "type": "Wiring", "fields": { "forward": "B/Missing", "paint": "Purple" } } ] },
        { "name": "B", "components": [ { "type": "Gauge", "fields": { "ratio": "half" } } ] } ] })");
    EXPECT_EQ(scene, nullptr);
    ASSERT_EQ(errors.size(), 4u) << all_errors();
    std::string all = all_errors();
    EXPECT_NE(all.find("object 'A': unknown key 'colour'"), std::string::npos) << all;
    EXPECT_NE(all.find("object 'A' component 'Wiring' field 'forward': no object at path 'B/Missing'"),
              std::string::npos);
    EXPECT_NE(all.find("object 'A' component 'Wiring' field 'paint': no Material asset"), std::string::npos);
    EXPECT_NE(all.find("object 'B' component 'Gauge' field 'ratio': expected a number"), std::string::npos);

    // Messages of earlier loads stay; a later load adds its own after them.
    EXPECT_EQ(load(R"({ "objects": [ { "name": 1 } ] })"), nullptr);
    // The load just above adds one message, for a name that is not a text, to the four already
    // there.
    EXPECT_EQ(errors.size(), 5u);
}

TEST_F(SceneLoaderTest, ABrokenSceneNeverHalfLoads) {
    // A live object in the world beforehand gives the checks at the end something that a failed
    // load could have replaced or removed.
    engine::GameObject& survivor = world.create_object("Survivor");
    // The valid `shared_flag` stands beside an unresolvable `forward`, so a loader that wrote
    // values before it knew the outcome would leave the flag set. The gauges are correct and would
    // count callbacks if they ever came to life.
    const std::string text = R"({ "objects": [
        { "name": "A", "components": [ { "type": "Gauge" },
                                       { "type": "Wiring", "fields": { "shared_flag": true, "forward": "Nowhere" } } ] },
        { "name": "B", "components": [ { "type": "Gauge" } ] } ] })";
    const int live_callbacks = Gauge::callbacks;

    EXPECT_EQ(load(text), nullptr);
    EXPECT_EQ(errors.size(), 1u) << all_errors();

    EXPECT_EQ(Gauge::callbacks, live_callbacks) << "nothing of the broken scene ran, not even on_destroy";
    EXPECT_FALSE(Wiring::shared_flag) << "a class-wide value outlives the scene, so a broken one must not set it";
    EXPECT_EQ(world.active_scene().roots.size(), 1u);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_EQ(world.find("Survivor"), &survivor);
    ASSERT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.objects()[0], &survivor);
}

// Objects may share a name; a path names the first object in file order whose every step
// matches, even when an earlier namesake on the way has no such child.
TEST_F(SceneLoaderTest, APathSharedByNamesakesNamesTheFirstThatHasIt) {
    // The text starts inside the "objects" list and closes both that list and the scene at its
    // end, so it must follow a prefix that has opened them.
    const std::string tree = R"(
        { "name": "A", "tag": "first", "children": [ { "name": "D", "tag": "first" } ] },
        { "name": "A", "tag": "second",
          "children": [ { "name": "B", "tag": "second" }, { "name": "B", "tag": "third",
                          "children": [ { "name": "C", "tag": "third" } ] } ] },
        { "name": "A", "tag": "fourth",
          "children": [ { "name": "B", "tag": "fourth", "children": [ { "name": "C" } ] },
                        { "name": "D", "tag": "fourth" } ] } ] })";
    // For A/B/C, the first A has no B, and the first B of the second A has no C, so the search
    // must back up and take the second B, tagged "third". A/D is found at once under the first A,
    // so the D tagged "fourth" is not chosen.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A", "first"}, {"A/B", "second"}, {"A/B/C", "third"}, {"A/D", "first"}};
    json stops = json::array();
    for (const auto& [path, tag] : cases) stops.push_back(path);
    // `dump` turns the collected paths back into JSON text, quotes included, so they can be
    // spliced in as the value of `stops`.
    auto scene = load(R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Wiring",
        "fields": { "stops": )" +
                      stops.dump() + " } } ] }," + tree);
    ASSERT_TRUE(scene) << all_errors();
    const Wiring& w = *scene->find("Hub")->get_component<Wiring>();
    ASSERT_EQ(w.stops.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(w.stops[i]->tag, cases[i].second);
        // Comparing with `find` as well as with the tag ties the loader's own path lookup to the
        // scene's; changing the rule in one place alone makes this fail.
        EXPECT_EQ(w.stops[i].get(), scene->find(cases[i].first)) << "the loader answers as the scene does";
    }

    // Paths with an empty step name nothing.
    for (const char* bad : {"A/B/", "/A", "Hub/", "A//B"}) {
        SCOPED_TRACE(bad);
        errors.clear();
        EXPECT_EQ(load(R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Wiring",
            "fields": { "forward": ")" +
                       std::string(bad) + R"(" } } ] },)" + tree),
                  nullptr);
        ASSERT_EQ(errors.size(), 1u) << all_errors();
        EXPECT_NE(errors[0].find("no object at path '" + std::string(bad) + "'"), std::string::npos) << errors[0];
    }
}
