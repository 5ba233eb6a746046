#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "app/InputRecording.h"
#include "core/Coord.h"
#include "core/Planner.h"
#include "engine/base/Object.h"
#include "engine/math/Vec2.h"

namespace tabby {

class EndBoard;
class Game;
class Node;

// Plays the round through the pointer as a player would: while the round
// takes moves it presses the block of the best move (see Planner), drags it
// over two frames and releases it (in the tutorial, the move it teaches, and
// then the dialog's "Continue"); while a relive is offered it takes it for a
// video, or for gems when it has enough, and otherwise lets the offer run out;
// after a level-up it presses the widget's "Continue", at home "Play", and
// after a round the end board's; it closes the interstitials and the dialogs
// that follow a round. When no move clears a row and the board is high it taps
// the button of a tool it owns (see UseTool). It gives one pointer event per
// frame and never touches the round's state itself.
class Bot {
public:
    // Gestures in a row that the round may refuse before the bot gives up.
    static constexpr int MAX_REFUSED = 3;

    explicit Bot(Game& game) : _game(game) {}

    // The pointer events to deliver before frame `frame` runs. Throws
    // std::runtime_error when the round keeps refusing the bot's moves.
    std::vector<InputRecording::Event> Act(std::uint64_t frame);

private:
    using Type = InputRecording::Type;

    void PlanMove();
    void TakeRelive();
    void PlayTutorial();
    // Press on `from`, drag over two frames, release on `to`.
    void QueueSlide(Coord from, Coord to);
    // The tool rule: a tool helps when no move clears a row and a block lies
    // in row 7 or higher, where the game itself suggests one. Food comes first
    // (it takes the most frequent kind: the most cats), then lightning, then
    // the bell. The buttons are the in-round board's "Tool1" to "Tool3". True
    // when a tap was queued.
    bool UseTool(const std::optional<Planner::Move>& move);
    // Queues a tap on the button of the popup once it can take it; false
    // when the popup is not on the screen (neither shown nor hiding).
    bool PressPopupButton(const char* popupName, const char* buttonName);
    // Queues a tap on the desktop's stand-in advertisement's close button once
    // it offers one; false when no advertisement is shown.
    bool CloseAdvertisement();
    // Queues a tap on the home board's play button; false when the home board
    // is not shown.
    bool PressPlayAtHome();
    // Once the end board has shown the round and its rewards, queues a tap on
    // its continue button; false when the end board is not shown.
    bool LeaveEndBoard();
    EndBoard* FindEndBoard();
    // Queues a tap on the level-up widget's continue button; false when the
    // widget is not shown.
    bool PressLevelUpContinue();
    // A press and release on the button, when nothing lies over it.
    void Tap(const Node& button);
    Vec2 ScreenOf(Coord cell) const;
    static Vec2 ScreenOf(const Node& node);

    Game& _game;
    std::deque<InputRecording::Event> _queue;
    int _refused = 0;
    // A tool button was tapped while the round waits.
    bool _toolTried = false;
    Weak<EndBoard> _endBoard;
};

}  // namespace tabby
