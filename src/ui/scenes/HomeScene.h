#pragma once

#include <functional>

namespace tabby {

class MainBoard;
class Node;

// The home screen under `area`: the title, the experience bar, the best score,
// the play button (which runs `onPlay`) and the buttons to settings, rating,
// the leaderboard, sharing and more games.
MainBoard* BuildHomeScreen(Node* area, std::function<void()> onPlay);

}  // namespace tabby
