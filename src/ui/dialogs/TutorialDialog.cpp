/*
 * Hides the popup, then runs the next tutorial step, or shows a tip when no step is set.
 */
#include "ui/dialogs/TutorialDialog.h"

#include "localization/LocalizedUtil.h"
#include "ui/views/OwnPopup.h"
#include "ui/widgets/CommonTip.h"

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
