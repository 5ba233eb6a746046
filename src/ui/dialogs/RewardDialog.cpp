/*
 * Fills the popup in a single call, as a tool unlock or a gem gift depending on whether the type
 * has tool keys.
 */
#include "ui/dialogs/RewardDialog.h"

#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/audio/AudioManager.h"
#include "ui/round/ToolKeys.h"

namespace tabby {

void RewardDialog::Set(int level, ToolType toolType, int count) {
    levelText->SetContent(LocalizedUtil::ToLocalized("new_level") + Format(": {0}", level));
    // A type without keys means gems; only that branch uses the count, and only this one uses the
    // type as a sprite index.
    if (std::optional<ToolKeys> keys = ToolKeys::Of(toolType)) {
        const std::string* sprites[] = {&tool1, &tool2, &tool3};
        toolImage->SetSprite(*sprites[static_cast<int>(toolType)]);
        explainText1->SetContent(
            LocalizedUtil::ToLocalized("unlock_tool", LocalizedUtil::ToLocalized(keys->title)));
        explainText2->SetContent(LocalizedUtil::ToLocalized(keys->description));
    } else {
        toolImage->SetSprite(gem);
        explainText1->SetContent(LocalizedUtil::ToLocalized("get_gem", count));
        explainText2->SetContent(LocalizedUtil::ToLocalized("use_gem"));
    }
    // Comes after both branches, so the size follows the sprite just chosen.
    toolImage->SetNativeSize();
    AudioManager::PlaySfx("Audio/getGift");
}

}  // namespace tabby
