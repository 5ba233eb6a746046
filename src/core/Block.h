#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"

namespace tabby {

class Image;
class Node;

// A cat block on the board: its kind and length, its gem, and the idle blink.
// The node also carries the block's Image; its rectangle is the block's width.
class Block : public Component {
public:
    static constexpr int ELECTRIC_TYPE = 6;
    // The blinking cats live in the atlases "Cat1" to "Cat3".
    static constexpr int BLINK_ATLASES = 3;

    // Number of cells, 1 to 4 (set on the template).
    int Length = 1;
    // 1 to 5: the plain kinds; 6: the electric block (set on the template).
    int Type = 1;

    bool IsGemBlock() const { return _isGemBlock; }
    // Attaches the gem effect "FX/GemBlock<Length>" or removes it; setting the
    // current value does nothing. Throws GameError when the effect is missing.
    void SetIsGemBlock(bool gem);
    // The gem effect while the block carries a gem.
    Node* GemFX() const { return _gemFX.Get(); }

    // The sprite of the atlas "Cat<n>" that shows the same picture blinking, or
    // an empty text when that atlas has no such sprite.
    static std::string BlinkSprite(const std::string& sprite, int atlas);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Blink();
    void ShowOwnSprite();

    bool _isGemBlock = false;
    Weak<Node> _gemFX;
    Weak<Image> _image;
    std::string _ownSprite;
    RoutineHandle _blink;
};

}  // namespace tabby
