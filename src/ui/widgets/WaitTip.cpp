/*
 * Show activates the indicator's node and starts a routine that waits before fading it in; Hide
 * deactivates the node. OnDisable stops both and sets alpha to 0, so the next wait begins
 * invisible.
 */
#include "ui/widgets/WaitTip.h"

#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace tabby {

void WaitTip::Awake() {
    GetNode()->SetActive(false);
}

void WaitTip::Show() {
    WaitTip* tip = Ins();
    if (tip == nullptr) {
        return;
    }
    tip->GetNode()->SetActive(true);
    // Repeated calls restart the wait instead of running two routines; alpha is left as it is.
    tip->Stop();
    tip->_routine = RoutineHandle::Start(*tip, tip->Appear());
}

void WaitTip::Hide() {
    WaitTip* tip = Ins();
    if (tip == nullptr) {
        return;
    }
    tip->GetNode()->SetActive(false);
    tip->Stop();
}

Routine WaitTip::Appear() {
    co_await WaitRealtime(DELAY_SECONDS);
    GetNode()->SetActive(true);
    Tweens::Fade(canvasGroup, 1, FADE_SECONDS).SetTimeMode(TimeMode::Unscaled);
}

void WaitTip::Stop() {
    _routine.Stop();
    Tweens::Kill(canvasGroup);
}

void WaitTip::OnDisable() {
    Stop();
    canvasGroup->SetAlpha(0);
}

}  // namespace tabby
