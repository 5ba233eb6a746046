#include "ui/dialogs/PauseDialog.h"

#include "client/NativeModule.h"
#include "client/OrbitCenter.h"
#include "data/Need.h"
#include "engine/store/PreferenceStore.h"
#include "localization/LocalizedUtil.h"
#include "ui/round/GameController.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/NativeBridge.h"

namespace tabby {

void PauseDialog::OnRestartClick() {
    GameController& controller = Need<GameController>("The pause dialog");
    PreferenceStore& prefs = PreferenceStore::Default();
    if (prefs.HasKey(FIRST_RESTART_KEY)) {
        controller.CheckAd();
    } else {
        prefs.SetString(FIRST_RESTART_KEY, FIRST_RESTART_KEY);
    }
    controller.RestartGame();
}

void PauseDialog::OnFeedbackClick() {
    NativeModule* native = NativeBridge();
    // Without the game service's address the page would be a bare path that
    // opens nowhere: the tip says where else the player is heard.
    if (OrbitCenter::BaseURL().empty() || native == nullptr) {
        CommonTip::Show(LocalizedUtil::ToLocalized("feedback_offline"));
        return;
    }
    native->OpenNativeView(OrbitCenter::FeedBackURL());
}

}  // namespace tabby
