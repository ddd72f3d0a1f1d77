#pragma once
#include <atomic>
#include <cstdint>

namespace sdl_gl {

class MasterBus;

/// What one mixer channel plays, read on the audio thread. SDL_mixer plays every channel at
/// the rate its sound was recorded, so each channel plays a silent looping carrier and this
/// voice, registered as the channel's effect, adds the real sound at its own playback rate and
/// volume into the master bus, which the mixer's post-mix hook limits onto the device.
struct ResampledVoice {
    /// The sound in the device's format: interleaved signed 16-bit frames of `channels` samples.
    const std::int16_t* samples = nullptr;
    /// Frames in `samples`.
    std::uint32_t frames = 0;
    /// Samples a frame (the device's channel count).
    int channels = 2;
    /// Repeats from the start at its end; a one-shot falls silent and reports `ended`.
    bool loop = false;
    /// Read position in frames; only the audio thread writes it while the voice is registered.
    std::atomic<double> position{0.0};
    /// Frames of the sound advanced per frame played: 1 as recorded.
    std::atomic<float> rate{1.0f};
    /// Set by the audio thread once a one-shot has played to its end.
    std::atomic<bool> ended{false};
    /// Its volume, 0 to 1: its own times the listener's.
    std::atomic<float> volume{1.0f};
    /// Where the effect mixes it; nullptr mixes nothing.
    MasterBus* bus = nullptr;

    /// Adds `count` samples (the device's frames times its channels) of the sound at the current
    /// rate, linearly interpolated and scaled by `gain`, onto `out` (full scale 1); past a
    /// one-shot's end it adds nothing and reports `ended`.
    void render(float* out, int count, float gain);
};

/// The mixer's channel effect: `udata` is the channel's ResampledVoice. The carrier stays silent;
/// the voice goes into its master bus.
void resampled_voice_effect(int channel, void* stream, int bytes, void* udata);

} // namespace sdl_gl
