// The best time of each level: measured from the level's start to its goal, written on completion
// under keys of the game's own only when the drive beat the record, shown on the complete panel,
// and kept apart from every key the menus and levels share.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "backends/null/memory_prefs_backend.h"
#include "engine/app/prefs.h"
#include "level/level_result.h"
#include "mission_world.h"
#include "progress/keys.h"
#include "progress/level_records.h"
#include "sanitized_build.h"

using mission_test::active_goal;
using mission_test::live;
using mission_test::MissionWorld;
using mission_test::ModeNames;

namespace {

namespace keys = progress::keys;

template <class Controller> class BestTimeTest : public ::testing::Test {
  protected:
    using Names = ModeNames<Controller>;

    /// Starts level 3 of the mode, the tutorial seen, and runs its first frame.
    Controller& start() {
        MissionWorld& m = mission;
        m.prefs().set_int(Names::level_key, 3);
        m.prefs().set_int(Names::unlock_key, 3);
        m.prefs().set_int("tut", 1);
        m.load(Names::scene);
        m.frames(1);
        return m.template first<Controller>();
    }
    /// Drives into the goal after `seconds` of game time and opens the complete panel.
    void finish_after(Controller& ctl, double seconds) {
        MissionWorld& m = mission;
        m.seconds(seconds);
        m.trigger(*ctl.playercar, active_goal(m));
        m.frames(1);
        m.seconds(4.1);
        EXPECT_TRUE(live(ctl.compannel));
    }
    /// The level's key.
    std::string key() const { return progress::best_time_key(Controller::mode.number, 3); }

    MissionWorld mission;
};
#ifdef OFFROAD_SANITIZED_BUILD
// The four modes run one template; under the sanitizer (35 times slower) the jungle stands for them.
using Modes = ::testing::Types<level::Controller_Script>;
#else
using Modes = mission_test::AllControllers;
#endif
TYPED_TEST_SUITE(BestTimeTest, Modes);

// A first completion sets the record; a slower one leaves it; a faster one replaces it. The time
// runs from the level's first frame to the goal, not to the panel 4 s later.
TYPED_TEST(BestTimeTest, WrittenOnCompletionOnlyWhenBetterAndShownOnThePanel) {
    struct Case {
        int before;    // hundredths stored before the drive; 0 none
        double drive;  // seconds from the start to the goal
        int after;     // hundredths stored after it
        bool new_best; // the badge
    };
    for (Case c : {Case{0, 20.0, 2002, true}, Case{1500, 20.0, 1500, false}, Case{3000, 20.0, 2002, true}}) {
        SCOPED_TRACE("best before " + std::to_string(c.before));
        level::reset_statics();
        MissionWorld& m = this->mission;
        m.prefs().set_int(this->key(), c.before);
        TypeParam& ctl = this->start();
        this->finish_after(ctl, c.drive);
        // The start-up frame and the outcome check's frame come on top of the drive.
        const int stored = m.prefs().get_int(this->key());
        EXPECT_NEAR(stored, c.after, c.new_best ? 3 : 0);
        level::LevelResult& result = *ctl.ResultDisplay;
        EXPECT_EQ(result.taken->text.substr(0, 6), "0:20.0") << result.taken->text;
        EXPECT_EQ(result.best->text, progress::race_time_text(stored));
        EXPECT_EQ(live(result.new_best), c.new_best);
        EXPECT_EQ(m.errors(), 0u);
    }
}

// Completing changes what it always did (cash, the unlock) and one key more: this level's record.
TYPED_TEST(BestTimeTest, ACompletionWritesNoKeyButItsOwnBesideTheSharedOnes) {
    MissionWorld& m = this->mission;
    m.prefs().set_int("Total_Cash", 100);
    m.prefs().set_int(progress::best_time_key(TypeParam::mode.number, 2), 1234);
    TypeParam& ctl = this->start();
    m.prefs().flush();
    const std::map<std::string, engine::PrefValue> before = m.backends.prefs->values();
    this->finish_after(ctl, 12.0);
    m.prefs().flush();
    std::set<std::string> changed;
    for (const auto& [k, v] : m.backends.prefs->values()) {
        auto old = before.find(k);
        if (old == before.end() || !(old->second == v)) changed.insert(k);
    }
    const std::set<std::string> expected{"Total_Cash", TestFixture::Names::unlock_key, this->key()};
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(m.prefs().get_int(progress::best_time_key(TypeParam::mode.number, 2)), 1234);
}

// Every record key is its own: none is a key the menus and levels share, a vehicle's "gun" key, or
// another level's.
TEST(BestTimeKeys, AreDistinctAndApartFromEverySharedKey) {
    const std::set<std::string> shared{std::string(keys::sound_value),
                                       std::string(keys::music),
                                       std::string(keys::control_type),
                                       std::string(keys::total_cash),
                                       std::string(keys::mode),
                                       std::string(keys::current_level),
                                       std::string(keys::current_level2),
                                       std::string(keys::current_level3),
                                       std::string(keys::current_level4),
                                       std::string(keys::mode_one_level_open),
                                       std::string(keys::mode_two_level_open),
                                       std::string(keys::mode_three_level_open),
                                       std::string(keys::mode_four_level_open),
                                       std::string(keys::episode2_unlock),
                                       std::string(keys::tutorial),
                                       std::string(keys::vehicle)};
    const std::regex gun("gun[0-9]+");
    std::set<std::string> seen;
    for (const progress::MissionMode& mode : progress::mission_modes)
        for (int level = 0; level < 10; ++level) {
            const std::string k = progress::best_time_key(mode.number, level);
            EXPECT_FALSE(shared.count(k)) << k;
            EXPECT_FALSE(std::regex_match(k, gun)) << k;
            EXPECT_TRUE(seen.insert(k).second) << k << " twice";
        }
    EXPECT_EQ(progress::best_time_key(progress::ModeNumber::jungle, 0), "BestTime1_0");
}

TEST(BestTimeKeys, TimesReadAsMinutesSecondsAndHundredths) {
    for (const auto& [hundredths, text] : std::map<int, std::string>{
             {0, "0:00.00"}, {7, "0:00.07"}, {4218, "0:42.18"}, {6000, "1:00.00"}, {72350, "12:03.50"}})
        EXPECT_EQ(progress::race_time_text(hundredths), text);
}

// A drive that ends before the store could be read writes its time into this run's memory only:
// once the store reads, the saved record wins over it, better or not.
TEST(BestTimeKeys, ARunThatCannotReadTheStoreWritesNothingOverTheSavedRecord) {
    const std::string key = progress::best_time_key(progress::ModeNumber::snow, 4);
    for (double drive : {10.0, 90.0}) {
        engine::MemoryPrefsBackend backend({{key, engine::PrefValue::of_int(5000)}});
        backend.set_fail_loads(true);
        {
            engine::Prefs prefs(backend, 0.0);
            const progress::LevelTime t =
                progress::LevelRecords(prefs).record(progress::ModeNumber::snow, 4, drive);
            EXPECT_TRUE(t.new_best) << "nothing read, so nothing to beat";
            EXPECT_FALSE(prefs.flush());
            EXPECT_EQ(backend.values().at(key), engine::PrefValue::of_int(5000));
            backend.set_fail_loads(false);
            EXPECT_TRUE(prefs.flush());
            EXPECT_EQ(prefs.get_int(key), 5000);
        }
        EXPECT_EQ(backend.values().at(key), engine::PrefValue::of_int(5000));
    }
}

} // namespace
