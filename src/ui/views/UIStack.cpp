/*
 * Moves the player through pages of view groups, where the last group of the last page is the one
 * in use. Opening a group quiets what was in use, pushes the new group, renumbers the canvases and
 * only then calls Enter. Closing takes the group off and wakes what lies beneath. Pages under the
 * top one stay paused and inactive until they surface.
 */
#include "ui/views/UIStack.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "ui/views/UIGroup.h"

namespace tabby {

void UIStack::Awake() {
    UIPool::Awake();
    ThisCanvas = GetNode()->GetComponent<Canvas>();
}

// A page can be empty for a moment: Cover pushes it before building its group, and CloseTopGroup
// may take its last one. That gives nullptr, as an empty stack does.
UIGroup* UIStack::TopGroup() const {
    if (Pages.empty() || Pages.back()->Empty()) {
        return nullptr;
    }
    return &Pages.back()->Last();
}

UIGroup& UIStack::Cover(const std::vector<std::string>& templates, bool /*destroyBefore*/,
                        const UIArgs& args) {
    if (!Pages.empty()) {
        Pages.back()->CoverPause();
        Pages.back()->SetViewsActive(false);
    }
    Pages.push_back(std::make_unique<UIPage>());
    auto& groups = Pages.back()->Groups();
    groups.push_back(std::make_unique<UIGroup>(*this, templates));
    UIGroup& group = *groups.back();
    UpdateCanvasOrder();
    group.Enter(args);
    return group;
}

UIGroup& UIStack::Overlay(const std::vector<std::string>& templates, const UIArgs& args) {
    if (Pages.empty()) {
        Pages.push_back(std::make_unique<UIPage>());
    }
    UIPage& page = *Pages.back();
    if (!page.Empty()) {
        page.Last().Pause(false);
    }
    auto group = std::make_unique<UIGroup>(*this, templates);
    UIGroup& added = *group;
    page.Groups().push_back(std::move(group));
    UpdateCanvasOrder();
    added.Enter(args);
    return added;
}

// Needs a page with at least one group. The group is off the list before Leave runs, so TopGroup
// no longer returns it; an emptied page stays for the caller to pop.
void UIStack::CloseTopGroup(bool destroy) {
    auto& groups = Pages.back()->Groups();
    std::unique_ptr<UIGroup> group = std::move(groups.back());
    groups.pop_back();
    group->Leave();
    group->Despawn(destroy);
}

void UIStack::Back(bool destroy) {
    if (Pages.empty()) {
        Log::Error("没有任何界面可以回退");
        return;
    }
    CloseTopGroup(destroy);
    if (!Pages.back()->Empty()) {
        Pages.back()->Last().Resume(false);
        UpdateCanvasOrder();
        return;
    }
    Pages.pop_back();
    if (Pages.empty()) {
        return;
    }
    // Mirrors Cover, which pauses before hiding: the views are active again by the time the page
    // resumes.
    Pages.back()->SetViewsActive(true);
    Pages.back()->CoverResume();
    UpdateCanvasOrder();
}

void UIStack::BackTo(const UIGroup& group, bool destroy) {
    if (Pages.empty()) {
        Log::Error("fail");
        return;
    }
    if (&Pages.back()->Last() == &group) {
        UpdateCanvasOrder();
        return;
    }
    bool popped = false;
    bool removedOnShownPage = false;
    // With pages [g1, g2] and [g3], going back to g1 closes g3, pops its page and closes g2. The
    // flag ends true because g2 had paused g1 on the page now shown. A group that is not in the
    // stack empties it.
    while (TopGroup() != &group) {
        if (Pages.back()->Empty()) {
            Pages.pop_back();
            popped = true;
            removedOnShownPage = false;
            if (Pages.empty()) {
                return;
            }
            continue;
        }
        CloseTopGroup(destroy);
        removedOnShownPage = true;
    }
    if (popped) {
        group.SetViewsActive(true);
        Pages.back()->CoverResume();
    }
    if (removedOnShownPage) {
        group.Resume(false);
    }
    UpdateCanvasOrder();
}

// Only active views of the top page take a number. With a base of 100 and an offset of 10 they get
// 100, 110, 120; a skipped view leaves no gap.
void UIStack::UpdateCanvasOrder() {
    if (!CreateCanvasPerObject || Pages.empty()) {
        return;
    }
    Canvas* stackCanvas = ThisCanvas.Get();
    int base = stackCanvas != nullptr ? stackCanvas->SortingOrder() : 0;
    int k = 0;
    for (const auto& group : Pages.back()->Groups()) {
        for (const UIItem& item : group->Items()) {
            Node* instance = item.Instance.Get();
            Canvas* canvas = item.InstanceCanvas.Get();
            if (instance == nullptr || canvas == nullptr || !instance->ActiveSelf()) {
                continue;
            }
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(base + CanvasSortOffset * k);
            ++k;
        }
    }
}

UIItem UIStack::PrefabToUIItem(const std::string& prefab, Node* parent) {
    Node* instance = Spawn(prefab);
    if (parent != nullptr) {
        instance->SetParent(parent, KeepWorld::Yes);
    }
    UIItem item;
    item.Prefab = prefab;
    item.Instance = instance;
    if (CreateCanvasPerObject) {
        // A reused instance may still carry the canvas added last time, so look before adding.
        Canvas* canvas = instance->GetComponent<Canvas>();
        item.InstanceCanvas = canvas != nullptr ? canvas : instance->AddComponent<Canvas>();
    }
    for (const auto& component : instance->Components()) {
        if (dynamic_cast<IUIStackBehaviour*>(component.get()) != nullptr) {
            item.UiStackBehaviours.emplace_back(component.get());
        }
    }
    return item;
}

}  // namespace tabby
