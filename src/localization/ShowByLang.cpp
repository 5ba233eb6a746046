/*
 * Switches objects on or off once, in Awake, by the language set at that moment; a later language
 * change has no effect on them.
 */
#include "localization/ShowByLang.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "localization/Localization.h"

namespace tabby {

void ShowByLang::Awake() {
    bool listed = std::ranges::find(langs, Localization::Language()) != langs.end();
    // With `langs` holding only French and `show` false, French hides the objects and other
    // languages show them.
    bool active = show ? listed : !listed;
    if (Targets.empty()) {
        GetNode()->SetActive(active);
        return;
    }
    for (const Weak<Node>& target : Targets) {
        if (Node* node = target.Get()) {
            node->SetActive(active);
        }
    }
}

}  // namespace tabby
