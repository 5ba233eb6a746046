#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class Node;
class Text;

// A test advertisement over the game; it sits on the overlay's top node. An interstitial can be
// closed after a moment; a rewarded video counts down and is watched when the countdown ends, while
// closing it before then forgoes the reward. Either way the overlay goes and `onClosed` learns
// whether it was watched to the end. Counts unscaled time, so a paused round does not stop it.
class TestAdOverlay : public Component {
public:
    enum class Kind { Interstitial, RewardedVideo };

    static constexpr float CLOSABLE_AFTER = 2;
    static constexpr float VIDEO_SECONDS = 5;

    // Set by whoever builds the overlay, before its first frame.
    Kind kind = Kind::Interstitial;
    Text* countdown = nullptr;
    Node* closeButton = nullptr;
    std::function<void(bool watched)> onClosed;

    // The close button's action.
    void Close();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowRemaining();
    void Finish(bool watched);

    float _elapsed = 0;
    bool _finished = false;
};

}  // namespace tabby
