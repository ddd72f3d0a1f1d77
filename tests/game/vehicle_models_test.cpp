// The three vehicles as the garage yard builds them from the shipped models: every part the game
// and the look rely on is there with triangles in it, the tyres are as big as the wheels the
// physics rolls, the lamps sit at the right ends, and each vehicle stays light enough to draw on
// a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "vehicle/vehicle_controller.h"

namespace {

/// Triangles a phone can draw for one vehicle, wheels and all, beside everything else in a level.
constexpr size_t triangle_budget = 6000;

const engine::GameObject* child(const engine::GameObject& o, const std::string& name) {
    for (const auto& c : o.children())
        if (c->name == name) return c.get();
    return nullptr;
}

/// The model triangles drawn at `o`, or nullptr when it draws none.
const engine::ModelGeometry* drawn(const engine::GameObject* o) {
    const auto* r = o ? o->get_component<engine::MeshRenderer>() : nullptr;
    const engine::Mesh* m = r ? r->mesh.get() : nullptr;
    return m && r->material.get() && !m->geometry.indices.empty() ? &m->geometry : nullptr;
}

size_t triangles_below(const engine::GameObject& o) {
    const engine::ModelGeometry* g = drawn(&o);
    size_t n = g && o.active_self() ? g->indices.size() / 3 : 0;
    for (const auto& c : o.children()) n += triangles_below(*c);
    return n;
}

/// The furthest a corner lies from the x axis (a wheel's axle in its own space).
float radius_about_axle(const engine::ModelGeometry& g) {
    float r = 0.0f;
    for (const glm::vec3& p : g.positions) r = std::max(r, std::hypot(p.y, p.z));
    return r;
}

float min_z(const engine::ModelGeometry& g) {
    float z = 1e9f;
    for (const glm::vec3& p : g.positions) z = std::min(z, p.z);
    return z;
}

float max_z(const engine::ModelGeometry& g) {
    float z = -1e9f;
    for (const glm::vec3& p : g.positions) z = std::max(z, p.z);
    return z;
}

/// Car `index` of the scene: the one carrying a controller.
const engine::GameObject* car(const engine::Scene& scene, int index) {
    const std::string name = "Car" + std::to_string(index);
    std::function<const engine::GameObject*(const engine::GameObject&)> find =
        [&](const engine::GameObject& o) -> const engine::GameObject* {
        if (o.name == name && o.get_component<vehicle::VehicleController>()) return &o;
        for (const auto& c : o.children())
            if (const engine::GameObject* f = find(*c)) return f;
        return nullptr;
    };
    for (const auto& root : scene.roots)
        if (const engine::GameObject* f = find(*root)) return f;
    return nullptr;
}

TEST(VehicleModels, EachHasItsPartsTyresAsBigAsItsWheelsAndLampsAtBothEnds) {
    std::vector<std::string> errors;
    const auto world = offroad::make_world(engine::make_null_services(), OFFROAD_CONTENT_DIR, errors);
    const auto scene = world->scenes().read_scene("garage", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(scene);
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        ASSERT_TRUE(car(*scene, v));
        const engine::GameObject& c = *car(*scene, v);
        const engine::GameObject* body = child(c, "Body");
        ASSERT_TRUE(drawn(body)) << "the painted body the missions repaint";
        for (const char* part : {"Trim", "Bright", "Glass", "Lamps", "TailLamps"})
            EXPECT_TRUE(drawn(child(*body, part))) << part;
        const float wheel_radius = c.get_component<vehicle::VehicleController>()->wheel_radius;
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            SCOPED_TRACE(name);
            const engine::GameObject* wheel = child(c, name);
            const engine::ModelGeometry* tyre = drawn(wheel);
            ASSERT_TRUE(tyre);
            const engine::ModelGeometry* rim = drawn(child(*wheel, "Rim"));
            ASSERT_TRUE(rim);
            // A smaller tyre would float above the road, a bigger one sink into it.
            EXPECT_NEAR(radius_about_axle(*tyre), wheel_radius, 0.01f);
            EXPECT_LT(radius_about_axle(*rim), wheel_radius - 0.12f) << "the rim shows inside a deep tyre";
        }
        const engine::ModelGeometry* lamps = drawn(child(*body, "Lamps"));
        const engine::ModelGeometry* tail = drawn(child(*body, "TailLamps"));
        ASSERT_TRUE(lamps && tail);
        const engine::ModelGeometry& paint = *drawn(body);
        EXPECT_GT(max_z(*lamps), max_z(paint) - 0.05f) << "no head lamps on the nose";
        // The lamps glow day and night: one in the back half would read as a head lamp facing back.
        EXPECT_GT(min_z(*lamps), 0.0f) << "a lamp that is always on behind the cabin";
        EXPECT_NEAR(max_z(*tail), min_z(paint), 0.05f) << "tail lamps off the tail";
        EXPECT_LE(triangles_below(c), triangle_budget);
        EXPECT_GT(triangles_below(c), triangle_budget / 2) << "a box, not a modelled vehicle";
    }
}

} // namespace
