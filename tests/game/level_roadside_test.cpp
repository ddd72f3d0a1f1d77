// Roadside triggers: the checkpoint route, the falling stone and the crowd.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "backends/null/null_audio_out.h"
#include "backends/null/null_physics.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_registry.h"
#include "level/audiancecreater.h"
#include "level/audiancescript.h"
#include "level/checkpoints.h"
#include "level/checkpoints_script.h"
#include "level/dropstone.h"
#include "mission_world.h"

using level::CheckpointsScript;
using mission_test::MissionWorld;
using mission_test::start_level;

namespace {

class LevelRoadsideTest : public ::testing::Test {
  protected:
    // world is bound to a member of m, so m has to be declared before it; members are initialised
    // in declaration order. The Player tag is what sets the roadside triggers off.
    LevelRoadsideTest() : world(m.world()), player(world.create_object("Car")) { player.tag = "Player"; }

    /// A route of `count` inactive checkpoints under one sequencer starting at `counter`.
    CheckpointsScript& route(int count, int counter) {
        engine::GameObject& coin = world.create_object("CoinSound");
        auto& sound = coin.add_component<engine::AudioSource>();
        // Without this the source could sound by itself at scene start and add to the number that
        // coins() returns.
        sound.play_on_awake = false;
        sound.clip = engine::Ref<engine::AudioClip>(world.assets().find<engine::AudioClip>("Coin"));
        engine::GameObject& root = world.create_object("Route");
        auto& seq = root.add_component<CheckpointsScript>();
        // Set before the frame below, in which the sequencer offers its first checkpoint; a
        // counter of 2 makes it begin with the third.
        seq.counter = counter;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& point = world.create_object("Checkpoint" + std::to_string(i), &root);
            // Every point starts hidden, so one that is live later was switched on by the
            // sequencer.
            point.set_active(false);
            point.add_component<level::checkpoints>().coinsound = engine::Ref<engine::AudioSource>(sound);
            seq.allcheckpoints.push_back(engine::Ref<engine::GameObject>(point));
        }
        // Runs the sequencer's start, so callers receive a route that already offers a checkpoint.
        m.frames(1);
        return seq;
    }
    /// A held stone and the trigger that releases it.
    struct StoneTrap {
        // Both are references into the world, so the trap is usable only while its objects exist.
        engine::GameObject& trigger;
        engine::Rigidbody& stone;
    };
    StoneTrap stone_trap() {
        engine::GameObject& stone = world.create_object("Stone");
        auto& body = stone.add_component<engine::Rigidbody>();
        // A kinematic body is not moved by gravity, which holds the stone until the trigger clears
        // the flag.
        body.is_kinematic = true;
        engine::GameObject& trap = world.create_object("StoneTrigger");
        trap.add_component<level::dropstone>().stone = engine::Ref<engine::GameObject>(stone);
        return {trap, body};
    }
    /// A crowd stand with `people` hidden members.
    level::audiancecreater& crowd(int people) {
        engine::GameObject& stand = world.create_object("Crowd");
        auto& crowd = stand.add_component<level::audiancecreater>();
        // Both crowd components sit on the stand, so the tests trigger the stand itself rather
        // than a person.
        stand.add_component<level::audiancescript>();
        for (int i = 0; i < people; ++i) {
            engine::GameObject& person = world.create_object("Person" + std::to_string(i), &stand);
            person.set_active(false);
            crowd.people.push_back(engine::Ref<engine::GameObject>(person));
        }
        return crowd;
    }
    /// Indexes of the checkpoints that are live now.
    static std::vector<int> offered(const CheckpointsScript& seq) {
        std::vector<int> out;
        for (int i = 0; i < seq.allcheckpoints.size(); ++i)
            if (mission_test::live(seq.allcheckpoints[i])) out.push_back(i);
        return out;
    }
    // Counts over the whole playback history, so a test that runs several routes has to subtract
    // the count taken before each one.
    int coins() const {
        const auto& played = m.backends.audio->played();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "Coin"; }));
    }

    MissionWorld m;
    engine::World& world;
    engine::GameObject& player;
};

