/*
 * Pairs a resource path with the .wav file found for it, without opening the file.
 */
#include "engine/AudioClip.h"

#include "engine/Assets.h"

namespace tabby {

std::optional<AudioClip> AudioClip::Load(std::string_view path) {
    auto file = Assets::Find(path, {".wav"});
    if (!file) {
        return std::nullopt;
    }
    return AudioClip{std::string(path), *file};
}

}  // namespace tabby
