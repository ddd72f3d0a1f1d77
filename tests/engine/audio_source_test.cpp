#include <gtest/gtest.h>

#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() : world(make_null_services(&nulls)) {
        engine_clip = &world.assets().add<AudioClip>("engine");
        horn = &world.assets().add<AudioClip>("horn");
        horn->length = 2.0f;
        Log::get().set_echo(false);
        Log::get().clear();
    }
    ~AudioSourceTest() override { Log::get().set_echo(true); }

    // Built inactive so the fields are set before it comes to life, as a scene load does.
    AudioSource& source(AudioClip* clip, bool loop, bool play_on_awake, float volume = 1.0f) {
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
    const int voice = nulls.audio->played().back().voice;
    s.set_volume(0.25f);
    EXPECT_FLOAT_EQ(nulls.audio->voice_volume(voice), 0.25f);
    s.volume = 0.75f; // written directly, as a script would
    world.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(nulls.audio->voice_volume(voice), 0.75f);
    s.set_volume(3.0f);
    EXPECT_FLOAT_EQ(nulls.audio->voice_volume(voice), 1.0f);

    world.set_listener_volume(0.0f);
    EXPECT_FLOAT_EQ(nulls.audio->listener_volume(), 0.0f);
}

TEST_F(AudioSourceTest, NoClipIsAWarningNotAFault) {
    AudioSource& s = source(nullptr, false, true);
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(nulls.audio->played().empty());
    EXPECT_TRUE(Log::get().contains("AudioSource on 'Vehicle' has no clip to play"));
    EXPECT_EQ(Log::get().count(LogLevel::error), 0u);
}
