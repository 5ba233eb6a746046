/*
 * Fills the popup's icon and texts for one tool and, on the use button, passes that tool on to the
 * board's own button.
 */
#include "ui/dialogs/LockDialog.h"

#include <optional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/round/ToolKeys.h"
#include "ui/views/OwnPopup.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

void LockDialog::Set(ToolType type) {
    _type = type;
    // Types without keys stop here, so the cast below serves as an index only for a type that has
    // them.
    std::optional<ToolKeys> keys = ToolKeys::Of(type);
    if (!keys) {
        return;
    }
    const std::string* sprites[] = {&tool1, &tool2, &tool3};
    icon->SetSprite(*sprites[static_cast<int>(type)]);
    icon->SetNativeSize();
    text1->SetContent(LocalizedUtil::ToLocalized("help", LocalizedUtil::ToLocalized(keys->title)));
    text2->SetContent(LocalizedUtil::ToLocalized(keys->description));
}

void LockDialog::OnRightUseClick() const {
    HideOwnPopup(*this);
    if (pressToolButton) {
        pressToolButton(_type);
    } else {
        CommonTip::Show(LocalizedUtil::ToLocalized("tools_not_ready"));
    }
}

}  // namespace tabby
