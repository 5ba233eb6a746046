/*
 * Holds no flag of its own: IsOn reads the on picture's active state, so SetIsOn switches both
 * pictures together.
 */
#include "ui/widgets/GToggle.h"

#include "engine/scene/Node.h"

namespace tabby {

bool GToggle::IsOn() const {
    return OnImg->ActiveSelf();
}

void GToggle::SetIsOn(bool on) {
    OnImg->SetActive(on);
    OffImg->SetActive(!on);
}

void GToggle::OnPointerDown(const PointerEvent& /*event*/) {
    if (!OnClick.Empty()) {
        OnClick.Invoke();
    }
}

}  // namespace tabby
