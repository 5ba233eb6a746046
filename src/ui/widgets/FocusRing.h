#pragma once

#include <array>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Node;

// The frame that shows what the keys and the game pad act on: a light ring
// inside a dark one, so that it stands out on the blue board, the cream panels
// and the pictures alike. It follows its target as the target moves (a block
// slid, a dialog growing in). Its node lies in a canvas over what it frames;
// it lets the pointer through.
class FocusRing : public Component {
public:
    static constexpr float GAP = 4;
    static constexpr float LIGHT = 6;
    static constexpr float DARK = 6;

    void Surround(Node& target);
    void Hide();
    // The node framed; nullptr while hidden.
    Node* Target() const { return _target.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Follow();

    Weak<Node> _target;
    // The light sides, then the dark ones: bottom, top, left, right.
    std::array<Image*, 8> _sides{};
};

}  // namespace tabby
