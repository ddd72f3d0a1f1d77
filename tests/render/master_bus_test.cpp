// The mixer's master bus, rendered offline through the same voices and bus the device callback
// runs: the goal moment's sounds together stay under full scale, and a quiet mix passes as it is.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl_gl/master_bus.h"
#include "backends/sdl_gl/resampled_voice.h"

namespace {

constexpr int device_rate = 44100;
constexpr int device_channels = 2;
constexpr int buffer_frames = 1024;

/// A clip of the content folder in the device's format (16-bit stereo at 44.1 kHz), as the mixer
/// holds it once loaded.
std::vector<std::int16_t> device_clip(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    const std::string path = std::string(OFFROAD_CONTENT_DIR) + "/" + file;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return {};
    }
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, device_channels, device_rate);
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    return {samples, samples + bytes / static_cast<int>(sizeof(std::int16_t))};
}

/// One sound as the scene plays it.
struct Sound {
    const char* file;
    float volume;
    float pitch;
    bool loop;
};

/// Shares of the device's samples at full scale (clipped) when the sounds play together for
/// `seconds`, mixed through the master bus or, for comparison, summed plainly as 16-bit samples
/// that saturate.
struct Rendered {
    double bus_clipped = 0.0;
    double plain_clipped = 0.0;
    float bus_peak = 0.0f;
};

Rendered render(const std::vector<Sound>& sounds, double seconds) {
    std::vector<std::vector<std::int16_t>> clips;
    std::vector<std::unique_ptr<sdl_gl::ResampledVoice>> voices;
    sdl_gl::MasterBus bus(static_cast<int>(sounds.size()));
    for (const Sound& s : sounds) {
        clips.push_back(device_clip(s.file));
        auto v = std::make_unique<sdl_gl::ResampledVoice>();
        v->samples = clips.back().data();
        v->frames = static_cast<std::uint32_t>(clips.back().size() / device_channels);
        v->channels = device_channels;
        v->loop = s.loop;
        v->rate = s.pitch;
        voices.push_back(std::move(v));
    }
    // The plain sum plays the same voices again from the start.
    std::vector<std::unique_ptr<sdl_gl::ResampledVoice>> plain;
    for (size_t k = 0; k < sounds.size(); ++k) {
        auto v = std::make_unique<sdl_gl::ResampledVoice>();
        v->samples = voices[k]->samples;
        v->frames = voices[k]->frames;
        v->channels = device_channels;
        v->loop = sounds[k].loop;
        v->rate = sounds[k].pitch;
        plain.push_back(std::move(v));
    }
    Rendered out;
    const int samples = buffer_frames * device_channels;
    std::vector<std::int16_t> stream(static_cast<size_t>(samples));
    std::vector<float> sum(static_cast<size_t>(samples));
    size_t total = 0, bus_clipped = 0, plain_clipped = 0;
    for (int done = 0; done < static_cast<int>(seconds * device_rate); done += buffer_frames) {
        std::fill(stream.begin(), stream.end(), std::int16_t{0});
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (size_t k = 0; k < sounds.size(); ++k) {
            bus.add(static_cast<int>(k), *voices[k], samples, sounds[k].volume);
            plain[k]->render(sum.data(), samples, sounds[k].volume);
        }
        bus.finish(stream.data(), samples);
        for (int i = 0; i < samples; ++i) {
            const int s = stream[static_cast<size_t>(i)];
            out.bus_peak = std::max(out.bus_peak, std::abs(static_cast<float>(s)) / 32767.0f);
            if (s >= 32767 || s <= -32767) ++bus_clipped;
            if (std::abs(sum[static_cast<size_t>(i)]) >= 32767.0f / 32768.0f) ++plain_clipped;
        }
        total += static_cast<size_t>(samples);
    }
    out.bus_clipped = static_cast<double>(bus_clipped) / static_cast<double>(total);
    out.plain_clipped = static_cast<double>(plain_clipped) / static_cast<double>(total);
    return out;
}

} // namespace

