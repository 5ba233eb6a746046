#pragma once

#include <functional>

namespace tabby {

class EndBoard;
class Node;
class RewardDialog;
class ReliveDialog;

// What is shown between a board's death and the next round.

// The end-of-round board as a screen covering `parent`, hidden; its continue
// button runs `onContinue`.
EndBoard* BuildEndScreen(Node* parent, std::function<void()> onContinue,
                         std::function<void()> onHome);
// The popup "Reward" over `canvas`, hidden; closing it shows the end board's next
// reward.
RewardDialog* BuildRewardPopup(Node* canvas, EndBoard* endBoard);
// The popup "Relive" over `canvas`, hidden: taking an offer runs `relive`;
// closing it, or letting its countdown run out, runs `giveUp`.
ReliveDialog* BuildReliveDialog(Node* canvas, std::function<void()> relive,
                                std::function<void()> giveUp);

}  // namespace tabby
