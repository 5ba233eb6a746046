#pragma once

#include <functional>

#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// One star of a rating row: lit or unlit. Pressing it (not releasing) tells
// the rating row.
class Star : public Component, public PointerDownHandler {
public:
    // --- Scene-assigned ----------------------------------------------------
    Node* selectStar = nullptr;
    Node* unSelectStar = nullptr;

    std::function<void(Star*)> OnClick;

    bool Select() const;
    void SetSelect(bool lit);

    void OnPointerDown(const PointerEvent& event) override;
};

}  // namespace tabby
