/*
 * Holds an on/off value and keeps the check mark node's active state equal to it. A click goes
 * through SetIsOn, which stores the value and updates the mark before raising the event, so
 * listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace tabby {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheckMark();
}

void Toggle::SetCheckMark(Node* node) {
    _checkMark = node;
    ShowCheckMark();
}

void Toggle::ShowCheckMark() {
    if (Node* mark = _checkMark.Get()) {
        mark->SetActive(_isOn);
    }
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (_interactable && CanvasGroup::AllowsInteraction(GetNode())) {
        SetIsOn(!_isOn);
    }
}

}  // namespace tabby
