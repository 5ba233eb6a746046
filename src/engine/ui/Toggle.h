#pragma once

#include "engine/base/Object.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Node;

// An on/off switch: a click flips it; its check mark node is shown while on.
class Toggle : public Component, public ClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool on);
    // Sets the value without raising OnValueChanged.
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return _onValueChanged; }
    void SetCheckMark(Node* node);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    void OnPointerClick(const PointerEvent& event) override;

private:
    void ShowCheckMark();

    bool _isOn = false;
    bool _interactable = true;
    Weak<Node> _checkMark;
    Event<bool> _onValueChanged;
};

}  // namespace tabby
