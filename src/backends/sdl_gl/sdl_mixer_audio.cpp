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
/// Frames of the silent carrier; any length works, a longer one only loops less often.
constexpr int carrier_frames = 4096;
} // namespace

// A minute of a theme decodes to some 6 MB, and each place has its own: past this the ones no longer
// playing give way, so a mission holds its own theme and ambience and not the menu's stopped one.
const size_t SdlMixerAudio::kept_bytes = 8u << 20;

size_t SdlMixerAudio::loaded_bytes() const {
    size_t held = 0;
    for (const auto& [file, c] : chunks_)
        if (c) held += c->alen;
    return held;
}

SdlMixerAudio::SdlMixerAudio(std::filesystem::path content_dir) : content_dir_(std::move(content_dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log_warning(std::string("No audio: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // Mono: every sound is mono and none is placed left or right, so a second channel would only
    // double the memory each decoded sound takes.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
        engine::log_warning(std::string("No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &device_channels_);
    if (format != AUDIO_S16SYS || device_channels_ < 1) {
        // The resampler writes 16-bit samples; a device that insists on another format stays silent.
        engine::log_warning("No audio: the device does not take 16-bit samples");
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    carrier_samples_.assign(static_cast<size_t>(carrier_frames) * device_channels_ * sizeof(std::int16_t), 0);
    carrier_ = Mix_QuickLoad_RAW(carrier_samples_.data(), static_cast<Uint32>(carrier_samples_.size()));
    open_ = true;
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(channel_count)));
    bus_ = std::make_unique<MasterBus>(static_cast<int>(channels_.size()));
    for (size_t k = 0; k < channels_.size(); ++k) {
        voices_.push_back(std::make_unique<ResampledVoice>());
        voices_.back()->bus = bus_.get();
    }
    Mix_SetPostMix(master_bus_postmix, bus_.get());
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (carrier_) Mix_FreeChunk(carrier_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV((content_dir_ / file).string().c_str());
    if (!c) engine::log_warning("The sound '" + file + "' cannot be played: " + Mix_GetError());
    if (c && c->allocated) {
        // The mixer converts a sound in a buffer sized for the conversion's widest step (floats at
        // the device's rate: four times a 22.05 kHz file) and keeps that buffer; a minute of theme
        // would hold twice the memory it plays from.
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(c->abuf, c->alen))) c->abuf = fitted;
    }
    if (c) release_unplayed(c->alen);
    chunks_.emplace(file, c);
    return c;
}

bool SdlMixerAudio::chunk_playing(const Mix_Chunk* c) const {
    for (size_t k = 0; k < channels_.size(); ++k)
        if (channels_[k].voice != 0 && !channel_free(static_cast<int>(k)) &&
            voices_[k]->samples == reinterpret_cast<const std::int16_t*>(c->abuf))
            return true;
    return false;
}

void SdlMixerAudio::release_unplayed(size_t incoming) {
    size_t held = incoming + loaded_bytes();
    for (auto it = chunks_.begin(); it != chunks_.end() && held > kept_bytes;) {
        Mix_Chunk* c = it->second;
        if (!c || chunk_playing(c)) {
            ++it;
            continue;
        }
        // A channel whose one-shot ended may still carry the voice's effect: halting takes it off
        // under the mixer's lock before the samples go.
        for (size_t k = 0; k < channels_.size(); ++k)
            if (voices_[k]->samples == reinterpret_cast<const std::int16_t*>(c->abuf)) {
                Mix_HaltChannel(static_cast<int>(k));
                voices_[k]->samples = nullptr;
                voices_[k]->frames = 0;
                channels_[k] = {};
            }
        held -= c->alen;
        Mix_FreeChunk(c);
        it = chunks_.erase(it);
    }
}

// Unused channels hold voice 0, so a lookup of 0 would match one of them; callers rule out ids
// below 1 first.
int SdlMixerAudio::channel_of(int voice) const {
    for (size_t k = 0; k < channels_.size(); ++k)
        if (channels_[k].voice == voice) return static_cast<int>(k);
    return -1;
}

void SdlMixerAudio::apply_volume(int channel) {
    // The voice carries its volume into the bus; the channel's own only scales the silent carrier.
    const float v = channels_[static_cast<size_t>(channel)].volume * listener_;
    voices_[static_cast<size_t>(channel)]->volume.store(std::clamp(v, 0.0f, 1.0f), std::memory_order_relaxed);
    Mix_Volume(channel, MIX_MAX_VOLUME);
}

void SdlMixerAudio::set_listener_volume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (size_t k = 0; k < channels_.size(); ++k)
        if (channels_[k].voice != 0) apply_volume(static_cast<int>(k));
}

bool SdlMixerAudio::channel_free(int channel) const {
    // The carrier loops without end, so the mixer calls a channel playing even after its clip has
    // run out; the ended flag tells the difference.
    return !Mix_Playing(channel) || voices_[static_cast<size_t>(channel)]->ended.load(std::memory_order_acquire);
}

int SdlMixerAudio::play(const engine::AudioClip& clip, bool loop, float volume, float pitch) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(clip.file);
    if (!c) return 0;
    // Pick the channel first so its volume is right from the first sample.
    int channel = -1;
    for (size_t k = 0; k < channels_.size(); ++k)
        if (channel_free(static_cast<int>(k))) {
            channel = static_cast<int>(k);
            break;
        }
    // With all channels busy the new sound is dropped; no running voice is cut off.
    if (channel < 0) return 0;
    // Halting takes the old effect off the channel under the mixer's lock, so from here on the
    // audio thread does not read the voice until it is registered again.
    Mix_HaltChannel(channel);
    ResampledVoice& v = *voices_[static_cast<size_t>(channel)];
    v.samples = reinterpret_cast<const std::int16_t*>(c->abuf);
    // Bytes to frames: 176400 bytes in stereo are 44100 frames.
    v.frames = c->alen / static_cast<Uint32>(sizeof(std::int16_t) * device_channels_);
    v.channels = device_channels_;
    v.loop = loop;
    v.position = 0.0;
    v.rate.store(pitch > 0.0f ? pitch : 1.0f);
    v.ended.store(false);
    // The entry must be filled before apply_volume, which reads the volume from it.
    channels_[static_cast<size_t>(channel)] = {next_voice_, std::clamp(volume, 0.0f, 1.0f)};
    apply_volume(channel);
    // The effect goes on before the carrier starts, so not one buffer plays without it.
    if (Mix_RegisterEffect(channel, resampled_voice_effect, nullptr, &v) == 0 ||
        Mix_PlayChannel(channel, carrier_, -1) < 0) {
        // Leaves no effect pointing at the voice and frees the slot. The id was not used up, as it
        // advances only on success.
        Mix_UnregisterAllEffects(channel);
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

void SdlMixerAudio::set_voice_pitch(int voice, float pitch) {
    const int channel = voice > 0 ? channel_of(voice) : -1;
    // A pitch of zero or less is ignored and the old one stays, whereas play replaces it with 1.
    if (channel < 0 || pitch <= 0.0f) return;
    voices_[static_cast<size_t>(channel)]->rate.store(pitch);
}

bool SdlMixerAudio::is_playing(int voice) const {
    const int channel = voice > 0 ? channel_of(voice) : -1;
    return channel >= 0 && !channel_free(channel);
}

float SdlMixerAudio::effective_pitch(int voice) const {
    if (!is_playing(voice)) return -1.0f;
    return voices_[static_cast<size_t>(channel_of(voice))]->rate.load();
}

double SdlMixerAudio::played_frames(int voice) const {
    if (!is_playing(voice)) return -1.0;
    return voices_[static_cast<size_t>(channel_of(voice))]->position.load();
}

float SdlMixerAudio::effective_volume(int voice) const {
    if (!is_playing(voice)) return -1.0f;
    return voices_[static_cast<size_t>(channel_of(voice))]->volume.load(std::memory_order_relaxed);
}

} // namespace sdl_gl
