#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "backends/sdl_gl/shader_program.h"
#include "backends/sdl_gl/shader_sources.h"
#include "engine/core/render_settings.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "render/render_world.h"

using render_test::mouse;
using render_test::RenderWorld;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

bool reddish(glm::u8vec4 p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
bool greenish(glm::u8vec4 p) { return p.g > 120 && p.g > 2 * p.r && p.g > 2 * p.b; }
bool magenta(glm::u8vec4 p) { return p.r > 200 && p.g < 40 && p.b > 200; }
int luma(glm::u8vec4 p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

} // namespace

TEST(RealFrames, RedBoxStandsWhereTheCameraLooks) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    ASSERT_EQ(r.size(), glm::ivec2(320, 180));
    EXPECT_TRUE(reddish(r.pixel(160, 90))) << "centre";
    EXPECT_FALSE(reddish(r.pixel(40, 90))) << "well left of the box";
    const glm::u8vec4 sky = r.pixel(160, 3);
    EXPECT_GT(sky.b, sky.r) << "sky above";

    // +X is the camera's right: a box moved there shows on the right half, not mirrored.
    engine::GameObject* box = r.world->find("Box");
    ASSERT_NE(box, nullptr);
    box->transform().set_position({3.0f, 1.0f, 0.0f});
    r.frame();
    EXPECT_FALSE(reddish(r.pixel(160, 90)));
    EXPECT_TRUE(reddish(r.pixel(250, 90)));
    EXPECT_FALSE(reddish(r.pixel(70, 90)));
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

TEST(RealFrames, DayAndNightSkiesLookClearlyDifferent) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    const glm::u8vec4 day = r.pixel(160, 3);
    r.world->render_settings().skybox =
        engine::Ref<engine::Material>(r.world->assets().find<engine::Material>("SkyNight"));
    r.frame();
    const glm::u8vec4 night = r.pixel(160, 3);
    EXPECT_GT(luma(day) - luma(night), 100) << "day " << luma(day) << ", night " << luma(night);
    EXPECT_GE(night.b, night.r) << "a night sky is dark blue, not grey";
}

TEST(RealFrames, MaterialChangesShowInTheNextFrame) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    engine::Material* red = r.world->assets().find<engine::Material>("Red");
    ASSERT_NE(red, nullptr);
    red->color = {0.05f, 0.9f, 0.05f, 1.0f};
    r.frame();
    EXPECT_TRUE(greenish(r.pixel(160, 90)));

    // Unlit draws the colour exactly, whatever the light.
    red->shader = engine::ShaderKind::unlit;
    red->color = {0.2f, 0.4f, 0.8f, 1.0f};
    r.frame();
    const glm::u8vec4 p = r.pixel(160, 90);
    EXPECT_NEAR(p.r, 51, 3);
    EXPECT_NEAR(p.g, 102, 3);
    EXPECT_NEAR(p.b, 204, 3);
}

TEST(RealFrames, SpritesShowTheirPictureUpright) {
    RenderWorld r(fixture, 640, 360);
    r.load("RedBox");
    engine::GameObject* picture = r.world->find("Canvas/Picture");
    ASSERT_NE(picture, nullptr);
    const glm::vec4 rect = r.world->ui().screen_rect_of(*picture);
    const int x = static_cast<int>(rect.x + rect.z / 2);
    const glm::u8vec4 top = r.pixel(x, static_cast<int>(rect.y + rect.w * 0.15f));
    const glm::u8vec4 bottom = r.pixel(x, static_cast<int>(rect.y + rect.w * 0.85f));
    EXPECT_TRUE(top.r > 150 && top.b < 80) << "the picture's top row is red";
    EXPECT_TRUE(bottom.b > 150 && bottom.r < 80) << "its bottom row is blue";
}

