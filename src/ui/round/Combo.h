#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class CanvasGroup;
class Text;
class Tween;

// The combo banner: the combo's name and its multiplier, shown after a clear
// of the second row or more in a turn, then faded out.
class Combo : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Text* text1 = nullptr;
    Text* text2 = nullptr;
    CanvasGroup* group = nullptr;

    void Show(int combo, int mul);

protected:
    void Awake() override;

private:
    Weak<Tween> _tweenerCache;
};

}  // namespace tabby
