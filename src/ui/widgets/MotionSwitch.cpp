/*
 * Ties a toggle to the reduced-motion setting: a click flips the toggle and stores its new state,
 * and enabling reads the setting back.
 */
#include "ui/widgets/MotionSwitch.h"

#include "engine/animation/Motion.h"
#include "engine/base/Object.h"
#include "ui/views/ReducedMotion.h"
#include "ui/widgets/GToggle.h"

namespace tabby {

void MotionSwitch::Awake() {
    Weak<GToggle> weak(toggle);
    toggle->OnClick.Add([weak] {
        if (GToggle* shown = weak.Get()) {
            shown->SetIsOn(!shown->IsOn());
            ReducedMotion::Choose(shown->IsOn());
        }
    });
}

void MotionSwitch::OnEnable() {
    toggle->SetIsOn(Motion::Reduced());
}

}  // namespace tabby
