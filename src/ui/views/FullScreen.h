#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

// A panel that covers the fitted screen's safe area, or reaches the game
// area's edge on the sides whose flag is set.
class FullScreen : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    bool ExtendToTop = false;
    bool ExtendToBottom = false;
    bool ExtendToLeft = false;
    bool ExtendToRight = false;

    void Fit() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Event<>::Token _resized = 0;
};

}  // namespace tabby
