#pragma once

#include <functional>

#include "engine/animation/Tween.h"
#include "engine/base/Object.h"
#include "engine/scene/Singleton.h"

namespace tabby {

class CanvasGroup;

// The full-screen black overlay that screens fade in from. Hidden when created.
class Black : public Singleton<Black> {
public:
    // --- Scene-assigned ----------------------------------------------------
    CanvasGroup* canvasGroup = nullptr;

    // From black to clear over `duration`, then hidden; `onFadeIn` after that.
    // Both fades do nothing while there is no overlay in the scene.
    static void FadeIn(float duration, std::function<void()> onFadeIn = {});
    // To black over half the duration (`onFadeOut` then), back to clear over
    // the other half, hidden, `onFadeIn`.
    static void FadeOutIn(float duration, std::function<void()> onFadeOut = {},
                          std::function<void()> onFadeIn = {});

protected:
    void Awake() override;

private:
    // Kills the running fade and shows the overlay at `alpha`.
    void Begin(float alpha);
    void AppendEnd(class Sequence& sequence, std::function<void()> onFadeIn);

    // The running fade.
    Weak<Tween> s;
};

}  // namespace tabby
