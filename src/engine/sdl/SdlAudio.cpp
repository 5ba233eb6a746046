/*
 * Plays sounds through SDL_mixer and hands out voice numbers for them. Clips are decoded on first
 * use and kept in one map, together with the joined chunks of PlayInTurn, until the destructor
 * frees them. Start puts a chunk on a channel and notes its new voice there; Stop, SetVolume and
 * IsPlaying find the channel again through that note, so a voice whose channel has been reused no
 * longer matches.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SetupError.h"

namespace tabby {

namespace {

SetupError NoSound(const std::string& reason) {
    return SetupError("no sound (" + reason +
                      "); the game plays silent. SDL_AUDIODRIVER chooses another output");
}

int MixVolume(float volume) {
    // Volumes outside 0 to 1 are clamped; 0.5 becomes 64 on the mixer's scale of 0 to 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The parts' samples end to end in one chunk; nullptr when there are none. Decoded
// chunks share the mixer's format, so their samples join as they are.
Mix_Chunk* Joined(const std::vector<Mix_Chunk*>& parts, Uint32 length) {
    if (length == 0) {
        return nullptr;
    }
    auto* samples = static_cast<Uint8*>(SDL_malloc(length));
    if (samples == nullptr) {
        return nullptr;
    }
    Uint32 at = 0;
    for (Mix_Chunk* part : parts) {
        SDL_memcpy(samples + at, part->abuf, part->alen);
        at += part->alen;
    }
    Mix_Chunk* joined = Mix_QuickLoad_RAW(samples, length);
    if (joined == nullptr) {
        SDL_free(samples);
        return nullptr;
    }
    // Quick-loaded samples stay the caller's; marked as allocated, they go with the chunk.
    joined->allocated = 1;
    return joined;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw NoSound(SDL_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown below, which could change SDL's error text.
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw NoSound(reason);
    }
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : _chunks) {
        // A null entry marks a sound that could not be loaded or joined.
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    auto it = _chunks.find(clip.path);
    if (it == _chunks.end()) {
        const std::string& bytes = clip.asset->Bytes();
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (chunk == nullptr) {
            Log::Error("Cannot load the sound " + clip.path + ": " + Mix_GetError());
        }
        // Failures are stored too, so a broken clip is decoded and logged once rather than at
        // every play.
        it = _chunks.emplace(clip.path, chunk).first;
    }
    return it->second;
}

AudioDevice::Voice SdlAudio::Play(const AudioClip& clip, float volume, bool loop) {
    return Start(Chunk(clip), volume, loop);
}

AudioDevice::Voice SdlAudio::PlayInTurn(const std::vector<AudioClip>& clips, float volume) {
    std::string key;
    for (const AudioClip& clip : clips) {
        // The newline ends each path, so a list holding just "a" gets the key "a\n" and does not
        // collide with the clip's own entry "a".
        key += clip.path + "\n";
    }
    auto it = _chunks.find(key);
    if (it == _chunks.end()) {
        std::vector<Mix_Chunk*> parts;
        Uint32 length = 0;
        for (const AudioClip& clip : clips) {
            // A clip that cannot be decoded is left out and the others still join.
            if (Mix_Chunk* part = Chunk(clip)) {
                parts.push_back(part);
                length += part->alen;
            }
        }
        it = _chunks.emplace(key, Joined(parts, length)).first;
    }
    return Start(it->second, volume, true);
}

AudioDevice::Voice SdlAudio::Start(Mix_Chunk* chunk, float volume, bool loop) {
    if (chunk == nullptr) {
        return 0;
    }
    // Channel -1 asks for a free one, and the call returns -1 when all are busy; a loop count of
    // -1 repeats without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) {
        return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    // Counting up before use makes the first voice 1, which keeps 0 for "no voice".
    _channelVoice[channel] = ++_last;
    return _last;
}

int SdlAudio::Channel(Voice voice) const {
    for (int c = 0; c < CHANNELS; ++c) {
        // Unused channels hold 0, so voice 0 must not match them.
        if (_channelVoice[c] == voice && voice != 0) {
            return c;
        }
    }
    return -1;
}

void SdlAudio::Stop(Voice voice) {
    if (int c = Channel(voice); c >= 0) {
        Mix_HaltChannel(c);
        _channelVoice[c] = 0;
    }
}

void SdlAudio::SetVolume(Voice voice, float volume) {
    if (int c = Channel(voice); c >= 0) {
        Mix_Volume(c, MixVolume(volume));
    }
}

bool SdlAudio::IsPlaying(Voice voice) const {
    int c = Channel(voice);
    // A sound that ends by itself leaves its voice noted on the channel, so the mixer has to be
    // asked as well.
    return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace tabby
