#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_out.h"

namespace engine {

/// A silent sound device that remembers what it was asked to play. A voice plays until it is
/// stopped; a one-shot of known length also ends once advance() has fed it that much time.
/// Nothing advances it by itself: a headless run advances it with the run's clock, and a unit
/// test decides whether sounds run out.
class NullAudioOut final : public AudioOut {
  public:
    /// One play request.
    struct Played {
        /// The voice it got.
        int voice = 0;
        /// The clip's asset name.
        std::string clip;
        /// Whether it repeats.
        bool loop = false;
        /// The volume it started at.
        float volume = 1.0f;
        /// The playback rate it started at.
        float pitch = 1.0f;
    };

    /// Remembers the listener volume.
    void set_listener_volume(float volume) override { listener_volume_ = volume; }
    /// Starts a silent voice and records the request.
    int play(const AudioClip& clip, bool loop, float volume, float pitch) override;
    /// Ends the voice and records the stop.
    void stop(int voice) override;
    /// Remembers the voice's new volume.
    void set_voice_volume(int voice, float volume) override;
    /// Remembers the voice's new playback rate.
    void set_voice_pitch(int voice, float pitch) override;
    /// True until stopped or, for a one-shot of known length, until its time has passed.
    bool is_playing(int voice) const override { return voices_.count(voice) > 0; }

    /// Lets `seconds` of playback pass, ending one-shots that reach their end (sooner at a
    /// higher pitch, as a device plays them faster).
    void advance(double seconds);

    /// The last listener volume set (1 until set).
    float listener_volume() const { return listener_volume_; }
    /// Every play request, oldest first.
    const std::vector<Played>& played() const { return played_; }
    /// Every stopped voice id, in stop order (voices that ended by themselves are not listed).
    const std::vector<int>& stopped() const { return stopped_; }
    /// Voices playing now.
    int playing_count() const { return static_cast<int>(voices_.size()); }
    /// A playing voice's volume; -1 when it is not playing.
    float voice_volume(int voice) const;
    /// A playing voice's playback rate; -1 when it is not playing.
    float voice_pitch(int voice) const;
    /// True when some playing voice is of the clip with that name.
    bool is_clip_playing(const std::string& clip) const;

  private:
    /// A voice still playing.
    struct Voice {
        /// The clip's asset name.
        std::string clip;
        /// Whether it repeats.
        bool loop = false;
        /// Its current volume.
        float volume = 1.0f;
        /// Its current playback rate.
        float pitch = 1.0f;
        /// Playback time left; 0 for an unknown length.
        double remaining = 0.0;
    };
    /// Playing voices by id.
    std::map<int, Voice> voices_;
    /// Every play request.
    std::vector<Played> played_;
    /// Voices stopped by request.
    std::vector<int> stopped_;
    /// The last listener volume.
    float listener_volume_ = 1.0f;
    /// Ids are never reused.
    int next_voice_ = 1;
};

} // namespace engine
