#pragma once
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain_set.h"
#include "engine/reflect/type_info.h"
#include "vehicle/cached_component.h"
#include "vehicle/vehicle_route.h"

namespace engine {
class Rigidbody;
}

namespace vehicle {

class VehicleController;

/// Puts the vehicle it sits on back on its way when it came to grief: on its side or roof for
/// `upside_seconds`, held on the throttle for `stuck_seconds` without making headway, or under the
/// terrain (or far below the world) at once. It is set down at the last point of the active
/// level's route it passed, upright, at rest, facing along the route; where there is no route, at
/// the last pose where it stood on its wheels. A position or rotation that is no longer a finite
/// number is put back the same way at once, with an error in the log. A vehicle the game froze (kinematic, as at the
/// goal) or one simply standing without throttle is left alone.
class VehicleRecovery : public engine::Component {
  public:
    /// Seconds on its side or roof before it is set upright.
    float upside_seconds = 3.0f;
    /// Seconds with the throttle held and no headway before it is set back on the route.
    float stuck_seconds = 5.0f;
    /// Metres it must move from where it stood for that to count as headway.
    float headway_metres = 1.0f;
    /// How far its origin may sink under the terrain's surface before it counts as below it.
    float below_terrain_metres = 1.0f;
    /// How far it may drop below the lowest ground it knows (route, terrain, where it stood).
    float fall_metres = 30.0f;
    /// Height above the ground where it is set down, so it settles onto its springs.
    float set_down_height = 1.2f;

    /// Starts watching afresh.
    void on_enable() override;
    /// Watches after each step and recovers when the vehicle needs it.
    void fixed_update() override;

    /// Sets the vehicle down now; `why` goes into the log line.
    void recover(const std::string& why);
    /// Times the vehicle was set down since the scene started.
    int recoveries() const { return recoveries_; }
    /// Index of the route point passed last, or -1 with no route.
    int last_route_point() const { return route_ ? passed_ : -1; }

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleRecovery;
        return std::tuple{engine::field("upside_seconds", &C::upside_seconds),
                          engine::field("stuck_seconds", &C::stuck_seconds),
                          engine::field("headway_metres", &C::headway_metres),
                          engine::field("below_terrain_metres", &C::below_terrain_metres),
                          engine::field("fall_metres", &C::fall_metres),
                          engine::field("set_down_height", &C::set_down_height)};
    }

  private:
    /// Finds the live route and terrains again when they went (a level switch), and now and then
    /// while there are none.
    void look_around();
    /// Moves `passed_` along the route to where the vehicle is.
    void follow_route(glm::vec3 at);
    /// Why the vehicle needs setting down now, or empty; counts the timers on by `dt`.
    std::string trouble(glm::vec3 at, float dt);
    /// The lowest ground known: route, terrain bases and the last safe pose.
    float lowest_ground() const;
    /// Sets the vehicle down upright and at rest where it should be, counts it and says where.
    std::string set_down();

    /// The route of the active level.
    engine::Ref<VehicleRoute> route_;
    /// The live terrain colliders.
    engine::TerrainSet terrains_;
    /// Steps until the next search while a route or terrain is missing.
    int search_in_ = 0;
    /// Segment of the route the vehicle is on: the point it passed last.
    int passed_ = 0;
    /// Seconds on its side or roof so far.
    float upside_for_ = 0.0f;
    /// The controller and the body beside it, looked for again only when the object's components
    /// change.
    CachedComponent<VehicleController> car_;
    CachedComponent<engine::Rigidbody> body_;
    /// Seconds with the throttle held since it last made headway.
    float stuck_for_ = 0.0f;
    /// Where it last made headway.
    glm::vec3 headway_from_{0.0f};
    /// Whether a safe pose was taken since the watch began.
    bool has_safe_ = false;
    /// The last pose where it stood on its wheels over the ground (at first where the level put
    /// it), for levels without a route.
    glm::vec3 safe_position_{0.0f};
    /// Its rotation then.
    glm::quat safe_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    /// Seconds until the safe pose is taken again.
    float safe_in_ = 0.0f;
    /// Times set down.
    int recoveries_ = 0;
    /// Where it stood when the watch began, for a vehicle lost before it had a safe pose.
    glm::vec3 enabled_position_{0.0f};
};

} // namespace vehicle
