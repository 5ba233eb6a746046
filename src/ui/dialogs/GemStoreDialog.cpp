/*
 * Sells the tool that Set chose, for gems or for a watched video. Set must run before either
 * button is used, because both take the tool and the amounts from the row it copies into _data.
 * Both paths add the tools to the player's profile and then hide the popup; the video path does so
 * in a callback that may outlive the dialog.
 */
#include "ui/dialogs/GemStoreDialog.h"

#include <optional>

#include "client/StatEvent.h"
#include "data/ConfigController.h"
#include "data/GameError.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/RewardedVideo.h"
#include "ui/round/ToolKeys.h"
#include "ui/views/OwnPopup.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

namespace {

const char* ToolName(ToolType type) {
    switch (type) {
        case ToolType::Tool1:
            return "Tool1";
        case ToolType::Tool2:
            return "Tool2";
        case ToolType::Tool3:
            return "Tool3";
        case ToolType::Gem:
            break;
    }
    return "Gem";
}

PublicDataController& Profile() {
    return Need<PublicDataController>("The gem store");
}

}  // namespace

void GemStoreDialog::Set(ToolType type) {
    std::optional<ToolKeys> keys = ToolKeys::Of(type);
    if (!keys) {
        throw GameError("错误的类型");
    }
    const std::string* sprites[] = {&tool1, &tool2, &tool3};
    titleText->SetContent(LocalizedUtil::ToLocalized(keys->title));
    // The enum value is the index, so the three tools must have the values 0, 1 and 2, in the
    // order of the array.
    icon->SetSprite(*sprites[static_cast<int>(type)]);
    explain->SetContent(LocalizedUtil::ToLocalized(keys->description));
    const auto& rows = Need<ConfigController>("The gem store").gemStoreDataMap;
    auto row = rows.find(type);
    if (row == rows.end()) {
        throw GameError(std::string("The gem store has no row for the ") + keys->title +
                        ": give \"gem_store\" a row for each of the three tools");
    }
    _data = row->second;
    gemCount->SetContent(Format("x{0}", _data.getByGemCount));
    adCount->SetContent(LocalizedUtil::ToLocalized("free", Format("(x{0})", _data.getByAdCount)));
    cost->SetContent(std::to_string(_data.gemCost));
    icon->SetNativeSize();
}

void GemStoreDialog::OnGemButtonClick() {
    PublicDataController& profile = Profile();
    // At a cost of 30, a player with 29 gems is refused, while one with exactly 30 can buy and is
    // left with 0.
    if (profile.gemCount.Value() < _data.gemCost) {
        CommonTip::Show(LocalizedUtil::ToLocalized("need_more_gem"));
        return;
    }
    {
        // The charge and the tools share one transaction, which ends with this block, before the
        // popup hides.
        SaveStore::Transaction payment(SaveStore::Default());
        profile.gemCount.Add(-_data.gemCost);
        StatEvent::消耗宝石.Trigger(
            {{"way", "兑换道具"}, {"count", std::to_string(_data.gemCost)}});
        profile.AddTools(_data.tool, _data.getByGemCount);
    }
    HideOwnPopup(*this);
}

void GemStoreDialog::OnADbuttonClick() {
    Weak<GemStoreDialog> self(this);
    // A copy, because by the end of the video Set may have loaded another row or the dialog may be
    // gone.
    GemStoreData offer = _data;
    RewardedVideo::Offer("tool", [self, offer] {
        // The tools are added whether or not the dialog still exists; only the hiding needs it.
        Profile().AddTools(offer.tool, offer.getByAdCount);
        StatEvent::广告领取道具.Trigger({{"toolType", ToolName(offer.tool)}});
        if (GemStoreDialog* dialog = self.Get()) {
            HideOwnPopup(*dialog);
        }
    });
}

}  // namespace tabby