// The two seconds after the goal: the complete panel's jingle over the fireworks and the applause,
// with the level's music and the engine going on (the mission scenes' volumes, the engine at full).
TEST(MasterBus, TheGoalMomentDoesNotClip) {
    const Rendered r = render({{"sounds/goal_jingle.wav", 1.0f, 1.0f, false},
                               {"sounds/mission/fireworks.wav", 1.0f, 1.0f, false},
                               {"sounds/mission/applause.wav", 1.0f, 1.0f, false},
                               {"sounds/jungle_music.wav", 0.5f, 1.0f, true},
                               {"sounds/engine.wav", 1.0f, 1.3f, true}},
                              2.0);
    EXPECT_GT(r.plain_clipped, 0.001) << "summed plainly, the same sounds clip (5% of samples)";
    EXPECT_EQ(r.bus_clipped, 0.0);
    EXPECT_LE(r.bus_peak, sdl_gl::MasterBus::ceiling + 1e-3f);
}

// The jingle alone, as the generator made it, stays clear of full scale, and a mix under the
// limiter's knee reaches the device untouched but for the headroom.
TEST(MasterBus, TheJingleAloneIsCleanAndAQuietMixPassesUnbent) {
    const Rendered jingle = render({{"sounds/goal_jingle.wav", 1.0f, 1.0f, false}}, 1.6);
    EXPECT_EQ(jingle.plain_clipped, 0.0);
    EXPECT_EQ(jingle.bus_clipped, 0.0);
    EXPECT_LE(jingle.bus_peak, sdl_gl::MasterBus::knee) << "one voice at full volume stays under the knee";
    EXPECT_GT(jingle.bus_peak, 0.3f);

    for (float x : {0.0f, 0.25f, -0.5f, sdl_gl::MasterBus::knee}) EXPECT_FLOAT_EQ(sdl_gl::MasterBus::limit(x), x);
    float last = sdl_gl::MasterBus::knee;
    for (float x = 0.65f; x < 2.5f; x += 0.05f) {
        const float y = sdl_gl::MasterBus::limit(x);
        EXPECT_GT(y, last) << "the curve keeps rising, it never flattens into a clip";
        EXPECT_LT(y, sdl_gl::MasterBus::ceiling);
        EXPECT_FLOAT_EQ(sdl_gl::MasterBus::limit(-x), -y);
        last = y;
    }
}

// Everything the game can sound at once, each at the most its scene or the vehicle's sound gives
// it: the place's theme and ambience, both engine layers at the limiter, every ground's tyre loop,
// the skid, the wind at top speed, a landing and a knock, and the goal's sounds over it all. The
// limiter holds it under full scale; the driving alone (theme, ambience, engine, one tyre loop,
// wind) stays under the knee, so the bus leaves it unbent.
TEST(MasterBus, EverythingAtOnceStaysUnderFullScaleAndTheDriveAloneUnderTheKnee) {
    const std::vector<Sound> drive = {
        {"sounds/desert_music.wav", 0.5f, 1.0f, true}, {"sounds/desert_ambience.wav", 0.45f, 1.0f, true},
        {"sounds/engine.wav", 0.5f, 2.3f, true},       {"sounds/engine_load.wav", 0.45f, 2.3f, true},
        {"sounds/tyres_sand.wav", 0.35f, 1.3f, true},  {"sounds/wind.wav", 0.3f, 1.4f, true}};
    const Rendered driving = render(drive, 3.0);
    EXPECT_EQ(driving.bus_clipped, 0.0);
    EXPECT_LE(driving.bus_peak, sdl_gl::MasterBus::knee);

    std::vector<Sound> all = drive;
    for (const char* file : {"sounds/tyres.wav", "sounds/tyres_snow.wav", "sounds/tyres_mud.wav"})
        all.push_back({file, 0.35f, 1.3f, true});
    for (const Sound& s : std::vector<Sound>{{"sounds/skid.wav", 0.5f, 1.0f, true},
                                             {"sounds/landing.wav", 0.9f, 1.0f, false},
                                             {"sounds/knock.wav", 0.9f, 1.0f, false},
                                             {"sounds/goal_jingle.wav", 1.0f, 1.0f, false},
                                             {"sounds/mission/fireworks.wav", 1.0f, 1.0f, false},
                                             {"sounds/mission/applause.wav", 1.0f, 1.0f, false}})
        all.push_back(s);
    const Rendered everything = render(all, 2.0);
    EXPECT_GT(everything.plain_clipped, 0.0) << "summed plainly, it would clip";
    EXPECT_EQ(everything.bus_clipped, 0.0);
    EXPECT_LE(everything.bus_peak, sdl_gl::MasterBus::ceiling + 1e-3f);
}
