#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class Text;

// A label that shows the player's gems and follows every change of them.
class GemValue : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Text* valueText = nullptr;

    // Rewrites the label from the profile.
    void UpdateValue();

protected:
    void Start() override;
};

}  // namespace tabby
