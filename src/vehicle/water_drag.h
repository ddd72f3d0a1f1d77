#pragma once

namespace vehicle {

/// How fast water this deep (metres, at a wheel's contact) takes a wading vehicle's speed away:
/// the share of its speed over the ground lost per second, as a rate (speed falls as
/// exp(-rate * seconds) where nothing pushes). Nothing in a film of water, then rising with the
/// depth as more of the tyre and then the body pushes water aside, up to `water_drag_deepest`
/// once the water reaches over the wheels.
float water_drag(float depth);

/// The rate over the wheels (at `water_depth_full` and deeper): a jeep at full throttle still
/// crawls out at a walking pace.
inline constexpr float water_drag_deepest = 2.6f;
/// The depth, metres, from which the drag no longer grows.
inline constexpr float water_depth_full = 0.9f;

} // namespace vehicle
