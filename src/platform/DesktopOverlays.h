#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "platform/TestAdOverlay.h"

namespace tabby {

class Node;

// What the desktop shows in place of the phone's own screens: test
// advertisements, the quit question, the local leaderboard and short tips. They
// stand on a canvas of their own over every scene, which survives scene loads,
// and catch the pointer so that the game behind them waits. Needs a current engine.
class DesktopOverlays {
public:
    static constexpr int SORTING_ORDER = 1000;
    static constexpr float TIP_SECONDS = 2.5f;

    // One advertisement at a time, as a phone's ad network shows them: one
    // asked for while another is on screen is not laid over it, but closes
    // with it, unwatched (an idle round asks again every while, and a window
    // left alone would pile them up).
    void ShowAd(TestAdOverlay::Kind kind, std::function<void(bool watched)> onClosed);
    // Asks the player before `quit` runs, with `note` saying what stays for the
    // next time. Asking again while the question is open takes it away, as the
    // back key closes a phone's dialog. Meanwhile the game's time stands still.
    void AskToQuit(const std::string& note, std::function<void()> quit);
    // Scores best first.
    void ShowLeaderboard(const std::vector<long long>& scores);
    void ShowTip(const std::string& text);

private:
    Node* Root();
    // A full-screen node that dims the game and holds a cream panel of `size`.
    Node* AddModal(const char* name, float width, float height);
    void CloseQuitDialog();
    // Stops or restarts the test advertisement's countdown.
    void HoldAds(bool hold);

    Weak<Node> _root;
    Weak<TestAdOverlay> _ad;
    Weak<Node> _quitDialog;
    float _timeScaleBeforeQuit = 1;
};

}  // namespace tabby
