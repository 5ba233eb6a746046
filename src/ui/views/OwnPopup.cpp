/*
 * Lets dialog code close itself without knowing whether a Popup hosts it.
 */
#include "ui/views/OwnPopup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Popup.h"

namespace tabby {

void HideOwnPopup(const Component& dialog) {
    if (auto* popup = dialog.GetNode()->GetComponent<Popup>()) {
        popup->Hide();
    }
}

}  // namespace tabby
