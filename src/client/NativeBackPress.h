#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// Turns the back key into the platform's quit request: each frame in which the
// back key (Escape on the desktop) was released, asks the running client's bridge
// to quit. The platform side decides what quitting means (on the desktop: a
// question to the player first).
class NativeBackPress : public Component {
protected:
    void Update() override;
};

}  // namespace tabby
