/*
 * Resamples a 16-bit sound by linear interpolation and adds it to a float mix. The channel effect
 * silences the carrier's buffer and passes the voice to its bus. The read position is loaded once,
 * advanced locally and stored back, so each render resumes where the last stopped.
 */
#include "backends/sdl_gl/resampled_voice.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl_gl/master_bus.h"

namespace sdl_gl {

void ResampledVoice::render(float* out, int count, float gain) {
    const int out_frames = count / channels;
    const double step = rate.load(std::memory_order_relaxed);
    const double length = frames;
    const float scale = gain / 32768.0f;
    double at = position.load(std::memory_order_relaxed);
    int f = 0;
    for (; f < out_frames; ++f) {
        // A one-shot of 100 frames stops at position 99, its last frame; the empty check also
        // keeps fmod from a zero length.
        if (frames == 0 || (!loop && at >= length - 1.0)) break;
        if (loop && at >= length) at = std::fmod(at, length);
        const auto i = static_cast<std::uint32_t>(at);
        const std::uint32_t j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
        const float t = static_cast<float>(at - i);
        for (int c = 0; c < channels; ++c) {
            const float a = samples[static_cast<size_t>(i) * channels + c];
            const float b = samples[static_cast<size_t>(j) * channels + c];
            out[static_cast<size_t>(f) * channels + c] += (a + (b - a) * t) * scale;
        }
        at += step;
    }
    position.store(at, std::memory_order_relaxed);
    // A one-shot ending exactly with the buffer is reported on the next call.
    if (f < out_frames && !loop) ended.store(true, std::memory_order_release);
}

void resampled_voice_effect(int channel, void* stream, int bytes, void* udata) {
    auto& voice = *static_cast<ResampledVoice*>(udata);
    const int samples = bytes / static_cast<int>(sizeof(std::int16_t));
    auto* out = static_cast<std::int16_t*>(stream);
    std::fill(out, out + samples, std::int16_t{0});
    if (voice.bus) voice.bus->add(channel, voice, samples, voice.volume.load(std::memory_order_relaxed));
}

} // namespace sdl_gl
