#include "ui/views/MenuBackBtn.h"

#include "data/Need.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIGroup.h"

namespace tabby {

void MenuBackBtn::Awake() {
    if (auto* button = GetNode()->GetComponent<Button>()) {
        Weak<MenuBackBtn> self(this);
        button->OnClick().Add([self] {
            if (MenuBackBtn* back = self.Get()) {
                back->Back();
            }
        });
    }
}

void MenuBackBtn::Update() {
    if (Input::BackKeyDown() && OnTopView()) {
        Input::TakeBackKey();
        Back();
    }
}

bool MenuBackBtn::OnTopView() const {
    const ModMenu* menu = ModMenu::Ins();
    const UIGroup* top = menu != nullptr ? menu->TopGroup() : nullptr;
    if (top == nullptr) {
        return false;
    }
    const Node* node = GetNode();
    for (const UIItem& item : top->Items()) {
        const Node* view = item.Instance.Get();
        if (view != nullptr && (node == view || node->IsChildOf(view))) {
            return true;
        }
    }
    return false;
}

void MenuBackBtn::Back() const {
    Need<ModMenu>("The back button").Back(destroy);
}

}  // namespace tabby
