#include "engine/app/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/null/memory_prefs_backend.h"

using engine::MemoryPrefsBackend;
using engine::Prefs;
using engine::PrefValue;

namespace {

using Batch = std::vector<std::pair<std::string, PrefValue>>;

// Batches arrive in hash order; tests compare them as sets of keys.
std::map<std::string, PrefValue> as_map(const Batch& batch) { return {batch.begin(), batch.end()}; }

} // namespace

TEST(PrefsTest, MissingKeysAndKindMismatchesReadZero) {
    MemoryPrefsBackend backend({{"cash", PrefValue::of_int(250)}, {"volume", PrefValue::of_float(0.75f)}});
    Prefs prefs(backend);

    EXPECT_EQ(prefs.get_int("cash"), 250);
    EXPECT_EQ(prefs.get_float("volume"), 0.75f);
    EXPECT_EQ(prefs.get_int("nothing"), 0);
    EXPECT_EQ(prefs.get_float("nothing"), 0.0f);
    EXPECT_EQ(prefs.get_float("cash"), 0.0f);
    EXPECT_EQ(prefs.get_int("volume"), 0);
    // Keys are exact: neither case nor trailing characters are folded.
    EXPECT_EQ(prefs.get_int("Cash"), 0);
    EXPECT_EQ(prefs.get_int("cash "), 0);
    EXPECT_EQ(prefs.find("volume"), PrefValue::of_float(0.75f));
    EXPECT_FALSE(prefs.find("Cash").has_value());
    EXPECT_FALSE(prefs.has_dirty());
}

TEST(PrefsTest, WritingTheOtherKindReplacesTheKey) {
    MemoryPrefsBackend backend({{"level", PrefValue::of_int(4)}});
    Prefs prefs(backend);

    prefs.set_float("level", 2.5f);
    EXPECT_EQ(prefs.get_int("level"), 0);
    EXPECT_EQ(prefs.get_float("level"), 2.5f);
    prefs.set_int("level", -7);
    EXPECT_EQ(prefs.get_int("level"), -7);
    EXPECT_EQ(prefs.get_float("level"), 0.0f);

    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(backend.values().at("level"), PrefValue::of_int(-7));
    EXPECT_EQ(prefs.entries().size(), 1u);
}

TEST(PrefsTest, FlushWritesOnlyChangedKeysInOneBatch) {
    MemoryPrefsBackend backend({{"a", PrefValue::of_int(1)}, {"b", PrefValue::of_int(2)}});
    Prefs prefs(backend);

    prefs.set_int("a", 10);
    prefs.set_int("a", 11); // a key written twice goes out once, with its last value
    prefs.set_float("c", 0.5f);
    prefs.set_int("b", 2); // the value it already holds
    EXPECT_TRUE(prefs.has_dirty());
    ASSERT_TRUE(prefs.flush());

    EXPECT_EQ(backend.batches_written(), 1u);
    EXPECT_EQ(as_map(backend.last_batch()),
              (std::map<std::string, PrefValue>{{"a", PrefValue::of_int(11)}, {"c", PrefValue::of_float(0.5f)}}));
    EXPECT_FALSE(prefs.has_dirty());

    // Nothing changed since: no batch at all.
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(backend.write_attempts(), 1u);
}

