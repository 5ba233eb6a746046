/*
 * Walks from the node up to its root and refuses at the first active, enabled group that is not
 * interactable, so an inner group cannot allow what an outer one denies.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Node.h"

namespace tabby {

bool CanvasGroup::AllowsInteraction(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group != nullptr && !group->IsDestroyed() && group->IsActiveAndEnabled() &&
                !group->_interactable) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tabby
