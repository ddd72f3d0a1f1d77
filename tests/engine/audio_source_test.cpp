/*
 * Checks how AudioSource drives voices on the null audio backend. A test builds a source on an
 * object in its own world, changes the source or the object, and compares is_playing() with what
 * the backend recorded. played() is a history with one entry per start, while playing_count()
 * covers only voices still sounding, so the two together tell a restart from a change to a running
 * voice. Clip time is moved on by hand with advance().
 */
#include <gtest/gtest.h>

#include <utility>

#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/asset_registry.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() : world(make_null_services(&nulls)) {
        engine_clip = &world.assets().add<AudioClip>("engine");
        horn = &world.assets().add<AudioClip>("horn");
        horn->length = 2.0f;
        // The log is shared by the whole process: clearing it keeps an earlier test's messages out
        // of the checks, and the destructor turns echo back on for later tests.
        Log::get().set_echo(false);
        Log::get().clear();
    }
    ~AudioSourceTest() override { Log::get().set_echo(true); }

    // Built inactive so the fields are set before it comes to life, as a scene load does.
    AudioSource& source(AudioClip* clip, bool loop, bool play_on_awake, float volume = 1.0f) {
        // The missing-clip test looks for this name in the warning text.
        GameObject& o = world.create_object("Vehicle");
        o.set_active(false);
        auto& s = o.add_component<AudioSource>();
        s.clip = Ref<AudioClip>(clip);
        s.loop = loop;
        s.play_on_awake = play_on_awake;
        s.volume = volume;
        o.set_active(true);
        return s;
    }

    // Must stay declared before world: members are built in this order, and world's initializer
    // takes the address of nulls. Destruction runs in reverse, so world goes first.
    NullBackends nulls;
    World world;
    AudioClip* engine_clip = nullptr;
    AudioClip* horn = nullptr;
};

} // namespace

TEST_F(AudioSourceTest, PlaysOnEnableAndStopsWhenNoLongerLive) {
    AudioSource& s = source(engine_clip, true, true, 0.5f);
    ASSERT_EQ(nulls.audio->played().size(), 1u);
    EXPECT_EQ(nulls.audio->played()[0].clip, "engine");
    EXPECT_TRUE(nulls.audio->played()[0].loop);
    EXPECT_FLOAT_EQ(nulls.audio->played()[0].volume, 0.5f);
    EXPECT_TRUE(s.is_playing());

    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(nulls.audio->playing_count(), 0);
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing()) << "play_on_awake plays each time it becomes live";

    s.game_object().set_active(false);
    EXPECT_EQ(nulls.audio->playing_count(), 0);
    // Starts a voice again, so that the zero after destroy shows a voice being stopped.
    s.game_object().set_active(true);
    world.destroy(s.game_object());
    world.frame(1.0 / 60.0);
    EXPECT_EQ(nulls.audio->playing_count(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsAndOneShotsEndWithTheirLength) {
    AudioSource& s = source(horn, false, false);
    EXPECT_TRUE(nulls.audio->played().empty());
    s.play();
    s.play();
    EXPECT_EQ(nulls.audio->played().size(), 2u);
    EXPECT_EQ(nulls.audio->playing_count(), 1) << "a restart replaces the voice";
    // 1.5 s into the 2 s horn it still sounds; 0.6 s more makes 2.1 s, past its end.
    nulls.audio->advance(1.5);
    EXPECT_TRUE(s.is_playing());
    nulls.audio->advance(0.6);
    EXPECT_FALSE(s.is_playing());

    AudioSource& loop = source(horn, true, true);
    nulls.audio->advance(100.0);
    EXPECT_TRUE(loop.is_playing());
    loop.stop();
    EXPECT_FALSE(loop.is_playing());
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingVoice) {
    AudioSource& s = source(engine_clip, true, true);
    // Holding on to one voice id shows that later changes reach this same voice.
    const int voice = nulls.audio->played().back().voice;
    s.set_volume(0.25f);
    EXPECT_FLOAT_EQ(nulls.audio->voice_volume(voice), 0.25f);
    s.volume = 0.75f; // written directly, as a script would
    // A direct write to the field reaches the voice with the frame, whereas set_volume() needs
    // none.
    world.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(nulls.audio->voice_volume(voice), 0.75f);
    // Above full volume, the voice gets 1.
    s.set_volume(3.0f);
    EXPECT_FLOAT_EQ(nulls.audio->voice_volume(voice), 1.0f);

    world.set_listener_volume(0.0f);
    EXPECT_FLOAT_EQ(nulls.audio->listener_volume(), 0.0f);
}

TEST_F(AudioSourceTest, PitchStartsTheVoiceAndGlidesWithoutARestart) {
    // Built by hand because source() takes no pitch, and the pitch must be in place before
    // activation starts the voice.
    GameObject& o = world.create_object("Engine");
    o.set_active(false);
    auto& s = o.add_component<AudioSource>();
    s.clip = Ref<AudioClip>(engine_clip);
    s.loop = true;
    s.pitch = 1.5f;
    o.set_active(true);
    ASSERT_EQ(nulls.audio->played().size(), 1u);
    EXPECT_FLOAT_EQ(nulls.audio->played()[0].pitch, 1.5f) << "the first samples already at its pitch";
    const int voice = nulls.audio->played()[0].voice;

    s.set_pitch(2.0f);
    EXPECT_FLOAT_EQ(nulls.audio->voice_pitch(voice), 2.0f);
    s.pitch = 0.9f; // written directly, as a script would
    world.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(nulls.audio->voice_pitch(voice), 0.9f);
    for (auto [asked, kept] : {std::pair{10.0f, AudioSource::max_pitch}, std::pair{0.0f, AudioSource::min_pitch},
                               std::pair{-1.0f, AudioSource::min_pitch}}) {
        s.set_pitch(asked);
        EXPECT_FLOAT_EQ(nulls.audio->voice_pitch(voice), kept) << asked;
    }
    EXPECT_EQ(nulls.audio->played().size(), 1u) << "no restart";
}

TEST_F(AudioSourceTest, AFasterOneShotEndsSooner) {
    AudioSource& s = source(horn, false, false);
    s.pitch = 2.0f;
    s.play();
    // 0.9 s at pitch 2 uses 1.8 s of the 2 s clip; the next 0.2 s brings it to 2.2 s.
    nulls.audio->advance(0.9);
    EXPECT_TRUE(s.is_playing());
    nulls.audio->advance(0.2);
    EXPECT_FALSE(s.is_playing()) << "2 s of clip at twice the rate is over after 1 s";
}

TEST_F(AudioSourceTest, NoClipIsAWarningNotAFault) {
    // Activation inside source() already tries to play, so the warning is logged by the time it
    // returns.
    AudioSource& s = source(nullptr, false, true);
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(nulls.audio->played().empty());
    EXPECT_TRUE(Log::get().contains("AudioSource on 'Vehicle' has no clip to play"));
    EXPECT_EQ(Log::get().count(LogLevel::error), 0u);
}
