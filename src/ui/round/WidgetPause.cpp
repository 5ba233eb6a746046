#include "ui/round/WidgetPause.h"

#include <string>

#include "core/Game.h"
#include "engine/scene/Node.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void WidgetPause::SetLevel(int level) {
    currenLevelText->SetContent(Format("{0}{1}!", LocalizedUtil::ToLocalized("pass"), level));
    scoreRateText->SetContent(Format("{0}x{1}", LocalizedUtil::ToLocalized("score"), level));
    cutLevel_mid_text->SetContent(std::to_string(level));
}

void WidgetPause::OnContinueBtnClick() {
    _Game->ShowInterOnLevelUpgrade();
    GetNode()->SetActive(false);
}

}  // namespace tabby
