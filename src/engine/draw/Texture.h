#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tabby {

// A picture made at run time (a QR code, a downloaded picture), drawn by a
// RawImage. It holds either RGBA pixels or the bytes of an encoded picture
// (PNG or JPEG) that the drawing back end decodes when it first draws it.
class Texture {
public:
    // Smooth blends neighbouring pixels when scaled; Sharp keeps hard pixel
    // edges, as a QR code needs.
    enum class Filter { Smooth, Sharp };

    // `rgba` holds width * height * 4 bytes, rows from the top.
    static std::shared_ptr<Texture> FromPixels(int width, int height,
                                               std::vector<std::uint8_t> rgba,
                                               Filter filter = Filter::Smooth);
    static std::shared_ptr<Texture> FromEncoded(std::string bytes);

    // Unique among the textures of the process, for back ends' caches.
    std::uint64_t Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    const std::string& Encoded() const { return _encoded; }
    bool IsEncoded() const { return !_encoded.empty(); }
    Filter GetFilter() const { return _filter; }

private:
    static std::uint64_t NextId() {
        static std::uint64_t last = 0;
        return ++last;
    }

    std::uint64_t _id = NextId();
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::string _encoded;
    Filter _filter = Filter::Smooth;
};

}  // namespace tabby
