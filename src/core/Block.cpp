/*
 * Gives a block its gem effect and its idle blink. Enabling the component starts a routine that,
 * after a random pause, swaps the Image's sprite for a blinking one and a moment later puts the
 * own one back. _image and _ownSprite hold what is needed to undo the swap; ShowOwnSprite uses and
 * clears them, whether the routine or OnDisable calls it.
 */
#include "core/Block.h"

#include <memory>

#include "data/GameError.h"
#include "engine/base/Random.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "localization/UResources.h"

namespace tabby {

void Block::SetIsGemBlock(bool gem) {
    if (gem == _isGemBlock) {
        return;
    }
    if (gem) {
        std::string path = "FX/GemBlock" + std::to_string(Length);
        auto effect = UResources::Load<TemplateAsset>(path);
        if (effect == nullptr) {
            throw GameError("no gem effect " + path);
        }
        // Set after the load has succeeded, so the throw above leaves the block without a gem.
        _isGemBlock = true;
        _gemFX = effect->Instantiate(GetNode());
    } else {
        Destroy(_gemFX.Get());
        _gemFX = nullptr;
        _isGemBlock = false;
    }
}

std::string Block::BlinkSprite(const std::string& sprite, int atlas) {
    if (atlas < 1 || atlas > BLINK_ATLASES) {
        return {};
    }
    // The resource loader keeps loaded atlases until the next scene, so this
    // reads the disk once per scene, and override files apply.
    std::string atlasName = "Cat" + std::to_string(atlas);
    auto loaded = UResources::Load<SpriteAtlasAsset>(atlasName);
    // "A/b" gives "b". Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which
    // keeps the whole name.
    std::string name = sprite.substr(sprite.find_last_of('/') + 1);
    if (loaded == nullptr || loaded->GetSprite(name) == nullptr) {
        return {};
    }
    return atlasName + "/" + name;
}

void Block::OnEnable() {
    _blink = RoutineHandle::Start(*this, Blink());
}

void Block::OnDisable() {
    // A routine stopped in mid-blink never reaches its own restore, so it is done here.
    _blink.Stop();
    ShowOwnSprite();
}

void Block::ShowOwnSprite() {
    if (Image* image = _image.Get(); image != nullptr && !_ownSprite.empty()) {
        image->SetSprite(_ownSprite);
    }
    _image = nullptr;
    _ownSprite.clear();
}

Routine Block::Blink() {
    // Blocks enabled together thus start blinking at different moments.
    co_await Wait(Random::Float(0, 6));
    while (true) {
        Image* image = GetNode()->GetComponent<Image>();
        if (image != nullptr) {
            std::string blink = BlinkSprite(image->Sprite(), Random::Int(1, BLINK_ATLASES));
            if (!blink.empty()) {
                _image = image;
                _ownSprite = image->Sprite();
                image->SetSprite(blink);
            }
        }
        co_await Wait(Random::Float(0.5f, 1.5f));
        ShowOwnSprite();
        co_await Wait(Random::Float(4, 6));
    }
}

}  // namespace tabby
