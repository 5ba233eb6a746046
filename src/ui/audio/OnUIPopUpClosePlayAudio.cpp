/*
 * Hooks a closing sound onto the nearest popup at or above this node and unhooks it on
 * destruction.
 */
#include "ui/audio/OnUIPopUpClosePlayAudio.h"

#include "engine/scene/Node.h"
#include "engine/ui/Popup.h"
#include "ui/audio/AudioManager.h"

namespace tabby {

void OnUIPopUpClosePlayAudio::Start() {
    // The search starts at the own node and ends at the first popup; with none found, nothing is
    // hooked.
    for (Node* node = GetNode(); node != nullptr; node = node->Parent()) {
        if (auto* popup = node->GetComponent<Popup>()) {
            _popup = popup;
            _listener = popup->OnHideStart().Add([] { AudioManager::PlaySfx(CLOSE_SOUND); });
            return;
        }
    }
}

void OnUIPopUpClosePlayAudio::OnDestroy() {
    // The popup may be destroyed first; then there is no listener to remove.
    if (Popup* popup = _popup.Get()) {
        popup->OnHideStart().Remove(_listener);
    }
}

}  // namespace tabby
