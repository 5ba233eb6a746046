#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabby {

class Node;

// The kinds of resources, by the files that hold them: text (.json or .txt),
// sprite (.svg or .png), sprite atlas (a folder of sprites), audio clip (.wav),
// and templates (registered node factories).
enum class AssetType { Text, Sprite, SpriteAtlas, AudioClip, Template };

// A loaded resource. Assets are immutable once loaded and shared by pointer.
class Asset {
public:
    explicit Asset(std::string name) : _name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The last element of the resource path.
    const std::string& Name() const { return _name; }
    virtual AssetType Type() const = 0;

private:
    std::string _name;
};

class TextAsset final : public Asset {
public:
    static constexpr AssetType TYPE = AssetType::Text;
    TextAsset(std::string name, std::string text)
        : Asset(std::move(name)), _text(std::move(text)) {}
    AssetType Type() const override { return TYPE; }
    // The file's bytes (UTF-8 text).
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

class SpriteAsset final : public Asset {
public:
    static constexpr AssetType TYPE = AssetType::Sprite;
    enum class Format { Svg, Png };
    SpriteAsset(std::string name, Format format, std::string bytes)
        : Asset(std::move(name)), _format(format), _bytes(std::move(bytes)) {}
    AssetType Type() const override { return TYPE; }
    Format GetFormat() const { return _format; }
    // The encoded picture, rasterised by the drawing back end.
    const std::string& Bytes() const { return _bytes; }

private:
    Format _format;
    std::string _bytes;
};

class SpriteAtlasAsset final : public Asset {
public:
    static constexpr AssetType TYPE = AssetType::SpriteAtlas;
    SpriteAtlasAsset(std::string name, std::vector<std::shared_ptr<const SpriteAsset>> sprites)
        : Asset(std::move(name)), _sprites(std::move(sprites)) {}
    AssetType Type() const override { return TYPE; }
    // Sorted by name.
    const std::vector<std::shared_ptr<const SpriteAsset>>& Sprites() const { return _sprites; }
    // nullptr when the atlas has no sprite of that name.
    std::shared_ptr<const SpriteAsset> GetSprite(std::string_view name) const;

private:
    std::vector<std::shared_ptr<const SpriteAsset>> _sprites;
};

class AudioClipAsset final : public Asset {
public:
    static constexpr AssetType TYPE = AssetType::AudioClip;
    AudioClipAsset(std::string name, std::string bytes)
        : Asset(std::move(name)), _bytes(std::move(bytes)) {}
    AssetType Type() const override { return TYPE; }
    // The WAV file's bytes.
    const std::string& Bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// A registered template, found by its resource path.
class TemplateAsset final : public Asset {
public:
    static constexpr AssetType TYPE = AssetType::Template;
    TemplateAsset(std::string name, std::string path)
        : Asset(std::move(name)), _path(std::move(path)) {}
    AssetType Type() const override { return TYPE; }
    const std::string& Path() const { return _path; }
    // Builds the template's node tree under `parent` (nullptr: a new scene root).
    Node* Instantiate(Node* parent) const;

private:
    std::string _path;
};

}  // namespace tabby
