/*
 * Tells a PNG from a JPEG by its first bytes and reads width and height straight out of the
 * header, without decoding. Both parsers check the length before BigEndian reads, and give nullopt
 * when something does not fit.
 */
#include "engine/draw/PictureSize.h"

#include <cstddef>
#include <cstdint>

namespace tabby {

namespace {

// The caller makes sure that at + count bytes exist. The two bytes 01 02 give 0x0102 = 258.
std::uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
    std::uint32_t value = 0;
    for (size_t k = 0; k < count; ++k) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    }
    return value;
}

// The first chunk of a PNG is its header: width and height as 32-bit numbers.
std::optional<PictureSize> ReadPng(std::string_view bytes) {
    // The signature takes 8 bytes and the chunk's length 4; its type is at 12, width at 16 and
    // height at 20, so 24 bytes are needed.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    std::uint32_t width = BigEndian(bytes, 16, 4);
    std::uint32_t height = BigEndian(bytes, 20, 4);
    if (width > INT32_MAX || height > INT32_MAX) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

// A JPEG's segments up to its start-of-frame, which holds height and width.
std::optional<PictureSize> ReadJpeg(std::string_view bytes) {
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;  // no length follows these
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) {
            return std::nullopt;  // the picture data began without a frame header
        }
        size_t length = BigEndian(bytes, at + 2, 2);
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the 2-byte marker come length (2), precision (1), height (2) and width (2): 7
            // bytes by the segment's own count, 9 with the marker.
            if (length < 7 || at + 9 > bytes.size()) {
                return std::nullopt;
            }
            return PictureSize{static_cast<int>(BigEndian(bytes, at + 7, 2)),
                               static_cast<int>(BigEndian(bytes, at + 5, 2))};
        }
        if (length < 2) {
            return std::nullopt;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 at position 2
        // leads to 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PictureSize::Read(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) {
        return ReadPng(bytes);
    }
    if (bytes.starts_with("\xFF\xD8")) {
        return ReadJpeg(bytes);
    }
    return std::nullopt;
}

}  // namespace tabby
