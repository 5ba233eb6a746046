#pragma once

#include <string>

#include "engine/animation/Tween.h"
#include "engine/base/Object.h"
#include "engine/scene/Singleton.h"

namespace tabby {

class CanvasGroup;
class Text;

// The one-line message that fades in, stays a moment and fades out. A new
// message replaces the shown one at once and starts the timing again.
class CommonTip : public Singleton<CommonTip> {
public:
    static constexpr float FADE_IN_SECONDS = 0.2f;
    static constexpr float STAY_SECONDS = 1.2f;
    static constexpr float FADE_OUT_SECONDS = 0.6f;

    // --- Scene-assigned ----------------------------------------------------
    CanvasGroup* canvasGroup = nullptr;
    Text* Content = nullptr;

    // Shows `text` (already in the player's language). The first message asks
    // the tip layer for the element "UI/CommonTip".
    static void Show(const std::string& text);

private:
    void Display(const std::string& text);

    // The running show-and-fade sequence.
    Weak<Tween> se;
};

}  // namespace tabby
