#include "vehicle/body_sway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace vehicle {

namespace {

constexpr float gravity = 9.81f;
/// A change of velocity beyond this in one step is a knock or a vehicle set back on the road, not
/// driving: the body does not lean into it.
constexpr float largest_pull = 4.0f * gravity;

} // namespace

void BodySway::on_enable() {
    has_velocity_ = false;
    lean_ = lean_rate_ = glm::vec2(0.0f);
    if (engine::Transform* b = body.get()) {
        rest_position_ = b->local_position;
        rest_rotation_ = b->local_rotation;
    }
}

void BodySway::on_disable() {
    lean_ = lean_rate_ = glm::vec2(0.0f);
    place_body();
}

void BodySway::fixed_update() {
    const auto* rb = game_object().get_component<engine::Rigidbody>();
    const float dt = static_cast<float>(world().time().fixed_delta_time());
    if (!rb || !body.get() || dt <= 0.0f) return;
    glm::vec2 target{0.0f};
    if (has_velocity_) {
        glm::vec3 pull = (rb->velocity - last_velocity_) / dt;
        if (glm::length(pull) > largest_pull) pull = glm::vec3(0.0f);
        // The pull in the vehicle's own space: x to the right, z forward.
        const glm::vec3 local = glm::inverse(transform().rotation()) * pull;
        target = {roll_degrees_per_g * local.x / gravity, -pitch_degrees_per_g * local.z / gravity};
        target = glm::clamp(target, glm::vec2(-max_degrees), glm::vec2(max_degrees));
    }
    last_velocity_ = rb->velocity;
    has_velocity_ = true;
    // A damped spring, stepped semi-implicitly so a long step cannot make it grow.
    const float w = 6.2831853f * frequency;
    lean_rate_ += (w * w * (target - lean_) - 2.0f * damping_ratio * w * lean_rate_) * dt;
    lean_ += lean_rate_ * dt;
    lean_ = glm::clamp(lean_, glm::vec2(-max_degrees), glm::vec2(max_degrees));
    place_body();
}

void BodySway::place_body() {
    engine::Transform* b = body.get();
    if (!b) return;
    const glm::quat lean = glm::angleAxis(glm::radians(lean_.y), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(lean_.x), glm::vec3(0, 0, 1));
    b->local_rotation = lean * rest_rotation_;
    b->local_position = pivot + lean * (rest_position_ - pivot);
}

} // namespace vehicle
