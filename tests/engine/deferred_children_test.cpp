// A part of a scene kept in a file of its own (DeferredChildren): read only when its object first
// comes to life, wired to the scene around it as if it had stood in the scene's file, and left
// out whole, with the reason logged, when it cannot be built.
#include "engine/scene/deferred_children.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_test_types.h"

namespace {

using scene_test::Gauge;
using scene_test::Wiring;

// Two level roots, inactive: Level0 keeps its dressing in parts/Level0.json, Level1 in a file
// that a test writes or leaves missing.
const char* hub_scene = R"({ "objects": [
    { "name": "Track", "components": [ { "type": "Gauge" } ] },
    { "name": "Levels", "children": [
        { "name": "Level0", "active": false, "components": [
            { "type": "DeferredChildren", "fields": { "file": "parts/Level0.json" } } ] },
        { "name": "Level1", "active": false, "components": [
            { "type": "DeferredChildren", "fields": { "file": "parts/Level1.json" } } ] } ] } ] })";

// What a level's part names: the scene around it, its own objects before and after, and a
// class-wide value.
const char* level0_part = R"({ "objects": [
    { "name": "Goal", "components": [ { "type": "Wiring", "fields": {
        "forward": "Track", "backward": "Levels/Level0/Flag", "gauge": "Levels/Level0/Flag",
        "stops": ["Levels/Level0", "Levels/Level0/Goal"], "shared_flag": true } } ] },
    { "name": "Flag", "components": [ { "type": "Gauge", "fields": { "number": 7 } } ] } ] })";

class DeferredChildrenTest : public ::testing::Test {
  protected:
    DeferredChildrenTest() {
        scene_test::reset_statics();
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        engine::register_engine_types(world.registry());
        scene_test::register_types(world.registry());
        dir = std::filesystem::temp_directory_path() /
              ("deferred_children_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "parts");
        write("assets.json", "{}");
        write("build_list.json", R"({ "scenes": ["Hub"] })");
        write("scenes/Hub.json", hub_scene);
        write("parts/Level0.json", level0_part);
        world.scenes().set_content_dir(dir);
        world.scenes().set_build_list({"Hub"});
    }
    ~DeferredChildrenTest() override {
        std::filesystem::remove_all(dir);
        engine::Log::get().set_echo(true);
        scene_test::reset_statics();
    }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    engine::GameObject& at(std::string_view path) {
        engine::GameObject* o = world.find(path);
        if (!o) throw std::runtime_error("no object at '" + std::string(path) + "'");
        return *o;
    }
    static size_t errors() { return engine::Log::get().count(engine::LogLevel::error); }
    static std::string log() {
        std::string all;
        for (const std::string& line : engine::Log::get().lines()) all += line + "\n";
        return all;
    }

    engine::World world{engine::make_null_services()};
    std::filesystem::path dir;
};

} // namespace

TEST_F(DeferredChildrenTest, ThePartIsReadWhenItsObjectFirstComesToLifeAndWiredToTheSceneAroundIt) {
    ASSERT_TRUE(world.scenes().load_now("Hub"));
    engine::GameObject& level0 = at("Levels/Level0");
    EXPECT_EQ(level0.child_count(), 0) << "an inactive level is not read";
    EXPECT_EQ(at("Levels/Level1").child_count(), 0);
    EXPECT_EQ(errors(), 0u) << "Level1's file is missing, but nothing asked for it: " << log();
    EXPECT_FALSE(Wiring::shared_flag);
    const int callbacks_before = Gauge::callbacks;

    level0.set_active(true);
    ASSERT_EQ(level0.child_count(), 2) << log();
    engine::GameObject& goal = at("Levels/Level0/Goal");
    engine::GameObject& flag = at("Levels/Level0/Flag");
    EXPECT_TRUE(goal.active_in_hierarchy());
    const auto& wiring = goal.require_component<Wiring>();
    EXPECT_TRUE(wiring.is_live());
    EXPECT_EQ(wiring.forward.get(), &at("Track")) << "a path into the scene around the part";
    EXPECT_EQ(wiring.backward.get(), &flag) << "a path to an object further down the part";
    EXPECT_EQ(wiring.gauge.get(), flag.get_component<Gauge>());
    ASSERT_EQ(wiring.stops.size(), 2);
    EXPECT_EQ(wiring.stops[0].get(), &level0);
    EXPECT_EQ(wiring.stops[1].get(), &goal);
    EXPECT_TRUE(Wiring::shared_flag) << "class-wide values of a part that loaded clean are set";
    EXPECT_EQ(flag.require_component<Gauge>().number, 7);
    EXPECT_EQ(Gauge::callbacks - callbacks_before, 2) << "the flag's gauge woke and was enabled";
    EXPECT_NE(std::find(world.components().begin(), world.components().end(), &wiring), world.components().end())
        << "the part's components take part in the frame";

    // Coming back to life later reads nothing again.
    level0.set_active(false);
    level0.set_active(true);
    EXPECT_EQ(level0.child_count(), 2);
    EXPECT_EQ(errors(), 0u) << log();
    world.frame(1.0 / 60);
    EXPECT_TRUE(wiring.is_live());
}

