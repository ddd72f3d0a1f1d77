// The vehicle in a jungle level on the real physics: one fixed step (the components' fixed
// updates, the vehicle's among them, then the physics step), and one whole headless frame around
// the same steps (components, routines, contacts, the chase cameras). Both drive the same world,
// so the car reaches the same speed in both. The frame should cost at most 1.5 times the step:
// the game around the physics stays small.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/transform.h"
#include "mission_drive.h"

namespace {

constexpr size_t jungle = 0;

void BM_JungleFixedStep(benchmark::State& state) {
    bench::MissionDrive d;
    if (!d.open(state, jungle, /*real_physics=*/true)) return;
    for (auto _ : state) d.world->fixed_step();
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

/// The step with every static box recomputed each step, as Bullet does unless told otherwise,
/// against the step that recomputes only moving ones, in two identical worlds driven side by
/// side in one run; `same_position` is 1 when both cars end where the other does.
void BM_JungleFixedStep_StaticBoxesOnlyWhenMoved(benchmark::State& state) {
    bench::MissionDrive every, moved;
    if (!every.open(state, jungle, true) || !moved.open(state, jungle, true)) return;
    dynamic_cast<bullet::BulletPhysics&>(every.timed->inner()).dynamics().setForceUpdateAllAabbs(true);
    constexpr int steps = 500;
    using Clock = std::chrono::steady_clock;
    Clock::duration every_time{}, moved_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < steps; ++i) every.world->fixed_step();
        const auto t1 = Clock::now();
        for (int i = 0; i < steps; ++i) moved.world->fixed_step();
        moved_time += Clock::now() - t1;
        every_time += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations()) * steps;
    state.counters["every_us"] = std::chrono::duration<double, std::micro>(every_time).count() / n;
    state.counters["moved_us"] = std::chrono::duration<double, std::micro>(moved_time).count() / n;
    state.counters["ratio"] = static_cast<double>(moved_time.count()) / static_cast<double>(every_time.count());
    state.counters["same_position"] = every.car->transform().position() == moved.car->transform().position();
    moved.check_still_driving(state);
}
BENCHMARK(BM_JungleFixedStep_StaticBoxesOnlyWhenMoved)->Unit(benchmark::kMillisecond);

} // namespace
