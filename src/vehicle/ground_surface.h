#pragma once
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "vehicle/cached_component.h"
#include "vehicle/vehicle_route.h"

namespace vehicle {

/// What a tyre finds on a ground at one point: its grip and drag, and how much of the ground's
/// spray it throws there.
struct GroundFeel {
    /// The grip and drag there.
    engine::WheelGrip grip;
    /// Share of the ground's spray thrown there, 0 (hard: ice, rock, the road) to 1.
    float spray = 1.0f;
    /// Share of the ground's wheel tracks left there, 0 (ice, rock, the packed road) to 1.
    float marks = 0.0f;
};

/// The ground its object's collider gives the wheels. Loose ground (mud, sand, snow, gravel)
/// crunches under the tyres and throws spray of its own colour when they slip; ground without
/// one (rock, logs, ice) is hard: the tyres stay quiet on it and throw nothing. Its grip, drag
/// and spray may differ across it: where the object's material shows its second picture (mud in
/// the hollows, ice low down, rock on the walls, scree on the slopes) the tyres find that ground
/// as much as the picture shows it, and on the road lying over it the road's. Ground without one
/// gives the tyres their own grip (the vehicle's `friction_slip`) and no drag.
class GroundSurface : public engine::Component {
  public:
    /// Whether the ground gives under the tyres.
    bool loose = true;
    /// What the spray thrown from it looks like; empty: the vehicle's own spray material.
    engine::Ref<engine::Material> spray;
    /// Share of the tyres' own grip the ground gives (1 all of it).
    float grip = 1.0f;
    /// Its drag on a rolling wheel, as a share of the load on the wheel (0 none, soft sand 0.2).
    float rolling_resistance = 0.0f;
    /// The grip where the material's second picture shows; negative: the same as `grip`.
    float second_grip = -1.0f;
    /// The drag there; negative: the same as `rolling_resistance`.
    float second_rolling_resistance = -1.0f;
    /// Share of the spray thrown where the second picture shows (0 none: ice, bare rock).
    float second_spray = 1.0f;
    /// The road lying over this ground, if any: on it the tyres have the road's grip and drag.
    engine::Ref<VehicleRoute> road;
    /// Share of the tyres' grip on the road.
    float road_grip = 1.0f;
    /// The road's drag on a rolling wheel.
    float road_rolling_resistance = 0.0f;
    /// Share of the spray thrown on the road (0: the packed track throws none).
    float road_spray = 1.0f;
    /// How it sounds under rolling tyres, road and all: "gravel", "snow", "sand" or "mud"
    /// (tyre_sound_named).
    std::string sound = "gravel";
    /// The wheels' tracks in it: the colour the ground is multiplied by in a full track (rgb) and
    /// how full the track is (a; 0 leaves none: firm ground).
    glm::vec4 marks{0.5f, 0.5f, 0.5f, 0.0f};
    /// Share of the tracks left where the second picture shows (0 none: ice, bare rock).
    float second_marks = 1.0f;
    /// Share of the tracks left on the road (0: the packed track has its ruts painted).
    float road_marks = 0.0f;

    /// What the ground gives a tyre touching it at the world point, where its up direction is
    /// `normal`.
    engine::WheelGrip grip_at(glm::vec3 point, glm::vec3 normal) const { return feel_at(point, normal).grip; }
    /// The same, with the share of the spray thrown there.
    GroundFeel feel_at(glm::vec3 point, glm::vec3 normal) const;

    /// Scene fields.
    static constexpr auto fields() {
        using C = GroundSurface;
        return std::tuple{engine::field("loose", &C::loose),
                          engine::field("spray", &C::spray),
                          engine::field("grip", &C::grip),
                          engine::field("rolling_resistance", &C::rolling_resistance),
                          engine::field("second_grip", &C::second_grip),
                          engine::field("second_rolling_resistance", &C::second_rolling_resistance),
                          engine::field("second_spray", &C::second_spray),
                          engine::field("road", &C::road),
                          engine::field("road_grip", &C::road_grip),
                          engine::field("road_rolling_resistance", &C::road_rolling_resistance),
                          engine::field("road_spray", &C::road_spray),
                          engine::field("sound", &C::sound),
                          engine::field("marks", &C::marks),
                          engine::field("second_marks", &C::second_marks),
                          engine::field("road_marks", &C::road_marks)};
    }

  private:
    /// The object's renderer, whose material tells where the second ground shows.
    mutable CachedComponent<engine::MeshRenderer> drawn_;
};

/// What the ground object under a wheel gives its tyre where the wheel's ray met it: its live
/// GroundSurface's grip there, else the tyre's own grip and no drag (the air included).
engine::WheelGrip ground_grip(const engine::GameObject* ground, glm::vec3 point, glm::vec3 normal);

} // namespace vehicle
