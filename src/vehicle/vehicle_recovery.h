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
/// terrain (or far below the world) at once. Headway is progress along the active level's route,
/// either way, so a vehicle rocking on whatever it is caught on makes none; off the route (across
/// country) or where there is no route it is the distance from where the count began. Caught, it
/// is set down on the road `set_back_metres` behind where it was caught; on its roof or under the
/// ground, at the last point of the route it passed; always upright, at rest, facing along the
/// route, and where there is no route at the last pose where it stood on its wheels. The picture
/// dips to black around the move (at once for one under the ground). A position or rotation that is
/// no longer a finite number is put back the same way at once, with an error in the log. A vehicle
/// the game froze (kinematic, as at the goal) or one simply standing without throttle is left
/// alone.
class VehicleRecovery : public engine::Component {
  public:
    /// Seconds on its side or roof before it is set upright.
    float upside_seconds = 3.0f;
    /// Seconds with the throttle held and no headway before it is set back on the route.
    float stuck_seconds = 6.0f;
    /// Metres of progress along the route (off it: from where the count began) that count as
    /// headway.
    float headway_metres = 3.0f;
    /// Metres back along the route from where it was caught that a vehicle without headway is set
    /// down: clear of what held it.
    float set_back_metres = 4.0f;
    /// Seconds the picture takes to go black before the vehicle is moved, and again to come back.
    float fade_seconds = 0.25f;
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

    /// Sets the vehicle down now, at the last route point it passed (`behind`: `set_back_metres`
    /// behind where it was last seen on the route), with the picture coming back from black; `why`
    /// goes into the log line.
    void recover(const std::string& why, bool behind = false);
    /// Times the vehicle was set down since the scene started.
    int recoveries() const { return recoveries_; }
    /// Index of the route point passed last, or -1 with no route.
    int last_route_point() const { return route_ ? passed_ : -1; }
    /// Metres along the route (on the ground) to where the vehicle was last seen on it, or -1 with
    /// no route.
    float route_progress() const { return route_ ? along_ : -1.0f; }
    /// Whether the picture is going black before a set-down.
    bool fading() const { return !pending_.empty(); }

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleRecovery;
        return std::tuple{engine::field("upside_seconds", &C::upside_seconds),
                          engine::field("stuck_seconds", &C::stuck_seconds),
                          engine::field("headway_metres", &C::headway_metres),
                          engine::field("set_back_metres", &C::set_back_metres),
                          engine::field("fade_seconds", &C::fade_seconds),
                          engine::field("below_terrain_metres", &C::below_terrain_metres),
                          engine::field("fall_metres", &C::fall_metres),
                          engine::field("set_down_height", &C::set_down_height)};
    }

  private:
    /// Finds the live route and terrains again when they went (a level switch), and now and then
    /// while there are none.
    void look_around();
    /// Moves `passed_` and `along_` along the route to where the vehicle is; `on_route_` says
    /// whether it is near enough the route for that.
    void follow_route(glm::vec3 at);
    /// Why the vehicle needs setting down now, or empty; counts the timers on by `dt`. `at_once`
    /// says the trouble cannot wait for the fade (it is under the ground).
    std::string trouble(glm::vec3 at, float dt, bool& at_once);
    /// Counts the time held on the throttle without headway; true when that reached
    /// `stuck_seconds`.
    bool no_headway(glm::vec3 at, float dt);
    /// The lowest ground known: route, terrain bases and the last safe pose.
    float lowest_ground() const;
    /// Sets the vehicle down upright and at rest where it should be (see recover), counts it and
    /// says where.
    std::string set_down(bool behind = false);

    /// The route of the active level.
    engine::Ref<VehicleRoute> route_;
    /// The live terrain colliders.
    engine::TerrainSet terrains_;
    /// Steps until the next search while a route or terrain is missing.
    int search_in_ = 0;
    /// Segment of the route the vehicle is on: the point it passed last.
    int passed_ = 0;
    /// Metres along the route to its projection there.
    float along_ = 0.0f;
    /// Whether it was within reach of the route at the last step.
    bool on_route_ = false;
    /// Seconds on its side or roof so far.
    float upside_for_ = 0.0f;
    /// The controller and the body beside it, looked for again only when the object's components
    /// change.
    CachedComponent<VehicleController> car_;
    CachedComponent<engine::Rigidbody> body_;
    /// Seconds with the throttle held since it last made headway.
    float stuck_for_ = 0.0f;
    /// Where it last made headway: the place, the metres along the route and whether it was on the
    /// route then.
    glm::vec3 headway_from_{0.0f};
    float headway_along_ = 0.0f;
    bool headway_on_route_ = false;
    /// Why it is to be set down once the picture is black; empty when it is not.
    std::string pending_;
    /// Whether that set-down goes behind where it was caught.
    bool pending_behind_ = false;
    /// Seconds left until then.
    float pending_in_ = 0.0f;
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
