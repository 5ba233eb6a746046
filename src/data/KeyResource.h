#pragma once

#include <cstddef>
#include <string_view>

#include "engine/base/CipherKey.h"

namespace tabby {

// The cipher keys of the game's stored data are deployment data, kept in key
// resources ("AESKey", "DESKey") rather than in code.
class KeyResource {
public:
    // Reads the key resource on every call: its users are few and rare. Throws
    // std::runtime_error naming the resource when it is missing or malformed.
    static CipherKey Load(std::string_view name, size_t size);
};

}  // namespace tabby
