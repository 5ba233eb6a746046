/*
 * Picks the key and IV lines out of a text and checks their lengths. Other lines are ignored, and
 * a repeated line replaces the earlier one.
 */
#include "engine/base/CipherKey.h"

#include <sstream>
#include <stdexcept>

namespace tabby {

CipherKey CipherKey::Parse(std::string_view text, std::string_view resourceName, size_t size) {
    CipherKey material;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // getline removes only the line feed; a leftover carriage return would make the value one
        // character too long.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("key=")) {
            material.key = line.substr(4);
        } else if (line.starts_with("iv=")) {
            material.iv = line.substr(3);
        }
    }
    if (material.key.size() != size || material.iv.size() != size) {
        throw std::runtime_error("the key resource \"" + std::string(resourceName) +
                                 "\" needs lines key= and iv= of " + std::to_string(size) +
                                 " characters each");
    }
    return material;
}

}  // namespace tabby
