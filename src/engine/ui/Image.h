#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace tabby {

// Draws a sprite over its node's rectangle. Sprites are named by resource path
// ("Sprites/Star", or "Cat1/block_1" for a sprite of the atlas "Cat1"); an image
// without a sprite is a plain rectangle of its colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    // Filled images show this share of the sprite, from the left. A sprite with
    // nine-slice borders is drawn sliced over that share instead, never narrower
    // than its borders, so that both its ends keep their shape at any share.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    // Drawn without colour: the shared grey material.
    bool Grey() const { return _grey; }
    void SetGrey(bool grey) { _grey = grey; }
    // Sizes the node to the sprite's own size (one sprite pixel per design
    // pixel); does nothing when the sprite is unknown.
    void SetNativeSize();

    void Draw(DrawContext& context) const override;

private:
    void DrawSliced(DrawContext& context, Rect rect) const;

    std::string _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1;
    bool _grey = false;
};

}  // namespace tabby
