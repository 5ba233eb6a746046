/*
 * Builds a Texture from one of two sources: pixels whose count is checked against the size, or
 * encoded bytes taken as they are, with width and height left at 0.
 */
#include "engine/draw/Texture.h"

#include <stdexcept>

namespace tabby {

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             Filter filter) {
    // The signs are tested first, since a negative int would turn huge as size_t. A picture of 2 x
    // 3 pixels needs 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw std::invalid_argument(
            "A texture needs a positive width and height and width * height * 4 bytes of "
            "pixels (RGBA, row by row): pass that many, or the size they were made for");
    }
    auto texture = std::make_shared<Texture>();
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(rgba);
    texture->_filter = filter;
    return texture;
}

std::shared_ptr<Texture> Texture::FromEncoded(std::string bytes) {
    auto texture = std::make_shared<Texture>();
    texture->_encoded = std::move(bytes);
    return texture;
}

}  // namespace tabby
