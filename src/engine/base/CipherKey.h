#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabby {

// A cipher's key and initialisation vector as a key resource holds them: two
// lines "key=<text>" and "iv=<text>", whose ASCII bytes are the key and the IV.
struct CipherKey {
    std::string key;
    std::string iv;

    // Throws std::runtime_error naming the resource when either line is missing
    // or not `size` characters long.
    static CipherKey Parse(std::string_view text, std::string_view resourceName, size_t size);
};

}  // namespace tabby
