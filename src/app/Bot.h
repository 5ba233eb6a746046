#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "app/InputRecording.h"
#include "core/Coord.h"
#include "engine/math/Vec2.h"

namespace tabby {

class Game;
class Node;

// Plays the round through the pointer as a player would: while the round
// takes moves it presses the block of the best move (see Planner), drags it
// over two frames and releases it; while a relive is offered it presses the
// popup's "Relive" button, after a level-up the widget's "Continue", and at
// home "Play"; it closes the interstitials. It gives one pointer event per frame and never
// touches the round's state itself.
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
    // Queues a tap on the button of the popup once it can take it; false
    // when the popup is not on the screen (neither shown nor hiding).
    bool PressPopupButton(const char* popupName, const char* buttonName);
    // Queues a tap on the desktop's stand-in advertisement's close button once
    // it offers one; false when no advertisement is shown.
    bool CloseAdvertisement();
    // Queues a tap on the home board's play button; false when the home board
    // is not shown.
    bool PressPlayAtHome();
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
};

}  // namespace tabby
