// What the progress store costs a frame, and what a flush costs on the real file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/null/memory_prefs_backend.h"
#include "backends/sqlite/sqlite_prefs_backend.h"
#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "progress/keys.h"

// Counts heap allocations so the frame benchmark can prove a frame's traffic makes none.
namespace {
std::atomic<uint64_t> g_allocations{0};
}
void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace keys = progress::keys;

// A save as the game has it mid-career.
void fill(engine::Prefs& prefs) {
    prefs.set_float(keys::sound_value, 0.8f);
    for (std::string_view key : {keys::music, keys::control_type, keys::total_cash, keys::mode, keys::current_level,
                                 keys::current_level2, keys::current_level3, keys::current_level4,
                                 keys::mode_one_level_open, keys::mode_two_level_open, keys::mode_three_level_open,
                                 keys::mode_four_level_open, keys::episode2_unlock, keys::tutorial, keys::vehicle})
        prefs.set_int(key, 1);
    for (int i = 0; i < 12; ++i) prefs.set_int(progress::gun_key(i), 1);
    prefs.flush();
}

// One frame of the game's store traffic: the volume slider writes, the HUD reads four ints.
inline int32_t frame_on_prefs(engine::Prefs& prefs, float v) {
    prefs.set_float("soundvalue", v);
    return prefs.get_int("Total_Cash") + prefs.get_int("CurrentLevel") + prefs.get_int("vehicle") +
           prefs.get_int("ModeOnelevelOpen");
}

// The least a store could do: a bare map keyed by std::string, no kinds, no dirty marks. It looks
// keys up as they come (transparent hashing), so a key longer than the short-string buffer
// ("ModeOnelevelOpen") costs no allocation, as it costs the store none.
struct BareValue {
    int32_t i = 0;
    float f = 0.0f;
};
struct BareHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using BareMap = std::unordered_map<std::string, BareValue, BareHash, std::equal_to<>>;

BareMap make_bare() {
    BareMap map;
    for (const char* key :
         {"soundvalue", "music", "ControllType", "Total_Cash", "mode", "CurrentLevel", "CurrentLevel2",
          "CurrentLevel3", "CurrentLevel4", "ModeOnelevelOpen", "ModeTwolevelOpen", "ModeThreelevelOpen",
          "ModeFourlevelOpen", "Episode2Unlock", "tut", "vehicle"})
        map[key] = BareValue{1, 0.0f};
    for (int i = 0; i < 12; ++i) map["gun" + std::to_string(i)] = BareValue{1, 0.0f};
    return map;
}

inline int32_t bare_get(const BareMap& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.i;
}

inline int32_t frame_on_bare(BareMap& map, float v) {
    map.find(std::string_view("soundvalue"))->second.f = v;
    return bare_get(map, "Total_Cash") + bare_get(map, "CurrentLevel") + bare_get(map, "vehicle") +
           bare_get(map, "ModeOnelevelOpen");
}

void BM_FrameTraffic_Prefs(benchmark::State& state) {
    engine::MemoryPrefsBackend backend;
    engine::Prefs prefs(backend);
    fill(prefs);
    float v = 0.0f;
    uint64_t allocations_before = g_allocations.load();
    for (auto _ : state) {
        v += 0.001f;
        benchmark::DoNotOptimize(frame_on_prefs(prefs, v));
    }
    uint64_t allocations = g_allocations.load() - allocations_before;
    state.counters["allocs"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("a frame's store traffic allocated");
}
BENCHMARK(BM_FrameTraffic_Prefs);

void BM_FrameTraffic_BareMap(benchmark::State& state) {
    BareMap map = make_bare();
    float v = 0.0f;
    uint64_t allocations_before = g_allocations.load();
    for (auto _ : state) {
        v += 0.001f;
        benchmark::DoNotOptimize(frame_on_bare(map, v));
    }
    uint64_t allocations = g_allocations.load() - allocations_before;
    state.counters["allocs"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("the anchor allocated: it is no fair anchor");
}
BENCHMARK(BM_FrameTraffic_BareMap);

// Both kinds of frame timed side by side in one run, so the ratio is read off one line.
void BM_FrameTraffic_Ratio(benchmark::State& state) {
    engine::MemoryPrefsBackend backend;
    engine::Prefs prefs(backend);
    fill(prefs);
    BareMap map = make_bare();
    constexpr int frames = 2000;
    using Clock = std::chrono::steady_clock;
    Clock::duration prefs_time{}, bare_time{};
    float v = 0.0f;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) benchmark::DoNotOptimize(frame_on_prefs(prefs, v += 0.001f));
        auto t1 = Clock::now();
        for (int i = 0; i < frames; ++i) benchmark::DoNotOptimize(frame_on_bare(map, v += 0.001f));
        auto t2 = Clock::now();
        prefs_time += t1 - t0;
        bare_time += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * frames;
    state.counters["prefs_ns"] = std::chrono::duration<double, std::nano>(prefs_time).count() / n;
    state.counters["bare_ns"] = std::chrono::duration<double, std::nano>(bare_time).count() / n;
    state.counters["ratio"] = static_cast<double>(prefs_time.count()) / static_cast<double>(bare_time.count());
}
BENCHMARK(BM_FrameTraffic_Ratio);

// A flush of 30 changed keys to the store file, as after a finished race.
void BM_Flush30Keys_Sqlite(benchmark::State& state) {
    engine::Log::get().set_echo(false);
    const auto dir = std::filesystem::temp_directory_path() / ("offroad-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::Prefs prefs(std::make_unique<engine::SqlitePrefsBackend>(dir / "progress.db"));
        std::string names[30];
        for (int k = 0; k < 30; ++k) names[k] = k < 12 ? progress::gun_key(k) : "stat" + std::to_string(k);
        int32_t n = 0;
        for (auto _ : state) {
            ++n;
            for (const std::string& key : names) prefs.set_int(key, n);
            if (!prefs.flush()) state.SkipWithError("flush failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Flush30Keys_Sqlite)->Unit(benchmark::kMicrosecond);

} // namespace
