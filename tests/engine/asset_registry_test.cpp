/*
 * Loads asset lists written as JSON and checks the assets, the error texts and the handles that
 * come out. Each test writes its list into a temporary content folder, loads it through the
 * fixture, then looks assets up by type and name or reads the collected errors. One registry
 * serves all loads of a test, which lets a test see what a second load does to assets from the
 * first. The shipped asset list is loaded from the real content folder instead.
 */
#include "engine/scene/asset_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/ui/sprite.h"

namespace {

class AssetRegistryTest : public ::testing::Test {
  protected:
    AssetRegistryTest() {
        // The folder carries the test's name, so tests running at the same time in separate
        // processes do not write over each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("asset_registry_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that was cut short may have left behind, since the destructor did not
        // get to do it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "sounds");
        // Four bytes are no playable sound, yet the tests name this file as clip, texture and font
        // alike: the loads here need the file to exist, not to decode.
        std::ofstream(dir / "sounds" / "engine.wav") << "RIFF";
        std::filesystem::create_directories(dir / "models");
        // A valid model whose only object is called Lid, so asking it for a part named Roof must
        // fail.
        std::ofstream(dir / "models" / "box.obj") << "o Lid\nv 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 3 2\n";
        std::ofstream(dir / "models" / "past.obj") << "v 0 0 0\nv 1 0 0\nvn 0 1 0\nf 1//1 2//1 4//1\n";
        std::ofstream(dir / "models" / "nan.obj") << "v 0 0 0\nv one 0 0\n";
    }
    ~AssetRegistryTest() override { std::filesystem::remove_all(dir); }

    /// Writes assets.json with `text` and loads it.
    bool load(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the load reads it. An earlier assets.json is overwritten.
        std::ofstream(dir / "assets.json") << text;
        return assets.load(dir / "assets.json", errors);
    }

    std::filesystem::path dir;
    engine::AssetRegistry assets;
    // The helper does not empty this between loads; a test that counts the errors of several
    // failing loads clears it itself.
    std::vector<std::string> errors;
};

} // namespace

TEST_F(AssetRegistryTest, TheShippedAssetsLoadClean) {
    // The first error is printed on failure, with a guard for a load that fails without leaving
    // one.
    ASSERT_TRUE(assets.load(OFFROAD_CONTENT_DIR "/assets.json", errors)) << (errors.empty() ? "" : errors[0]);
    // The content folder is taken from where the loaded list lies; file names inside the list are
    // looked up from there.
    EXPECT_EQ(assets.content_dir(), std::filesystem::path(OFFROAD_CONTENT_DIR));
    for (const char* name : {"Default", "Red", "Green", "Blue", "Yellow", "Black", "White", "Water", "Goal",
                             "SkyDay", "SkyNight", "UIPanel"})
        EXPECT_NE(assets.find<engine::Material>(name), nullptr) << name;
    for (const char* name : {"Box", "Plane", "Cylinder", "Sphere", "Capsule"})
        EXPECT_NE(assets.find<engine::Mesh>(name), nullptr) << name;
    EXPECT_NE(assets.find<engine::Sprite>("White"), nullptr);
    // The theme's pictures come from their own generated file.
    for (const char* name : {"UiPanel", "UiButton", "UiLogo", "IconPause", "IconLock", "IconSoundOff"})
        EXPECT_NE(assets.find<engine::Sprite>(name), nullptr) << name;
    // A sprite counts as sliced when it has a border, as the Panel and Icon entries of the next
    // test show; a panel needs one and an icon does not.
    EXPECT_TRUE(assets.find<engine::Sprite>("UiPanel")->sliced());
    EXPECT_FALSE(assets.find<engine::Sprite>("IconPause")->sliced());

    const engine::Material& water = *assets.find<engine::Material>("Water");
    EXPECT_EQ(water.shader, engine::ShaderKind::transparent);
    EXPECT_LT(water.color.a, 1.0f);
    EXPECT_EQ(assets.find<engine::Material>("SkyNight")->shader, engine::ShaderKind::sky);
    EXPECT_EQ(assets.find<engine::Mesh>("Sphere")->primitive, engine::MeshPrimitive::sphere);
    // A name belongs to one kind: the sprite "White" is not the material "White".
    EXPECT_NE(static_cast<engine::Asset*>(assets.find<engine::Sprite>("White")),
              static_cast<engine::Asset*>(assets.find<engine::Material>("White")));
}

