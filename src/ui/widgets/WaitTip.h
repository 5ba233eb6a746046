#pragma once

#include "engine/scene/RoutineHandle.h"
#include "engine/scene/Singleton.h"

namespace tabby {

class CanvasGroup;

// The busy indicator. It appears only after a second of waiting, so short
// waits show nothing. Hidden when created.
class WaitTip : public Singleton<WaitTip> {
public:
    static constexpr float DELAY_SECONDS = 1;
    static constexpr float FADE_SECONDS = 0.1f;

    // --- Scene-assigned ----------------------------------------------------
    CanvasGroup* canvasGroup = nullptr;

    // Both do nothing while there is no indicator in the scene.
    static void Show();
    static void Hide();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Routine Appear();
    void Stop();

    RoutineHandle _routine;
};

}  // namespace tabby
