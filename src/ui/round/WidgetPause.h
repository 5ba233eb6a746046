#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class Game;
class Text;

// The level-up widget: the in-round level just reached and its score factor,
// until the player continues.
class WidgetPause : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Game* _Game = nullptr;
    Text* currenLevelText = nullptr;
    Text* scoreRateText = nullptr;
    Text* cutLevel_mid_text = nullptr;

    void SetLevel(int level);
    // Counts the level-up (which may bring an interstitial) and hides the widget.
    void OnContinueBtnClick();
};

}  // namespace tabby
