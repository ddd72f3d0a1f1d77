// The light band that sweeps across a button while its shine is enabled.
#include <gtest/gtest.h>

#include <vector>

#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_shine.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

class UiShineTest : public ::testing::Test {
  protected:
    // Builds one canvas with a button under it. Echo is off so that expected log lines stay out of
    // the test output, and the log is cleared so that error counts start at zero.
    UiShineTest() : world(make_null_services(&nulls)) {
        Log::get().set_echo(false);
        Log::get().clear();
        GameObject& canvas = world.create_object("Canvas");
        canvas.add_component<Canvas>();
        canvas.add_component<RectTransform>();
        button = &world.create_object("Episode2", &canvas);
        // A 400x100 button with its top-left corner at screen (200, 300).
        auto& rect = button->add_component<RectTransform>();
        // Anchors and pivot all sit at the canvas's top-left corner. Layout y grows upwards while
        // screen y grows downwards, so a y position of -300 puts the top edge at screen y 300.
        rect.anchor_min = rect.anchor_max = rect.pivot = {0, 1};
        rect.anchored_position = {200, -300};
        rect.size_delta = {400, 100};
        button->add_component<Image>();
        button->add_component<Button>();
    }
    ~UiShineTest() override { Log::get().set_echo(true); }

    /// A shine as a locked button's scene sets it up: disabled before the button comes to life.
    UiShine& shine() {
        // With these settings the band is 0.25 * 400 = 100 pixels wide at most, and a full cycle
        // is 120 frames: 60 of sweep and 60 of rest.
        button->set_active(false);
        auto& s = button->add_component<UiShine>();
        s.set_enabled(false);
        s.band_width = 0.25f;
        s.sweep_seconds = 1.0f;
        s.pause_seconds = 1.0f;
        button->set_active(true);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // The band is null until the shine is first enabled, so the pointer is tested before its
    // active state.
    bool band_shown(const UiShine& s) const { return s.band() && s.band()->active_in_hierarchy(); }
    /// The band's screen rectangle: x, y, width, height.
    glm::vec4 band_rect(const UiShine& s) { return world.ui().screen_rect_of(*s.band()); }

    // Declared before the world, which is built on it and must be destroyed first.
    NullBackends nulls;
    World world;
    GameObject* button = nullptr;
};

} // namespace

TEST_F(UiShineTest, SweepsLeftToRightInsideTheButtonThenRestsAndSweepsAgain) {
    UiShine& s = shine();
    frames(5);
    EXPECT_EQ(s.band(), nullptr) << "a locked button has no band";
    s.set_enabled(true);
    ASSERT_NE(s.band(), nullptr);
    EXPECT_FALSE(s.band()->require_component<Image>().raycast_target);
    const glm::vec4 colour = s.band()->require_component<Image>().color;
    EXPECT_GT(colour.a, 0.0f);
    EXPECT_LT(colour.a, 1.0f);

    // The narrowest width starts at the full button width, so any shown band replaces it.
    float last_right = 0, widest = 0, narrowest = 400;
    int shown = 0;
    for (int f = 0; f < 60; ++f) { // the first sweep
        frames(1);
        if (!band_shown(s)) continue;
        ++shown;
        const glm::vec4 r = band_rect(s);
        EXPECT_GE(r.x, 200 - 0.01f) << "frame " << f;
        EXPECT_LE(r.x + r.z, 600 + 0.01f) << "frame " << f;
        EXPECT_NEAR(r.y, 300, 0.01f);
        EXPECT_NEAR(r.w, 100, 0.01f);
        EXPECT_GE(r.x + r.z, last_right - 0.01f) << "it only moves right";
        last_right = r.x + r.z;
        widest = std::max(widest, r.z);
        narrowest = std::min(narrowest, r.z);
    }
    // Hidden frames skip the checks in the loop, so this count proves that the loop really tested
    // a moving band.
    EXPECT_GT(shown, 50);
    EXPECT_NEAR(widest, 100, 0.01f) << "a quarter of the button in the middle";
    EXPECT_LT(narrowest, 20) << "narrowed where it slides in and out";

    // 60 + 30 frames is 1.5 s, halfway through the rest. Another 40 make about 2.17 s, past the 2
    // s cycle and into the second sweep.
    frames(30);
    EXPECT_FALSE(band_shown(s)) << "resting between sweeps";
    frames(40);
    EXPECT_TRUE(band_shown(s)) << "the next sweep";
}

TEST_F(UiShineTest, DisabledHidesTheBandAndEnabledAgainStartsFromTheLeft) {
    UiShine& s = shine();
    s.set_enabled(true);
    frames(30);
    ASSERT_TRUE(band_shown(s));
    s.set_enabled(false);
    // 200 frames outlast a whole 120-frame cycle, so a band that was merely resting would have
    // come back.
    frames(200);
    EXPECT_FALSE(band_shown(s));
    s.set_enabled(true);
    frames(1);
    ASSERT_TRUE(band_shown(s));
    // A narrow band at the left edge shows that the sweep restarted and did not resume from frame
    // 30.
    EXPECT_NEAR(band_rect(s).x, 200, 0.01f);
    EXPECT_LT(band_rect(s).z, 20);
    EXPECT_EQ(button->child_count(), 1) << "one band for the button's life";
}

TEST_F(UiShineTest, APressOnTheBandStillReachesTheButton) {
    UiShine& s = shine();
    s.set_enabled(true);
    frames(30);
    ASSERT_TRUE(band_shown(s));
    const glm::vec4 r = band_rect(s);
    EXPECT_EQ(world.ui().button_at(world, {r.x + r.z / 2, r.y + r.w / 2}), button->get_component<Button>());
}

TEST_F(UiShineTest, ANonsenseSweepTimeKeepsTheBandHidden) {
    UiShine& s = shine();
    // Set before enabling, so the shine starts with the zero. With a valid time the band would be
    // visible at frame 30.
    s.sweep_seconds = 0;
    s.set_enabled(true);
    frames(30);
    EXPECT_FALSE(band_shown(s));
    EXPECT_EQ(Log::get().count(LogLevel::error), 0u);
}
