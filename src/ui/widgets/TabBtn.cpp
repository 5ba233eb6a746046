#include "ui/widgets/TabBtn.h"

#include "engine/scene/Node.h"
#include "engine/ui/Toggle.h"

namespace tabby {

void TabBtn::Awake() {
    _toggle = GetNode()->GetComponent<Toggle>();
}

void TabBtn::SetActive(bool active) {
    if (active) {
        _toggle->SetIsOn(true);
    }
}

void TabBtn::OnToggleOn(bool active) {
    if (active && !isActived) {
        HandleData(true);
    } else if (!active && isActived) {
        // A tap on the tab already chosen keeps it chosen.
        _toggle->SetIsOnWithoutNotify(true);
    }
}

void TabBtn::HandleData(bool active) {
    if (activeNode != nullptr) {
        activeNode->SetActive(active);
    }
    if (disactiveNode != nullptr) {
        disactiveNode->SetActive(!active);
    }
    isActived = active;
    // The toggles have no group to keep them in line: a tab that another one
    // replaced must take one tap, not two, to come back.
    if (_toggle != nullptr) {
        _toggle->SetIsOnWithoutNotify(active);
    }
    if (active) {
        DeactivateSiblings();
    }
    for (Node* content : contents) {
        content->SetActive(active);
    }
    onActiveChange.Invoke(active, customArg);
}

void TabBtn::DeactivateSiblings() {
    Node* parent = GetNode()->Parent();
    if (parent == nullptr) {
        return;
    }
    std::vector<Weak<TabBtn>> others;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        Node* sibling = parent->Child(i);
        if (sibling != GetNode() && sibling->ActiveInHierarchy()) {
            if (auto* tab = sibling->GetComponent<TabBtn>()) {
                others.emplace_back(tab);
            }
        }
    }
    // Listeners may change the row, so the tabs were gathered first.
    for (const Weak<TabBtn>& other : others) {
        if (TabBtn* tab = other.Get()) {
            tab->HandleData(false);
        }
    }
}

}  // namespace tabby
