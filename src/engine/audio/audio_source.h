#pragma once
#include <tuple>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// Plays a clip on the sound device. It plays only while live: disabling the component,
/// deactivating its object or destroying it stops the sound.
class AudioSource : public Component {
  public:
    /// What it plays; an empty clip makes play() a logged no-op.
    Ref<AudioClip> clip;
    /// Repeat until stopped.
    bool loop = false;
    /// 0 to 1; a change made to the member directly reaches the device on the next update.
    float volume = 1.0f;
    /// Playback rate, 1 as recorded (an engine note rises with it); kept within min_pitch..max_pitch.
    /// A change made to the member directly reaches the device on the next update.
    float pitch = 1.0f;
    /// Start playing each time the source becomes live.
    bool play_on_awake = true;

    /// Starts the clip from the beginning (a playing voice is restarted).
    void play();
    /// Stops the sound.
    void stop();
    /// True while the device still plays this source's voice.
    bool is_playing() const;
    /// Sets the volume (clamped to 0..1) and applies it at once.
    void set_volume(float value);
    /// Sets the playback rate (clamped to min_pitch..max_pitch) and applies it at once.
    void set_pitch(float value);

    /// The slowest playback rate a source asks for: two octaves down.
    static constexpr float min_pitch = 0.25f;
    /// The fastest: two octaves up.
    static constexpr float max_pitch = 4.0f;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("clip", &AudioSource::clip), field("loop", &AudioSource::loop),
                          field("volume", &AudioSource::volume),
                          field("pitch", &AudioSource::pitch).at_least(min_pitch).at_most(max_pitch),
                          field("play_on_awake", &AudioSource::play_on_awake)};
    }
    /// What buttons and delayed calls may call.
    static constexpr auto methods() {
        return std::tuple{method("play", &AudioSource::play), method("stop", &AudioSource::stop)};
    }

    /// Plays when play_on_awake is set.
    void on_enable() override;
    /// Pushes a changed volume or pitch member to the device.
    void update() override;
    /// A silent source does not keep its voice.
    void on_disable() override;
    /// Makes sure nothing outlives the source.
    void on_destroy() override;

  private:
    /// The device's voice for this source; 0 when silent.
    int voice_ = 0;
    /// The volume the device last heard, to spot direct member writes.
    float applied_volume_ = 1.0f;
    /// The pitch the device last heard, for the same reason.
    float applied_pitch_ = 1.0f;
};

} // namespace engine
