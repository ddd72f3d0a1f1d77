// Point and spot lights on real frames: a headlight's cone on the ground, and a night scene's
// lamps all lit when more lights exist than the shader takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/asset_registry.h"
#include "render/render_world.h"

using render_test::RenderWorld;

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

int luma(glm::u8vec4 p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

/// The fixture's grey ground by night from above and behind: night sky, no sun, no box.
class NightGround : public ::testing::Test {
  protected:
    NightGround() : r(fixture, 320, 180) {
        r.load("RedBox");
        r.world->find("Box")->set_active(false);
        r.world->find("Sun")->set_active(false);
        r.world->render_settings().skybox =
            engine::Ref<engine::Material>(r.world->assets().find<engine::Material>("SkyNight"));
        engine::Transform& eye = r.world->find("Camera")->transform();
        eye.set_position({0, 8, -12});
        eye.look_at(glm::vec3(0, 0, 0));
        r.frame();
    }
    /// Where a world point lands on the last frame, as the renderer projects it.
    glm::ivec2 screen_of(glm::vec3 p) {
        const engine::Camera& cam = r.world->find("Camera")->require_component<engine::Camera>();
        const engine::Transform& eye = cam.transform();
        const glm::mat4 world_from_camera =
            glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
        const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world_from_camera);
        const glm::vec2 size(r.size());
        const glm::mat4 proj =
            glm::perspective(glm::radians(cam.field_of_view), size.x / size.y, cam.near_clip, cam.far_clip);
        const glm::vec4 clip = proj * view * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * size.x), static_cast<int>((0.5f - ndc.y * 0.5f) * size.y)};
    }
    /// The brightness of the ground at each point on the last frame.
    std::vector<int> brightness(const std::vector<glm::vec3>& points) {
        std::vector<int> out;
        for (const glm::vec3& p : points) {
            const glm::ivec2 s = screen_of(p);
            out.push_back(luma(r.pixel(s.x, s.y)));
        }
        return out;
    }
    /// A light of that type at `at`.
    engine::Light& light(const std::string& name, engine::LightType type, glm::vec3 at, float range,
                         float intensity) {
        engine::GameObject& o = r.world->create_object(name);
        o.transform().set_position(at);
        engine::Light& l = o.add_component<engine::Light>();
        l.type = type;
        l.range = range;
        l.intensity = intensity;
        return l;
    }

    RenderWorld r;
};

} // namespace

TEST_F(NightGround, ASpotLightBrightensTheGroundInItsConeAndNotBehindOrBesideIt) {
    struct Spot {
        const char* name;
        glm::vec3 ground;
        bool lit;
    };
    const Spot spots[] = {
        {"in the cone near", {0, 0, 0}, true},
        {"in the cone far", {0, 0, 3}, true},
        {"behind the lamp", {0, 0, -6}, false},
        {"beside the cone", {5, 0, 1}, false},
    };
    std::vector<glm::vec3> points;
    for (const Spot& s : spots) points.push_back(s.ground);
    const std::vector<int> dark = brightness(points);

    engine::Light& headlight = light("Headlight", engine::LightType::spot, {0, 1, -4}, 20, 3);
    headlight.spot_angle = 40;
    headlight.transform().look_at(glm::vec3(0, 0, 3));
    r.frame();
    const std::vector<int> lit = brightness(points);
    for (size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(spots[k].name);
        if (spots[k].lit)
            EXPECT_GT(lit[k] - dark[k], 40) << dark[k] << " to " << lit[k];
        else
            EXPECT_LE(lit[k] - dark[k], 3) << dark[k] << " to " << lit[k];
    }
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

// Eight lamps in view and four behind the camera, nearer to it than any lamp: the four cannot
// light the view, so they must not take the shader's eight slots from the lamps.
TEST_F(NightGround, EveryLampInViewLightsItsPatchWhenMoreLightsExist) {
    std::vector<glm::vec3> patches;
    for (float z : {-2.0f, 3.0f})
        for (float x : {-4.5f, -1.5f, 1.5f, 4.5f}) patches.push_back({x, 0, z});
    const std::vector<int> dark = brightness(patches);
    for (size_t k = 0; k < patches.size(); ++k)
        light("Lamp" + std::to_string(k), engine::LightType::point, patches[k] + glm::vec3(0, 1, 0), 2.5f, 2);
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) light("Behind", engine::LightType::point, {x, 8, -22}, 2.5f, 2);
    r.frame();
    const std::vector<int> lit = brightness(patches);
    for (size_t k = 0; k < patches.size(); ++k)
        EXPECT_GT(lit[k] - dark[k], 40) << "lamp " << k << ": " << dark[k] << " to " << lit[k];
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}
