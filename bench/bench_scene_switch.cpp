// What a scene switch costs as scenes grow: building a scene from parsed JSON (objects,
// components, every reference path resolved) and unloading a live one (every component hears
// on_disable and on_destroy, every handle empties). 200, 2,000 and 20,000 objects, flat (every
// object a root) and nested (groups of a root and nine children). Both grow in step with the
// objects: 2,000 to 20,000 may cost at most 12 times as much. The fitted line and its RMS are
// printed after each family (the "BigO" and "RMS" rows). On a shared machine the wall-clock
// growth wanders with what other work does to the memory system; bench/count-scene-switch counts
// the same two steps' instructions and cache misses, which do not.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_test_types.h"

namespace {

using nlohmann::json;

constexpr int group_size = 10;

/// The path of object `i` of `count`: "Obj7" flat, "Group0/Item7" nested (item 0 is the root).
std::string path_of(int i, int count, bool nested) {
    i = (i + count) % count;
    if (!nested) return "Obj" + std::to_string(i);
    const std::string group = "Group" + std::to_string(i / group_size);
    return i % group_size == 0 ? group : group + "/Item" + std::to_string(i % group_size);
}

/// One object: a transform, a gauge, and wiring to its neighbours by path.
json object_json(int i, int count, bool nested) {
    const std::string path = path_of(i, count, nested);
    return {{"name", path.substr(path.rfind('/') + 1)},
            {"transform", {{"position", {i * 0.5, 0.0, i * 0.25}}}},
            {"components",
             {{{"type", "Gauge"}, {"fields", {{"number", i}, {"ratio", 0.5}}}},
              {{"type", "Wiring"},
               {"fields",
                {{"forward", path_of(i + 1, count, nested)},
                 {"backward", path_of(i - 1, count, nested)},
                 {"stops", {path_of(i + count / 2, count, nested)}}}}}}}};
}

json make_scene(int count, bool nested) {
    json objects = json::array();
    for (int i = 0; i < count; ++i) {
        if (!nested) {
            objects.push_back(object_json(i, count, false));
        } else if (i % group_size == 0) {
            json root = object_json(i, count, true);
            root["children"] = json::array();
            for (int k = 1; k < group_size && i + k < count; ++k)
                root["children"].push_back(object_json(i + k, count, true));
            objects.push_back(std::move(root));
        }
    }
    return {{"name", "bench"}, {"objects", std::move(objects)}};
}

/// A world that knows the test types.
struct BenchWorld {
    BenchWorld() {
        engine::Log::get().set_echo(false);
        scene_test::register_types(world.registry());
    }
    std::unique_ptr<engine::Scene> build(const json& data, benchmark::State& state) {
        std::vector<std::string> errors;
        auto scene = engine::load_scene_json(world, data, "bench.json", errors);
        if (!scene) state.SkipWithError(errors.empty() ? "no scene" : errors.front().c_str());
        return scene;
    }
    engine::World world{engine::make_null_services()};
};

void report(benchmark::State& state, int count) {
    state.SetComplexityN(count);
    state.counters["per_object"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Parsed JSON to a built scene, nothing brought to life.
void BM_BuildScene(benchmark::State& state, bool nested) {
    const int count = static_cast<int>(state.range(0));
    const json data = make_scene(count, nested);
    BenchWorld bench;
    for (auto _ : state) {
        auto scene = bench.build(data, state);
        if (!scene) return;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    report(state, count);
}

/// The timed unload, on its own so that a cache simulator can count it and nothing else.
[[gnu::noinline]] void unload_scene(engine::World& world) {
    world.replace_scene(std::make_unique<engine::Scene>());
}

/// Walks a buffer larger than the last-level cache, so what follows starts cold.
void chill_caches() {
    static std::vector<char> buffer(64 << 20);
    for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

/// A live scene replaced by an empty one: every object goes, one root after another. A scene
/// goes long after it was built, its objects out of the caches: every size starts cold, or a
/// small scene still warm from its build would look cheaper per object than a large one.
void BM_UnloadScene(benchmark::State& state, bool nested) {
    const int count = static_cast<int>(state.range(0));
    const json data = make_scene(count, nested);
    BenchWorld bench;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = bench.build(data, state);
        if (!scene) return;
        bench.world.replace_scene(std::move(scene));
        if (static_cast<int>(bench.world.objects().size()) != count) {
            state.SkipWithError("the scene did not come to life whole");
            return;
        }
        chill_caches();
        state.ResumeTiming();
        unload_scene(bench.world);
    }
    report(state, count);
}

BENCHMARK_CAPTURE(BM_BuildScene, flat, false)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_BuildScene, nested, true)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_UnloadScene, flat, false)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_UnloadScene, nested, true)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
