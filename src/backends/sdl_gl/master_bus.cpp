#include "backends/sdl_gl/master_bus.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl_gl/resampled_voice.h"

namespace sdl_gl {

namespace {
/// Samples the bus holds before it first grows: a 1024-frame stereo buffer with room to spare.
constexpr size_t initial_samples = 8192;
} // namespace

MasterBus::MasterBus(int channels)
    : mix_(initial_samples, 0.0f), written_(static_cast<size_t>(std::max(channels, 0)), 0) {}

void MasterBus::add(int channel, ResampledVoice& voice, int samples, float volume) {
    if (channel < 0 || static_cast<size_t>(channel) >= written_.size() || samples <= 0) return;
    int& at = written_[static_cast<size_t>(channel)];
    const size_t end = static_cast<size_t>(at) + static_cast<size_t>(samples);
    if (end > mix_.size()) mix_.resize(end, 0.0f);
    voice.render(mix_.data() + at, samples, volume * headroom);
    at += samples;
}

float MasterBus::limit(float x) {
    const float a = std::abs(x);
    if (a <= knee) return x;
    // Above the knee the curve keeps its slope of 1 where it starts and flattens towards the ceiling.
    const float room = ceiling - knee;
    const float bent = knee + room * std::tanh((a - knee) / room);
    return std::copysign(bent, x);
}

void MasterBus::finish(std::int16_t* stream, int samples) {
    const size_t n = static_cast<size_t>(std::max(samples, 0));
    if (n > mix_.size()) mix_.resize(n, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        const float x = mix_[k] + static_cast<float>(stream[k]) / 32768.0f;
        stream[k] = static_cast<std::int16_t>(std::lround(limit(x) * 32767.0f));
    }
    std::fill(mix_.begin(), mix_.end(), 0.0f);
    std::fill(written_.begin(), written_.end(), 0);
}

void master_bus_postmix(void* udata, std::uint8_t* stream, int bytes) {
    static_cast<MasterBus*>(udata)->finish(reinterpret_cast<std::int16_t*>(stream),
                                           bytes / static_cast<int>(sizeof(std::int16_t)));
}

} // namespace sdl_gl
