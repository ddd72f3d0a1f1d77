// How long a large scene takes to read: a level the size of the biggest mission (2,000 objects,
// nested, with references and lists) must build well within a loading screen's frame budget.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/null/null_services.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_test_types.h"

namespace {

using nlohmann::json;

// The sizes multiply down the tree: 20 sections, 20 * 9 = 180 segments and 180 * 10 = 1,800 props
// make 2,000 objects. The wrap-around arithmetic in make_scene_text uses the first two, so they
// can change freely, but Prop3 and Prop9 are named there by number.
constexpr int sections = 20;
constexpr int segments_per_section = 9;
constexpr int props_per_segment = 10;

// Spreads objects by their indices, so transforms vary without random numbers: (2, 3, 4) gives
// position (20, 1.5, 8) and a middle rotation value of 2 * 15 + 3 = 33.
json transform_at(int a, int b, int c) {
    return {
        {"position", {a * 10.0, b * 0.5, c * 2.0}}, {"rotation", {0.0, a * 15.0 + b, 0.0}}, {"scale", {1, 1, 1}}};
}

// Must spell names exactly as make_scene_text gives them to the objects, since the references are
// these strings.
std::string segment_path(int section, int segment) {
    return "Section" + std::to_string(section) + "/Segment" + std::to_string(segment);
}

/// 20 sections of 9 segments of 10 props: 2,000 objects. Every segment wires itself to its
/// neighbours (one reference forward in the file, one back), to a prop's gauge and to a list of
/// its props; every third prop carries a gauge, and each section a light.
std::string make_scene_text() {
    json objects = json::array();
    for (int s = 0; s < sections; ++s) {
        json section = {{"name", "Section" + std::to_string(s)},
                        {"tag", "Level"},
                        {"transform", transform_at(s, 0, 0)},
                        {"components", {{{"type", "Light"}, {"fields", {{"type", "point"}, {"range", 25.0}}}}}},
                        {"children", json::array()}};
        for (int g = 0; g < segments_per_section; ++g) {
            const std::string path = segment_path(s, g);
            json props = json::array();
            json stops = json::array();
            for (int p = 0; p < props_per_segment; ++p) {
                json prop = {{"name", "Prop" + std::to_string(p)}, {"transform", transform_at(s, g, p)}};
                // Props 0, 3, 6 and 9 pass this test, so a segment holds four gauges. The
                // outermost braces make a list of one component, not a bare object.
                if (p % 3 == 0)
                    prop["components"] = {{{"type", "Gauge"},
                                           {"fields",
                                            {{"number", p},
                                             {"ratio", 0.25},
                                             {"flag", true},
                                             {"label", "prop"},
                                             {"offset", {0, 1, 0}}}}}};
                // The last prop of each segment is inactive, yet it still carries a gauge and is
                // still listed in the stops.
                if (p == 9) prop["active"] = false;
                props.push_back(std::move(prop));
                stops.push_back(path + "/Prop" + std::to_string(p));
            }
            // Segments are numbered straight through all sections and the chain closes into a
            // ring: the last one, 19 * 9 + 8 = 179, gets (179 + 1) % 180 = 0, which is
            // Section0/Segment0.
            const int next = (s * segments_per_section + g + 1) % (sections * segments_per_section);
            // The whole count is added before subtracting one because % keeps a negative sign in
            // C++: segment 0 gives 179, split below into section 19 and segment 8, where a plain
            // -1 would make a bad path.
            const int prev = (s * segments_per_section + g + sections * segments_per_section - 1) %
                             (sections * segments_per_section);
            // Prop3 is a multiple of three, so the gauge path ends at a prop that has one.
            json wiring = {{"forward", segment_path(next / segments_per_section, next % segments_per_section)},
                           {"backward", segment_path(prev / segments_per_section, prev % segments_per_section)},
                           {"gauge", path + "/Prop3"},
                           {"times", {90, 95, 100, 105}},
                           {"stops", stops},
                           {"paint", "Red"}};
            section["children"].push_back({{"name", "Segment" + std::to_string(g)},
                                           {"transform", transform_at(s, g, 0)},
                                           {"components", {{{"type", "Wiring"}, {"fields", wiring}}}},
                                           {"children", std::move(props)}});
        }
        objects.push_back(std::move(section));
    }
    // The sun names Section0, which carries a Light, and the skybox names the material BenchWorld
    // registers.
    json scene = {{"name", "bench"},
                  {"render_settings", {{"skybox", "Red"}, {"sun", "Section0"}, {"fog", true}}},
                  {"objects", std::move(objects)}};
    return scene.dump();
}

/// A world that knows the test types and the one material the scene names.
struct BenchWorld {
    // Members are built before this body runs, so the world already exists here. Types and
    // material go in before any load.
    BenchWorld() {
        scene_test::register_types(world.registry());
        world.assets().add<engine::Material>("Red");
    }
    engine::World world{engine::make_null_services()};
};

// Adds to n without clearing it, so one counter can run over several roots.
void count_objects(const engine::GameObject& o, int& n) {
    ++n;
    for (const auto& c : o.children()) count_objects(*c, n);
}

// Only a null scene skips the run, with the first error as its message; returning then keeps the
// walk below from dereferencing it.
void check_loaded(benchmark::State& state, const std::unique_ptr<engine::Scene>& scene,
                  const std::vector<std::string>& errors) {
    if (!scene) {
        state.SkipWithError(errors.empty() ? "no scene" : errors.front().c_str());
        return;
    }
    int n = 0;
    for (const auto& root : scene->roots) count_objects(*root, n);
    state.counters["objects"] = n;
}

void BM_ParseAndLoadScene(benchmark::State& state) {
    const std::string text = make_scene_text();
    BenchWorld bench;
    for (auto _ : state) {
        std::vector<std::string> errors;
        // The parsed document is a temporary, so parsing and freeing it both fall inside the timed
        // part.
        auto scene = engine::load_scene_json(bench.world, json::parse(text), "bench.json", errors);
        state.PauseTiming();
        check_loaded(state, scene, errors);
        // Freed while the clock is stopped; left to the end of the loop body, the teardown would
        // be timed as loading.
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndLoadScene)->Unit(benchmark::kMillisecond);

void BM_LoadParsedScene(benchmark::State& state) {
    // Parsed from text once, outside the loop, so the loader sees the same document as in the
    // benchmark above and the gap between the two results is roughly the cost of parsing.
    const json data = json::parse(make_scene_text());
    BenchWorld bench;
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto scene = engine::load_scene_json(bench.world, data, "bench.json", errors);
        state.PauseTiming();
        check_loaded(state, scene, errors);
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadParsedScene)->Unit(benchmark::kMillisecond);

} // namespace
