#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// Fades and gates the whole subtree of its node: its alpha multiplies every
// graphic below it; while it does not block input, pointer input passes through
// its graphics to whatever lies beneath; while not interactable, the buttons
// and toggles below ignore clicks.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Whether the node and its parents' groups let buttons react.
    static bool AllowsInteraction(const class Node* node);

private:
    float _alpha = 1;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

}  // namespace tabby
