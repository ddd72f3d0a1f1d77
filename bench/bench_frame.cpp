// What one engine frame costs for each live component, with components that do next to nothing:
// the frame loop's own overhead (walking the component list, the guard, the fixed step, the
// scheduler and the end of frame). Target: 50 ns or less per live component.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

class Idle : public engine::Component {
  public:
    void update() override { ++ticks; }
    uint64_t ticks = 0;
};

class IdleToo : public engine::Component {
  public:
    void update() override { ++ticks; }
    uint64_t ticks = 0;
};

void BM_Frame_IdleComponents(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::World world(engine::make_null_services());
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& o = world.create_object("Obj" + std::to_string(i));
        o.add_component<Idle>();
        o.add_component<IdleToo>();
    }
    // The first frame runs every start; measure the steady state after it.
    world.frame(1.0 / 60.0);

    for (auto _ : state) world.frame(1.0 / 60.0);

    const double live = 2.0 * objects;
    // Seconds of frame per live component (printed with its SI prefix, e.g. "14ns").
    state.counters["per_component"] =
        benchmark::Counter(live, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["components"] = live;
}
BENCHMARK(BM_Frame_IdleComponents)->Arg(1000)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