TEST(RealFrames, ButtonIsClickedWhereItIsDrawnAtEveryAspectRatio) {
    RenderWorld r(fixture, 640, 360);
    r.load("RedBox");
    engine::GameObject* go = r.world->find("Canvas/Go");
    ASSERT_NE(go, nullptr);
    int clicks = 0;
    go->get_component<engine::Button>()->add_listener([&] { ++clicks; });

    for (const glm::ivec2 size : {glm::ivec2(640, 360), glm::ivec2(360, 640)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        r.window->set_size(size.x, size.y);
        r.frame();
        ASSERT_EQ(r.size(), size);
        // Find the button on screen from its colour alone.
        glm::ivec2 low(size), high(-1);
        int label = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const glm::u8vec4 p = r.pixel(x, y);
                if (magenta(p)) {
                    low = glm::min(low, glm::ivec2(x, y));
                    high = glm::max(high, glm::ivec2(x, y));
                }
            }
        ASSERT_GE(high.x, low.x) << "the button is not drawn";
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x)
                if (const glm::u8vec4 p = r.pixel(x, y); p.r > 200 && p.g > 200 && p.b > 200) ++label;
        EXPECT_GT(label, 10) << "its label is drawn inside it";
        const glm::vec4 laid_out = r.world->ui().screen_rect_of(*go);
        EXPECT_NEAR(low.x, laid_out.x, 1.0f);
        EXPECT_NEAR(high.x + 1, laid_out.x + laid_out.z, 1.0f);
        EXPECT_NEAR(low.y, laid_out.y, 1.0f);

        const glm::ivec2 centre = (low + high) / 2;
        const int before = clicks;
        mouse(true, centre.x, centre.y);
        mouse(false, centre.x, centre.y);
        r.frame();
        EXPECT_EQ(clicks, before + 1) << "a click at its drawn centre";
        mouse(true, low.x - 4, centre.y);
        mouse(false, low.x - 4, centre.y);
        r.frame();
        EXPECT_EQ(clicks, before + 1) << "a click just left of it";
    }
}

TEST(RealFrames, AFingerTapClicksAndASecondFingerDoesNotCancelIt) {
    RenderWorld r(fixture, 640, 360);
    r.load("RedBox");
    engine::GameObject* go = r.world->find("Canvas/Go");
    ASSERT_NE(go, nullptr);
    int clicks = 0;
    go->get_component<engine::Button>()->add_listener([&] { ++clicks; });
    const glm::vec4 rect = r.world->ui().screen_rect_of(*go);
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 640.0f; // fingers report 0..1 of the window
        e.tfinger.y = y / 360.0f;
        SDL_PushEvent(&e);
    };
    const float cx = rect.x + rect.z / 2, cy = rect.y + rect.w / 2;
    finger(SDL_FINGERDOWN, 11, cx, cy);
    finger(SDL_FINGERDOWN, 12, 20.0f, 300.0f); // another finger holds a pedal elsewhere
    finger(SDL_FINGERUP, 11, cx, cy);
    r.frame();
    EXPECT_EQ(clicks, 1);
    finger(SDL_FINGERUP, 12, 20.0f, 300.0f);
    r.frame();
    EXPECT_EQ(clicks, 1);
}

