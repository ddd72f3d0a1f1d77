// One headless frame of a mission scene, all ten levels' objects loaded and level 4 live: the
// jungle on the real physics with the vehicle driving at about 52 km/h (the frame a player's
// device runs, less the drawing), set beside its own physics steps (`frame_over_step`); and each
// mode's frame on the null physics, which leaves the game logic and the engine around it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "mission_drive.h"

namespace {

void BM_MissionFrame(benchmark::State& state) {
    const size_t mode = 0;
    bench::MissionDrive d;
    if (!d.open(state, mode, /*real_physics=*/true)) return;
    d.timed->take_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d.world->frame(1.0 / 60.0);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double physics = d.timed->take_seconds();
    state.SetLabel(bench::mission_scenes[mode]);
    state.counters["frame_over_step"] = total / physics;
    state.counters["physics_us"] = physics * 1e6 / static_cast<double>(state.iterations());
    state.counters["kmh"] = d.car->speed_kmh();
    state.counters["components"] = static_cast<double>(d.world->components().size());
    d.check_still_driving(state);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

void BM_MissionLogicFrame_NullPhysics(benchmark::State& state) {
    const auto mode = static_cast<size_t>(state.range(0));
    bench::MissionDrive d;
    if (!d.open(state, mode, /*real_physics=*/false)) return;
    for (auto _ : state) d.world->frame(1.0 / 60.0);
    state.SetLabel(bench::mission_scenes[mode]);
    state.counters["components"] = static_cast<double>(d.world->components().size());
    state.counters["objects"] = static_cast<double>(d.world->objects().size());
}
BENCHMARK(BM_MissionLogicFrame_NullPhysics)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
