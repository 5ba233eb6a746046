#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class GToggle;

// The reduced-motion switch of the settings panel: it shows whether motion is
// reduced whenever the panel is shown, and a press turns it over and keeps
// the player's choice.
class MotionSwitch : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    GToggle* toggle = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace tabby
