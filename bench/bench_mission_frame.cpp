// One headless frame of a mission scene: all ten levels' objects loaded, one level live, the
// countdown and the per-frame volume and outcome steps running. Physics and rendering are the
// null backends, so the figure is the game logic and the engine around it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "level/level_types.h"

namespace {

const char* const scenes[] = {"junglemode", "SnowMode", "DesertScene", "MountainScene"};
const char* const level_keys[] = {"CurrentLevel", "CurrentLevel2", "CurrentLevel3", "CurrentLevel4"};

void BM_MissionFrame(benchmark::State& state) {
    engine::Log::get().set_echo(false);
    level::reset_statics();
    const auto mode = static_cast<size_t>(state.range(0));
    std::vector<std::string> errors;
    auto world = offroad::make_world(engine::make_null_services(), OFFROAD_CONTENT_DIR, errors);
    if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    world->ui().set_screen_size(1280, 720);
    // Level 4 carries a checkpoint route, a stone and a crowd; the tutorial is already seen.
    world->prefs().set_int(level_keys[mode], 4);
    world->prefs().set_int("tut", 1);
    world->prefs().set_float("soundvalue", 0.8f);
    if (!world->scenes().load_now(scenes[mode])) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) world->frame(1.0 / 60.0);

    for (auto _ : state) world->frame(1.0 / 60.0);

    state.SetLabel(scenes[mode]);
    state.counters["components"] = static_cast<double>(world->components().size());
    state.counters["objects"] = static_cast<double>(world->objects().size());
    level::reset_statics();
}
BENCHMARK(BM_MissionFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
