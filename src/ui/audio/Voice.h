#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class GToggle;

// The sound switches of the settings panel: each turns its player fully on or
// off, and shows whether that player is audible whenever the panel is shown.
class Voice : public Component {
public:
    // A volume above this shows its switch on.
    static constexpr float AUDIBLE_VOL = 0.1f;

    // --- Scene-assigned ----------------------------------------------------
    GToggle* sfx = nullptr;    // drives the sound-effect player
    GToggle* music = nullptr;  // drives the music player

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace tabby
