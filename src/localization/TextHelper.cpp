/*
 * Fills the label on the same node once, in Awake, so the text tables must be loaded before.
 */
#include "localization/TextHelper.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void TextHelper::Awake() {
    if (auto* text = GetNode()->GetComponent<Text>(); text != nullptr && !Key.empty()) {
        text->SetContent(LocalizedUtil::ToLocalized(Key));
    }
}

}  // namespace tabby
