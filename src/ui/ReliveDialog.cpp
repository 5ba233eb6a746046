/*
 * Either answer hides the popup before running its callback, so the callback comes last; an unset
 * callback is skipped and the popup still hides.
 */
#include "ui/ReliveDialog.h"

#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void ReliveDialog::SetReliveTimes(int times) {
    _times = times;
    if (offerText != nullptr) {
        offerText->SetContent(LocalizedUtil::ToLocalized("relive"));
    }
}

void ReliveDialog::Relive() {
    Popup::Hide("Relive");
    if (onRelive) {
        onRelive();
    }
}

void ReliveDialog::GiveUp() {
    Popup::Hide("Relive");
    if (onGiveUp) {
        onGiveUp();
    }
}

}  // namespace tabby
