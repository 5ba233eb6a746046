#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace tabby {

// Draws a sprite over its node's rectangle. Sprites are named by resource path
// ("Sprites/Star", or "Cat1/block_1" for a sprite of the atlas "Cat1").
class Image : public Component {
public:
    enum class Type { Simple, Sliced, Filled };

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    // Filled images show this share of the sprite, from the left.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    // Drawn without colour: the shared grey material.
    bool Grey() const { return _grey; }
    void SetGrey(bool grey) { _grey = grey; }
    // Pointer input stops at this image.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

private:
    std::string _sprite;
    Color _color;
    Type _type = Type::Simple;
    float _fillAmount = 1;
    bool _grey = false;
    bool _raycastTarget = true;
};

}  // namespace tabby
