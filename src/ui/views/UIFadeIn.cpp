/*
 * Asks Black for a fade on show or uncovering; onlyOnResume silences only the first.
 */
#include "ui/views/UIFadeIn.h"

#include "ui/views/Black.h"

namespace tabby {

void UIFadeIn::OnUIShow(const UIArgs& /*args*/) {
    if (!onlyOnResume) {
        Black::FadeIn(FADE_SECONDS);
    }
}

void UIFadeIn::OnUIResume(bool fromCover) {
    if (fromCover) {
        Black::FadeIn(FADE_SECONDS);
    }
}

}  // namespace tabby
