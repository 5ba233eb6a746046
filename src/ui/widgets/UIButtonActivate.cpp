/*
 * Sets the target node's active state on a click; a target already gone is skipped.
 */
#include "ui/widgets/UIButtonActivate.h"

#include "engine/scene/Node.h"

namespace tabby {

void UIButtonActivate::OnPointerClick(const PointerEvent& /*event*/) {
    if (Node* node = target.Get()) {
        node->SetActive(state);
    }
}

}  // namespace tabby
