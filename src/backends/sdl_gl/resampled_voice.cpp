/*
 * Resamples a sound into the mixer's buffer by stepping a fractional read position and blending
 * the two frames around it. The position carries over between calls, so consecutive buffers join
 * without a jump.
 */
#include "backends/sdl_gl/resampled_voice.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {

void ResampledVoice::render(std::int16_t* stream, int bytes) {
    const int out_frames = bytes / static_cast<int>(sizeof(std::int16_t)) / channels;
    const double step = rate.load(std::memory_order_relaxed);
    const double length = frames;
    double at = position.load(std::memory_order_relaxed);
    int f = 0;
    for (; f < out_frames; ++f) {
        // A one-shot stops on reaching its last frame, which has no successor to blend towards.
        if (frames == 0 || (!loop && at >= length - 1.0)) break;
        if (loop && at >= length) at = std::fmod(at, length);
        const auto i = static_cast<std::uint32_t>(at);
        // In a 4-frame loop, position 3.25 blends three quarters of frame 3 with a quarter of
        // frame 0.
        const std::uint32_t j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
        const float t = static_cast<float>(at - i);
        for (int c = 0; c < channels; ++c) {
            const float a = samples[static_cast<size_t>(i) * channels + c];
            const float b = samples[static_cast<size_t>(j) * channels + c];
            stream[static_cast<size_t>(f) * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
        at += step;
    }
    position.store(at, std::memory_order_relaxed);
    if (f < out_frames) {
        std::fill(stream + static_cast<size_t>(f) * channels, stream + static_cast<size_t>(out_frames) * channels,
                  std::int16_t{0});
        // Released after the position is stored, so an acquiring reader also sees where playback
        // stopped.
        if (!loop) ended.store(true, std::memory_order_release);
    }
}

void resampled_voice_effect(int /*channel*/, void* stream, int bytes, void* udata) {
    static_cast<ResampledVoice*>(udata)->render(static_cast<std::int16_t*>(stream), bytes);
}

} // namespace sdl_gl
