#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backends/sdl_gl/sdl_mixer_audio.h"
#include "engine/audio/audio_clip.h"
#include "render/render_world.h"

// SDL's dummy audio driver mixes in real time with no sound card, so voices start and end as
// they would on a device.
TEST(MixerAudio, VoicesPlayLoopStopAndFollowTheListenerVolume) {
    render_test::use_offscreen_drivers();
    engine::Log::get().set_echo(false);
    sdl_gl::SdlMixerAudio audio(OFFROAD_CONTENT_DIR);
    ASSERT_TRUE(audio.open());
    engine::AudioClip menu, tick, missing;
    menu.file = "sounds/menu_music.wav";
    tick.file = "sounds/button_click.wav";
    missing.file = "sounds/no_such_file.wav";

    const int music = audio.play(menu, true, 0.5f);
    const int click = audio.play(tick, false, 1.0f);
    ASSERT_GT(music, 0);
    ASSERT_GT(click, 0);
    EXPECT_NE(music, click);
    EXPECT_TRUE(audio.is_playing(music));
    EXPECT_NEAR(audio.effective_volume(music), 0.5f, 0.01f);

    audio.set_listener_volume(0.5f);
    EXPECT_NEAR(audio.effective_volume(music), 0.25f, 0.01f) << "the listener volume applies at once";
    audio.set_voice_volume(music, 1.0f);
    EXPECT_NEAR(audio.effective_volume(music), 0.5f, 0.01f);

    // The 80 ms click ends by itself; the loop goes on.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.is_playing(click) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(audio.is_playing(click));
    EXPECT_TRUE(audio.is_playing(music));

    audio.stop(music);
    EXPECT_FALSE(audio.is_playing(music));
    audio.stop(music); // a second stop of a finished voice is harmless

    EXPECT_EQ(audio.play(missing, false, 1.0f), 0);
    engine::Log::get().set_echo(true);
}
