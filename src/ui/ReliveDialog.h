#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class Text;

// The offer to continue a round that died, shown in the popup "Relive".
class ReliveDialog : public Component {
public:
    Text* offerText = nullptr;
    // What the two answers do; the screen that owns the popup sets them.
    std::function<void()> onRelive;
    std::function<void()> onGiveUp;

    // How many relives the round has used (0 or 1).
    void SetReliveTimes(int times);
    int ReliveTimes() const { return _times; }
    void Relive();
    void GiveUp();

private:
    int _times = 0;
};

}  // namespace tabby
