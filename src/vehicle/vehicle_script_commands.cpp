/*
 * Turns script lines into actions in two stages. The parsing functions check the words and throw a
 * syntax error at once, while the lambdas they return look up the vehicle or pilot in the world
 * only when they are run. An action therefore acts on whatever the world holds at that moment, and
 * reports through its outcome.
 */
#include "vehicle/vehicle_script_commands.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "vehicle/autopilot.h"
#include "vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

engine::ScriptAction drive(const engine::ScriptLine& line, const engine::Registry&) {
    // Matched before the word count is checked, since two words would otherwise be refused. Giving
    // the vehicle back succeeds even when there is none.
    if (line.words.size() == 2 && line.words[1].text == "off") {
        return [](engine::World& world) {
            if (auto* car = world.find_component<VehicleController>()) {
                car->overridden = false;
                car->override_until = -1.0;
            }
            return engine::ScriptOutcome::ok();
        };
    }
    if (line.words.size() != 3 && line.words.size() != 4)
        throw engine::ScriptSyntaxError(line.number, "usage: drive THROTTLE STEER [SECONDS] | drive off");
    const float throttle = static_cast<float>(engine::script::number_word(line, 1));
    const float steer = static_cast<float>(engine::script::number_word(line, 2));
    const double seconds = line.words.size() == 4 ? engine::script::number_word(line, 3) : -1.0;
    if (throttle < -1 || throttle > 1 || steer < -1 || steer > 1)
        throw engine::ScriptSyntaxError(line.number, "drive takes THROTTLE and STEER from -1 to 1");
    // Tested only when the word was given, because the -1 that stands for a missing SECONDS would
    // fail it.
    if (line.words.size() == 4 && seconds <= 0)
        throw engine::ScriptSyntaxError(line.number, "drive takes a positive number of SECONDS");
    // Captures copies, as the parsed values are locals that are gone by the time the action runs.
    return [=](engine::World& world) {
        auto* car = world.find_component<VehicleController>();
        if (!car) return engine::ScriptOutcome::fail("drive: no active vehicle");
        car->override_input = DriverInput{throttle, steer, 0.0f};
        car->overridden = true;
        // The end is counted from when the action runs, not from parsing: SECONDS of 3 run at game
        // time 10 gives 13. Without SECONDS it is -1.
        car->override_until = seconds > 0 ? world.time().time() + seconds : -1.0;
        return engine::ScriptOutcome::ok();
    };
}

engine::ScriptAction autopilot(const engine::ScriptLine& line, const engine::Registry&) {
    engine::script::require_words(line, 2, "autopilot on|off");
    const std::string& word = line.words[1].text;
    if (word != "on" && word != "off") throw engine::ScriptSyntaxError(line.number, "usage: autopilot on|off");
    const bool on = word == "on";
    return [on](engine::World& world) {
        Autopilot* pilot = nullptr;
        for (engine::Component* c : world.components())
            if (auto* a = dynamic_cast<Autopilot*>(c)) pilot = a;
        // A pilot already there is switched on or off instead of a second being added; "off" with
        // no pilot does nothing and still succeeds.
        if (on && !pilot) {
            // It lives apart from the scenes, so it keeps driving when the next level loads.
            engine::GameObject& o = world.create_object("Autopilot");
            world.dont_destroy_on_load(o);
            o.add_component<Autopilot>();
        } else if (pilot) {
            pilot->set_enabled(on);
        }
        return engine::ScriptOutcome::ok();
    };
}

} // namespace

void add_script_commands(engine::ScriptRunner& runner) {
    runner.add_command("drive", drive);
    runner.add_command("autopilot", autopilot);
}

} // namespace vehicle
