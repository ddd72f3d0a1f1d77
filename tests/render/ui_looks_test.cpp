// How the UI painter draws: nine-sliced sprites, a held button and one that cannot be pressed,
// labels shrunk into their rectangle and title shadows, on real frames over a black backdrop.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "render/render_world.h"

using render_test::mouse;
using render_test::RenderWorld;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

enum class Hue { red, green, blue };

// One channel must be above 180 and the other two below 60, so a blend of two hues at a slice
// boundary, such as (128, 128, 0), matches none of them.
bool is(Hue hue, glm::u8vec4 p) {
    switch (hue) {
    case Hue::red: return p.r > 180 && p.g < 60 && p.b < 60;
    case Hue::green: return p.g > 180 && p.r < 60 && p.b < 60;
    case Hue::blue: return p.b > 180 && p.r < 60 && p.g < 60;
    }
    return false;
}
const char* name(Hue hue) { return hue == Hue::red ? "red" : hue == Hue::green ? "green" : "blue"; }

// The limit of 150 lets in the soft edges of white glyphs: over black, 60% coverage gives 153 and
// counts. A magenta button face does not, as its green is too low.
bool white(glm::u8vec4 p) { return p.r > 150 && p.g > 150 && p.b > 150; }
// Looser than Hue::red, so dimmer reds count from 121 up, while a white glyph fails on its green
// and blue.
bool shadow_red(glm::u8vec4 p) { return p.r > 120 && p.g < 90 && p.b < 90; }

// The result holds left, top, width and height in window pixels. A missing object records a
// failure but yields an empty rectangle, so the calling test runs on.
glm::vec4 rect_of(RenderWorld& r, const char* path) {
    engine::GameObject* o = r.world->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? r.world->ui().screen_rect_of(*o) : glm::vec4(0.0f);
}

/// The topmost row of the rectangle with a white pixel (-1 when none).
int top_white_row(const RenderWorld& r, const glm::vec4& rect) {
    // The scan goes 4 rows past the bottom edge so that a label that has sunk with its button is
    // still found.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w) + 4; ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); ++x)
            if (white(r.pixel(x, y))) return y;
    return -1;
}

} // namespace

TEST(UiLooks, NineSlicedSpritesKeepTheirCornersAtEveryScale) {
    // The fixture picture: 64 px, red 16 px corners, green edges, a blue middle; borders of 16.
    struct Probe {
        glm::vec2 at; // canvas units from the rectangle's top-left
        Hue hue;
    };
    // With borders of 16, an offset of 6 lies in a border and 24 just past it. A picture stretched
    // whole would give its corner a quarter of the width (16 of 64 px), so in a rectangle wider
    // than 96 units (24, 6) would be red, not green.
    const Probe probes[] = {
        {{6, 6}, Hue::red},     {{24, 6}, Hue::green}, {{150, 6}, Hue::green},  {{6, 50}, Hue::green},
        {{150, 50}, Hue::blue}, {{294, 94}, Hue::red}, {{276, 94}, Hue::green}, {{24, 24}, Hue::blue},
    };
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RenderWorld r(fixture, size.x, size.y);
        r.load("UiLooks");
        // Canvas units become pixels by height alone, which works as both sizes are 16:9. At
        // 640x360 the scale is 0.5, so the probe at (6, 6) reads 3 pixels in.
        const float scale = static_cast<float>(size.y) / 720.0f;
        const glm::vec4 sliced = rect_of(r, "Canvas/Sliced");
        for (const Probe& p : probes) {
            const glm::ivec2 at(glm::vec2(sliced.x, sliced.y) + p.at * scale);
            EXPECT_TRUE(is(p.hue, r.pixel(at.x, at.y))) << name(p.hue) << " at " << p.at.x << ", " << p.at.y;
        }
        // Smaller than its two borders: the corners shrink together and meet in the middle.
        const glm::vec4 tiny = rect_of(r, "Canvas/Tiny");
        for (const glm::vec2 at : {glm::vec2(3, 3), glm::vec2(17, 3), glm::vec2(3, 17), glm::vec2(17, 17)}) {
            const glm::ivec2 p(glm::vec2(tiny.x, tiny.y) + at * scale);
            EXPECT_TRUE(is(Hue::red, r.pixel(p.x, p.y))) << "tiny corner at " << at.x << ", " << at.y;
        }
    }
}

