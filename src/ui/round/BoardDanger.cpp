/*
 * Switches the tint on and off and drives its pulse, a routine that chains fades until Show stops
 * it.
 */
#include "ui/round/BoardDanger.h"

#include "engine/animation/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"

namespace tabby {

void BoardDanger::Show(bool danger) {
    // Repeated calls with the same state must not restart the pulse.
    if (danger == _showing) {
        return;
    }
    _showing = danger;
    // The routine stops before the tweens are killed, so it cannot start another fade on the reset
    // tint.
    _pulse.Stop();
    Tweens::Kill(tint);
    tint->SetAlpha(LOW_ALPHA);
    tint->GetNode()->SetActive(danger);
    if (danger && Motion::Reduced()) {
        // A steady tint: the danger shows without a pulse.
        tint->SetAlpha(HIGH_ALPHA);
    } else if (danger) {
        _pulse = RoutineHandle::Start(*this, Pulse());
    }
}

Routine BoardDanger::Pulse() {
    constexpr float HALF = PULSE_SECONDS / 2;
    for (;;) {
        Tweens::Fade(tint, HIGH_ALPHA, HALF)
            .SetEase(Ease::InOutSine)
            .SetRedrawInterval(REDRAW_INTERVAL);
        // Waits out the fade, 0.6 seconds, so the next one starts where it ends.
        co_await Wait(HALF);
        Tweens::Fade(tint, LOW_ALPHA, HALF)
            .SetEase(Ease::InOutSine)
            .SetRedrawInterval(REDRAW_INTERVAL);
        co_await Wait(HALF);
    }
}

}  // namespace tabby
