/*
 * Keeps the lit and unlit nodes in opposite states and reads the selection back from the lit node,
 * with no separate flag.
 */
#include "ui/Star.h"

#include "engine/scene/Node.h"

namespace tabby {

bool Star::Select() const {
    return selectStar->ActiveSelf();
}

void Star::SetSelect(bool lit) {
    selectStar->SetActive(lit);
    unSelectStar->SetActive(!lit);
}

void Star::OnPointerDown(const PointerEvent& /*event*/) {
    if (OnClick) {
        OnClick(this);
    }
}

}  // namespace tabby
