/*
 * Shows and hides the banner through its group's alpha alone, and each accepted call restarts the
 * fade.
 */
#include "ui/round/Combo.h"

#include "engine/scene/Tweens.h"
#include "engine/text/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/audio/AudioManager.h"

namespace tabby {

void Combo::Awake() {
    group->SetAlpha(0);
}

void Combo::Show(int combo, int mul) {
    if (combo < 2) {
        return;
    }
    // A fade left from the previous combo would otherwise pull the alpha set below back to 0.
    if (Tween* running = _tweenerCache.Get()) {
        running->Kill();
    }
    AudioManager::PlaySfx("Audio/comboMerge");
    // From combo 9 on the name stays blank.
    text2->SetContent(combo <= 8 ? LocalizedUtil::ToLocalized("combo" + std::to_string(combo))
                                 : std::string());
    text1->SetContent(Format("x{0}", mul));
    group->SetAlpha(1);
    _tweenerCache = &Tweens::Fade(group, 0, 0.3f).SetDelay(combo == 8 ? 15.0f : 1.2f);
}

}  // namespace tabby
