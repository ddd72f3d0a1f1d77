// The sun's shadows and the light in the shade on real frames: a shadow's edge fades in a straight
// line rather than climbing the map's texels in stair steps, a painted body in shade keeps its
// colour, and at night its outline still shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_registry.h"
#include "render/render_world.h"

using render_test::RenderWorld;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

int luma(glm::u8vec4 p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

/// The fixture's scene with the box and the UI out of the way and a shape of our own in view.
class Shade : public ::testing::Test {
  protected:
    Shade() : r(fixture, 320, 180) {
        r.load("RedBox");
        r.world->find("Canvas")->set_active(false);
        r.world->find("Box")->set_active(false);
    }
    /// A shape of that mesh and material, placed and turned.
    engine::GameObject& shape(const std::string& mesh, const std::string& material, glm::vec3 at, glm::vec3 scale,
                              float yaw = 0.0f) {
        engine::GameObject& o = r.world->create_object(mesh + material);
        o.transform().set_position(at);
        o.transform().local_scale = scale;
        o.transform().set_euler_angles({0.0f, yaw, 0.0f});
        auto& mr = o.add_component<engine::MeshRenderer>();
        mr.mesh = engine::Ref<engine::Mesh>(r.world->assets().find<engine::Mesh>(mesh));
        mr.material = engine::Ref<engine::Material>(r.world->assets().find<engine::Material>(material));
        return o;
    }
    /// Puts the eye at `at`, looking at `target`, and draws a frame.
    void look(glm::vec3 at, glm::vec3 target) {
        engine::Transform& eye = r.world->find("Camera")->transform();
        eye.set_position(at);
        eye.look_at(target);
        r.frame();
    }

    RenderWorld r;
};

} // namespace