TEST_F(AssetRegistryTest, ReadsEveryKindOfEntry) {
    // Some entries sit right on a limit. Tile's borders add up to 8 + 8 = 16 across and 10 + 10 =
    // 20 up, exactly its 16 by 20 rect, and are accepted. Hill has 4 heights in 2 columns, which
    // makes 2 whole rows. Detour's file climbs with ".." but stays within the content folder
    // throughout, so it is allowed.
    ASSERT_TRUE(load(R"({
        "materials": { "Red": { "shader": "unlit", "color": [1, 0, 0, 0.5] },
                       "Ground": { "texture": "sounds/engine.wav", "blend_texture": "sounds/engine.wav",
                                   "blend": [2, 6, 0.1, 0.3], "blend_scale": 1.5 },
                       "Paint": { "gloss": 0.5, "sheen": 0.7 } },
        "meshes": { "Pipe": { "primitive": "cylinder", "radius": 0.25, "height": 3, "uv_scale": [2, 1] },
                    "Hill": { "primitive": "terrain", "size": [40, 5, 20], "heightfield_columns": 2,
                              "heights": [0, 0.5, 0.25, 1] },
                    "Track": { "primitive": "road", "width": 4, "waypoints": [[0, 0, 0], [0, 0, 10], [5, 1, 20]] } },
        "clips": { "Engine": { "file": "sounds/engine.wav", "length": 2.5 } },
        "sprites": { "Icon": { "texture": "sounds/engine.wav", "rect": [0, 0, 16, 8] },
                     "Panel": { "texture": "sounds/engine.wav", "border": [8, 10, 8, 6], "pixels_per_unit": 2 },
                     "Tile": { "texture": "sounds/engine.wav", "rect": [0, 0, 16, 20], "border": [8, 10, 8, 10] } },
        "fonts": { "Main": { "file": "sounds/engine.wav" }, "Detour": { "file": "./sounds/../sounds/engine.wav" } } })"))
        << errors.at(0);
    const auto* red = assets.find<engine::Material>("Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->name, "Red");
    EXPECT_EQ(red->shader, engine::ShaderKind::unlit);
    EXPECT_EQ(red->color, glm::vec4(1, 0, 0, 0.5f));
    // A material that names no second texture keeps an empty path, which is not reported as a
    // missing file.
    EXPECT_TRUE(red->blend_texture.empty());
    const auto* ground = assets.find<engine::Material>("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->blend_texture, "sounds/engine.wav");
    EXPECT_EQ(ground->blend, glm::vec4(2, 6, 0.1f, 0.3f));
    EXPECT_EQ(ground->blend_scale, 1.5f);
    EXPECT_EQ(ground->gloss, 0.18f) << "today's highlight unless a material says otherwise";
    // Ground sets neither gloss nor sheen, so both lines check defaults; Paint below sets both.
    EXPECT_EQ(ground->sheen, 0.0f);
    EXPECT_EQ(assets.find<engine::Material>("Paint")->gloss, 0.5f);
    EXPECT_EQ(assets.find<engine::Material>("Paint")->sheen, 0.7f);
    const auto* pipe = assets.find<engine::Mesh>("Pipe");
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->primitive, engine::MeshPrimitive::cylinder);
    EXPECT_EQ(pipe->radius, 0.25f);
    EXPECT_EQ(pipe->height, 3.0f);
    EXPECT_EQ(pipe->uv_scale, glm::vec2(2, 1));
    const auto* hill = assets.find<engine::Mesh>("Hill");
    ASSERT_TRUE(hill);
    EXPECT_EQ(hill->primitive, engine::MeshPrimitive::terrain);
    EXPECT_EQ(hill->size, glm::vec3(40, 5, 20));
    EXPECT_EQ(hill->heightfield_columns, 2);
    // The heights stay as the shares from 0 to 1 that the file gives; they are not multiplied by
    // the size's 5.
    EXPECT_EQ(hill->heights.items(), (std::vector<float>{0, 0.5f, 0.25f, 1}));
    const auto* track = assets.find<engine::Mesh>("Track");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->primitive, engine::MeshPrimitive::road);
    EXPECT_EQ(track->width, 4.0f);
    EXPECT_EQ(track->waypoints.items(), (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}, {5, 1, 20}}));
    const auto* clip = assets.find<engine::AudioClip>("Engine");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->file, "sounds/engine.wav");
    EXPECT_EQ(clip->length, 2.5f);
    const auto* icon = assets.find<engine::Sprite>("Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->rect, (engine::Rect{0, 0, 16, 8}));
    EXPECT_FALSE(icon->sliced());
    const auto* panel = assets.find<engine::Sprite>("Panel");
    ASSERT_TRUE(panel);
    // The first and third numbers are the left and right borders, the second and fourth the bottom
    // and top ones, as the size errors further down spell out. The uneven 10 and 6 would show a
    // swap.
    EXPECT_EQ(panel->border, glm::vec4(8, 10, 8, 6));
    EXPECT_EQ(panel->pixels_per_unit, 2.0f);
    EXPECT_TRUE(panel->sliced());
}

