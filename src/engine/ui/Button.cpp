/*
 * Raises the click event, for pointer and code alike, only while the button and the groups around
 * it allow it.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace tabby {

void Button::Click() {
    if (IsActiveAndEnabled() && _interactable && CanvasGroup::AllowsInteraction(GetNode())) {
        _onClick.Invoke();
    }
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

}  // namespace tabby
