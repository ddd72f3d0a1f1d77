/*
 * Exercises `engine::check_content` end to end: a test writes a small content folder, runs the
 * check over it and compares the return code and the printed report. The fixture owns a fresh
 * world on null services and a temporary directory, and points the world's scene manager at that
 * directory before the test body runs. Component types, content files and any screen requirements
 * have to be in place before the check is called. The report ends in a summary line, either
 * `content ok` with a scene count or `content:` with an error count, and the return code is 0 or 1
 * to match.
 */
#include "engine/scene/content_check.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/null/null_services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_test_types.h"
#include "engine/ui/button.h"

namespace {

/// Loads scenes three ways: its code loads two fixed ones, a field names one, and buttons hand
/// one to `go`. `say` takes a text that is not a scene.
class SceneHop : public engine::Component {
  public:
    std::string next;
    void go(const std::string&) {}
    void say(const std::string&) {}

    // Registering through `scene_field` is what marks this text as a scene name; the 'Attic' line
    // expected below comes from it.
    static constexpr auto fields() { return std::tuple{engine::scene_field("next", &SceneHop::next)}; }
    static constexpr auto methods() {
        // Only `go` is registered as a scene method, so a button's argument to it is checked
        // against the build list, while `say` goes through the plain `method`.
        return std::tuple{engine::scene_method("go", &SceneHop::go), engine::method("say", &SceneHop::say)};
    }
    // The fixture's own build list holds 'Known' but not 'Cellar', so one entry passes and the
    // other is reported.
    static constexpr auto scene_loads() { return std::array<std::string_view, 2>{"Known", "Cellar"}; }
};

const char* good_assets = R"({ "materials": { "Red": { "color": [1, 0, 0, 1] } } })";
// Valid only together with `good_assets`: `paint` needs the material 'Red', and `forward` needs an
// object at path 'B', which is the second one here.
const char* good_scene = R"({ "objects": [
    { "name": "A", "components": [ { "type": "Wiring", "fields": { "forward": "B", "paint": "Red" } } ] },
    { "name": "B", "components": [ { "type": "Gauge" } ] } ] })";

/// A content folder of its own for each test.
class ContentCheckTest : public ::testing::Test {
  protected:
    ContentCheckTest() {
        // The test types keep static state that outlives a test, so it is reset before each one.
        scene_test::reset_statics();
        scene_test::register_types(world.registry());
        dir = std::filesystem::temp_directory_path() /
              ("content_check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears whatever an interrupted earlier run left under the same test name, since stale
        // scenes could change the result.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        world.scenes().set_content_dir(dir);
    }
    ~ContentCheckTest() override { std::filesystem::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check reads it. An existing file is replaced, which lets the loops below rewrite one file
    // per case.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    engine::World world{engine::make_null_services()};
    std::filesystem::path dir;
    std::ostringstream out;
};

} // namespace

TEST_F(ContentCheckTest, SoundContentPasses) {
    write("assets.json", good_assets);
    write("build_list.json", R"({ "scenes": ["one", "two"] })");
    write("scenes/one.json", good_scene);
    write("scenes/two.json", good_scene);

    EXPECT_EQ(engine::check_content(world, out), 0);
    EXPECT_EQ(out.str(), "content ok: 2 scenes\n");
    EXPECT_EQ(scene_test::Gauge::callbacks, 0) << "checked scenes never come to life";
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(ContentCheckTest, PrintsEveryProblemOfEveryFile) {
    write("assets.json",
          R"({ "materials": { "Red": { "color": [1, 0, 0, 1] }, "Blue": { "colour": [0, 0, 1, 1] } } })");
    write("build_list.json", R"({ "scenes": ["good", "bad", "gone"] })");
    write("scenes/good.json", good_scene);
    write("scenes/bad.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "Wiring", "fields": { "forward": "Nowhere" } } ] },
        { "name": "B", "components": [ { "type": "Gauge", "fields": { "flag": "yes" } } ] } ] })");

    // The code is a status and not a count: four problems still give 1.
    EXPECT_EQ(engine::check_content(world, out), 1);

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // An assertion that stops the test, because the lines are indexed up to 4 below. Four problems
    // and the summary make five.
    ASSERT_EQ(lines.size(), 5u) << out.str();
    const std::string assets = (dir / "assets.json").string();
    const std::string bad = (dir / "scenes" / "bad.json").string();
    // The order is part of the expectation: assets first, then scenes as the build list names
    // them, then the total.
    EXPECT_EQ(lines[0], assets + ": material 'Blue': unknown key 'colour' (did you mean 'color'?)");
    EXPECT_EQ(lines[1], bad + ": object 'A' component 'Wiring' field 'forward': no object at path 'Nowhere'");
    EXPECT_EQ(lines[2], bad + ": object 'B' component 'Gauge' field 'flag': expected a boolean, got a text");
    EXPECT_EQ(lines[3], (dir / "scenes" / "gone.json").string() + ": no such file");
    EXPECT_EQ(lines[4], "content: 4 errors");
    // The good scene paints with 'Red' from the same assets file whose 'Blue' is broken, so one
    // bad material must not take the others with it.
    EXPECT_EQ(out.str().find("good.json"), std::string::npos) << "the good scene's asset still resolved";
}

