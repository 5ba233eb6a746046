/*
 * Runs the offer from countdown to outcome. SetReliveTimes picks the price and dresses the dialog,
 * OnShow starts the clock, and Update ticks it each frame until it runs out or the popup begins to
 * hide. Both ways of paying end in Relived, which continues the round and hides the popup; _times
 * decides which way the continue button takes.
 */
#include "ui/dialogs/ReliveDialog.h"

#include <cmath>
#include <string>

#include "client/StatEvent.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/store/SaveStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/RewardedVideo.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

void ReliveDialog::Awake() {
    _popup = GetNode()->GetComponent<Popup>();
    if (_popup != nullptr) {
        // Held weakly, so the handler does nothing if the dialog is gone when the popup hides.
        Weak<ReliveDialog> self(this);
        _popup->OnHideStart().Add([self] {
            if (ReliveDialog* dialog = self.Get()) {
                dialog->_counting = false;
            }
        });
    }
}

void ReliveDialog::SetReliveTimes(int times) {
    _times = times;
    if (times == 0) {
        icon1->SetSprite(heart);
        icon2->SetSprite(play);
        costText->GetNode()->SetActive(false);
        continueText->SetContent(LocalizedUtil::ToLocalized("relive_by_video"));
    } else {
        // The draw counts from 1 while the type values and the array start at 0: a draw of 2 gives
        // type value 1 and tool2.
        int r = Random::Int(1, 3);
        _type = static_cast<ToolType>(r - 1);
        const std::string* tools[] = {&tool1, &tool2, &tool3};
        icon1->SetSprite(*tools[r - 1]);
        icon2->SetSprite(gem);
        costText->GetNode()->SetActive(true);
        costText->SetContent(std::to_string(GEM_COST));
        continueText->SetContent(LocalizedUtil::ToLocalized("relive_by_gems", GEM_COST));
    }
    icon1->SetNativeSize();
    icon2->SetNativeSize();
}

void ReliveDialog::OnShow() {
    _timer = COUNTDOWN_SECONDS;
    _counting = true;
}

void ReliveDialog::Update() {
    if (!_counting) {
        return;
    }
    if (_timer < 0) {
        // Off before the click, so the time-out presses the button once per countdown even if
        // hiding takes several frames.
        _counting = false;
        closeButton->Click();
        if (_popup != nullptr) {
            _popup->Hide();
        }
        return;
    }
    _timer -= Time::DeltaTime();
    // Truncating and adding 1 shows 9.4 as 10 and 0.4 as 1.
    timerText->SetContent(std::to_string(static_cast<int>(std::trunc(_timer)) + 1));
}

void ReliveDialog::OnContinueClick() {
    if (_times != 0) {
        ReliveByGems();
        return;
    }
    // The video may end after this dialog is gone; then nothing is relived.
    Weak<ReliveDialog> self(this);
    RewardedVideo::Offer(
        "relive",
        [self] {
            if (ReliveDialog* dialog = self.Get()) {
                dialog->Relived();
            }
        },
        RewardedVideo::RoundTime::Stops);
}

void ReliveDialog::ReliveByGems() {
    PublicDataController& profile = Need<PublicDataController>("The relive offer");
    // Too few gems leaves the popup open and the countdown running.
    if (profile.gemCount.Value() < GEM_COST) {
        CommonTip::Show(LocalizedUtil::ToLocalized("need_more_gem"));
        return;
    }
    // The gems, the gift and the relived round are stored together.
    SaveStore::Transaction payment(SaveStore::Default());
    profile.gemCount.Add(-GEM_COST);
    StatEvent::消耗宝石.Trigger({{"way", "复活"}, {"count", std::to_string(GEM_COST)}});
    Relived();
    profile.AddTools(_type, 1);
}

void ReliveDialog::Relived() {
    if (relive) {
        relive();
    }
    if (_popup != nullptr) {
        _popup->Hide();
    }
}

}  // namespace tabby
