#pragma once
#include <tuple>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace vehicle {

/// Leans the drawn body over its wheels as the vehicle's speed changes: out of a bend, nose up
/// under the throttle, nose down under the brake, swinging back through a damped spring. The
/// physics keeps a jeep's chassis nearly level (a low roll influence keeps it on its wheels), so
/// without this the suspension would never be seen working. Only the drawing moves: the body's
/// object, never the collider or the rigid body it sits on.
class BodySway : public engine::Component {
  public:
    /// The drawn body (a child of this object).
    engine::Ref<engine::Transform> body;
    /// Degrees the body rolls for each g of sideways pull.
    float roll_degrees_per_g = 4.0f;
    /// Degrees the nose rises for each g of forward pull (and dips under braking).
    float pitch_degrees_per_g = 3.0f;
    /// The furthest the body leans either way, degrees.
    float max_degrees = 5.0f;
    /// How quickly the lean follows, swings a second.
    float frequency = 1.6f;
    /// 1 settles without a swing back, lower swings past.
    float damping_ratio = 0.55f;
    /// The point in the vehicle's space the body leans about: near the axles, so the roof swings
    /// and the sills barely move.
    glm::vec3 pivot{0.0f, -0.6f, 0.0f};

    /// Remembers the body's own place.
    void on_enable() override;
    /// Puts it back.
    void on_disable() override;
    /// Reads the pull from the velocity the last step left and moves the spring one step.
    void fixed_update() override;

    /// The lean now, degrees: roll (positive tips the roof to the left), pitch (positive dips the
    /// nose).
    glm::vec2 lean_degrees() const { return lean_; }

    /// Scene fields.
    static constexpr auto fields() {
        using C = BodySway;
        return std::tuple{engine::field("body", &C::body),
                          engine::field("roll_degrees_per_g", &C::roll_degrees_per_g),
                          engine::field("pitch_degrees_per_g", &C::pitch_degrees_per_g),
                          engine::field("max_degrees", &C::max_degrees),
                          engine::field("frequency", &C::frequency),
                          engine::field("damping_ratio", &C::damping_ratio),
                          engine::field("pivot", &C::pivot)};
    }

  private:
    /// Puts the body where the lean has it.
    void place_body();

    /// The body's place and rotation as the scene set them.
    glm::vec3 rest_position_{0.0f};
    glm::quat rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    /// World velocity at the last step; `has_velocity_` false before the first.
    glm::vec3 last_velocity_{0.0f};
    bool has_velocity_ = false;
    /// Roll and pitch in degrees, and how fast each changes.
    glm::vec2 lean_{0.0f};
    glm::vec2 lean_rate_{0.0f};
};

} // namespace vehicle
