/*
 * Restarting goes through the game controller, with the ad check left out once; feedback opens a
 * page through the native bridge or falls back to a tip.
 */
#include "ui/PauseDialog.h"

#include <string>

#include "client/NativeModule.h"
#include "client/OrbitCenter.h"
#include "data/Need.h"
#include "engine/store/PreferenceStore.h"
#include "localization/LocalizedUtil.h"
#include "ui/CommonTip.h"
#include "ui/GameController.h"
#include "ui/NativeBridge.h"

namespace tabby {

void PauseDialog::OnRestartClick() {
    GameController& controller = Need<GameController>("The pause dialog");
    PreferenceStore& prefs = PreferenceStore::Default();
    if (prefs.HasKey(FIRST_RESTART_KEY)) {
        controller.CheckAd();
    } else {
        // Only the key's presence is tested, so it serves as its own value.
        prefs.SetString(FIRST_RESTART_KEY, FIRST_RESTART_KEY);
    }
    controller.RestartGame();
}

void PauseDialog::OnFeedbackClick() {
    std::string url = OrbitCenter::FeedBackURL();
    NativeModule* native = NativeBridge();
    // An empty address and an absent bridge give the same tip.
    if (url.empty() || native == nullptr) {
        CommonTip::Show(LocalizedUtil::ToLocalized("page_not_ready"));
        return;
    }
    native->OpenNativeView(url);
}

}  // namespace tabby
