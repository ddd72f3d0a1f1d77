// A mission scene's load, and free drive's, from the request to the end of its first frame, as a
// player reaches it from level selection: the scene file and the played level's own file read,
// objects built and wired, the switch, and the start-up that brings the level to life (its
// ground and bodies in the physics). Beside it, in the same iterations, its anchor: a bare parse
// of the same bytes into a JSON document (counters `load_ms`, `parse_ms`, `x_parse`, `load_avg`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_run.h"
#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/deferred_children.h"
#include "engine/scene/scene_manager.h"
#include "headless_run.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A scene, and the progress key that picks its level.
struct Target {
    const char* scene;
    const char* level_key;
};
const Target targets[] = {{"junglemode", "CurrentLevel"},
                          {"SnowMode", "CurrentLevel2"},
                          {"DesertScene", "CurrentLevel3"},
                          {"MountainScene", "CurrentLevel4"},
                          {"FreeMode", nullptr}};
/// Level 4 (0-based 3) of each mode, one of the larger ones.
constexpr int played_level = 3;

std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double load_average() {
    double one = 0.0;
    return getloadavg(&one, 1) == 1 ? one : 0.0;
}

double ms_since(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void BM_LevelLoad(benchmark::State& state) {
    const Target& target = targets[state.range(0)];
    bench::HeadlessRun run("offroad-bench-mission-load");
    engine::World& world = *run.world;
    if (!run.ok || !world.scenes().load_now("Splash")) {
        state.SkipWithError("the start-up scene did not load");
        return;
    }
    for (int i = 0; i < 11 * 60; ++i) world.frame(1.0 / 60.0); // the splash goes on to the main menu
    world.prefs().set_int("tut", 1);
    if (target.level_key) world.prefs().set_int(target.level_key, played_level);
    const size_t errors_before = engine::Log::get().count(engine::LogLevel::error);

    // What the load reads: the scene's file and each part it read as the level came to life.
    auto read_bytes = [&] {
        std::vector<std::string> texts{file_text(world.scenes().scene_file(target.scene))};
        for (engine::Component* c : world.components())
            if (auto* part = dynamic_cast<engine::DeferredChildren*>(c); part && part->built())
                texts.push_back(file_text(world.scenes().content_dir() / part->file));
        return texts;
    };
    std::vector<std::string> texts;
    double load_ms = 0.0, parse_ms = 0.0;
    for (auto _ : state) {
        world.scenes().load("levelselection");
        world.frame(1.0 / 60.0);
        world.frame(1.0 / 60.0);
        const Clock::time_point start = Clock::now();
        world.scenes().load(target.scene);
        world.frame(1.0 / 60.0); // the request is carried out at the end of this frame
        world.frame(1.0 / 60.0); // the level's first frame: its start-up brings the level to life
        const double ms = ms_since(start);
        load_ms += ms;
        state.SetIterationTime(ms / 1000.0);
        if (texts.empty()) texts = read_bytes();
        const Clock::time_point parse_start = Clock::now();
        for (const std::string& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
        parse_ms += ms_since(parse_start);
    }

    if (world.scenes().active_scene_name() != target.scene) state.SkipWithError("the scene did not become active");
    if (engine::Log::get().count(engine::LogLevel::error) != errors_before)
        state.SkipWithError("the level logged an error");
    size_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    const double n = static_cast<double>(state.iterations());
    state.SetLabel(target.scene);
    state.counters["load_ms"] = load_ms / n;
    state.counters["parse_ms"] = parse_ms / n;
    state.counters["x_parse"] = load_ms / parse_ms;
    state.counters["files"] = static_cast<double>(texts.size());
    state.counters["kb"] = static_cast<double>(bytes) / 1024.0;
    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["load_avg"] = load_average();
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

// Peak resident memory of a whole headless run of each mission mode, 20 s of its first level
// with the autopilot at the wheel, the run's own VmHWM (counter `peak_mb`).
void BM_HeadlessMissionPeakMemory(benchmark::State& state) {
    const Target& target = targets[state.range(0)];
    const auto dir = std::filesystem::temp_directory_path() / "offroad-bench-mission-rss";
    const auto data = dir / "data";
    const auto script = dir / "drive.script";
    bench::ChildRun game;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(script) << "prefs set tut int 1\nat 0.1 autopilot on\nat 20 quit\n";
        game = bench::run_child({OFFROAD_BIN, "--headless", "--scene", target.scene, "--script", script.string(),
                                 "--data-dir", data.string()});
    }
    std::filesystem::remove_all(dir);
    if (!game.ok) {
        state.SkipWithError("the game did not run");
        return;
    }
    state.SetLabel(target.scene);
    state.counters["peak_mb"] = game.peak_rss_mb;
}
BENCHMARK(BM_HeadlessMissionPeakMemory)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
