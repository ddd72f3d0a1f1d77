#pragma once
#include <cstdint>
#include <vector>

namespace sdl_gl {

struct ResampledVoice;

/// The mixer's master bus: each channel's voice adds into one buffer of floats (full scale 1) at
/// its own volume and the bus's headroom, and the bus reaches the device through a soft limiter.
/// Voices that peak together (the goal's jingle over the fireworks, the applause, the music and
/// the engine) then bend smoothly under full scale instead of clipping, and a quiet mix passes
/// untouched. Used on the audio thread only, one device buffer at a time.
class MasterBus {
  public:
    /// Every voice enters the bus at this share of its own level: two full-scale voices peaking
    /// together still fit under full scale.
    static constexpr float headroom = 0.5f;
    /// The limiter leaves the bus alone up to this level and bends it above.
    static constexpr float knee = 0.6f;
    /// The limiter's output approaches this level and never passes it.
    static constexpr float ceiling = 0.97f;

    /// Room for `channels` voices, each a mixer channel.
    explicit MasterBus(int channels);

    /// Renders `samples` more samples of the voice on `channel` at `volume` (0 to 1) into the
    /// buffer being mixed, after what it rendered into it before (a channel's sound can reach it
    /// in two pieces when its carrier loops inside one buffer).
    void add(int channel, ResampledVoice& voice, int samples, float volume);
    /// Writes the mixed buffer through the limiter over the device's `samples` 16-bit samples
    /// (added to what they hold), then starts the next buffer empty.
    void finish(std::int16_t* stream, int samples);

    /// The limiter's curve for one sample, full scale 1.
    static float limit(float x);

  private:
    /// The buffer being mixed, in samples of the device (frames times its channel count).
    std::vector<float> mix_;
    /// How many samples each channel has added to this buffer.
    std::vector<int> written_;
};

/// The mixer's post-mix hook: `udata` is the MasterBus.
void master_bus_postmix(void* udata, std::uint8_t* stream, int bytes);

} // namespace sdl_gl
