/*
 * Simulates playback as bookkeeping: play puts a voice in a map, and being in that map is what
 * counts as playing. A voice leaves it through stop, or through advance when its time runs out.
 * The request history is kept apart, so it outlasts the voices.
 */
#include "backends/null/null_audio_out.h"

#include "engine/audio/audio_clip.h"

namespace engine {

int NullAudioOut::play(const AudioClip& clip, bool loop, float volume, float pitch) {
    const int voice = next_voice_++;
    voices_[voice] = Voice{clip.name, loop, volume, pitch, clip.length};
    played_.push_back({voice, clip.name, loop, volume, pitch});
    return voice;
}

void NullAudioOut::stop(int voice) {
    // Erasing an unknown or already ended voice removes nothing, so a late or repeated stop is not
    // recorded.
    if (voices_.erase(voice)) stopped_.push_back(voice);
}

void NullAudioOut::set_voice_volume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioOut::set_voice_pitch(int voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void NullAudioOut::advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Loops and clips of unknown length (0) play until stopped.
        if (!v.loop && v.remaining > 0.0) {
            // With 3 seconds left at pitch 2, advance(1) leaves 1 and a second advance(1) gives
            // -1, which ends the voice.
            v.remaining -= seconds * v.pitch;
            if (v.remaining <= 0.0) {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

float NullAudioOut::voice_volume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

float NullAudioOut::voice_pitch(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.pitch;
}

bool NullAudioOut::is_clip_playing(const std::string& clip) const {
    for (const auto& [id, v] : voices_)
        if (v.clip == clip) return true;
    return false;
}

} // namespace engine
