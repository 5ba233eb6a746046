#pragma once

#include <functional>

namespace tabby {

class MainBoard;
class Node;

// The home screen under `area`: the title, the experience bar, the best score,
// the daily board's record, the play button (which runs `onPlay`) and the
// buttons to settings, rating, the leaderboard, sharing, the daily board, the
// statistics and more games.
MainBoard* BuildHomeScreen(Node* area, std::function<void()> onPlay);

}  // namespace tabby
