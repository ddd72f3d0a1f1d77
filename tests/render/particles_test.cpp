#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_set.h"
#include "engine/render/weather.h"
#include "render/render_world.h"

using render_test::RenderWorld;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

int luma(glm::u8vec4 p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

/// The red box's scene with the box out of the way: a camera at (0, 1, -6) looking along +Z
/// over the ground at the sky.
struct ParticleFrames : testing::Test {
    ParticleFrames() : r(fixture, 320, 180) {
        r.load("RedBox");
        r.world->find("Box")->set_active(false);
    }
    engine::ParticleSet& set(std::vector<engine::Sprite> sprites) {
        auto& s = r.world->create_object("Puffs").add_component<engine::ParticleSet>();
        s.sprites = std::move(sprites);
        return s;
    }
    engine::Weather& weather(engine::WeatherKind kind, int count) {
        auto& w = r.world->create_object("Air").add_component<engine::Weather>();
        w.kind = kind;
        w.count = count;
        w.color = {0.1f, 0.1f, 0.1f, 1.0f};
        return w;
    }
    RenderWorld r;
};

} // namespace

TEST_F(ParticleFrames, ASpriteIsRoundAndSoftFadingToNothingAtItsRim) {
    r.frame();
    const glm::u8vec4 sky = r.pixel(160, 60);
    // A dark puff 3 m across, 6 m ahead at the camera's height: 3 / (2 tan 30deg * 6) of the
    // frame's height, about 78 pixels across.
    set({{{0.0f, 1.0f, 0.0f}, 3.0f, {0.05f, 0.05f, 0.05f, 1.0f}}});
    r.frame();
    const int centre = luma(r.pixel(160, 90));
    EXPECT_LT(centre, luma(sky) - 80) << "opaque at its centre";
    // Along a radius it lightens steadily towards the sky's own colour, pixel by pixel, with no
    // step: a hard rim would jump by most of the way from the puff to the sky at once.
    int previous = centre;
    for (int dx = 1; dx <= 44; ++dx) {
        const int l = luma(r.pixel(160 + dx, 90));
        EXPECT_GE(l + 2, previous) << dx << " px out";
        EXPECT_LT(l - previous, 16) << "a step " << dx << " px out";
        previous = l;
    }
    EXPECT_NEAR(previous, luma(r.pixel(160 + 60, 90)), 6) << "the rim is the sky";
    // Round, not square: along the diagonal it is gone before the corner of its square.
    EXPECT_NEAR(luma(r.pixel(160 + 30, 90 + 30)), luma(r.pixel(160 + 60, 90 + 60)), 8);
    const sdl_gl::ParticleStats& stats = r.renderer->scene_stats().particles;
    EXPECT_EQ(stats.sprites, 1);
    EXPECT_EQ(stats.draw_calls, 1);
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

TEST_F(ParticleFrames, SpritesFadeWithTheirOpacityAndThoseGoneOrBehindDrawNothing) {
    auto& s = set({{{0.0f, 1.0f, 0.0f}, 3.0f, {0.05f, 0.05f, 0.05f, 1.0f}}});
    r.frame();
    const int opaque = luma(r.pixel(160, 90));
    s.sprites[0].color.a = 0.3f;
    r.frame();
    const int faint = luma(r.pixel(160, 90));
    EXPECT_GT(faint, opaque + 40) << "a fading puff shows the sky through it";
    s.sprites = {{{0.0f, 1.0f, 0.0f}, 3.0f, {0.05f, 0.05f, 0.05f, 0.0f}},
                 {{0.0f, 1.0f, -20.0f}, 3.0f, {0, 0, 0, 1}}};
    r.frame();
    EXPECT_EQ(r.renderer->scene_stats().particles.sprites, 0) << "a spent puff and one behind the eye";
    EXPECT_EQ(r.renderer->scene_stats().particles.draw_calls, 0);
}

TEST_F(ParticleFrames, WeatherDrawsItsSpritesInOneCallAroundTheCameraOnly) {
    // A dense dark snowfall darkens the sky it falls across.
    r.frame();
    const int clear = luma(r.pixel(160, 40));
    auto& w = weather(engine::WeatherKind::snow, engine::Weather::max_count);
    w.size = 0.3f;
    w.area = {10, 10, 10};
    r.frame();
    long dark = 0;
    for (int y = 10; y < 80; ++y)
        for (int x = 0; x < 320; ++x) dark += luma(r.pixel(x, y)) < clear - 60;
    EXPECT_GT(dark, 200) << "flakes in the air";
    const sdl_gl::ParticleStats& stats = r.renderer->scene_stats().particles;
    EXPECT_EQ(stats.draw_calls, 1);
    EXPECT_EQ(stats.weather_sprites, engine::Weather::max_count);

    // More than the most asked for draws the most; none or a count of 0 draws nothing.
    w.count = 100000;
    r.frame();
    EXPECT_EQ(r.renderer->scene_stats().particles.weather_sprites, engine::Weather::max_count);
    for (auto kind : {engine::WeatherKind::none, engine::WeatherKind::snow}) {
        w.kind = kind;
        w.count = kind == engine::WeatherKind::none ? 500 : 0;
        r.frame();
        EXPECT_EQ(r.renderer->scene_stats().particles.draw_calls, 0);
        EXPECT_NEAR(luma(r.pixel(160, 40)), clear, 2);
    }

    // Mist lies at its height in the world, not with the camera: banks far below the eye are
    // hidden under the ground.
    w.kind = engine::WeatherKind::mist;
    w.count = 40;
    w.size = 12.0f;
    w.area = {80, 2, 80};
    w.height = -30.0f;
    r.frame();
    EXPECT_NEAR(luma(r.pixel(160, 40)), clear, 2) << "mist under the ground shows nothing in the sky";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}
