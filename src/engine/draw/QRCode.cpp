/*
 * Turns text into a grid of dark and light modules with libqrencode, then scales that grid up to
 * RGBA pixels for a texture. Encode copies what it needs out of the library's symbol, which is
 * freed on return.
 */
#include "engine/draw/QRCode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

#include "engine/draw/Texture.h"

namespace tabby {

std::optional<QRCode> QRCode::Encode(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // Version 0 lets the library pick the smallest symbol that holds the text.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_L),
        &QRcode_free);
    // The library returns null when it cannot encode the text, for example when it is too long.
    if (code == nullptr) {
        return std::nullopt;
    }
    int modules = code->width;
    std::vector<bool> dark(static_cast<size_t>(modules) * static_cast<size_t>(modules));
    for (size_t i = 0; i < dark.size(); ++i) {
        // The lowest bit of each module's byte says dark; the others describe
        // what part of the symbol it belongs to.
        dark[i] = (code->data[i] & 1) != 0;
    }
    return QRCode(modules, std::move(dark));
}

bool QRCode::IsDark(int x, int y) const {
    // Anything outside the symbol counts as light, which lets Pixels ask about the quiet zone with
    // negative or too large coordinates.
    if (x < 0 || y < 0 || x >= _modules || y >= _modules) {
        return false;
    }
    return _dark[static_cast<size_t>(y) * static_cast<size_t>(_modules) + static_cast<size_t>(x)];
}

std::vector<std::uint8_t> QRCode::Pixels() const {
    int size = PixelSize();
    std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0xFF);
    for (int py = 0; py < size; ++py) {
        // Pixel row 79 gives 79 / 20 - 4 = -1, still quiet zone; row 80 gives 0, the first module
        // row.
        int y = py / PIXELS_PER_MODULE - QUIET_ZONE;
        for (int px = 0; px < size; ++px) {
            if (IsDark(px / PIXELS_PER_MODULE - QUIET_ZONE, y)) {
                auto at = (static_cast<size_t>(py) * static_cast<size_t>(size) +
                           static_cast<size_t>(px)) *
                          4;
                // Only red, green and blue are zeroed, so the alpha from the initial fill stays
                // opaque.
                std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(at), 3, std::uint8_t{0});
            }
        }
    }
    return rgba;
}

std::shared_ptr<Texture> QRCode::ToTexture() const {
    return Texture::FromPixels(PixelSize(), PixelSize(), Pixels(), Texture::Filter::Sharp);
}

}  // namespace tabby
