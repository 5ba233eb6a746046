/*
 * Joins a view's back button to the shared key handling. A click and the back key both end in
 * Back, which closes the menu's top group; the key gets there only if the area reported here is
 * open and frontmost.
 */
#include "ui/views/MenuBackBtn.h"

#include "data/Need.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIGroup.h"

namespace tabby {

void MenuBackBtn::Awake() {
    Weak<MenuBackBtn> self(this);
    onBack = [self] {
        if (MenuBackBtn* back = self.Get()) {
            back->Back();
        }
    };
    if (auto* button = GetNode()->GetComponent<Button>()) {
        button->OnClick().Add([self] {
            if (MenuBackBtn* back = self.Get()) {
                back->Back();
            }
        });
    }
}

const Node* MenuBackBtn::Area() const {
    const ModMenu* menu = ModMenu::Ins();
    const UIGroup* top = menu != nullptr ? menu->TopGroup() : nullptr;
    const Node* node = GetNode();
    if (top == nullptr || !node->ActiveInHierarchy()) {
        return nullptr;
    }
    // Returns the whole view rather than the button's node, so any graphic of the view can make it
    // the frontmost area.
    for (const UIItem& item : top->Items()) {
        const Node* view = item.Instance.Get();
        if (view != nullptr && (node == view || node->IsChildOf(view))) {
            return view;
        }
    }
    return nullptr;
}

void MenuBackBtn::Back() const {
    Need<ModMenu>("The back button").Back(destroy);
}

}  // namespace tabby
