#pragma once

namespace engine {

class AudioClip;

/// The sound device behind audio sources. A played sound is a voice the device names by a
/// positive id; ids are never reused, so a stale id only ever refers to a finished voice.
class AudioOut {
  public:
    /// Devices are owned through this interface.
    virtual ~AudioOut() = default;
    /// The global listener volume, 0 to 1, applied at once to everything playing.
    virtual void set_listener_volume(float volume) = 0;
    /// Starts a voice of `clip` at `volume` (0 to 1) and `pitch` (the playback rate, 1 as
    /// recorded, 2 an octave up and twice as fast); 0 when the device could not play it.
    virtual int play(const AudioClip& clip, bool loop, float volume, float pitch) = 0;
    /// Stops a voice; no effect on a finished or unknown one.
    virtual void stop(int voice) = 0;
    /// Changes a playing voice's volume (0 to 1).
    virtual void set_voice_volume(int voice, float volume) = 0;
    /// Changes a playing voice's playback rate from the next samples on, without a restart.
    virtual void set_voice_pitch(int voice, float pitch) = 0;
    /// True while the voice is audible: a loop until stopped, a one-shot until its end.
    virtual bool is_playing(int voice) const = 0;
};

} // namespace engine
