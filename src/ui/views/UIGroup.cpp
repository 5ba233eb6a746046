/*
 * Builds a set of views through the stack and relays the stack's notifications to them, in
 * template order. The constructor collects the items that the other methods walk; Despawn ends the
 * group by returning the views and then removing their container.
 */
#include "ui/views/UIGroup.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "ui/views/IUIShowArgs.h"
#include "ui/views/UIStack.h"

namespace tabby {

UIGroup::UIGroup(UIStack& stack, const std::vector<std::string>& templates) : _stack(stack) {
    if (stack.CreateGroupGameObject) {
        Node* group = stack.GetNode()->AddChild("Group");
        // Stretched anchors with a zero size delta make the container follow the size of the
        // stack's node.
        group->SetAnchors({0, 0}, {1, 1});
        group->SetPivot({0.5f, 0.5f});
        group->SetAnchoredPosition({0, 0});
        group->SetSizeDelta({0, 0});
        gameObject = group;
    }
    for (const std::string& prefab : templates) {
        // Without a container the parent passed here is null.
        _items.push_back(stack.PrefabToUIItem(prefab, gameObject.Get()));
    }
    stack.OnUIGroupCreated(*this);
}

void UIGroup::Enter(const UIArgs& args) const {
    for (const UIItem& item : _items) {
        item.ForEachBehaviour([&args](IUIStackBehaviour& b, Component&) { b.OnUIShow(args); });
        // A second pass, so all of a view's behaviours have had OnUIShow before any gets
        // OnUIShowArgs. This holds per view: the first view finishes both passes before the second
        // starts.
        item.ForEachBehaviour([&args](IUIStackBehaviour&, Component& c) {
            if (auto* takesArgs = dynamic_cast<IUIShowArgs*>(&c)) {
                takesArgs->OnUIShowArgs(args);
            }
        });
    }
}

void UIGroup::Leave() const {
    for (const UIItem& item : _items) {
        item.ForEachBehaviour([](IUIStackBehaviour& b, Component&) { b.OnUIClose(); });
    }
}

void UIGroup::Pause(bool cover) const {
    for (const UIItem& item : _items) {
        item.ForEachBehaviour([cover](IUIStackBehaviour& b, Component&) { b.OnUIPause(cover); });
    }
}

void UIGroup::Resume(bool fromCover) const {
    for (const UIItem& item : _items) {
        item.ForEachBehaviour(
            [fromCover](IUIStackBehaviour& b, Component&) { b.OnUIResume(fromCover); });
    }
}

void UIGroup::SetViewsActive(bool active) const {
    for (const UIItem& item : _items) {
        if (Node* instance = item.Instance.Get()) {
            instance->SetActive(active);
        }
    }
}

void UIGroup::Despawn(bool destroy) {
    for (const UIItem& item : _items) {
        // Must come before the container is destroyed: a kept view is moved under the pool's node
        // here, and would otherwise go down with its parent.
        _stack.Despawn(item.Instance.Get(), destroy);
    }
    if (Node* group = gameObject.Get()) {
        Destroy(group);
    }
}

}  // namespace tabby
