#pragma once

namespace vehicle {

/// Forward gears of the automatic box the engine note is worked out for.
inline constexpr int note_gears = 4;

/// The engine speed a drive asks for, 0 at idle to 1 at the limiter: the road speed through a
/// four-speed automatic (the note climbs through each gear and drops at the change up), never
/// below what the throttle revs against the torque converter, and free-revving with the throttle
/// when the wheels have no hold on the ground (in the air, or slipping by `slip`, 0 to 1).
float engine_speed(float speed_kmh, float top_speed_kmh, float throttle, int wheels_on_ground, float slip);

/// The gear the note is in at that road speed, 1 to note_gears (reversing counts as forward).
int engine_gear(float speed_kmh, float top_speed_kmh);

/// How much a wheel on the ground slips, 0 to 1: the most of its tyre's lost grip (`skid`, from
/// the physics), the body sliding sideways at `side_speed` m/s, and the wheels spinning in place
/// when the throttle is held and the vehicle makes no headway.
float tyre_slip(float skid, float side_speed, float throttle, float speed_kmh);

} // namespace vehicle
