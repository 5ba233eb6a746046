#include "ui/dialogs/LockDialog.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/views/OwnPopup.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

namespace {

struct Offer {
    const std::string LockDialog::* sprite;
    const char* name;
    const char* description;
};

}  // namespace

void LockDialog::Set(ToolType type) {
    _type = type;
    Offer offer{};
    switch (type) {
        case ToolType::Tool1:
            offer = {&LockDialog::tool1, "lighting", "lighting_desc"};
            break;
        case ToolType::Tool2:
            offer = {&LockDialog::tool2, "can", "can_desc"};
            break;
        case ToolType::Tool3:
            offer = {&LockDialog::tool3, "bell", "bell_desc"};
            break;
        default:
            return;
    }
    icon->SetSprite(this->*offer.sprite);
    icon->SetNativeSize();
    text1->SetContent(LocalizedUtil::ToLocalized("help", LocalizedUtil::ToLocalized(offer.name)));
    text2->SetContent(LocalizedUtil::ToLocalized(offer.description));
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
