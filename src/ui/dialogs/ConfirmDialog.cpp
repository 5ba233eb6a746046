/*
 * Fills and shows a yes/no popup and keeps one pending action, which yes runs and no drops.
 * Another Ask replaces that action.
 */
#include "ui/dialogs/ConfirmDialog.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"

namespace tabby {

void ConfirmDialog::Ask(const std::string& question, const std::string& detail,
                        const std::string& yes, std::function<void()> onYes) {
    title->SetContent(question);
    body->SetContent(detail);
    yesText->SetContent(yes);
    _onYes = std::move(onYes);
    GetNode()->GetComponent<Popup>()->Show();
}

void ConfirmDialog::OnYesClick() {
    // What is confirmed acts on what lies behind: the question is gone first.
    GetNode()->GetComponent<Popup>()->HideAtOnce();
    // Emptied before the call, so a second click runs nothing and an action that calls Ask again
    // keeps its new callback.
    if (auto yes = std::exchange(_onYes, nullptr)) {
        yes();
    }
}

void ConfirmDialog::OnNoClick() {
    _onYes = nullptr;
    GetNode()->GetComponent<Popup>()->Hide();
}

}  // namespace tabby
