#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

    const int music = audio.play(menu, true, 0.5f, 1.0f);
    const int click = audio.play(tick, false, 1.0f, 1.0f);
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

    EXPECT_EQ(audio.play(missing, false, 1.0f, 1.0f), 0);
    engine::Log::get().set_echo(true);
}

// The mixer has no playback rate of its own: the backend's resampler plays a voice faster or
// slower, and a one-shot ends when its resampled samples do.
TEST(MixerAudio, PitchPlaysAVoiceFasterOrSlowerWithoutARestart) {
    render_test::use_offscreen_drivers();
    engine::Log::get().set_echo(false);
    sdl_gl::SdlMixerAudio audio(OFFROAD_CONTENT_DIR);
    ASSERT_TRUE(audio.open());
    engine::AudioClip menu, tick;
    menu.file = "sounds/menu_music.wav";
    tick.file = "sounds/button_click.wav";

    const int slow = audio.play(menu, true, 0.0f, 1.0f);
    const int fast = audio.play(menu, true, 0.0f, 2.0f);
    ASSERT_GT(slow, 0);
    ASSERT_GT(fast, 0);
    EXPECT_FLOAT_EQ(audio.effective_pitch(fast), 2.0f);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.played_frames(slow) < 20000 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double a = audio.played_frames(slow), b = audio.played_frames(fast);
    ASSERT_GT(a, 10000.0) << "the device mixes";
    EXPECT_NEAR(b / a, 2.0, 0.15) << "twice the rate, twice the clip played";

    audio.set_voice_pitch(fast, 1.0f);
    EXPECT_FLOAT_EQ(audio.effective_pitch(fast), 1.0f);
    EXPECT_TRUE(audio.is_playing(fast)) << "a pitch change does not restart or stop it";

    // The 80 ms click at a quarter of its rate lasts 320 ms; at its own rate it is long gone by then.
    const int dragged = audio.play(tick, false, 0.0f, 0.25f);
    const int plain = audio.play(tick, false, 0.0f, 1.0f);
    const auto start = std::chrono::steady_clock::now();
    while (audio.is_playing(dragged) && std::chrono::steady_clock::now() < give_up + std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double lasted = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(audio.is_playing(plain));
    EXPECT_GT(lasted, 0.2);
    EXPECT_LT(lasted, 1.5);
    engine::Log::get().set_echo(true);
}

// Each place has a minute of theme of its own: the ones no longer playing give way as others load,
// and a sound that plays is never freed under its voice.
TEST(MixerAudio, ThemesNoLongerPlayingGiveWayAndAPlayingOneStays) {
    render_test::use_offscreen_drivers();
    engine::Log::get().set_echo(false);
    sdl_gl::SdlMixerAudio audio(OFFROAD_CONTENT_DIR);
    ASSERT_TRUE(audio.open());
    engine::AudioClip menu;
    menu.file = "sounds/menu_music.wav";
    const int kept = audio.play(menu, true, 0.2f, 1.0f);
    ASSERT_GT(kept, 0);
    for (const char* place : {"jungle", "snow", "desert", "mountain"}) {
        engine::AudioClip theme, ambience;
        theme.file = std::string("sounds/") + place + "_music.wav";
        ambience.file = std::string("sounds/") + place + "_ambience.wav";
        const int t = audio.play(theme, true, 0.2f, 1.0f);
        const int a = audio.play(ambience, true, 0.2f, 1.0f);
        ASSERT_GT(t, 0) << place;
        ASSERT_GT(a, 0) << place;
        audio.stop(t);
        audio.stop(a);
        SCOPED_TRACE(place);
        EXPECT_LE(audio.loaded_bytes(), sdl_gl::SdlMixerAudio::kept_bytes + (12u << 20))
            << "the menu's theme and the last place's at most beyond what may stay";
    }
    EXPECT_TRUE(audio.is_playing(kept));
    const double at = audio.played_frames(kept);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(audio.played_frames(kept), at) << "the menu's theme plays on";
    engine::Log::get().set_echo(true);
}