TEST(PrefsTest, FloatChangesAreSeenBitForBit) {
    MemoryPrefsBackend backend({{"z", PrefValue::of_float(0.0f)}});
    Prefs prefs(backend);

    // -0 equals 0 as a number, but the player's store must hold what the game wrote.
    prefs.set_float("z", -0.0f);
    EXPECT_TRUE(prefs.has_dirty());
    ASSERT_TRUE(prefs.flush());
    EXPECT_TRUE(std::signbit(backend.values().at("z").f));

    // A NaN written again is no change, even though NaN != NaN.
    prefs.set_float("n", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(prefs.flush());
    prefs.set_float("n", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.has_dirty());
}

TEST(PrefsTest, FlushIfDueFlushesAtMostOnceASecond) {
    MemoryPrefsBackend backend;
    Prefs prefs(backend);

    // Each step: the time of a frame, an optional write made that frame, and the batch count after it.
    struct Step {
        double now;
        const char* write;
        size_t batches;
    };
    const Step steps[] = {
        {0.0, "a", 0},                                            // the first frame starts the clock
        {0.5, "b", 0},     {0.99, nullptr, 0}, {1.0, nullptr, 1}, // one second since the clock started
        {1.2, "c", 1},     {1.9, nullptr, 1},  {2.0, nullptr, 2}, // one second since the last flush
        {2.5, nullptr, 2}, {9.0, nullptr, 2},                     // nothing to write, nothing written
        {10.0, "d", 3}, // idle for long: the first change goes out at once
        {10.1, "e", 3},    {10.9, nullptr, 3}, {11.0, nullptr, 4},
    };
    for (const Step& step : steps) {
        if (step.write) prefs.set_int(step.write, 1);
        prefs.flush_if_due(step.now);
        EXPECT_EQ(backend.batches_written(), step.batches) << "at t=" << step.now;
    }
    EXPECT_FALSE(prefs.has_dirty());
}

TEST(PrefsTest, SixtyFramesOfASixtiethCountAsOneSecond) {
    MemoryPrefsBackend backend;
    Prefs prefs(backend);
    double now = 0.0;
    prefs.flush_if_due(now);
    prefs.set_int("a", 1);
    for (int frame = 0; frame < 60; ++frame) {
        now += 1.0 / 60.0;
        prefs.flush_if_due(now);
    }
    EXPECT_EQ(backend.batches_written(), 1u);
}

TEST(PrefsTest, FailedWriteStaysDirtyAndIsRetried) {
    MemoryPrefsBackend backend;
    Prefs prefs(backend);
    prefs.flush_if_due(0.0);

    backend.set_fail_writes(true);
    prefs.set_int("cash", 500);
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(prefs.has_dirty());
    EXPECT_EQ(prefs.get_int("cash"), 500); // the game runs on from the cache

    // A failing disk is tried once a second, not every frame.
    size_t attempts_before = backend.write_attempts();
    for (int frame = 1; frame <= 120; ++frame) prefs.flush_if_due(frame / 60.0);
    EXPECT_EQ(backend.write_attempts() - attempts_before, 2u);

    prefs.set_float("volume", 0.25f);
    backend.set_fail_writes(false);
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.has_dirty());
    EXPECT_EQ(as_map(backend.last_batch()),
              (std::map<std::string, PrefValue>{{"cash", PrefValue::of_int(500)},
                                                {"volume", PrefValue::of_float(0.25f)}}));
}

