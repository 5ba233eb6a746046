#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class CanvasGroup;
class Game;
class Text;

// The level-up widget: the in-round level just reached and its score factor,
// until the player continues. Shown at the clear that reached the level, it
// waits, unseen and untouchable, until that clear has finished and the round
// takes moves again, then fades in.
class WidgetPause : public Component {
public:
    static constexpr float REVEAL_SECONDS = 0.2f;

    // --- Scene-assigned ----------------------------------------------------
    Game* _Game = nullptr;
    CanvasGroup* group = nullptr;
    Text* currenLevelText = nullptr;
    Text* scoreRateText = nullptr;
    Text* cutLevel_mid_text = nullptr;

    void SetLevel(int level);
    // Counts the level-up (which may bring an interstitial) and hides the widget.
    void OnContinueBtnClick();
    // Whether the player sees it (the clear under it has finished).
    bool Revealed() const { return _revealed; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool _revealed = false;
};

}  // namespace tabby