TEST_F(LevelRoadsideTest, RouteOffersOneCheckpointAtATimeAndRemovesItselfAfterTheLast) {
    struct Case {
        int count, counter;
        // An empty last entry stands for the finished route. The list therefore has one entry more
        // than there are takes: {0}, {1}, {2}, {} means three takes and three coins.
        std::vector<std::vector<int>> offered_after_each_take; // starting with the scene start
    };
    const Case cases[] = {
        {3, 0, {{0}, {1}, {2}, {}}}, {1, 0, {{0}, {}}}, {3, 2, {{2}, {}}}, // 0 and 1 never appear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("route of " + std::to_string(c.count) + " from " + std::to_string(c.counter));
        // The shared instance is static and would otherwise carry over from the previous case.
        level::reset_statics();
        CheckpointsScript& seq = route(c.count, c.counter);
        EXPECT_EQ(CheckpointsScript::instance.get(), &seq);
        // The sequencer is destroyed during the loop, which leaves seq dangling. The handle tests
        // false once its target is gone, so only the handle is used from there on.
        engine::Ref<CheckpointsScript> handle(seq);
        // Copied out because the sequencer's own list disappears with it. The copies also cover
        // checkpoints that were never offered, such as 0 and 1 when the counter starts at 2.
        std::vector<engine::Ref<engine::GameObject>> points(seq.allcheckpoints.begin(), seq.allcheckpoints.end());
        const int coins_before = coins();
        for (const std::vector<int>& want : c.offered_after_each_take) {
            if (want.empty()) break;
            ASSERT_TRUE(handle);
            EXPECT_EQ(offered(*handle), want);
            m.trigger(player, *handle->allcheckpoints[want.front()]);
            // Lets the take finish, so the next checkpoint is offered, or the route removed,
            // before the next look.
            m.frames(1);
        }
        EXPECT_FALSE(handle) << "the sequencer went with its last checkpoint";
        EXPECT_FALSE(CheckpointsScript::instance);
        for (const auto& point : points) EXPECT_FALSE(point) << "no checkpoint remains";
        EXPECT_EQ(coins() - coins_before, static_cast<int>(c.offered_after_each_take.size()) - 1);
    }
}

TEST_F(LevelRoadsideTest, StoneIsReleasedOnceAndCrowdAppears) {
    auto [trap, body] = stone_trap();
    // The explicit this-> is needed: the new variable hides the member function of the same name
    // within its own initialiser.
    level::audiancecreater& crowd = this->crowd(3);
    engine::GameObject& stand = crowd.game_object();
    m.frames(1);
    // Changes made while setting up are left out by comparing against this count.
    const size_t changes_before = m.backends.physics->body_changes().size();

    // The second pass repeats both triggers on a stone already released and a crowd already shown.
    // The flag alone would look the same after two releases, hence the count of body changes.
    for (int pass = 0; pass < 2; ++pass) {
        m.trigger(player, trap);
        m.trigger(player, stand);
        m.frames(1);
    }
    EXPECT_FALSE(body.is_kinematic);
    EXPECT_EQ(m.backends.physics->body_changes().size() - changes_before, 1u) << "released once";
    for (const auto& person : crowd.people) EXPECT_TRUE(person->active_self());
    EXPECT_TRUE(engine::Log::get().contains("audiance"));
    EXPECT_EQ(m.errors(), 0u);
}

TEST_F(LevelRoadsideTest, OnlyThePlayerSetsThemOff) {
    CheckpointsScript& seq = route(2, 0);
    auto [trap, body] = stone_trap();
    level::audiancecreater& one = crowd(1);
    engine::GameObject& stand = one.game_object();
    engine::GameObject& person = *one.people[0];
    // Removes earlier lines so that the search for the crowd's message sees only what the rock
    // causes.
    engine::Log::get().clear();

    engine::GameObject& rock = world.create_object("Rock");
    rock.tag = "Untagged";
    // The rock enters the same objects that respond to the player, so its tag is the difference
    // under test.
    for (engine::GameObject* target : {seq.allcheckpoints[0].get(), &trap, &stand}) m.trigger(rock, *target);
    m.frames(1);
    EXPECT_EQ(offered(seq), std::vector<int>{0});
    EXPECT_TRUE(body.is_kinematic);
    EXPECT_FALSE(person.active_self());
    EXPECT_FALSE(engine::Log::get().contains("audiance"));
    EXPECT_EQ(coins(), 0);
}

// The shared sequencer of an earlier scene is gone once the next scene is played.
TEST(LevelRoadsideSceneTest, NextScenesRouteBecomesTheSharedSequencer) {
    MissionWorld m;
    start_level<level::Controller_Script>(m, 1);
    CheckpointsScript* jungle = CheckpointsScript::instance.get();
    ASSERT_NE(jungle, nullptr);
    EXPECT_EQ(&jungle->game_object(), &m.at("Levels/Level1/CheckpointRoute"));

    // Started in the same MissionWorld without resetting the statics, so the new scene itself has
    // to replace the jungle's sequencer.
    start_level<level::ModeTwo_Scripts>(m, 4);
    CheckpointsScript* snow = CheckpointsScript::instance.get();
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(&snow->game_object(), &m.at("Levels/Level4/CheckpointRoute"));
    engine::GameObject& car = *m.first<level::ModeTwo_Scripts>().playercar;
    for (int take = 0; take < 3; ++take) {
        // The lookup has to give the checkpoint on offer, in the order 0, 1, 2; after the third
        // take it finds none and the shared instance is empty.
        engine::GameObject* offered = m.world().find_with_tag("Checkpoint");
        ASSERT_NE(offered, nullptr) << take;
        EXPECT_EQ(offered->name, "Checkpoint" + std::to_string(take));
        m.trigger(car, *offered);
        m.frames(1);
    }
    EXPECT_EQ(m.world().find_with_tag("Checkpoint"), nullptr);
    EXPECT_FALSE(CheckpointsScript::instance);
    EXPECT_EQ(m.errors(), 0u);
}

} // namespace
