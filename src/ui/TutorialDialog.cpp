/*
 * Closes the tutorial popup before running the next step, or before showing a tip when no step is
 * set.
 */
#include "ui/TutorialDialog.h"

#include "localization/LocalizedUtil.h"
#include "ui/CommonTip.h"
#include "ui/OwnPopup.h"

namespace tabby {

void TutorialDialog::OnContinueClick() const {
    HideOwnPopup(*this);
    if (step3) {
        step3();
    } else {
        CommonTip::Show(LocalizedUtil::ToLocalized("tutorial_not_ready"));
    }
}

}  // namespace tabby
