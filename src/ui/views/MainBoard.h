#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class LevelProgress;
class Node;
class Text;

// The home board: the player's experience bar, the best score, and the
// buttons to settings, rating, the leaderboard, sharing and more games.
class MainBoard : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    // The experience bar: the experience level and the progress within it.
    LevelProgress* expProgress = nullptr;
    Text* bestText = nullptr;
    // Today's best on the daily board and the days in a row, on their plate;
    // the plate is hidden while there is neither.
    Text* dailyText = nullptr;
    // Starts today's daily board.
    std::function<void()> onDaily;
    Node* moreGameBtn = nullptr;
    // Whether the more-games button is offered; read from the client's
    // configuration when the board starts.
    bool isShowMoreGameBtn = false;

    // When the home screen is shown.
    void UpdateLevel();
    void OnSettingClick();
    void OnCommentClick();
    void OnRankClick();
    void OnShareClick();
    void OnMoreGameClick();
    void OnStatsClick();
    void OnDailyClick();

protected:
    void Start() override;

private:
    void UpdateDaily();
};

}  // namespace tabby
