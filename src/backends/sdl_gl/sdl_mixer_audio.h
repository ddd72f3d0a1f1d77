#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl_gl/master_bus.h"
#include "backends/sdl_gl/resampled_voice.h"
#include "engine/audio/audio_out.h"

struct Mix_Chunk;

namespace sdl_gl {

/// The sound device on SDL2_mixer: each voice is a mixer channel, each clip file is loaded once.
/// Voices play at any rate: the channel carries silence and its effect resamples the clip into it
/// (ResampledVoice), so an engine note can glide in pitch without a restart. The voices sum on a
/// master bus with headroom and a soft limiter (MasterBus), so nothing clips when many peak at
/// once. When no device opens (no sound card and no dummy driver) it stays silent and answers as
/// a device whose sounds end at once, so the game runs on.
class SdlMixerAudio final : public engine::AudioOut {
  public:
    /// Opens the audio device; clips are looked up in `content_dir`.
    explicit SdlMixerAudio(std::filesystem::path content_dir);
    /// Stops everything and closes the device.
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    /// Rescales every playing voice at once.
    void set_listener_volume(float volume) override;
    /// Starts a voice on a free channel; 0 when the file cannot be played or all channels are busy.
    int play(const engine::AudioClip& clip, bool loop, float volume, float pitch) override;
    /// Halts the voice's channel if it still plays that voice.
    void stop(int voice) override;
    /// Sets a voice's own volume (the listener volume still applies on top).
    void set_voice_volume(int voice, float volume) override;
    /// Sets a voice's playback rate; the next mixed samples follow it.
    void set_voice_pitch(int voice, float pitch) override;
    /// True while the voice's channel still plays it.
    bool is_playing(int voice) const override;

    /// The volume a voice plays at now (its own times the listener's), 0 to 1, before the master
    /// bus's headroom; -1 when it is not playing.
    float effective_volume(int voice) const;
    /// The playback rate a voice plays at now; -1 when it is not playing.
    float effective_pitch(int voice) const;
    /// Where in its clip a voice plays now, in frames (a loop starts again from 0); -1 when it is
    /// not playing.
    double played_frames(int voice) const;
    /// Whether a device is open.
    bool open() const { return open_; }
    /// Bytes of decoded sound held loaded now.
    size_t loaded_bytes() const;
    /// What may stay loaded beyond the sounds that play, in bytes.
    static const size_t kept_bytes;

  private:
    /// What a channel plays.
    struct Channel {
        /// The voice id on it; 0 when free.
        int voice = 0;
        /// The voice's own volume, 0 to 1.
        float volume = 1.0f;
    };
    /// Whether the channel can take a new voice: nothing on it, or a one-shot that ended.
    bool channel_free(int channel) const;
    /// The loaded sound of a file, or nullptr when it failed (logged once).
    Mix_Chunk* chunk(const std::string& file);
    /// Whether a voice plays that sound now.
    bool chunk_playing(const Mix_Chunk* c) const;
    /// Frees loaded sounds no voice plays until, with `incoming` more bytes, what stays loaded
    /// fits kept_bytes (a sound that plays is always kept). A failed file's entry stays, so it is
    /// not tried and logged again.
    void release_unplayed(size_t incoming);
    /// The channel playing that voice, or -1.
    int channel_of(int voice) const;
    /// Applies a channel's volume times the listener's.
    void apply_volume(int channel);

    /// Clip files are relative to it.
    std::filesystem::path content_dir_;
    /// Loaded sounds by file.
    std::map<std::string, Mix_Chunk*> chunks_;
    /// Mixer channels.
    std::vector<Channel> channels_;
    /// Each channel's resampler; its address is the effect's data while the channel plays.
    std::vector<std::unique_ptr<ResampledVoice>> voices_;
    /// Where the channels' voices sum; the mixer's post-mix hook limits it onto the device.
    std::unique_ptr<MasterBus> bus_;
    /// Silence in the device's format that every channel loops under its effect.
    std::vector<std::uint8_t> carrier_samples_;
    /// The carrier as a mixer sound.
    Mix_Chunk* carrier_ = nullptr;
    /// Samples a frame on the device.
    int device_channels_ = 2;
    /// The listener volume.
    float listener_ = 1.0f;
    /// Next voice id; ids are never reused.
    int next_voice_ = 1;
    /// Whether a device opened.
    bool open_ = false;
};

} // namespace sdl_gl
