/*
 * Works out a sprite's size and nine-slice borders from its encoded bytes, without rasterising it.
 * Info loads the asset through Resources, passes it to ReadSvg or ReadPng by its format, and
 * remembers the answer by path. The SVG side searches the text of the root tag instead of parsing
 * XML; the PNG side reads fixed header offsets and leaves the borders at 0.
 */
#include "engine/resources/Sprites.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "engine/resources/Resources.h"

namespace tabby {

namespace {

// The value of attribute `name` inside an element's text, or empty.
std::string Attribute(const std::string& element, const std::string& name) {
    size_t at = 0;
    while ((at = element.find(name + "=", at)) != std::string::npos) {
        // The name must start the text or follow white space, or a longer name ending in it would
        // match: looking for "width" in `stroke-width="2" width="64"`, the first hit follows "-"
        // and is rejected, and the second gives "64".
        bool boundary = at == 0 || element[at - 1] == ' ' || element[at - 1] == '\n' ||
                        element[at - 1] == '\t' || element[at - 1] == '\r';
        size_t quote = at + name.size() + 1;
        if (boundary && quote < element.size() &&
            (element[quote] == '"' || element[quote] == '\'')) {
            // The value ends at the same kind of quote that opened it, so it may contain the other
            // kind.
            size_t end = element.find(element[quote], quote + 1);
            if (end != std::string::npos) {
                return element.substr(quote + 1, end - quote - 1);
            }
        }
        at += name.size();
    }
    return {};
}

std::optional<SpriteInfo> ReadSvg(const std::shared_ptr<const SpriteAsset>& asset) {
    const std::string& text = asset->Bytes();
    size_t start = text.find("<svg");
    size_t end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string root = text.substr(start, end - start);
    SpriteInfo info;
    info.asset = asset;
    std::istringstream viewBox(Attribute(root, "viewBox"));
    std::array<float, 4> box{};
    // True when all four numbers were read; a missing attribute gives an empty stream and so
    // false.
    bool hasBox = static_cast<bool>(viewBox >> box[0] >> box[1] >> box[2] >> box[3]);
    // std::stof reads the number and ignores a trailing unit such as "px".
    auto number = [&](const std::string& name, float fallback) {
        std::string value = Attribute(root, name);
        try {
            return value.empty() ? fallback : std::stof(value);
        } catch (const std::exception&) {
            return fallback;
        }
    };
    // Width and height fall back separately to the third and fourth viewBox numbers: viewBox="0 0
    // 64 32" with width="128" and no height gives 128 by 32. With neither source the value is 0,
    // which the next check turns down.
    info.size = {number("width", hasBox ? box[2] : 0), number("height", hasBox ? box[3] : 0)};
    if (info.size.x <= 0 || info.size.y <= 0) {
        return std::nullopt;
    }
    std::istringstream border(Attribute(root, "data-border"));
    float l = 0, b = 0, r = 0, t = 0;
    // Read into locals first, so that a list of fewer than four numbers leaves all borders at 0.
    if (border >> l >> b >> r >> t) {
        info.left = l;
        info.bottom = b;
        info.right = r;
        info.top = t;
    }
    return info;
}

std::optional<SpriteInfo> ReadPng(const std::shared_ptr<const SpriteAsset>& asset) {
    const std::string& bytes = asset->Bytes();
    std::array<unsigned char, 24> header{};
    if (bytes.size() < header.size()) {
        return std::nullopt;
    }
    std::copy_n(bytes.begin(), header.size(), header.begin());
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return std::nullopt;
    }
    // PNG integers are big-endian: the bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300.
    auto big = [&](size_t at) {
        return static_cast<std::uint32_t>(header[at]) << 24 |
               static_cast<std::uint32_t>(header[at + 1]) << 16 |
               static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    SpriteInfo info;
    info.asset = asset;
    // Width and height open the IHDR data, after the 8-byte signature and the chunk's 4-byte
    // length and 4-byte type, hence offsets 16 and 20.
    info.size = {static_cast<float>(big(16)), static_cast<float>(big(20))};
    return info;
}

}  // namespace

std::optional<SpriteInfo> Sprites::Info(std::string_view sprite) {
    // `std::less<>` lets find take the string_view without building a string. Failures are kept
    // too, as nullopt.
    static std::map<std::string, std::optional<SpriteInfo>, std::less<>> cache;
    if (auto it = cache.find(sprite); it != cache.end()) {
        return it->second;
    }
    std::optional<SpriteInfo> info;
    auto asset =
        std::dynamic_pointer_cast<const SpriteAsset>(Resources::Load(sprite, AssetType::Sprite));
    if (asset != nullptr) {
        info = asset->GetFormat() == SpriteAsset::Format::Svg ? ReadSvg(asset) : ReadPng(asset);
    }
    cache.emplace(std::string(sprite), info);
    return info;
}

}  // namespace tabby
