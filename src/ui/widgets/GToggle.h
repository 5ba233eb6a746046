#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Node;

// A switch drawn as two pictures, one shown for on and one for off. A press
// only tells OnClick; whoever listens decides the new state.
class GToggle : public Component, public PointerDownHandler {
public:
    // --- Scene-assigned ----------------------------------------------------
    Node* OnImg = nullptr;
    Node* OffImg = nullptr;
    Event<> OnClick;

    // Whether the on picture is shown.
    bool IsOn() const;
    void SetIsOn(bool on);

    void OnPointerDown(const PointerEvent& event) override;
};

}  // namespace tabby
