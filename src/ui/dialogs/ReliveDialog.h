#pragma once

#include <functional>
#include <string>

#include "data/ToolType.h"
#include "engine/scene/Component.h"

namespace tabby {

class Button;
class Image;
class Popup;
class Text;

// The popup "Relive": the offer to continue a round that died, first for a
// rewarded video, then for gems with a tool as a gift. It counts down from ten
// seconds on the round's time (a video stops it), and when the time is up it
// presses its close button, which gives the round up.
class ReliveDialog : public Component {
public:
    static constexpr float COUNTDOWN_SECONDS = 10;
    static constexpr int GEM_COST = 100;

    // --- Scene-assigned ----------------------------------------------------
    Button* closeButton = nullptr;
    Text* timerText = nullptr;
    Image* icon1 = nullptr;
    Image* icon2 = nullptr;
    Text* costText = nullptr;
    // The continue button's label: what the relive costs.
    Text* continueText = nullptr;
    std::string heart, play, gem, tool1, tool2, tool3;
    // Continues the round that died.
    std::function<void()> relive;

    // Called by the round right after it showed the popup, with the relives the
    // round has used (0 or 1): the first is offered for a video, the second for
    // gems, with a tool drawn at random as a gift.
    void SetReliveTimes(int times);
    int ReliveTimes() const { return _times; }
    ToolType Gift() const { return _type; }
    // When the popup is shown: the countdown starts again from the top.
    void OnShow();
    // The continue button: pays for the offer and relives.
    void OnContinueClick();

protected:
    void Awake() override;
    void Update() override;

private:
    void ReliveByGems();
    void Relived();

    float _timer = COUNTDOWN_SECONDS;
    int _times = 0;
    ToolType _type = ToolType::Tool1;
    Popup* _popup = nullptr;
    // Until the popup starts to hide; a hiding dialog no longer counts.
    bool _counting = false;
};

}  // namespace tabby
