#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tabby {

// Plays a sound on the sound-effect player each time its object is shown.
class PlaySfxOnEnable : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    // Resource path of the sound.
    std::string clip;

protected:
    void OnEnable() override;
};

}  // namespace tabby
