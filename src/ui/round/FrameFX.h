#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tabby {

// A frame that pulses five times over its parent and then removes itself;
// with reduced motion it stands still over its parent for as long.
class FrameFX : public Component {
public:
    // Sprite drawn nine-sliced as the frame.
    std::string frame;

protected:
    void Start() override;

private:
    Routine Pulse();
};

}  // namespace tabby
