#include <gtest/gtest.h>

#include "backends/sdl_gl/render_scale.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "render/render_world.h"

using render_test::RenderWorld;
using sdl_gl::RenderScale;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

/// Frames of `seconds` each until the scale stops moving or `limit` frames passed; the frames taken.
int settle(RenderScale& scale, double seconds, int limit = 2000) {
    int frames = 0, still = 0;
    for (float last = scale.value(); frames < limit && still < 200; ++frames) {
        scale.update(seconds);
        still = scale.value() == last ? still + 1 : 0;
        last = scale.value();
    }
    return frames;
}

} // namespace

TEST(RenderScale, FollowsTheFrameTimeBetweenItsFloorAndFullResolution) {
    RenderScale scale;
    ASSERT_TRUE(scale.automatic());
    scale.update(0.0); // not measured yet
    EXPECT_EQ(scale.value(), 1.0f);

    // A slow machine: down, but never under the floor.
    settle(scale, 0.080);
    EXPECT_FLOAT_EQ(scale.value(), RenderScale::min_auto);
    // A frame a little over budget at 0.8 asks for about 0.75.
    RenderScale mild;
    for (int k = 0; k < 3; ++k) mild.update(0.020);
    EXPECT_LT(mild.value(), 1.0f);
    EXPECT_GE(mild.value(), 0.85f) << "one step of the overrun, not a plunge";

    // Just under budget holds the scale where it is; well under raises it slowly.
    const float held = scale.value();
    settle(scale, RenderScale::budget * 0.9);
    EXPECT_EQ(scale.value(), held);
    int frames = 0;
    for (; scale.value() < 1.0f && frames < 5000; ++frames) scale.update(0.005);
    EXPECT_EQ(scale.value(), 1.0f);
    EXPECT_GT(frames, 8 * 60) << "eight steps up, each after a second of headroom";

    // A fixed scale ignores the frame time and keeps to 0.5..1.
    scale.fix(0.7f);
    settle(scale, 0.2);
    EXPECT_FLOAT_EQ(scale.value(), 0.7f);
    scale.fix(0.1f);
    EXPECT_FLOAT_EQ(scale.value(), RenderScale::min_fixed);
    scale.set_automatic();
    settle(scale, 0.2);
    EXPECT_FLOAT_EQ(scale.value(), RenderScale::min_auto);
}

TEST(RenderScale, SceneDrawsSmallerUnderAFullResolutionUi) {
    RenderWorld r(fixture, 640, 360);
    r.load("RedBox");
    ASSERT_EQ(r.renderer->scene_size(), glm::ivec2(640, 360))
        << "full resolution until a frame time says otherwise";
    engine::GameObject* go = r.world->find("Canvas/Go");
    ASSERT_NE(go, nullptr);
    const glm::vec4 button = r.world->ui().screen_rect_of(*go);
    auto snapshot = [&] {
        std::vector<glm::u8vec4> out;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) out.push_back(r.pixel(x, y));
        return out;
    };
    const std::vector<glm::u8vec4> full = snapshot();

    r.renderer->render_scale().fix(0.6f);
    r.frame();
    EXPECT_EQ(r.size(), glm::ivec2(640, 360)) << "the frame keeps the window's size";
    EXPECT_EQ(r.renderer->scene_size(), glm::ivec2(384, 216));
    const std::vector<glm::u8vec4> scaled = snapshot();
    int ui_changed = 0, scene_changed = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t k = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
            const bool on_button =
                x >= button.x && x < button.x + button.z && y >= button.y && y < button.y + button.w;
            if (full[k] == scaled[k]) continue;
            ++(on_button ? ui_changed : scene_changed);
        }
    // The button and its label are drawn pixel for pixel as at full scale: crisp edges, sharp text.
    EXPECT_EQ(ui_changed, 0);
    // The stretched scene softens the box's edges and the sky's rows.
    EXPECT_GT(scene_changed, 100);
    const glm::u8vec4 centre = r.pixel(320, 180);
    EXPECT_TRUE(centre.r > 120 && centre.r > 2 * centre.g) << "the box still stands in the middle";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);

    r.renderer->render_scale().fix(1.0f);
    r.frame();
    EXPECT_EQ(snapshot(), full) << "back at full scale the frame is the same again";
}
