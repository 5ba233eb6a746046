/*
 * Turns a window's place into one line of four numbers and back, leaving the file access to
 * AtomicFile and refusing on reading any numbers no real window could have.
 */
#include "engine/sdl/WindowPlace.h"

#include <sstream>
#include <string>

#include "engine/base/AtomicFile.h"

namespace tabby {

namespace {
// Larger than any display: a size beyond it is a damaged file, not a window.
constexpr int MAX_EXTENT = 100000;
}  // namespace

std::optional<WindowPlace> WindowPlace::Read(const std::filesystem::path& file, int minWidth,
                                             int minHeight) {
    std::optional<std::string> text = AtomicFile::Read(file);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream in(*text);
    WindowPlace place;
    std::string rest;
    // The read into `rest` has to fail: "10 20 540 960" and its newline pass, while "10 20 540 960
    // 7" has a fifth word and "10 20 540.5 960" breaks at the ".5".
    if (!(in >> place.x >> place.y >> place.width >> place.height) || in >> rest) {
        return std::nullopt;
    }
    // Negative positions are accepted, since a display may lie left of or above the main one.
    bool sane = place.width >= minWidth && place.height >= minHeight && place.width <= MAX_EXTENT &&
                place.height <= MAX_EXTENT && place.x > -MAX_EXTENT && place.x < MAX_EXTENT &&
                place.y > -MAX_EXTENT && place.y < MAX_EXTENT;
    return sane ? std::optional(place) : std::nullopt;
}

bool WindowPlace::Write(const std::filesystem::path& file) const {
    return AtomicFile::Write(file, std::to_string(x) + " " + std::to_string(y) + " " +
                                       std::to_string(width) + " " + std::to_string(height) + "\n");
}

}  // namespace tabby