TEST_F(ContentCheckTest, AMissingBuildListIsAnError) {
    write("assets.json", good_assets);
    EXPECT_EQ(engine::check_content(world, out), 1);
    EXPECT_NE(out.str().find("build_list.json"), std::string::npos) << out.str();
    // The newline right after `error` pins the singular form.
    EXPECT_NE(out.str().find("content: 1 error\n"), std::string::npos) << out.str();
}

// Every scene a component can load, by its code or by what its scene data hands it, must be in
// the build list: a missing one is named with who loads it, and adding it to the list clears it.
TEST_F(ContentCheckTest, EveryLoadableSceneMustBeInTheBuildList) {
    world.registry().add<SceneHop>("SceneHop");
    world.registry().add<engine::Button>("Button");
    std::filesystem::copy(OFFROAD_FIXTURES_DIR "/scene_refs", dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const std::string hub = (dir / "scenes" / "Hub.json").string();
    struct Case {
        const char* build_list;
        int code;
        std::vector<std::string> lines;
    };
    // Order matters: the null case writes nothing and relies on the copied list, which the second
    // case then overwrites for good.
    const Case cases[] = {
        {nullptr, // the fixture's own list: Hub and Known only
         1,
         {hub +
              ": object 'Hopper' component 'SceneHop': its code loads scene 'Cellar', which is not in the build list",
          hub +
              ": object 'Hopper' component 'SceneHop' field 'next': names scene 'Attic', which is not in the build list",
          hub + ": object 'Canvas/Door' component 'Button' field 'on_click': SceneHop.go(\"Garden\") on 'Hopper' "
                "loads scene 'Garden', which is not in the build list",
          "content: 3 errors"}},
        {R"({ "scenes": ["Hub", "Known", "Cellar", "Attic", "Garden"] })", 0, {"content ok: 5 scenes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build_list ? c.build_list : "fixture");
        if (c.build_list) write("build_list.json", c.build_list);
        // A fresh stream per case, as the fixture's `out` would still hold the previous case's
        // lines.
        std::ostringstream report;
        EXPECT_EQ(engine::check_content(world, report), c.code);
        std::vector<std::string> lines;
        std::istringstream in(report.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

// A scene whose screen needs a component must carry one somewhere in its tree: a scene file of
// `{}` is valid JSON and a valid scene, and shows a screen where nothing works.
TEST_F(ContentCheckTest, AScreenLacksNothingItsSceneNeeds) {
    write("assets.json", good_assets);
    write("build_list.json", R"({ "scenes": ["menu", "shop", "plain"] })");
    // 'elsewhere' is not in the build list and adds no line to any report below; 'plain' has no
    // requirement, so its `{}` passes.
    world.scenes().set_screen_components({{"menu", "Gauge"}, {"shop", "Gadget"}, {"elsewhere", "Gauge"}});
    const std::string nested = R"({ "objects": [ { "name": "Canvas", "children": [ { "name": "Panel",
        "components": [ { "type": "Gauge" } ] } ] } ] })";
    struct Case {
        const char* what;
        std::string menu;
        std::vector<std::string> lines;
    };
    const std::string menu = (dir / "scenes" / "menu.json").string();
    const std::string shop = (dir / "scenes" / "shop.json").string();
    const std::string no_type = shop + ": its screen needs a 'Gadget', which is no registered component type";
    // The 'shop' line appears in every case because 'Gadget' is never registered, so the code
    // stays 1 even when 'menu' is satisfied. An unregistered type gives that single line, with no
    // second one about a missing carrier.
    const Case cases[] = {
        {"empty scene",
         "{}",
         {menu + ": no object carries a 'Gauge', which the screen of scene 'menu' needs", no_type,
          "content: 2 errors"}},
        {"the component on another type's object only",
         R"({ "objects": [ { "name": "A",
            "components": [ { "type": "Wiring" } ] } ] })",
         {menu + ": no object carries a 'Gauge', which the screen of scene 'menu' needs", no_type,
          "content: 2 errors"}},
        {"the component deep in the tree", nested, {no_type, "content: 1 error"}},
    };
    write("scenes/shop.json", "{}");
    write("scenes/plain.json", "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("scenes/menu.json", c.menu);
        std::ostringstream report;
        EXPECT_EQ(engine::check_content(world, report), 1);
        std::vector<std::string> lines;
        std::istringstream in(report.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
    // Replaces the earlier requirements, so 'Gadget' is no longer asked for. `menu.json` still
    // holds the nested scene from the last case, which supplies its 'Gauge'; reordering the cases
    // would break this final check.
    world.scenes().set_screen_components({{"menu", "Gauge"}, {"shop", "Wiring"}});
    write("scenes/shop.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Wiring" } ] } ] })");
    std::ostringstream report;
    EXPECT_EQ(engine::check_content(world, report), 0) << report.str();
}
