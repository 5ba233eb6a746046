#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/time/Routine.h"

namespace tabby {

class Block;
class Grids;
class Node;
class Text;

// Short first-time tips in the round, each shown once in the installation's
// life: the tools at the first ordinary round, then electric cats, gem cats
// and the danger row the first time the board has them. A tip is a banner that
// lets the pointer through to the board; the next touch or key, the back key
// or some seconds take it away. What was shown is kept in the preference store.
class FirstTips : public Component {
public:
    static constexpr float STAY_SECONDS = 8;
    // The board is in danger from a cat above this row (the cat head worries).
    static constexpr int DANGER_ABOVE_ROW = 6;

    enum class Tip { Tools, Electric, Gem, Danger };

    // --- Scene-assigned ----------------------------------------------------
    // The board the tips look at, and whether its round is at rest and taking
    // moves (an ordinary round, not the tutorial).
    Grids* grids = nullptr;
    std::function<bool()> takesMoves;
    Node* banner = nullptr;
    Text* text = nullptr;

    // The preference key that marks the tip as shown.
    static std::string KeyOf(Tip tip);
    // Takes the banner away.
    void Dismiss();

protected:
    void Update() override;

private:
    // The first tip not yet shown whose subject is on the board, if any.
    bool NextTip(Tip& tip) const;
    bool BoardHas(bool (*wanted)(const Block&)) const;
    void Show(Tip tip);
    Routine DismissLater();

    bool _wasWaiting = false;
    RoutineHandle _stay;
};

}  // namespace tabby
