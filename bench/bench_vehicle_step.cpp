// The vehicle in a jungle level on the real physics: one fixed step (the components' fixed
// updates, the vehicle's among them, then the physics step), and one whole headless frame around
// the same steps (components, routines, contacts, the chase cameras). Both drive the same world,
// so the car reaches the same speed in both. The frame should cost at most 1.5 times the step:
// the game around the physics stays small.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "mission_drive.h"

namespace {

constexpr size_t jungle = 0;

void BM_JungleFixedStep(benchmark::State& state) {
    bench::MissionDrive d;
    if (!d.open(state, jungle, /*real_physics=*/true)) return;
    std::vector<engine::ContactEvent> contacts;
    for (auto _ : state) d.fixed_step(contacts);
    state.counters["kmh"] = d.car->speed_kmh();
    d.check_still_driving(state);
}
BENCHMARK(BM_JungleFixedStep)->Unit(benchmark::kMicrosecond);

void BM_JungleHeadlessFrame(benchmark::State& state) {
    bench::MissionDrive d;
    if (!d.open(state, jungle, /*real_physics=*/true)) return;
    d.timed->take_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d.world->frame(1.0 / 60.0);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The same run's frames against their own physics steps.
    state.counters["frame_over_step"] = total / d.timed->take_seconds();
    state.counters["kmh"] = d.car->speed_kmh();
    state.counters["components"] = static_cast<double>(d.world->components().size());
    d.check_still_driving(state);
}
BENCHMARK(BM_JungleHeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace
