#pragma once

#include <filesystem>
#include <optional>

namespace tabby {

// Where the window last stood and how large it was, kept between runs in a
// small text file of the data directory: "x y width height".
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // None when there is no file, or it holds anything but four whole numbers
    // with a size of at least `minWidth` x `minHeight`.
    static std::optional<WindowPlace> Read(const std::filesystem::path& file, int minWidth,
                                           int minHeight);
    // False when the file could not be written; the place is then simply not kept.
    [[nodiscard]] bool Write(const std::filesystem::path& file) const;
};

}  // namespace tabby
