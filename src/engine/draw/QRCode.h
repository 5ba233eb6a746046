#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tabby {

class Texture;

// A QR code of a text (error correction level L, the text's bytes in 8-bit
// mode), drawn black on white with the quiet zone around it that scanners need.
class QRCode {
public:
    static constexpr int PIXELS_PER_MODULE = 20;
    // Light modules on every side of the symbol.
    static constexpr int QUIET_ZONE = 4;

    // None for an empty text or one too long for any QR code (about 2900 bytes).
    static std::optional<QRCode> Encode(std::string_view text);

    // Modules per side of the symbol, without the quiet zone: 21 for version 1,
    // four more for each version after it.
    int Modules() const { return _modules; }
    // (0, 0) is the symbol's top-left module.
    bool IsDark(int x, int y) const;
    // Pixels per side of the picture, quiet zone included.
    int PixelSize() const { return (_modules + 2 * QUIET_ZONE) * PIXELS_PER_MODULE; }
    // The picture as RGBA rows from the top, PixelSize() square.
    std::vector<std::uint8_t> Pixels() const;
    // The picture, kept sharp when scaled so that the modules stay square.
    std::shared_ptr<Texture> ToTexture() const;

private:
    QRCode(int modules, std::vector<bool> dark) : _modules(modules), _dark(std::move(dark)) {}

    int _modules;
    // Row by row from the top.
    std::vector<bool> _dark;
};

}  // namespace tabby
