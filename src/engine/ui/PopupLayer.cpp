/*
 * Creates a dark shade as a child of the layer and keeps it directly under the topmost shown
 * popup. Later siblings lie on top, so Refresh searches the children from last to first.
 */
#include "engine/ui/PopupLayer.h"

#include "engine/draw/Color.h"
#include "engine/scene/Node.h"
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

void PopupLayer::Refresh() {
    Node* shade = _shade.Get();
    if (shade == nullptr) {
        return;
    }
    Node* layer = GetNode();
    Node* top = nullptr;
    for (size_t i = layer->ChildCount(); i-- > 0;) {
        auto* popup = layer->Child(i)->GetComponent<Popup>();
        if (popup != nullptr && popup->IsShown()) {
            top = layer->Child(i);
            break;
        }
    }
    shade->SetActive(top != nullptr);
    if (top != nullptr) {
        int at = top->SiblingIndex();
        // Taking the shade out from below the popup moves the popup down by one: shade at 0 and
        // popup at 3 gives 2, but shade at 5 and popup at 3 gives 3.
        shade->SetSiblingIndex(shade->SiblingIndex() < at ? at - 1 : at);
    }
}

}  // namespace tabby