// A slab turned 25 degrees off the shadow map's grid, high over the ground, seen from just above
// the ground where a texel of the map spans about seven pixels. Row by row (each pair of rows
// and columns averaged, as the eye takes in the lookups' two-pixel pattern), where the edge
// crosses half way from shadow to light must lie on a straight line: a stair step of the map's
// texels shows as a row that stands off it by pixels.
TEST_F(Shade, AShadowEdgeRunsStraightAcrossTheMapsTexels) {
    r.world->find("Sun")->transform().set_euler_angles({70.0f, 0.0f, 0.0f});
    shape("Box", "Red", {0.0f, 3.0f, 0.0f}, {2.0f, 0.1f, 2.0f}, 25.0f);
    // The slab's shadow falls about a metre beyond it; the eye looks straight down on its edge.
    look({0.95f, 1.2f, 1.05f}, {0.95f, 0.0f, 1.1f});
    std::vector<float> crossings;
    float widest_ramp = 0.0f;
    for (int y = 50; y < 176; y += 2) {
        std::vector<int> row;
        for (int x = 0; x < 320; x += 2)
            row.push_back((luma(r.pixel(x, y)) + luma(r.pixel(x + 1, y)) + luma(r.pixel(x, y + 1)) +
                           luma(r.pixel(x + 1, y + 1))) /
                          4);
        const int dark = *std::min_element(row.begin(), row.end());
        const int bright = *std::max_element(row.begin(), row.end());
        ASSERT_GT(bright - dark, 40) << "row " << y << " crosses the shadow's edge";
        const float half = 0.5f * static_cast<float>(dark + bright);
        // The first crossing from the shadow side, to a fraction of a pixel.
        int x = 1;
        while (x < 160 && (row[x - 1] < half) == (row[x] < half)) ++x;
        ASSERT_LT(x, 160) << "row " << y;
        const float a = static_cast<float>(row[x - 1]), b = static_cast<float>(row[x]);
        crossings.push_back(2.0f * (static_cast<float>(x - 1) + (half - a) / (b - a)));
        // How many pixels the edge takes to go from a fifth to four fifths of the way.
        const auto lo = std::count_if(row.begin(), row.end(), [&](int v) {
            return v > dark + (bright - dark) / 5 && v < bright - (bright - dark) / 5;
        });
        widest_ramp = std::max(widest_ramp, 2.0f * static_cast<float>(lo));
    }
    // The straight line through the crossings, by least squares, and the farthest row from it.
    const float n = static_cast<float>(crossings.size());
    float sy = 0, sx = 0, syy = 0, sxy = 0;
    for (size_t k = 0; k < crossings.size(); ++k) {
        const float y = 2.0f * static_cast<float>(k);
        sy += y;
        sx += crossings[k];
        syy += y * y;
        sxy += y * crossings[k];
    }
    const float slope = (n * sxy - sy * sx) / (n * syy - sy * sy);
    const float offset = (sx - slope * sy) / n;
    float worst = 0.0f;
    for (size_t k = 0; k < crossings.size(); ++k)
        worst = std::max(worst, std::abs(crossings[k] - (offset + slope * 2.0f * static_cast<float>(k))));
    EXPECT_GT(std::abs(slope), 0.2f) << "the edge runs across the map's grid";
    EXPECT_LT(worst, 0.8f) << "pixels a row's edge stands off the line (a stair step: about 2)";
    EXPECT_GE(widest_ramp, 6.0f) << "the edge fades over pixels, not in one step";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// The sun behind a painted box: the face the eye sees lies in shade, lit by the sky alone. It
// keeps its red, well above black, and ground in shade stays darker than ground in sun.
TEST_F(Shade, APaintedBodyInShadeKeepsItsColour) {
    r.world->find("Sun")->transform().set_euler_angles({40.0f, 180.0f, 0.0f});
    shape("Box", "Paint", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    look({0.0f, 1.5f, -6.0f}, {0.0f, 1.0f, 0.0f});
    const glm::u8vec4 face = r.pixel(160, 90);
    EXPECT_GT(luma(face), 40) << "the face in shade";
    EXPECT_GT(face.r, 2 * face.g) << "and red";
    // The ground in the box's shadow, behind it from the sun, against the ground beside it.
    look({0.0f, 6.0f, -5.0f}, {0.0f, 0.0f, -1.8f});
    const int shadow = luma(r.pixel(160, 90));
    look({4.0f, 6.0f, -5.0f}, {4.0f, 0.0f, -1.8f});
    const int sun = luma(r.pixel(160, 90));
    EXPECT_LT(shadow + 40, sun) << "a shadow still reads as one";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// By night under a low, dim moon behind it, a painted ball on dark ground: its edge catches the
// moonlight, brighter than its middle and than the ground beside it, so its outline shows; a
// matte ball has none.
TEST_F(Shade, APaintedBodyKeepsALitOutlineAtNight) {
    engine::GameObject* moon = r.world->find("Sun");
    moon->transform().set_euler_angles({14.0f, 180.0f, 0.0f});
    moon->require_component<engine::Light>().color = {0.55f, 0.66f, 1.0f, 1.0f};
    moon->require_component<engine::Light>().intensity = 0.9f;
    r.world->render_settings().skybox =
        engine::Ref<engine::Material>(r.world->assets().find<engine::Material>("SkyNight"));
    engine::GameObject& ball = shape("Ball", "Paint", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    look({0.0f, 1.0f, -4.0f}, {0.0f, 1.0f, 0.0f});
    // The ball spans about 80 pixels; its edge lies near 40 pixels left of the middle.
    auto brightest_edge = [&] {
        int best = 0;
        for (int x = 110; x < 130; ++x) best = std::max(best, luma(r.pixel(x, 90)));
        return best;
    };
    const int edge = brightest_edge();
    const int middle = luma(r.pixel(160, 90));
    const int ground = luma(r.pixel(160, 170));
    EXPECT_GT(edge, middle + 20) << "the outline";
    EXPECT_GT(edge, ground + 20) << "against the ground";
    ball.get_component<engine::MeshRenderer>()->material =
        engine::Ref<engine::Material>(r.world->assets().find<engine::Material>("Red"));
    r.frame();
    EXPECT_LT(brightest_edge(), edge - 20) << "a matte material mirrors nothing";
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}