// Whatever is wrong with a part, the object goes on without any of it, no callback of the part
// runs, its class-wide values stay as they were, and the log says which file and why.
TEST_F(DeferredChildrenTest, APartThatCannotBeBuiltLeavesItsObjectAsItWasAndSaysWhy) {
    struct Case {
        const char* name;
        const char* file; // Level1's field
        const char* text; // written to parts/Level1.json, unless null
        const char* says;
    };
    const Case cases[] = {
        {"a missing file", "parts/Level1.json", nullptr, "parts/Level1.json: no such file"},
        {"malformed JSON", "parts/Level1.json", R"({ "objects": [ )", "malformed JSON"},
        {"an unknown top-level key", "parts/Level1.json", R"({ "name": "x", "objects": [] })",
         "unknown key 'name'"},
        {"a path that names nothing", "parts/Level1.json",
         R"({ "objects": [ { "name": "Flag", "components": [ { "type": "Gauge" } ] },
                           { "name": "Goal", "components": [ { "type": "Wiring", "fields": {
                               "forward": "Levels/Level1/Nowhere", "shared_flag": true } } ] } ] })",
         "field 'forward': no object at path 'Levels/Level1/Nowhere'"},
        {"a file outside the content folder", "../outside.json", nullptr, "is outside the content folder"},
        {"no file", "", nullptr, "names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::get().clear();
        Wiring::shared_flag = false;
        std::filesystem::remove(dir / "parts" / "Level1.json");
        if (c.text) write("parts/Level1.json", c.text);
        std::string scene = hub_scene;
        scene.replace(scene.find("parts/Level1.json"), std::string("parts/Level1.json").size(), c.file);
        write("scenes/Hub.json", scene);
        ASSERT_TRUE(world.scenes().load_now("Hub"));
        const size_t objects_before = world.objects().size();
        Gauge::callbacks = 0;

        engine::GameObject& level1 = at("Levels/Level1");
        level1.set_active(true);
        EXPECT_TRUE(level1.active_in_hierarchy());
        EXPECT_EQ(level1.child_count(), 0);
        EXPECT_EQ(world.objects().size(), objects_before);
        EXPECT_EQ(Gauge::callbacks, 0);
        EXPECT_FALSE(Wiring::shared_flag);
        EXPECT_NE(log().find(c.says), std::string::npos) << log();
        EXPECT_NE(log().find("'Levels/Level1' goes on without the objects of"), std::string::npos) << log();
    }
}

// The content check reads every part as if every level were played: a broken one fails it with
// the part's own file named, and the parts bring nothing to life.
TEST_F(DeferredChildrenTest, TheContentCheckReadsEveryPart) {
    write("parts/Level1.json", R"({ "objects": [ { "name": "Flag", "components": [
        { "type": "Gauge", "fields": { "flag": "yes" } } ] } ] })");
    std::ostringstream out;
    EXPECT_EQ(engine::check_content(world, out), 1);
    EXPECT_EQ(out.str(), (dir / "parts" / "Level1.json").string() +
                             ": object 'Levels/Level1/Flag' component 'Gauge' field 'flag': expected a boolean, "
                             "got a text\ncontent: 1 error\n");

    write("parts/Level1.json", R"({ "objects": [ { "name": "Flag", "components": [ { "type": "Gauge" } ] } ] })");
    std::ostringstream again;
    EXPECT_EQ(engine::check_content(world, again), 0);
    EXPECT_EQ(again.str(), "content ok: 1 scene\n");
    EXPECT_EQ(Gauge::callbacks, 0);
    EXPECT_TRUE(world.objects().empty());
}
