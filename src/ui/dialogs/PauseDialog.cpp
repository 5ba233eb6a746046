#include "ui/dialogs/PauseDialog.h"

#include <string>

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
    std::string url = OrbitCenter::FeedBackURL();
    NativeModule* native = NativeBridge();
    if (url.empty() || native == nullptr) {
        CommonTip::Show(LocalizedUtil::ToLocalized("page_not_ready"));
        return;
    }
    native->OpenNativeView(url);
}

}  // namespace tabby
