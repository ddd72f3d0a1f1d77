#include "backends/sdl_gl/sdl_mixer_audio.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace sdl_gl {

namespace {
/// Voices that may sound at once: engines, music, crowd and effects with room to spare.
constexpr int channel_count = 32;
} // namespace

SdlMixerAudio::SdlMixerAudio(std::filesystem::path content_dir) : content_dir_(std::move(content_dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log_warning(std::string("No audio: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log_warning(std::string("No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(channel_count)));
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV((content_dir_ / file).string().c_str());
    if (!c) engine::log_warning("The sound '" + file + "' cannot be played: " + Mix_GetError());
    chunks_.emplace(file, c);
    return c;
}

int SdlMixerAudio::channel_of(int voice) const {
    for (size_t k = 0; k < channels_.size(); ++k)
        if (channels_[k].voice == voice) return static_cast<int>(k);
    return -1;
}

void SdlMixerAudio::apply_volume(int channel) {
    const float v = channels_[static_cast<size_t>(channel)].volume * listener_;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudio::set_listener_volume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (size_t k = 0; k < channels_.size(); ++k)
        if (channels_[k].voice != 0) apply_volume(static_cast<int>(k));
}

int SdlMixerAudio::play(const engine::AudioClip& clip, bool loop, float volume) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(clip.file);
    if (!c) return 0;
    // Pick the channel first so its volume is right from the first sample.
    int channel = -1;
    for (size_t k = 0; k < channels_.size(); ++k)
        if (!Mix_Playing(static_cast<int>(k))) {
            channel = static_cast<int>(k);
            break;
        }
    if (channel < 0) return 0;
    channels_[static_cast<size_t>(channel)] = {next_voice_, std::clamp(volume, 0.0f, 1.0f)};
    apply_volume(channel);
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        channels_[static_cast<size_t>(channel)] = {};
        return 0;
    }
    return next_voice_++;
}

void SdlMixerAudio::stop(int voice) {
    const int channel = voice > 0 ? channel_of(voice) : -1;
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<size_t>(channel)] = {};
}

void SdlMixerAudio::set_voice_volume(int voice, float volume) {
    const int channel = voice > 0 ? channel_of(voice) : -1;
    if (channel < 0) return;
    channels_[static_cast<size_t>(channel)].volume = std::clamp(volume, 0.0f, 1.0f);
    apply_volume(channel);
}

bool SdlMixerAudio::is_playing(int voice) const {
    const int channel = voice > 0 ? channel_of(voice) : -1;
    return channel >= 0 && Mix_Playing(channel) != 0;
}

float SdlMixerAudio::effective_volume(int voice) const {
    if (!is_playing(voice)) return -1.0f;
    return static_cast<float>(Mix_Volume(channel_of(voice), -1)) / static_cast<float>(MIX_MAX_VOLUME);
}

} // namespace sdl_gl
