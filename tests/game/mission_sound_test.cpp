// The sound of a mission as the scenes wire it: the place's own theme and ambience, the chosen
// vehicle's engine note and its ground's tyre sound, a jingle as the complete panel opens and a
// falling phrase as the fail panel does, under the game's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/prefs.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "mission_world.h"
#include "vehicle/ground_surface.h"
#include "vehicle/vehicle_sound.h"
#include "vehicle/wheel_spray.h"

using mission_test::active_goal;
using mission_test::MissionWorld;
using mission_test::ModeNames;

namespace {

template <class Controller> class MissionSoundTest : public ::testing::Test {
  protected:
    using Names = ModeNames<Controller>;

    /// Starts `level` with a time limit of `limit` seconds and the volume at 0.4.
    Controller& start(int level, int limit) {
        m.prefs().set_int(Names::level_key, level);
        m.prefs().set_int("tut", 1);
        m.prefs().set_float("soundvalue", 0.4f);
        m.load(Names::scene);
        Controller& ctl = m.first<Controller>();
        ctl.alltimes[level] = limit;
        m.frames(1);
        return ctl;
    }
    /// How often the clip was started.
    int played(const std::string& clip) {
        const auto& all = m.backends.audio->played();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& p) { return p.clip == clip; }));
    }

    MissionWorld m;
};
TYPED_TEST_SUITE(MissionSoundTest, mission_test::AllControllers);

} // namespace

TYPED_TEST(MissionSoundTest, ThePlaceSoundsItsOwnAndTheChosenVehicleThrowsSprayOffItsGround) {
    this->m.prefs().set_int("vehicle", 1);
    auto& ctl = this->start(4, 60);
    auto* sound = ctl.playercar->template get_component<vehicle::VehicleSound>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(ctl.playercar->template get_component<vehicle::WheelSpray>(), nullptr);
    ASSERT_TRUE(sound->engine->is_playing()) << "the engine runs from the start";
    EXPECT_EQ(this->played("Engine"), 1) << "only the chosen vehicle's engine";
    EXPECT_FALSE(sound->skid->is_playing());
    EXPECT_FLOAT_EQ(this->m.backends.audio->listener_volume(), 0.4f) << "under the game's volume";

    // The place's own theme on the music object the goal stops, and its ambience.
    EXPECT_TRUE(this->m.backends.audio->is_clip_playing(ModeNames<TypeParam>::music));
    EXPECT_TRUE(this->m.backends.audio->is_clip_playing(ModeNames<TypeParam>::ambience));
    EXPECT_EQ(this->played("MissionMusic"), 0) << "not the old loop";
    auto* contact = ctl.playercar->template get_component<typename ModeNames<TypeParam>::Contact>();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->BGMusic->clip->name, ModeNames<TypeParam>::music);

    // The level's ground is loose, in the colour of the place; the goal and the water are not ground.
    int loose = 0;
    for (engine::Component* c : this->m.world().components())
        if (auto* s = dynamic_cast<vehicle::GroundSurface*>(c); s && s->is_live()) {
            ++loose;
            EXPECT_NE(s->spray.get(), nullptr) << s->game_object().path();
            EXPECT_EQ(s->sound, ModeNames<TypeParam>::tyre_sound) << s->game_object().path();
            EXPECT_FALSE(s->game_object().template require_component<engine::Collider>().is_trigger);
        }
    EXPECT_GT(loose, 0);
}

TYPED_TEST(MissionSoundTest, FailPanelPlaysTheFallingPhraseOnce) {
    auto& ctl = this->start(2, 3);
    EXPECT_EQ(this->played("FailJingle"), 0);
    this->m.seconds(4);
    ASSERT_TRUE(ctl.failpannel->active_self());
    EXPECT_EQ(this->played("FailJingle"), 1);
    EXPECT_EQ(this->played("GoalJingle"), 0);
    this->m.seconds(3);
    EXPECT_EQ(this->played("FailJingle"), 1) << "once per showing";
}

TYPED_TEST(MissionSoundTest, CompletePanelPlaysTheJingleWhenItOpens) {
    auto& ctl = this->start(2, 90);
    this->m.trigger(*ctl.playercar, active_goal(this->m));
    this->m.seconds(3.5);
    EXPECT_EQ(this->played("GoalJingle"), 0) << "the panel is not shown yet";
    this->m.seconds(1.5);
    ASSERT_TRUE(ctl.compannel->active_self());
    EXPECT_EQ(this->played("GoalJingle"), 1);
    EXPECT_EQ(this->played("FailJingle"), 0);
}