TEST_F(AssetRegistryTest, IncludedFilesAddTheirAssetsAndReportTheirOwnProblems) {
    // The included file must exist before the main list is loaded, and its name is resolved from
    // the content folder.
    std::ofstream(dir / "levels.json") << R"({ "meshes": { "Hill": { "primitive": "terrain" } } })";
    ASSERT_TRUE(load(R"({ "include": ["levels.json"], "meshes": { "Pipe": { "primitive": "cylinder" } } })"))
        << errors.at(0);
    ASSERT_NE(assets.find<engine::Mesh>("Hill"), nullptr);
    EXPECT_EQ(assets.find<engine::Mesh>("Hill")->primitive, engine::MeshPrimitive::terrain);
    EXPECT_NE(assets.find<engine::Mesh>("Pipe"), nullptr);

    // The same file now holds a primitive that does not exist, and the same registry loads again.
    std::ofstream(dir / "levels.json") << R"({ "meshes": { "Hill": { "primitive": "hill" } } })";
    EXPECT_FALSE(load(R"({ "include": ["levels.json"] })"));
    // The earlier load succeeded without adding an error, so a single entry here is the one from
    // this load.
    ASSERT_EQ(errors.size(), 1u);
    // The message must name levels.json, where the mistake is, and not the list that included it.
    EXPECT_NE(errors[0].find("levels.json: mesh 'Hill' key 'primitive'"), std::string::npos) << errors[0];
}

