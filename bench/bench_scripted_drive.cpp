// A scripted headless drive, as the acceptance scripts run one: the script's `autopilot on` drives
// jungle level 2 from the spawn point into the goal on the real physics, frames stepped as fast
// as the CPU allows through the game's own frame loop and script runner. It should run at least
// 1,000 times real time (`x_real_time`), and its frame cost at most 1.2 times the same frame
// without the autopilot (`over_plain`): a second world drives the same level with the inputs the
// autopilot gave, frame by frame, set on the vehicle as the script's `drive` sets them, so both
// runs step the same physics (`same_position` is 1 when both cars end on the same floats).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/game_setup.h"
#include "app/timed_physics.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_runner.h"
#include "engine/ui/ui_system.h"
#include "level/level_types.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_script_commands.h"

namespace {

/// Game seconds of the drive: the autopilot reaches the goal well inside them.
constexpr double drive_seconds = 40.0;
constexpr double frame_dt = 1.0 / 60.0;

/// Jungle level 2 live in a fresh world on the timed real physics, with a script runner that
/// knows the driving commands; `ok` is false (and the benchmark skipped) when something is missing.
struct ScriptedLevel {
    std::unique_ptr<engine::World> world;
    offroad::TimedPhysics* timed = nullptr;
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptRunner> script;
    bool ok = false;

    ScriptedLevel(benchmark::State& state, const std::string& script_text) {
        engine::Log::get().set_echo(false);
        level::reset_statics();
        engine::Services services = engine::make_null_services();
        auto physics = std::make_unique<offroad::TimedPhysics>(std::make_unique<bullet::BulletPhysics>());
        timed = physics.get();
        services.physics = std::move(physics);
        std::vector<std::string> errors;
        world = offroad::make_world(std::move(services), OFFROAD_CONTENT_DIR, errors);
        if (!errors.empty()) {
            state.SkipWithError(errors.front().c_str());
            return;
        }
        world->ui().set_screen_size(1280, 720);
        for (auto [key, value] :
             {std::pair{"CurrentLevel", 2}, {"ModeOnelevelOpen", 2}, {"vehicle", 0}, {"Total_Cash", 0}, {"tut", 1}})
            world->prefs().set_int(key, value);
        if (!world->scenes().load_now("junglemode")) {
            state.SkipWithError("the scene did not load");
            return;
        }
        script = std::make_unique<engine::ScriptRunner>(*world, out, err);
        vehicle::add_script_commands(*script);
        script->load(script_text);
        ok = true;
    }
    ~ScriptedLevel() { level::reset_statics(); }

    /// Runs the script's frames through the game's frame loop; the wall seconds they took.
    double run(offroad::LoopSettings loop) {
        offroad::FrameLoop frames(*world, std::move(loop), script.get());
        timed->take_seconds();
        const auto start = std::chrono::steady_clock::now();
        while (frames.step()) {
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    vehicle::VehicleController* car() const { return world->find_component<vehicle::VehicleController>(); }
};

void BM_ScriptedDrive(benchmark::State& state) {
    const std::string quit = "at " + std::to_string(drive_seconds) + " quit\n";
    double pilot_s = 0, plain_s = 0, physics_s = 0;
    long frames = 0;
    bool same = true, goal = true;
    for (auto _ : state) {
        ScriptedLevel pilot(state, "autopilot on\n" + quit), plain(state, quit);
        if (!pilot.ok || !plain.ok) return;
        std::vector<vehicle::DriverInput> inputs;
        // The level puts its vehicle in place during its first frame.
        vehicle::VehicleController* pilot_car = nullptr;
        vehicle::VehicleController* plain_car = nullptr;

        offroad::LoopSettings loop;
        loop.dt = frame_dt;
        loop.after_frame = [&](double) {
            if (!pilot_car) pilot_car = pilot.car();
            inputs.push_back(pilot_car ? pilot_car->override_input : vehicle::DriverInput{});
        };
        const double pilot_time = pilot.run(loop);
        physics_s += pilot.timed->take_seconds();

        size_t frame = 0;
        loop.after_frame = [&](double) { ++frame; };
        loop.before_world_frame = [&] {
            if (!plain_car) plain_car = plain.car();
            if (!plain_car) return;
            // The autopilot runs after the vehicle in a step, so the vehicle drives on what it
            // was given the frame before.
            plain_car->override_input =
                frame > 0 && frame <= inputs.size() ? inputs[frame - 1] : vehicle::DriverInput{};
            plain_car->overridden = true;
        };
        const double plain_time = plain.run(loop);
        if (!pilot_car || !plain_car) return state.SkipWithError("no vehicle");

        state.SetIterationTime(pilot_time);
        pilot_s += pilot_time;
        plain_s += plain_time;
        frames += static_cast<long>(inputs.size());
        same = same && pilot_car->transform().position() == plain_car->transform().position();
        goal = goal && pilot.world->prefs().get_int("Total_Cash") == 500 && pilot.script->exit_code() == 0;
    }
    state.counters["x_real_time"] = static_cast<double>(frames) * frame_dt / pilot_s;
    state.counters["frame_us"] = pilot_s * 1e6 / static_cast<double>(frames);
    state.counters["plain_us"] = plain_s * 1e6 / static_cast<double>(frames);
    state.counters["over_plain"] = pilot_s / plain_s;
    state.counters["frame_over_step"] = pilot_s / physics_s;
    state.counters["same_position"] = same;
    state.counters["goal"] = goal;
    if (!goal) state.SkipWithError("the autopilot did not reach the goal");
}
BENCHMARK(BM_ScriptedDrive)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace
