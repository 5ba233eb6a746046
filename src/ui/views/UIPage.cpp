/*
 * Passes page-wide changes to each group, bottom to top; the true argument marks them as caused by
 * covering.
 */
#include "ui/views/UIPage.h"

namespace tabby {

void UIPage::CoverPause() const {
    for (const auto& group : _groups) {
        group->Pause(true);
    }
}

void UIPage::CoverResume() const {
    for (const auto& group : _groups) {
        group->Resume(true);
    }
}

void UIPage::SetViewsActive(bool active) const {
    for (const auto& group : _groups) {
        group->SetViewsActive(active);
    }
}

}  // namespace tabby