// Until the store has been read nothing reaches it: the read is retried at the flush cadence,
// changes waiting or not. What this run computed meanwhile came from reads that found nothing, so
// the saved keys win and only the keys the store lacks are written.
TEST(PrefsTest, UnreadStoreIsRetriedNeverWrittenAndItsSavedKeysWin) {
    using Map = std::map<std::string, PrefValue>;
    const Map saved = {
        {"cash", PrefValue::of_int(12345)}, {"level", PrefValue::of_int(5)}, {"volume", PrefValue::of_float(0.5f)}};
    struct Case {
        const char* name;
        std::function<void(Prefs&)> before_read;
        Map after; // the cache and the backend once read and flushed
        Map batch; // what the flush wrote; empty: nothing
    };
    const Case cases[] = {
        {"nothing changed", [](Prefs&) {}, saved, {}},
        {"values computed from the empty cache",
         [](Prefs& p) {
             p.set_int("cash", p.get_int("cash") + 500); // a level won from 0
             p.set_int("level", 1);
             p.set_float("volume", 1.0f); // the main menu's start value
             p.set_int("tut", 1);
         },
         {{"cash", PrefValue::of_int(12345)},
          {"level", PrefValue::of_int(5)},
          {"volume", PrefValue::of_float(0.5f)},
          {"tut", PrefValue::of_int(1)}},
         {{"tut", PrefValue::of_int(1)}}},
        {"a reset",
         [](Prefs& p) {
             EXPECT_FALSE(p.reset());
             p.set_int("level", 2);
         },
         {{"level", PrefValue::of_int(2)}},
         {{"level", PrefValue::of_int(2)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPrefsBackend backend(saved);
        backend.set_fail_loads(true);
        Prefs prefs(backend);
        EXPECT_FALSE(prefs.in_memory_only()) << "nothing has needed the store yet";
        EXPECT_EQ(prefs.get_int("cash"), 0);
        EXPECT_TRUE(prefs.in_memory_only());
        EXPECT_TRUE(prefs.take_unread_notice());
        EXPECT_FALSE(prefs.take_unread_notice()) << "the player is told once";
        c.before_read(prefs);

        const size_t loads_before = backend.load_attempts();
        prefs.flush_if_due(0.0);
        for (int frame = 1; frame <= 180; ++frame) EXPECT_FALSE(prefs.flush_if_due(frame / 60.0));
        EXPECT_EQ(backend.load_attempts() - loads_before, 3u) << "once a second";
        EXPECT_EQ(backend.write_attempts(), 0u);
        EXPECT_EQ(backend.values(), saved);
        EXPECT_EQ(prefs.revision(), 0u);

        backend.set_fail_loads(false);
        EXPECT_TRUE(prefs.flush_if_due(4.0));
        EXPECT_TRUE(prefs.loaded());
        EXPECT_FALSE(prefs.in_memory_only());
        EXPECT_EQ(prefs.revision(), 1u) << "copies of keys are read again";
        EXPECT_FALSE(prefs.has_dirty());
        const auto entries = prefs.entries();
        EXPECT_EQ(Map(entries.begin(), entries.end()), c.after);
        EXPECT_EQ(backend.values(), c.after);
        EXPECT_EQ(backend.batches_written() ? as_map(backend.last_batch()) : Map{}, c.batch);
    }
}

// A store read in time (at construction, or by a retry before anything used a key) is simply
// the progress: nobody is told anything and no copy needs reading again.
TEST(PrefsTest, AStoreReadBeforeAnyKeyIsUsedNeedsNoNotice) {
    MemoryPrefsBackend backend({{"cash", PrefValue::of_int(7)}});
    backend.set_fail_loads(true);
    Prefs prefs(backend);
    backend.set_fail_loads(false);
    prefs.flush_if_due(0.0);
    EXPECT_TRUE(prefs.flush_if_due(1.0));
    EXPECT_EQ(prefs.get_int("cash"), 7);
    EXPECT_FALSE(prefs.take_unread_notice());
    EXPECT_FALSE(prefs.in_memory_only());
    EXPECT_EQ(prefs.revision(), 0u);
}

TEST(PrefsTest, EntriesAreSortedByKey) {
    MemoryPrefsBackend backend({{"tut", PrefValue::of_int(1)}, {"Total_Cash", PrefValue::of_int(90)}});
    Prefs prefs(backend);
    prefs.set_float("soundvalue", 0.5f);
    prefs.set_int("CurrentLevel", 3);
    prefs.set_int("gun10", 1);
    prefs.set_int("gun2", 1);

    std::vector<std::string> keys;
    for (const auto& [key, value] : prefs.entries()) keys.push_back(key);
    // Byte order: capitals first, and "gun10" before "gun2".
    EXPECT_EQ(keys, (std::vector<std::string>{"CurrentLevel", "Total_Cash", "gun10", "gun2", "soundvalue", "tut"}));
    EXPECT_EQ(prefs.entries().front().second, PrefValue::of_int(3));
}

TEST(PrefsTest, ResetClearsCacheAndBackend) {
    MemoryPrefsBackend backend({{"cash", PrefValue::of_int(100)}, {"level", PrefValue::of_int(5)}});
    Prefs prefs(backend);
    prefs.set_int("fresh", 1);

    EXPECT_TRUE(prefs.reset());
    EXPECT_EQ(prefs.get_int("cash"), 0);
    EXPECT_TRUE(prefs.entries().empty());
    EXPECT_TRUE(backend.values().empty());
    EXPECT_FALSE(prefs.has_dirty());
}

TEST(PrefsTest, RefusedResetIsRetriedBeforeNewValuesAreWritten) {
    MemoryPrefsBackend backend({{"cash", PrefValue::of_int(100)}});
    Prefs prefs(backend);

    backend.set_fail_writes(true);
    EXPECT_FALSE(prefs.reset());
    EXPECT_EQ(prefs.get_int("cash"), 0);
    EXPECT_TRUE(prefs.has_dirty());
    prefs.set_int("level", 2);

    backend.set_fail_writes(false);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(backend.values(), (std::map<std::string, PrefValue>{{"level", PrefValue::of_int(2)}}));
}

TEST(PrefsTest, OwnsABackendHandedOver) {
    auto backend =
        std::make_unique<MemoryPrefsBackend>(std::map<std::string, PrefValue>{{"k", PrefValue::of_int(9)}});
    Prefs prefs(std::move(backend));
    EXPECT_EQ(prefs.get_int("k"), 9);
    prefs.set_int("k", 10);
    EXPECT_TRUE(prefs.flush());
}
