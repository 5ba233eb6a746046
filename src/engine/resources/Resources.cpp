#include "engine/resources/Resources.h"

#include <array>
#include <map>
#include <string>
#include <tuple>

#include "engine/base/Paths.h"
#include "engine/resources/DirectoryAssetSource.h"
#include "engine/scene/Templates.h"

namespace tabby {

namespace {

std::string LastElement(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct SpriteFile {
    const char* extension;
    SpriteAsset::Format format;
};

// Tried in this order, so an SVG hides a PNG of the same path.
constexpr std::array<SpriteFile, 2> SPRITE_FILES{
    {{".svg", SpriteAsset::Format::Svg}, {".png", SpriteAsset::Format::Png}}};

std::shared_ptr<const SpriteAsset> LoadSprite(const AssetSource& source, const std::string& path) {
    for (const auto& file : SPRITE_FILES) {
        if (auto bytes = source.Read(path + file.extension)) {
            return std::make_shared<SpriteAsset>(LastElement(path), file.format, std::move(*bytes));
        }
    }
    return nullptr;
}

// Relies on List being sorted, which gives the atlas its order and brings files of one stem
// together. With "a.png", "a.svg" and "b.png", the first name gives stem "a", for which LoadSprite
// picks "a.svg"; the second is skipped as a repeat; "b" then loads its PNG. A folder without
// sprites gives nullptr, just like a missing one.
std::shared_ptr<const Asset> LoadAtlas(const AssetSource& source, const std::string& path) {
    std::vector<std::shared_ptr<const SpriteAsset>> sprites;
    std::string lastStem;
    for (const auto& name : source.List(path)) {
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) {
            continue;
        }
        std::string stem = name.substr(0, dot);
        // "a.svg" and "a.png" are one sprite; the SVG wins, as for single sprites.
        if (stem == lastStem) {
            continue;
        }
        // A file of another kind, such as "notes.txt", finds no sprite under its stem and is
        // passed over.
        if (auto sprite = LoadSprite(source, path + "/" + stem)) {
            sprites.push_back(std::move(sprite));
            lastStem = stem;
        }
    }
    if (sprites.empty()) {
        return nullptr;
    }
    return std::make_shared<SpriteAtlasAsset>(LastElement(path), std::move(sprites));
}

}  // namespace

std::shared_ptr<const Asset> Resources::LoadFrom(const AssetSource& source, std::string_view path,
                                                 AssetType type) {
    std::string base(path);
    switch (type) {
        case AssetType::Text:
            // With both files present, the .json one is taken.
            for (const char* extension : {".json", ".txt"}) {
                if (auto bytes = source.Read(base + extension)) {
                    return std::make_shared<TextAsset>(LastElement(path), std::move(*bytes));
                }
            }
            return nullptr;
        case AssetType::Sprite:
            return LoadSprite(source, base);
        case AssetType::SpriteAtlas:
            return LoadAtlas(source, base);
        case AssetType::AudioClip:
            if (auto bytes = source.Read(base + ".wav")) {
                return std::make_shared<AudioClipAsset>(LastElement(path), std::move(*bytes));
            }
            return nullptr;
        case AssetType::Template:
            return nullptr;
    }
    return nullptr;
}

std::shared_ptr<const Asset> Resources::Load(std::string_view path, AssetType type) {
    if (type == AssetType::Template) {
        if (!Templates::Has(path)) {
            return nullptr;
        }
        return std::make_shared<TemplateAsset>(LastElement(path), std::string(path));
    }
    // Built-in files do not change while the game runs, and assets are never
    // changed once loaded: each is read from disk once (blinking cats ask for
    // their atlases many times a second).
    static std::map<std::tuple<std::string, std::string, AssetType>, std::shared_ptr<const Asset>>
        loaded;
    // The folder is part of the key because AssetsDir reads the environment on each call: after a
    // change of folder, assets of the old one are not returned. The type is there too, since one
    // path may name both a text and a sprite.
    std::string dir = Paths::AssetsDir().string();
    auto key = std::make_tuple(dir, std::string(path), type);
    if (auto it = loaded.find(key); it != loaded.end()) {
        return it->second;
    }
    auto asset = LoadFrom(DirectoryAssetSource(dir), path, type);
    // A nullptr is stored as well, so a missing resource is not looked for on disk again, even if
    // its file appears later.
    loaded.emplace(std::move(key), asset);
    return asset;
}

}  // namespace tabby