TEST(RealFrames, MissionScenesRenderWithoutGlErrors) {
    RenderWorld r(OFFROAD_CONTENT_DIR, 480, 270);
    engine::Log::get().set_echo(false);
    for (const std::string& scene : r.world->scenes().build_list()) {
        SCOPED_TRACE(scene);
        r.load(scene);
        r.frame();
        // Under a sky, sky above and ground below: a frame of one flat colour means nothing was drawn.
        if (r.world->render_settings().skybox.get()) {
            EXPECT_NE(r.pixel(240, 5), r.pixel(240, 265));
        }
        // The mission HUD's panels, buttons, icons and labels come from one packed texture
        // and the font: a call or two, however many pieces.
        if (scene == "junglemode" || scene == "SnowMode") {
            EXPECT_LE(r.renderer->ui_draw_calls(), 3);
        }
    }
    engine::Log::get().set_echo(true);
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

TEST(RealFrames, EveryShaderCompilesAsGlslEs300) {
    render_test::use_offscreen_drivers();
    sdl_gl::WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.hidden = true;
    settings.gles = true;
    sdl_gl::SdlWindow window(settings);
    for (const auto& p : sdl_gl::shaders::all_programs()) {
        SCOPED_TRACE(p.name);
        EXPECT_NO_THROW(
            sdl_gl::ShaderProgram(p.name, p.vertex.c_str(), p.fragment.c_str(), sdl_gl::GlslDialect::es_300));
    }
}

// The camera stands 6 m before a terrain that is flat up to its middle and then climbs 6 m
// ahead, with a red road across the flat part 4 m in front.
TEST(RealFrames, TerrainAndRoadMeshesFromAssetsDrawWhereTheyLie) {
    RenderWorld r(fixture, 320, 180);
    r.load("HillAndTrack");
    EXPECT_GT(r.pixel(160, 3).b, r.pixel(160, 3).r) << "sky above the hilltop";
    // A flat ground would leave this row, above the horizon, to the sky.
    EXPECT_TRUE(greenish(r.pixel(160, 70))) << "the slope rises into view";
    EXPECT_TRUE(greenish(r.pixel(160, 165))) << "ground between the camera and the road";
    for (int x : {40, 160, 280}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(reddish(r.pixel(x, 132))) << "the road runs across the view";
    }
    EXPECT_FALSE(reddish(r.pixel(160, 110))) << "nothing red beyond the road";

    // Edited waypoints rebuild the road: moved 2 m nearer, it leaves that row.
    auto* track = r.world->assets().find<engine::Mesh>("Track");
    ASSERT_NE(track, nullptr);
    for (glm::vec3& p : track->waypoints) p.z = -4.0f;
    r.frame();
    EXPECT_FALSE(reddish(r.pixel(160, 132))) << "the road has moved";
    EXPECT_TRUE(reddish(r.pixel(160, 165))) << "to where it now lies";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// The hill's flat part lies at 0 m and its slope climbs to 6 m (its normals lean by 0.011 of
// slope there, and by less the further back on the flat part); a second texture (red over blue)
// blended by height or by slope covers the slope and leaves the flat ground its own green, and a
// ramp of no length plays no part.
TEST(RealFrames, GroundBlendsItsSecondTextureByHeightAndSlope) {
    RenderWorld r(fixture, 320, 180);
    r.load("HillAndTrack");
    engine::Material* grass = r.world->assets().find<engine::Material>("Grass");
    ASSERT_NE(grass, nullptr);
    const glm::u8vec4 plain_slope = r.pixel(160, 60), plain_flat = r.pixel(160, 165);
    ASSERT_TRUE(greenish(plain_slope) && greenish(plain_flat));
    grass->blend_texture = "textures/updown.png";
    const struct {
        const char* name;
        glm::vec4 blend;
        bool slope_changes;
    } cases[] = {{"by height", {3.0f, 4.0f, 0.0f, 0.0f}, true},
                 {"by slope", {0.0f, 0.0f, 0.0099f, 0.0101f}, true},
                 {"neither ramp", {0.0f, 0.0f, 0.5f, 0.5f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grass->blend = c.blend;
        r.frame();
        EXPECT_EQ(r.pixel(160, 60) != plain_slope, c.slope_changes) << "high on the slope";
        EXPECT_EQ(r.pixel(160, 165), plain_flat) << "the flat ground near the camera";
    }
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// The grade changes every surface: no saturation leaves the red box grey, a tint darkens it.
// Each setting, alone and together, matches saturation about the pixel's brightness, then
// contrast about middle grey (clamped at black), then the tint, applied to the ungraded pixel.
TEST(RealFrames, SceneGradeTintsAndDesaturatesSurfaces) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    const glm::u8vec4 red = r.pixel(160, 90);
    engine::RenderSettings& settings = r.world->render_settings();
    settings.saturation = 0.0f;
    r.frame();
    const glm::u8vec4 grey = r.pixel(160, 90);
    EXPECT_LE(std::abs(grey.r - grey.b), 3);
    EXPECT_NEAR(luma(grey), luma(red), 4);

    struct Case {
        float saturation, contrast;
        glm::vec3 tint;
    };
    const glm::vec3 ungraded = glm::vec3(red) / 255.0f;
    const float brightness = glm::dot(ungraded, glm::vec3(0.299f, 0.587f, 0.114f));
    for (const Case& c : {Case{1.0f, 1.0f, {0.5f, 0.5f, 0.5f}}, Case{1.0f, 2.0f, {1.0f, 1.0f, 1.0f}},
                          Case{0.5f, 1.5f, {1.0f, 0.8f, 0.6f}}}) {
        SCOPED_TRACE(testing::Message() << "saturation " << c.saturation << ", contrast " << c.contrast);
        settings.saturation = c.saturation;
        settings.contrast = c.contrast;
        settings.tint = glm::vec4(c.tint, 1.0f);
        r.frame();
        const glm::vec3 saturated = glm::mix(glm::vec3(brightness), ungraded, c.saturation);
        const glm::vec3 want =
            glm::clamp(glm::max((saturated - 0.5f) * c.contrast + 0.5f, 0.0f) * c.tint, 0.0f, 1.0f) * 255.0f;
        const glm::u8vec4 got = r.pixel(160, 90);
        EXPECT_NEAR(got.r, want.r, 4);
        EXPECT_NEAR(got.g, want.g, 4);
        EXPECT_NEAR(got.b, want.b, 4);
    }
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// The sun's map is redrawn for a caster's motion only once it adds up to a texel (5.5 cm), so a
// slowly turning showroom vehicle does not cost a depth pass a frame, yet a shadow never lags
// further behind than that; a fast caster redraws it every other frame, a new one at once.
TEST(RealFrames, ShadowMapFollowsCastersThatMoveByATexel) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    engine::GameObject* box = r.world->find("Box");
    ASSERT_NE(box, nullptr);
    auto passes_while_moving = [&](glm::vec3 step, int frames) {
        int passes = 0;
        for (int k = 0; k < frames; ++k) {
            box->transform().set_position(box->transform().position() + step);
            r.frame();
            passes += r.renderer->scene_stats().shadow_pass ? 1 : 0;
        }
        return passes;
    };
    EXPECT_EQ(passes_while_moving(glm::vec3(0.0f), 10), 0) << "nothing moved";
    const int creeping = passes_while_moving({0.01f, 0.0f, 0.0f}, 30);
    EXPECT_GE(creeping, 3) << "30 cm in 1 cm steps moves the shadow five texels";
    EXPECT_LE(creeping, 6);
    EXPECT_EQ(passes_while_moving({0.3f, 0.0f, 0.0f}, 10), 5) << "driving speed: every other frame";

    engine::GameObject& second = r.world->create_object("Second");
    second.transform().set_position({-2.0f, 1.0f, 0.0f});
    auto& mr = second.add_component<engine::MeshRenderer>();
    mr.mesh = box->get_component<engine::MeshRenderer>()->mesh;
    mr.material = box->get_component<engine::MeshRenderer>()->material;
    EXPECT_EQ(passes_while_moving(glm::vec3(0.0f), 1), 1) << "a new caster shows in its first frame";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// A low sun throws the box's shadow metres beyond it: a tile lying there is shadowed however far
// its bounds are from the caster's, unless it asks for no shadows; beside the shadow it is lit.
TEST(RealFrames, ALongShadowFallsOnATileFarFromItsCasterUnlessItTakesNone) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    r.world->find("Ground")->set_active(false);
    r.world->find("Sun")->transform().set_euler_angles({25.0f, 0.0f, 0.0f});
    engine::GameObject* box = r.world->find("Box");
    engine::GameObject& tile = r.world->create_object("Tile");
    tile.transform().local_scale = {0.6f, 0.02f, 0.6f};
    auto& mr = tile.add_component<engine::MeshRenderer>();
    mr.mesh = box->get_component<engine::MeshRenderer>()->mesh;
    mr.material = engine::Ref<engine::Material>(r.world->assets().find<engine::Material>("Ground"));
    mr.cast_shadows = false;
    engine::Transform& eye = r.world->find("Camera")->transform();
    auto tile_brightness = [&](glm::vec3 at, bool receives) {
        tile.transform().set_position(at);
        mr.receive_shadows = receives;
        eye.set_position(at + glm::vec3(0.0f, 6.0f, -2.0f));
        eye.look_at(at);
        r.frame();
        return luma(r.pixel(160, 90));
    };
    const int shadowed = tile_brightness({0.0f, 0.0f, 3.8f}, true);
    const int beside = tile_brightness({2.5f, 0.0f, 3.8f}, true);
    const int refused = tile_brightness({0.0f, 0.0f, 3.8f}, false);
    EXPECT_LT(shadowed + 25, beside) << "the shadow reaches 4 m beyond the box";
    EXPECT_NEAR(refused, beside, 6) << "a tile that takes no shadows is lit in the shadow";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

TEST(RealFrames, WhatComesToLifeOrStopsShowsInTheNextFrame) {
    RenderWorld r(fixture, 320, 180);
    r.load("RedBox");
    engine::GameObject* box = r.world->find("Box");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(reddish(r.pixel(160, 90)));
    box->set_active(false);
    r.frame();
    EXPECT_FALSE(reddish(r.pixel(160, 90))) << "hidden";
    box->set_active(true);
    r.frame();
    EXPECT_TRUE(reddish(r.pixel(160, 90))) << "shown again";
    box->get_component<engine::MeshRenderer>()->set_enabled(false);
    r.frame();
    EXPECT_FALSE(reddish(r.pixel(160, 90))) << "renderer disabled";

    // A new box to the right, added after the first frames, and the old one gone.
    engine::GameObject& other = r.world->create_object("Other");
    other.transform().set_position({3.0f, 1.0f, 0.0f});
    auto& mr = other.add_component<engine::MeshRenderer>();
    mr.mesh = box->get_component<engine::MeshRenderer>()->mesh;
    mr.material = box->get_component<engine::MeshRenderer>()->material;
    r.world->destroy(*box);
    r.frame();
    r.frame();
    EXPECT_TRUE(reddish(r.pixel(250, 90))) << "added";
    EXPECT_FALSE(reddish(r.pixel(160, 90)));
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}
