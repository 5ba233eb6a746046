/*
 * Shows one house ad and passes on the result of claiming its reward. Open needs both an ad and
 * the view stack; OnUIShow then resets the view and starts the back-button delay and the picture
 * load. OnUIShowArgs must come after it, as OnUIShow clears the callback that OnUIShowArgs stores.
 * The load and the claim may finish later, so their handlers hold the dialog weakly.
 */
#include "ui/dialogs/KeloAdDialog.h"

#include <any>
#include <utility>

#include "client/AdsModule.h"
#include "client/Client.h"
#include "client/KeloAdInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "ui/views/ModMenu.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

namespace {

AdsModule* Ads() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Ads : nullptr;
}

}  // namespace

void KeloAdDialog::Open(RewardCallback onReward) {
    AdsModule* ads = Ads();
    if (ads == nullptr || ads->GetKeloAdInfo() == nullptr || ModMenu::Ins() == nullptr) {
        return;
    }
    ModMenu::Ins()->Overlay({SHADE_TEMPLATE, TEMPLATE}, {std::move(onReward)});
}

void KeloAdDialog::OnUIShow(const UIArgs& /*args*/) {
    AdsModule* ads = Ads();
    info = ads != nullptr ? ads->GetKeloAdInfo() : nullptr;
    onReward = nullptr;
    // Blank until ShowPictures runs, so an earlier ad's pictures do not appear with the new one.
    img->SetTexture(nullptr);
    QRCode->SetTexture(nullptr);
    goInstall->SetActive(info != nullptr && info->ADType == KeloAdType::Install);
    goView->SetActive(info != nullptr && info->ADType == KeloAdType::View);
    btnBack->GetNode()->SetActive(false);
    _showBack = RoutineHandle::Start(*this, ShowBackLater());
    if (info != nullptr) {
        Weak<KeloAdDialog> self(this);
        info->LoadADTextureAysnc([self] {
            if (KeloAdDialog* dialog = self.Get()) {
                dialog->ShowPictures();
            }
        });
    }
}

void KeloAdDialog::OnUIShowArgs(const UIArgs& args) {
    if (!args.empty()) {
        onReward = std::any_cast<RewardCallback>(args[0]);
    }
}

void KeloAdDialog::OnUIClose() {
    if (AdsModule* ads = Ads()) {
        ads->CloseKeloAd();
    }
}

void KeloAdDialog::OnRewardClick() {
    if (info == nullptr) {
        return;
    }
    if (info->IsRewarded) {
        CommonTip::Show(ALREADY_REWARDED);
        return;
    }
    Weak<KeloAdDialog> self(this);
    // The callback is copied into the handler, so the opener hears the result even if the dialog
    // is gone. A granted reward closes the dialog first and is reported after that.
    info->GetReward([self, heard = onReward](bool granted) {
        if (granted && self && ModMenu::Ins() != nullptr) {
            ModMenu::Ins()->Back(true);
        }
        if (heard) {
            heard(granted);
        }
    });
}

Routine KeloAdDialog::ShowBackLater() {
    co_await WaitRealtime(BACK_DELAY_SECONDS);
    btnBack->GetNode()->SetActive(true);
}

void KeloAdDialog::ShowPictures() {
    // Reached only through the load that OnUIShow starts when there is an ad, so info is not
    // checked again.
    img->SetTexture(info->ADTexture);
    QRCode->SetTexture(info->QRCodeTexture);
}

}  // namespace tabby
