#pragma once

#include <string>

#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace tabby {

// A button's click sound, played on the sound-effect player.
class AutoAudioBtn : public Component, public ClickHandler {
public:
    // --- Scene-assigned ----------------------------------------------------
    std::string AudioClipPath = "Audio/btndown";

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace tabby
