/*
 * Keeps the rating in the stars themselves: a press relights the row, and confirming counts the
 * lit ones.
 */
#include "ui/dialogs/RateComponent.h"

#include "ui/widgets/Star.h"

namespace tabby {

void RateComponent::Awake() {
    for (Star* star : stars) {
        // Cleared first, so each star ends up with this one handler.
        star->OnClick.Clear();
        star->OnClick.Add([this, star] { OnClick(star); });
        star->SetSelect(true);
    }
}

void RateComponent::OnClick(const Star* star) const {
    // With five stars, pressing the third lights 1 to 3; the flag then drops, leaving 4 and 5
    // dark.
    bool lit = true;
    for (Star* each : stars) {
        each->SetSelect(lit);
        if (each == star) {
            lit = false;
        }
    }
}

int RateComponent::LitCount() const {
    int count = 0;
    for (const Star* star : stars) {
        count += star->Select() ? 1 : 0;
    }
    return count;
}

void RateComponent::OnRateUsClick() const {
    OnRateUs.Invoke(LitCount());
}

}  // namespace tabby
