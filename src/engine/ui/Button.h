#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

// Runs its click action when the pointer is released over it (it needs a
// raycast-target graphic on its node or below), or when code calls Click().
class Button : public Component, public ClickHandler {
public:
    Event<>& OnClick() { return _onClick; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Runs the click action as a press would: only while the button is active,
    // enabled and interactable (its canvas groups included).
    void Click();

    void OnPointerClick(const PointerEvent& event) override;

private:
    Event<> _onClick;
    bool _interactable = true;
};

}  // namespace tabby
