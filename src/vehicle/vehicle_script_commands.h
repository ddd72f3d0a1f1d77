#pragma once

namespace engine {
class ScriptRunner;
}

namespace vehicle {

/// Adds the driving commands to a script runner:
/// `drive THROTTLE STEER [SECONDS]` holds those inputs on the active vehicle (for SECONDS of
/// game time, else until the next `drive`; `drive off` hands the vehicle back), and `autopilot on|off` lets the autopilot drive the
/// active vehicle along each level's route, across scene loads, until switched off.
void add_script_commands(engine::ScriptRunner& runner);

} // namespace vehicle
