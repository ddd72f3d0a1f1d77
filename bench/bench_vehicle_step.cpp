// The vehicle in a jungle level on the real physics: one bare physics step, and one whole
// headless frame around the same step (components, routines, contacts, the chase cameras). The
// frame should cost at most 1.5 times the step: the game around the physics stays small.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/timed_physics.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "level/controller_script.h"
#include "level/level_types.h"
#include "vehicle/vehicle_controller.h"

namespace {

/// Jungle level 4 (hills, rocks, a log, the roadside triggers) with the vehicle circling on the
/// flat near the start, so it never reaches the goal however long the benchmark runs.
struct JungleDrive {
    std::unique_ptr<engine::World> world;
    vehicle::VehicleController* car = nullptr;
    std::vector<engine::ContactEvent> contacts;

    /// The physics, timed, so a frame can be split into its physics step and the rest.
    offroad::TimedPhysics* timed = nullptr;

    bool open(benchmark::State& state) {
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
            return false;
        }
        world->prefs().set_int("CurrentLevel", 4);
        world->prefs().set_int("tut", 1);
        if (!world->scenes().load_now("junglemode")) {
            state.SkipWithError("the scene did not load");
            return false;
        }
        // A countdown long enough that the level never fails under the benchmark.
        if (auto* ctl = world->find_component<level::Controller_Script>()) ctl->alltimes[4] = 1000000;
        world->frame(1.0 / 60.0);
        car = world->find_component<vehicle::VehicleController>();
        if (!car) {
            state.SkipWithError("no vehicle");
            return false;
        }
        car->override_input = {0.5f, 0.6f, 0.0f};
        car->overridden = true;
        for (int i = 0; i < 240; ++i) world->frame(1.0 / 60.0);
        return true;
    }
    ~JungleDrive() { level::reset_statics(); }
};

void BM_JunglePhysicsStep(benchmark::State& state) {
    JungleDrive d;
    if (!d.open(state)) return;
    for (auto _ : state) {
        d.contacts.clear();
        d.world->physics().step(*d.world, 1.0 / 60.0, d.contacts);
    }
    state.counters["kmh"] = d.car->speed_kmh();
}
BENCHMARK(BM_JunglePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_JungleHeadlessFrame(benchmark::State& state) {
    JungleDrive d;
    if (!d.open(state)) return;
    d.timed->take_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d.world->frame(1.0 / 60.0);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The same run's frames against their own physics steps.
    state.counters["frame_over_step"] = total / d.timed->take_seconds();
    state.counters["kmh"] = d.car->speed_kmh();
    state.counters["components"] = static_cast<double>(d.world->components().size());
}
BENCHMARK(BM_JungleHeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace
