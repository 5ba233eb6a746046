/*
 * Creates one shade node among the popups and moves, shows or fades it to match them. Refresh
 * works out everything from the children's current state, so it can be called after any change,
 * and repeated calls do no harm.
 */
#include "engine/ui/PopupLayer.h"

#include "engine/draw/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"

namespace tabby {

void PopupLayer::Awake() {
    Node* shade = GetNode()->AddChild("Shade");
    shade->Stretch();
    shade->AddComponent<Image>()->SetColor(Color::Hex(0x000000, SHADE_ALPHA));
    shade->SetActive(false);
    shade->SetAsFirstSibling();
    _shade = shade;
    Refresh();
}

void PopupLayer::Refresh(ShadeChange change) {
    Node* shade = _shade.Get();
    if (shade == nullptr) {
        return;
    }
    Node* layer = GetNode();
    Node* top = nullptr;
    // Searches from the last child, which is drawn on top, down to the first.
    for (size_t i = layer->ChildCount(); i-- > 0;) {
        auto* popup = layer->Child(i)->GetComponent<Popup>();
        if (popup != nullptr && popup->IsShown()) {
            top = layer->Child(i);
            break;
        }
    }
    auto* image = shade->GetComponent<Image>();
    if (top != nullptr) {
        // Stops a fade-out still running, which would otherwise go on to deactivate the shade.
        Tweens::Kill(image);
        image->SetAlpha(SHADE_ALPHA);
        image->SetRaycastTarget(true);
        shade->SetActive(true);
        int at = top->SiblingIndex();
        // Taking the shade out from below the popup moves the popup down by one. With the shade at
        // 0 and the popup at 2, index 1 puts it right beneath; from above, the popup's own index
        // does.
        shade->SetSiblingIndex(shade->SiblingIndex() < at ? at - 1 : at);
        return;
    }
    if (change == ShadeChange::AtOnce || !shade->ActiveSelf()) {
        Tweens::Kill(image);
        shade->SetActive(false);
        return;
    }
    // The raycast flag doubles as the mark of a running fade, so a second refresh doesn't start it
    // over.
    if (!image->RaycastTarget()) {
        return;  // already fading
    }
    image->SetRaycastTarget(false);
    Weak<Node> weak(shade);
    Tweens::Fade(image, 0, Popup::ANIMATION_SECONDS)
        .SetTimeMode(TimeMode::Unscaled)
        .OnComplete([weak] {
            if (Node* s = weak.Get()) {
                s->SetActive(false);
            }
        });
}

}  // namespace tabby
