/*
 * Switches the page's node first and then runs the optional hook, which therefore sees the new
 * state.
 */
#include "ui/views/AbstractPage.h"

#include "engine/scene/Node.h"

namespace tabby {

void AbstractPage::OnShow() {
    GetNode()->SetActive(true);
    if (OnPageShow) {
        OnPageShow();
    }
}

void AbstractPage::OnHide() {
    GetNode()->SetActive(false);
    if (OnPageHide) {
        OnPageHide();
    }
}

}  // namespace tabby
