// Ground marks drawn for real: they darken the ground they lie on by their shade, as far as they
// are full, and nothing else; marks the ground hides stay hidden. (Their program compiles for the
// browser's WebGL2 with every other, in RealFrames.EveryShaderCompilesAsGlslEs300.)
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/ground_marks.h"
#include "render/render_world.h"

using render_test::RenderWorld;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

int luma(glm::u8vec4 p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

/// Marks that are the triangles a test gives them.
class Strip : public engine::GroundMarks {
  public:
    /// Three corners a triangle.
    std::vector<engine::MarkVertex> corners;
    void write_marks(std::vector<engine::MarkVertex>& out) const override {
        out.insert(out.end(), corners.begin(), corners.end());
    }
};

/// A strip across the view at height `y`, from 3.7 m to 4.1 m before the camera of HillAndTrack
/// (the flat green ground of a 320 x 180 frame), its middle along row 161.
void lay_strip(Strip& marks, float y, glm::vec4 shade) {
    const engine::MarkVertex corners[4] = {{{-3, y, -4.1f}, shade, {-1, 0.2f}},
                                           {{3, y, -4.1f}, shade, {-1, 0.2f}},
                                           {{3, y, -3.7f}, shade, {1, 0.2f}},
                                           {{-3, y, -3.7f}, shade, {1, 0.2f}}};
    marks.corners.clear();
    for (int i : {0, 1, 2, 0, 2, 3}) marks.corners.push_back(corners[i]);
}

TEST(GroundMarks, DarkenTheGroundUnderThemByTheirShadeOnly) {
    RenderWorld r(fixture, 320, 180);
    r.load("HillAndTrack");
    const glm::u8vec4 bare = r.pixel(160, 161);
    const glm::u8vec4 beside = r.pixel(160, 150);
    auto& marks = r.world->create_object("Tracks").add_component<Strip>();
    struct Case {
        const char* what;
        float y;
        glm::vec4 shade;
        float share; // of the bare ground's brightness left under the strip's middle
    } cases[] = {
        {"a full grey mark halves the ground", 0.04f, {0.5f, 0.5f, 0.5f, 1.0f}, 0.5f},
        {"a mark half full darkens it by half as much", 0.04f, {0.5f, 0.5f, 0.5f, 0.5f}, 0.75f},
        {"an empty mark leaves it", 0.04f, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f},
        {"a mark under the ground does not show", -0.3f, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_strip(marks, c.y, c.shade);
        r.frame();
        EXPECT_NEAR(luma(r.pixel(160, 161)), luma(bare) * c.share, 4.0);
        EXPECT_EQ(r.pixel(160, 150), beside) << "the ground beside it is untouched";
    }
    // A white mark multiplies nothing away: the colour of the ground stays.
    lay_strip(marks, 0.04f, {1.0f, 1.0f, 1.0f, 1.0f});
    r.frame();
    EXPECT_EQ(r.pixel(160, 161), bare);
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

} // namespace
