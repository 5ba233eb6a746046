#pragma once

#include <optional>
#include <string_view>

namespace tabby {

// The pixel size of an encoded picture, read from its header alone, so that a
// picture can be refused before decoding it takes its width x height x 4 bytes.
struct PictureSize {
    int width = 0;
    int height = 0;

    // The size a PNG or JPEG header gives; none for other bytes or a header cut short.
    static std::optional<PictureSize> Read(std::string_view bytes);
};

}  // namespace tabby
