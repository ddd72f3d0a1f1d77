// A menu screen's load, from the request to the end of its first frame: reading the scene file,
// building its objects and wiring their references, the switch, and the start-up of its
// components. Headless, with the game's store, physics and ad network as a launch has them (no
// ad fill, so no full-screen ad stands the clock still), after the splash has run its course, so
// every screen meets the ad service and the menu music a player's run gives it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "headless_run.h"

namespace {

const char* const menu_scenes[] = {"MainMenu", "Gun Selection", "ModeSelection", "EpisodeSelection",
                                   "Episode1", "Episode2",      "levelselection"};

/// A headless run of the game in a fresh data folder.
struct Run : bench::HeadlessRun {
    Run() : HeadlessRun("offroad-bench-menu-load") {}
};

/// The start-up scene, as the engine loads it at launch: from an empty world to its first frame.
void BM_SplashLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        state.ResumeTiming();
        if (!run->ok || !run->world->scenes().load_now("Splash")) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }
        run->world->frame(1.0 / 60.0);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplashLoad)->Unit(benchmark::kMillisecond);

void BM_MenuSceneLoad(benchmark::State& state) {
    const std::string scene = menu_scenes[state.range(0)];
    Run run;
    engine::World& world = *run.world;
    if (!run.ok || !world.scenes().load_now("Splash")) {
        state.SkipWithError("the start-up scene did not load");
        return;
    }
    world.prefs().set_int("mode", 1);
    for (int i = 0; i < 11 * 60; ++i) world.frame(1.0 / 60.0); // the splash goes on to the main menu
    const size_t errors_before = engine::Log::get().count(engine::LogLevel::error);

    for (auto _ : state) {
        world.scenes().load(scene);
        world.frame(1.0 / 60.0); // the request is carried out at the end of this frame
        world.frame(1.0 / 60.0); // the new screen's first frame
    }

    if (world.scenes().active_scene_name() != scene) state.SkipWithError("the scene did not become active");
    if (engine::Log::get().count(engine::LogLevel::error) != errors_before)
        state.SkipWithError("the screen logged an error");
    state.SetLabel(scene);
    state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(BM_MenuSceneLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace
