/*
 * Works out when a round starts and ends by comparing the game's state with the one seen at the
 * previous call. Observe is meant to be called after each frame, since a state that comes and goes
 * between two calls is missed. It counts turns and tool uses on the way and returns a Result on
 * the one call where the round is over for good, otherwise nothing.
 */
#include "app/RoundWatcher.h"

#include <cmath>

#include "core/Game.h"
#include "data/PublicDataController.h"
#include "engine/ui/Popup.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

bool TakesInput(GameState state) {
    return state == GameState::Wait || state == GameState::Down || state == GameState::Drag;
}

bool Resolving(GameState state) {
    return state == GameState::Drop || state == GameState::Merge || state == GameState::Build;
}

// The tool whose animation the state is, or -1.
int ToolOf(GameState state) {
    switch (state) {
        case GameState::Tool1:
            return 0;
        case GameState::Tool2:
            return 1;
        case GameState::Tool3:
            return 2;
        default:
            return -1;
    }
}

// A popup that exists but is hidden does not count as an offer.
bool ReliveOffered() {
    const Popup* popup = Popup::Find("Relive");
    return popup != nullptr && popup->IsShown();
}

}  // namespace

std::string RoundWatcher::Result::ToJsonText() const {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName("round");
    writer.Write(round);
    writer.WritePropertyName("score");
    writer.Write(score);
    writer.WritePropertyName("level");
    writer.Write(level);
    writer.WritePropertyName("turns");
    writer.Write(turns);
    writer.WritePropertyName("relives");
    writer.Write(relives);
    writer.WritePropertyName("tools");
    writer.WriteArrayStart();
    for (int used : tools) {
        writer.Write(used);
    }
    writer.WriteArrayEnd();
    writer.WritePropertyName("gems");
    writer.Write(gems);
    writer.WritePropertyName("seconds");
    // Rounded to two decimals, so 50.126 is written as 50.13.
    writer.Write(std::round(seconds * 100) / 100);
    writer.WriteObjectEnd();
    return writer.ToString();
}

std::optional<RoundWatcher::Result> RoundWatcher::Observe(double time) {
    // The old values are kept aside and the members updated first, so the early returns below
    // cannot leave them stale.
    GameState state = _game.GetGameState();
    GameState previous = _previous;
    _previous = state;
    bool offered = ReliveOffered();
    bool wasOffered = _offered;
    _offered = offered;
    if (!_inRound) {
        // After a round the game can stay in Death for many frames. The next round begins with the
        // first other state, and its counts and clock start there.
        if (state == GameState::Death) {
            return std::nullopt;
        }
        _inRound = true;
        _start = time;
        _turns = 0;
        _tools = {};
    }
    // Counts just the step from input to resolving: Drag, Drop, Merge, Build, Wait is one turn,
    // however many resolving states follow.
    if (TakesInput(previous) && Resolving(state)) {
        ++_turns;
    }
    // Every tool starts from Wait and sets its own state at once.
    if (int tool = ToolOf(state); tool >= 0 && previous == GameState::Wait) {
        ++_tools[static_cast<size_t>(tool)];
    }
    // Death with a relive on offer is not yet the end, so the popup has to be up by the call that
    // first sees Death.
    bool diedForGood = state == GameState::Death && previous != GameState::Death && !offered;
    // Taking a relive leaves Death at once; declining it leaves the round dead.
    bool declined =
        state == GameState::Death && previous == GameState::Death && wasOffered && !offered;
    if (!diedForGood && !declined) {
        return std::nullopt;
    }
    _inRound = false;
    // Counted before the Result is built, so the first round is numbered one above the starting
    // count.
    ++_rounds;
    const PublicDataController* profile = PublicDataController::Ins();
    return Result{_rounds,
                  _game.Data.Score,
                  _game.CurrentLevel(),
                  _turns,
                  _game.Data.ReliveCount,
                  _tools,
                  profile != nullptr ? profile->gemCount.Value() : 0,
                  time - _start};
}

}  // namespace tabby
