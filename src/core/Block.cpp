#include "core/Block.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Templates.h"

namespace tabby {

void Block::SetIsGemBlock(bool gem) {
    if (gem == _isGemBlock) {
        return;
    }
    if (gem) {
        _isGemBlock = true;
        _gemFX = Templates::Instantiate("FX/GemBlock" + std::to_string(Length), GetNode());
    } else {
        Destroy(_gemFX.Get());
        _gemFX = nullptr;
        _isGemBlock = false;
    }
}

std::string Block::BlinkSprite(const std::string& sprite, int atlas) {
    std::string name = sprite.substr(sprite.find_last_of('/') + 1);
    std::string path = "Cat" + std::to_string(atlas) + "/" + name;
    std::filesystem::path file = Paths::AssetsDir() / path;
    std::error_code ignored;
    for (const char* extension : {".svg", ".png"}) {
        if (std::filesystem::exists(file.string() + extension, ignored)) {
            return path;
        }
    }
    return {};
}

void Block::OnEnable() {
    _blink = StartRoutine(Blink());
}

void Block::OnDisable() {
    StopRoutine(_blink);
    _blink = 0;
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
    co_await Wait(Random::Float(0, 6));
    while (true) {
        Image* image = GetNode()->GetComponent<Image>();
        if (image != nullptr) {
            std::string blink = BlinkSprite(image->Sprite(), Random::Int(1, 3));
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
