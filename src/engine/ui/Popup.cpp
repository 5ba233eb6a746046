/*
 * Shows and hides dialogs by tweening their node's scale and their group's alpha, and keeps a
 * registry through which they are found by name. The _shown flag changes at the start of a show or
 * hide, before the layer is refreshed, because PopupLayer reads it to place the shade. A hide ends
 * in Finish, reached when the fade completes or directly from HideAtOnce. Finish deactivates the
 * node and raises the last event.
 */
#include "engine/ui/Popup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PopupLayer.h"

namespace tabby {

namespace {

// Holds weak references in order of creation, so the registry keeps no popup alive. If two share a
// name, Find returns the one created first.
std::vector<Weak<Popup>>& Registry() {
    static std::vector<Weak<Popup>> popups;
    return popups;
}

// Looks for the layer on the direct parent only; a popup placed anywhere else gets no shade.
void RefreshLayer(Node* node, ShadeChange change = ShadeChange::Fade) {
    if (node->Parent() != nullptr) {
        if (auto* layer = node->Parent()->GetComponent<PopupLayer>()) {
            layer->Refresh(change);
        }
    }
}

}  // namespace

void Popup::OnCreated() {
    std::erase_if(Registry(), [](const Weak<Popup>& p) { return !p; });
    Registry().emplace_back(this);
}

void Popup::OnDestroy() {
    std::erase_if(Registry(), [this](const Weak<Popup>& p) { return !p || p.Get() == this; });
}

Popup* Popup::Find(std::string_view name) {
    for (const auto& p : Registry()) {
        if (Popup* popup = p.Get(); popup != nullptr && popup->_name == name) {
            return popup;
        }
    }
    return nullptr;
}

bool Popup::Show(std::string_view name) {
    Popup* popup = Find(name);
    if (popup != nullptr) {
        popup->Show();
    }
    return popup != nullptr;
}

bool Popup::Hide(std::string_view name) {
    Popup* popup = Find(name);
    if (popup != nullptr) {
        popup->Hide();
    }
    return popup != nullptr;
}

bool Popup::AnyShown() {
    return std::ranges::any_of(Registry(), [](const Weak<Popup>& p) {
        const Popup* popup = p.Get();
        return popup != nullptr && popup->IsShown();
    });
}

CanvasGroup* Popup::Group() {
    auto* group = GetNode()->GetComponent<CanvasGroup>();
    return group != nullptr ? group : GetNode()->AddComponent<CanvasGroup>();
}

void Popup::Show() {
    Node* node = GetNode();
    // Must come before the layer is refreshed, which takes the last shown child as the topmost.
    node->SetAsLastSibling();
    if (_shown) {
        RefreshLayer(node);
        return;
    }
    _shown = true;
    CanvasGroup* group = Group();
    // Ends a hide still under way, whose tweens would otherwise work against the new ones on the
    // same node and group.
    Tweens::Kill(node);
    Tweens::Kill(group);
    group->SetAlpha(0);
    group->SetInteractable(true);
    node->SetLocalScale({HIDDEN_SCALE, HIDDEN_SCALE});
    node->SetActive(true);
    if (growInDelay > 0) {
        Weak<Node> weak(node);
        // The node may be gone when the delay ends, hence the weak reference. A popup hidden in
        // the meantime does no harm, as the refresh goes by what is shown at that moment.
        Tweens::DelayedCall(growInDelay, [weak] {
            if (Node* n = weak.Get()) {
                RefreshLayer(n);
            }
        }).SetTimeMode(TimeMode::Unscaled);
    } else {
        RefreshLayer(node);
    }
    Tweens::Scale(node, {1, 1}, ANIMATION_SECONDS)
        .SetEase(Ease::OutBack)
        .SetDelay(growInDelay)
        .SetTimeMode(TimeMode::Unscaled);
    Tweens::Fade(group, 1, ANIMATION_SECONDS).SetDelay(growInDelay).SetTimeMode(TimeMode::Unscaled);
    _onShow.Invoke();
}

void Popup::Hide() {
    if (!_shown) {
        return;
    }
    _shown = false;
    Node* node = GetNode();
    CanvasGroup* group = Group();
    Tweens::Kill(node);
    Tweens::Kill(group);
    group->SetInteractable(false);
    RefreshLayer(node);
    _onHideStart.Invoke();
    Weak<Popup> self(this);
    Tweens::Scale(node, {HIDDEN_SCALE, HIDDEN_SCALE}, ANIMATION_SECONDS)
        .SetTimeMode(TimeMode::Unscaled);
    // Only the fade reports completion; the scale tween has the same length and needs no callback
    // of its own.
    Tweens::Fade(group, 0, ANIMATION_SECONDS).SetTimeMode(TimeMode::Unscaled).OnComplete([self] {
        if (Popup* popup = self.Get()) {
            popup->Finish();
        }
    });
}

void Popup::HideAtOnce() {
    Node* node = GetNode();
    // A popup that isn't shown but still has an active node is in the middle of its hide
    // animation, and that case goes on to be cut short.
    if (!_shown && !node->ActiveSelf()) {
        return;
    }
    bool wasShown = _shown;
    _shown = false;
    CanvasGroup* group = Group();
    Tweens::Kill(node);
    Tweens::Kill(group);
    group->SetInteractable(false);
    group->SetAlpha(0);
    RefreshLayer(node, ShadeChange::AtOnce);
    // When a hide was already under way, Hide has raised this event, so it isn't raised twice.
    if (wasShown) {
        _onHideStart.Invoke();
    }
    Finish();
}

void Popup::Finish() {
    // A listener of the hide start may have called Show again; the popup then stays active and no
    // hidden event follows.
    if (_shown) {
        return;
    }
    GetNode()->SetActive(false);
    // Undoes the shrinking of the hide animation, so the inactive node is left at full scale.
    GetNode()->SetLocalScale({1, 1});
    _onHidden.Invoke();
}

}  // namespace tabby
