/*
 * Keeps the page stack so that a page is hidden before the next one is shown, whichever way the
 * stack moves.
 */
#include "ui/views/AbstractUIManager.h"

namespace tabby {

AbstractPage* AbstractUIManager::Top() const {
    return PageStack.empty() ? nullptr : PageStack.back().Get();
}

void AbstractUIManager::Show(AbstractPage* page) {
    if (AbstractPage* top = Top()) {
        top->OnHide();
    }
    PageStack.emplace_back(page);
    page->OnShow();
}

void AbstractUIManager::Back(AbstractPage* page) {
    if (page == nullptr) {
        if (PageStack.size() > 1) {
            Pop();
        }
        return;
    }
    // With A, B, C stacked, going back to A shows B briefly on the way; a page not found empties
    // the stack first.
    while (Top() != page) {
        if (PageStack.empty()) {
            Show(page);
            return;
        }
        Pop();
    }
}

// Hides and drops the top page and shows the one under it.
void AbstractUIManager::Pop() {
    if (AbstractPage* top = Top()) {
        top->OnHide();
    }
    PageStack.pop_back();
    if (AbstractPage* next = Top()) {
        next->OnShow();
    }
}

}  // namespace tabby
