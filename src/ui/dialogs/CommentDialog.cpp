/*
 * Waits for a rating, then hides the popup and sets the rated flag; the close button only hides
 * it.
 */
#include "ui/dialogs/CommentDialog.h"

#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/base/Object.h"
#include "ui/dialogs/RateComponent.h"
#include "ui/views/OwnPopup.h"

namespace tabby {

void CommentDialog::Awake() {
    // The handler holds the dialog weakly, so a rating that arrives after its destruction does
    // nothing.
    Weak<CommentDialog> self(this);
    rateComponent->OnRateUs.Add([self](int /*stars*/) {
        if (const CommentDialog* dialog = self.Get()) {
            dialog->OnRated();
        }
    });
}

void CommentDialog::OnRated() const {
    HideOwnPopup(*this);
    Need<PublicDataController>("The rating dialog").isClickRateUs.SetValue(true);
}

void CommentDialog::OnCloseClick() const {
    HideOwnPopup(*this);
}

}  // namespace tabby
