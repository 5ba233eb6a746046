/*
 * Enabling the widget makes it transparent and untouchable; Update then polls the game and reveals
 * it once, on the first frame the state is Wait.
 */
#include "ui/round/WidgetPause.h"

#include <string>

#include "core/Game.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/text/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void WidgetPause::SetLevel(int level) {
    currenLevelText->SetContent(Format("{0}{1}!", LocalizedUtil::ToLocalized("pass"), level));
    scoreRateText->SetContent(Format("{0}x{1}", LocalizedUtil::ToLocalized("score"), level));
    cutLevel_mid_text->SetContent(std::to_string(level));
}

void WidgetPause::OnEnable() {
    _revealed = false;
    // A fade still running from an earlier showing would go on raising the alpha reset below.
    Tweens::Kill(group);
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
}

void WidgetPause::Update() {
    if (_revealed || _Game->GetGameState() != GameState::Wait) {
        return;
    }
    _revealed = true;
    group->SetBlocksRaycasts(true);
    // Unscaled time lets the fade run even while the game's time scale is zero.
    Tweens::Fade(group, 1, REVEAL_SECONDS).SetTimeMode(TimeMode::Unscaled);
}

void WidgetPause::OnContinueBtnClick() {
    _Game->ShowInterOnLevelUpgrade();
    GetNode()->SetActive(false);
}

}  // namespace tabby
