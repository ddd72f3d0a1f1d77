/*
 * Plays one clip at a time through the world's audio device, keeping the voice id and the volume
 * and pitch last sent. Enabling may start playback, updates forward changed settings to the voice,
 * and disabling or destroying stops it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_out.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::play() {
    // Stopping first keeps a source to one voice; the old sound ends even when there is no clip to
    // follow it.
    stop();
    const AudioClip* c = clip.get();
    if (!c) {
        // A source without a clip is a content slip, not a fault worth abandoning the caller for.
        log_warning("AudioSource on '" + game_object().path() + "' has no clip to play");
        return;
    }
    applied_volume_ = std::clamp(volume, 0.0f, 1.0f);
    applied_pitch_ = std::clamp(pitch, min_pitch, max_pitch);
    // A device that cannot play returns 0, which the other methods read as having no voice.
    voice_ = world().audio().play(*c, loop, applied_volume_, applied_pitch_);
}

void AudioSource::stop() {
    if (voice_ == 0) return;
    world().audio().stop(voice_);
    voice_ = 0;
}

bool AudioSource::is_playing() const { return voice_ != 0 && world().audio().is_playing(voice_); }

void AudioSource::set_volume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (voice_ != 0 && volume != applied_volume_) {
        applied_volume_ = volume;
        world().audio().set_voice_volume(voice_, volume);
    }
}

void AudioSource::set_pitch(float value) {
    pitch = std::clamp(value, min_pitch, max_pitch);
    if (voice_ != 0 && pitch != applied_pitch_) {
        applied_pitch_ = pitch;
        world().audio().set_voice_pitch(voice_, pitch);
    }
}

void AudioSource::on_enable() {
    if (play_on_awake) play();
}

// Picks up values written straight to the fields. A volume of 1.5 set before play is sent as 1;
// the mismatch here then makes set_volume store 1 without calling the device again.
void AudioSource::update() {
    if (voice_ != 0 && volume != applied_volume_) set_volume(volume);
    if (voice_ != 0 && pitch != applied_pitch_) set_pitch(pitch);
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

} // namespace engine