TEST_F(AssetRegistryTest, ReportsEachProblemWithTheAssetsName) {
    // The label shows up in a failure's trace, the text becomes assets.json, and the expected part
    // must appear somewhere in the single error that results.
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"unknown section", R"({ "textures": {} })", ": unknown key 'textures'"},
        {"section not an object", R"({ "sprites": [] })",
         ": key 'sprites': expected an object of names, got an array"},
        {"entry not an object", R"({ "meshes": { "Box": "box" } })",
         ": mesh 'Box': expected an object, got a text"},
        {"unknown key", R"({ "materials": { "Red": { "colour": [1, 0, 0, 1] } } })",
         ": material 'Red': unknown key 'colour' (did you mean 'color'?)"},
        {"unknown shader", R"({ "materials": { "Red": { "shader": "glossy" } } })",
         ": material 'Red' key 'shader': 'glossy' is not one of"},
        {"short colour", R"({ "materials": { "Red": { "color": [1, 0, 0] } } })",
         ": material 'Red' key 'color': expected an array of 4 numbers"},
        {"missing texture", R"({ "materials": { "Red": { "texture": "tex/none.png" } } })",
         ": material 'Red' key 'texture': no file 'tex/none.png' in the content folder"},
        {"missing blend texture", R"({ "materials": { "Red": { "blend_texture": "tex/none.png" } } })",
         ": material 'Red' key 'blend_texture': no file 'tex/none.png' in the content folder"},
        {"blend scale of 0", R"({ "materials": { "Red": { "blend_scale": 0 } } })",
         ": material 'Red' key 'blend_scale': the blend scale must be above 0"},
        {"negative sheen", R"({ "materials": { "Red": { "sheen": -0.1 } } })",
         ": material 'Red' key 'sheen': the sheen cannot be negative"},
        {"unknown primitive", R"({ "meshes": { "Box": { "primitive": "cube" } } })",
         ": mesh 'Box' key 'primitive': 'cube' is not one of \"box\", \"plane\""},
        {"negative radius", R"({ "meshes": { "Ball": { "primitive": "sphere", "radius": -1 } } })",
         ": mesh 'Ball' key 'radius': the radius must be above 0"},
        {"terrain height above 1",
         R"({ "meshes": { "Hill": { "primitive": "terrain", "heightfield_columns": 2, "heights": [0, 0, 0, 2] } } })",
         ": mesh 'Hill' key 'heights': heights run from 0 to 1"},
        {"terrain rows cut short",
         R"({ "meshes": { "Hill": { "primitive": "terrain", "heightfield_columns": 3, "heights": [0, 0, 0, 0, 0] } } })",
         ": mesh 'Hill' key 'heightfield_columns': the heights must make whole rows"},
        {"terrain heights without columns",
         R"({ "meshes": { "Hill": { "primitive": "terrain", "heights": [0, 0, 0, 0] } } })",
         ": mesh 'Hill' key 'heightfield_columns': the heights must make whole rows"},
        {"road of one point", R"({ "meshes": { "Track": { "primitive": "road", "waypoints": [[0, 0, 0]] } } })",
         ": mesh 'Track' key 'waypoints': a road needs at least 2 waypoints"},
        {"road of no width",
         R"({ "meshes": { "Track": { "primitive": "road", "width": 0, "waypoints": [[0, 0, 0], [0, 0, 5]] } } })",
         ": mesh 'Track' key 'width': the width must be above 0"},
        {"model without a file", R"({ "meshes": { "Jeep": { "primitive": "model" } } })",
         ": mesh 'Jeep': missing key 'file'"},
        {"model file missing", R"({ "meshes": { "Jeep": { "primitive": "model", "file": "jeep.obj" } } })",
         ": mesh 'Jeep' key 'file': no file 'jeep.obj' in the content folder"},
        {"model part missing",
         R"({ "meshes": { "Jeep": { "primitive": "model", "file": "models/box.obj", "part": "Roof" } } })",
         "box.obj: no object 'Roof'"},
        {"model stand-in missing",
         R"({ "meshes": { "Truck": { "primitive": "model", "file": "models/box.obj", "far_part": "Roof" } } })",
         ": mesh 'Truck' key 'far_part': "},
        {"model corner past the positions",
         R"({ "meshes": { "Jeep": { "primitive": "model", "file": "models/past.obj" } } })",
         "past.obj:4: corner '4//1' points at nothing read before it"},
        {"model number unreadable",
         R"({ "meshes": { "Jeep": { "primitive": "model", "file": "models/nan.obj" } } })",
         "nan.obj:2: 'one' is not a number"},
        {"include of a missing file", R"({ "include": ["more.json"] })",
         ": key 'include': no file 'more.json' in the content folder"},
        {"include of itself", R"({ "include": ["assets.json"] })",
         ": key 'include': files include each other more than 4 deep"},
        {"clip without a file", R"({ "clips": { "Engine": { "length": 2 } } })",
         ": clip 'Engine': missing key 'file'"},
        {"clip file missing", R"({ "clips": { "Engine": { "file": "sounds/horn.wav" } } })",
         ": clip 'Engine' key 'file': no file 'sounds/horn.wav'"},
        {"negative length", R"({ "clips": { "Engine": { "file": "sounds/engine.wav", "length": -2 } } })",
         ": clip 'Engine' key 'length': the length cannot be negative"},
        {"negative rect", R"({ "sprites": { "Icon": { "rect": [0, 0, -4, 4] } } })",
         ": sprite 'Icon' key 'rect': width and height cannot be negative"},
        {"negative border", R"({ "sprites": { "Icon": { "border": [4, 4, -1, 4] } } })",
         ": sprite 'Icon' key 'border': borders cannot be negative"},
        {"border wider than the rect",
         R"({ "sprites": { "Tile": { "rect": [0, 0, 64, 64], "border": [40, 8, 40, 8] } } })",
         ": sprite 'Tile' key 'border': the borders (left 40 + right 40, bottom 8 + top 8) are larger than the rect "
         "(64 by 64)"},
        {"border taller than the rect",
         R"({ "sprites": { "Tile": { "rect": [0, 0, 64, 16], "border": [8, 10, 8, 10] } } })",
         ": sprite 'Tile' key 'border': the borders (left 8 + right 8, bottom 10 + top 10) are larger"},
        // Files are named from inside the content folder; these once read a system file.
        {"font file above the content folder",
         R"({ "fonts": { "Main": { "file": "../../../../../../etc/passwd" } } })",
         ": font 'Main' key 'file': '../../../../../../etc/passwd' is outside the content folder"},
        {"font file from the root", R"({ "fonts": { "Main": { "file": "/etc/passwd" } } })",
         ": font 'Main' key 'file': '/etc/passwd' is outside the content folder"},
        {"clip climbing out on the way",
         R"({ "clips": { "Engine": { "file": "sounds/../../sounds/engine.wav" } } })",
         ": clip 'Engine' key 'file': 'sounds/../../sounds/engine.wav' is outside the content folder"},
        {"texture above the content folder", R"({ "materials": { "Red": { "texture": "../assets.json" } } })",
         ": material 'Red' key 'texture': '../assets.json' is outside the content folder"},
        {"include above the content folder", R"({ "include": ["../../../../../../etc/hostname"] })",
         ": key 'include': '../../../../../../etc/hostname' is outside the content folder"},
        {"zero pixels per unit", R"({ "sprites": { "Icon": { "pixels_per_unit": 0 } } })",
         ": sprite 'Icon' key 'pixels_per_unit': pixels per unit must be above 0"},
        {"font file missing", R"({ "fonts": { "Main": { "file": "fonts/none.ttf" } } })",
         ": font 'Main' key 'file': no file 'fonts/none.ttf'"},
        {"float beyond its range", R"({ "meshes": { "Ball": { "primitive": "sphere", "radius": 1e39 } } })",
         ": mesh 'Ball' key 'radius': 1e+39 is beyond the range of a float"},
        {"vector item beyond float range", R"({ "materials": { "Red": { "color": [1, -4e38, 0, 1] } } })",
         ": material 'Red' key 'color': item 1: -4e+38 is beyond the range of a float"},
        {"integer beyond 64 bits, read as -100 once",
         R"({ "meshes": { "Box": { "heightfield_columns": 18446744073709551516 } } })",
         ": mesh 'Box' key 'heightfield_columns': 18446744073709551516 is outside the 32-bit integer range"},
        {"number beyond double range",
         "{ \"clips\": { \"Engine\": {\n  \"file\": \"sounds/engine.wav\", \"length\": 1e400 } } }",
         ": line 2, column 42: malformed JSON: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The registry carries over from case to case, but the errors must not, or the count below
        // would grow with each one.
        errors.clear();
        EXPECT_FALSE(load(c.text));
        // Exactly one: a mistake must not set off further errors about the same entry.
        ASSERT_EQ(errors.size(), 1u) << errors.at(0);
        const std::string file = (dir / "assets.json").string();
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the error begins with the list's full path. That holds for the model cases too,
        // where the .obj file and its line are named later in the same message.
        EXPECT_EQ(errors[0].rfind(file, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST_F(AssetRegistryTest, ABadEntryKeepsTheGoodOnesAndReloadsKeepHandles) {
    ASSERT_TRUE(load(R"({ "materials": { "Red": { "color": [1, 0, 0, 1] } } })"));
    // A handle taken before the reload, as a scene would hold one.
    engine::Ref<engine::Material> held = assets.find<engine::Material>("Red");

    // A second file changes Red in place; its broken Blue entry is reported and Green still
    // arrives, so scenes checked after it report only their own problems.
    EXPECT_FALSE(load(R"({ "materials": { "Red": { "color": [0.5, 0, 0, 1] },
                                          "Blue": { "color": "blue" },
                                          "Green": { "color": [0, 1, 0, 1] } } })"));
    // Only Blue fails. The load returns false as a whole, yet the entries on either side of it are
    // applied.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("material 'Blue' key 'color'"), std::string::npos) << errors[0];
    ASSERT_TRUE(held) << "a reload must not empty the handles scenes hold";
    // The same object is found under the name, not a new one with equal values, so whoever holds
    // the handle sees the new colour without another lookup.
    EXPECT_EQ(held.get(), assets.find<engine::Material>("Red"));
    EXPECT_EQ(held->color, glm::vec4(0.5f, 0, 0, 1));
    EXPECT_NE(assets.find<engine::Material>("Green"), nullptr);
}

TEST_F(AssetRegistryTest, AModelTakesItsPartsTrianglesFromItsFile) {
    // Two objects: a quad with normals and texture coordinates (a fan of two triangles), and a
    // triangle without normals written with indices counted from the end.
    std::ofstream(dir / "models" / "jeep.obj") << R"(# two parts
mtllib jeep.mtl
o Body
v -1 0 -1
v 1 0 -1
v 1 0 1
v -1 0 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 2 0
s off
f 4/4/1 3/3/1 2/2/1 1/1/1
o Glass
v 0 1 0
v 1 1 0
v 0 2 0
f -3 -2 -1
)";
    // One file is read four ways: a single part with a texture scale, another part, the whole file
    // when no part is named, and a part with a second one as its far version.
    ASSERT_TRUE(load(R"({ "meshes": {
        "JeepBody":  { "primitive": "model", "file": "models/jeep.obj", "part": "Body", "uv_scale": [2, 2] },
        "JeepGlass": { "primitive": "model", "file": "models/jeep.obj", "part": "Glass" },
        "JeepWhole": { "primitive": "model", "file": "models/jeep.obj" },
        "JeepFar":   { "primitive": "model", "file": "models/jeep.obj", "part": "Body", "far_part": "Glass" } } })"))
        << errors.at(0);
    const auto* body = assets.find<engine::Mesh>("JeepBody");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->primitive, engine::MeshPrimitive::model);
    EXPECT_EQ(body->geometry.positions.size(), 4u);
    // Vertices are numbered in the order the face lists its corners, so 0 to 3 stand for the
    // file's corners 4, 3, 2 and 1. The fan keeps vertex 0 in both triangles: 0, 1, 2 and then 0,
    // 2, 3.
    EXPECT_EQ(body->geometry.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // The file gives 0 2 0, twice the unit length.
    EXPECT_EQ(body->geometry.normals[2], glm::vec3(0, 1, 0)) << "normals are made unit length";
    // Vertex 1 is the face's second corner, 3/3/1, whose third texture coordinate is 1 1. The
    // entry's scale of 2 is not worked into the stored coordinates.
    EXPECT_EQ(body->geometry.uvs[1], glm::vec2(1, 1));

    const auto* glass = assets.find<engine::Mesh>("JeepGlass");
    ASSERT_TRUE(glass);
    // Stops the test here on a wrong count, since the next checks index into these arrays.
    ASSERT_EQ(glass->geometry.positions.size(), 3u);
    // Seven positions have been read when the face comes, four of Body and three of Glass, so -3
    // means the fifth, 0 1 0. Only the part's own three positions are kept, numbered from 0 again.
    EXPECT_EQ(glass->geometry.positions[0], glm::vec3(0, 1, 0));
    // Wound 0,1,2 from +Z: its own normal, where the file gives none.
    EXPECT_EQ(glass->geometry.normals[0], glm::vec3(0, 0, 1));
    // Without a part name both objects are taken: two triangles of Body and one of Glass make 3
    // times 3 indices.
    EXPECT_EQ(assets.find<engine::Mesh>("JeepWhole")->geometry.indices.size(), 9u);
    // The coarse stand-in is the other object of the same file; without one there is none.
    const auto* far = assets.find<engine::Mesh>("JeepFar");
    EXPECT_EQ(far->geometry.positions.size(), 4u);
    // Three positions are Glass and four are Body, so the counts tell the near shape from the far
    // one.
    EXPECT_EQ(far->far_geometry.positions.size(), 3u);
    EXPECT_TRUE(body->far_geometry.positions.empty());
}