TEST(UiLooks, AHeldButtonDarkensAndSinksWithItsLabel) {
    RenderWorld r(fixture, 1280, 720);
    r.load("UiLooks");
    const glm::vec4 rect = rect_of(r, "Canvas/Held");
    const int x = static_cast<int>(rect.x) + 6, top = static_cast<int>(rect.y),
              bottom = top + static_cast<int>(rect.w);
    const glm::u8vec4 normal = r.pixel(x, top + 1);
    ASSERT_TRUE(normal.r > 200 && normal.b > 200 && normal.g < 40) << "magenta";
    // The exact match includes alpha 255, so a point outside the frame fails here: pixel() returns
    // zeros for it.
    EXPECT_EQ(r.pixel(x, bottom + 1), glm::u8vec4(0, 0, 0, 255)) << "the backdrop below it";
    const int label_top = top_white_row(r, rect);
    // This also stops the test when no label was found, since top_white_row then gives -1.
    ASSERT_GT(label_top, top);

    // The press only waits in SDL's queue until frame() pumps it, and with no release sent the
    // button is still held when that frame is drawn.
    mouse(true, static_cast<int>(rect.x + rect.z / 2), static_cast<int>(rect.y + rect.w / 2));
    r.frame();
    // A button on rows 100 to 149 that sinks by 2 covers 102 to 151: row 101 (top + 1) turns black
    // and row 151 (bottom + 1) is covered.
    EXPECT_EQ(r.pixel(x, top + 1), glm::u8vec4(0, 0, 0, 255)) << "its top rows moved down off the backdrop";
    const glm::u8vec4 held = r.pixel(x, bottom + 1);
    EXPECT_TRUE(held.b > 100 && held.g < 40) << "it now covers the row below";
    EXPECT_LT(held.r, normal.r - 30) << "and is darker";
    EXPECT_EQ(top_white_row(r, rect), label_top + 2) << "the label went down with it";

    mouse(false, static_cast<int>(rect.x + rect.z / 2), static_cast<int>(rect.y + rect.w / 2));
    r.frame();
    EXPECT_EQ(r.pixel(x, top + 1), normal) << "released, it looks as before";
    EXPECT_EQ(top_white_row(r, rect), label_top);
}

TEST(UiLooks, AButtonThatCannotBePressedIsGreyAndHalfSeeThrough) {
    RenderWorld r(fixture, 1280, 720);
    r.load("UiLooks");
    const glm::vec4 rect = rect_of(r, "Canvas/Faded");
    const glm::ivec2 at(static_cast<int>(rect.x + 20), static_cast<int>(rect.y + 20));
    // Pure red greys to its brightness (0.299), then half of it over black.
    const glm::u8vec4 faded = r.pixel(at.x, at.y);
    EXPECT_NEAR(faded.r, faded.g, 6);
    EXPECT_NEAR(faded.r, faded.b, 6);
    // Full red is 255, its brightness 0.299 * 255 = 76, and half of that over black is 38. Red
    // that was only faded would be near (128, 0, 0) and fail the two checks above.
    EXPECT_NEAR(faded.r, 38, 10);

    r.world->find("Canvas/Faded")->get_component<engine::Button>()->interactable = true;
    r.frame();
    EXPECT_TRUE(is(Hue::red, r.pixel(at.x, at.y))) << "pressable again, it has its colour back";
}

TEST(UiLooks, LongTextShrinksIntoItsRectAndTitlesCastAShadow) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RenderWorld r(fixture, size.x, size.y);
        r.load("UiLooks");
        const glm::vec4 rect = rect_of(r, "Canvas/Long");
        // White pixels in a band around the text's rectangle, inside it and outside it.
        auto count = [&](bool inside_rect) {
            int n = 0;
            // The band widens the rectangle by its own height on the left and right only, so text
            // spilling above or below is not counted.
            const float margin = rect.w;
            for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); ++y)
                for (int x = static_cast<int>(rect.x - margin); x < static_cast<int>(rect.x + rect.z + margin);
                     ++x) {
                    const bool in = x >= rect.x && x < rect.x + rect.z;
                    if (in == inside_rect && white(r.pixel(x, y))) ++n;
                }
            return n;
        };
        // Without this check, text that was never drawn would pass the next one.
        EXPECT_GT(count(true), 50) << "the text is drawn";
        EXPECT_EQ(count(false), 0) << "and stays inside its rectangle";
        auto* text = r.world->find("Canvas/Long")->get_component<engine::Text>();
        // Letting the same text spill shows that it really is too long and that the band catches
        // it, so the zero above came from shrinking.
        text->shrink_to_fit = false;
        r.frame();
        EXPECT_GT(count(false), 50) << "unshrunk, it would spill over";

        const glm::vec4 title = rect_of(r, "Canvas/Shadowed");
        // The lambda reads whichever frame was drawn last, so a changed setting needs r.frame()
        // before the next count.
        auto shadow_pixels = [&] {
            int n = 0;
            for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.w); ++y)
                for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.z); ++x)
                    n += shadow_red(r.pixel(x, y)) ? 1 : 0;
            return n;
        };
        EXPECT_GT(shadow_pixels(), 100) << "the red shadow shows beside the white glyphs";
        // Hiding only the shadow must remove all the red, which proves that the pixels counted
        // before were not glyph edges.
        r.world->find("Canvas/Shadowed")->get_component<engine::Text>()->shadow_color.a = 0.0f;
        r.frame();
        EXPECT_EQ(shadow_pixels(), 0);
    }
}
