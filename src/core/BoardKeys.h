#pragma once

#include <optional>

#include "core/Coord.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace tabby {

class FocusRing;
class Game;

// The board from the keys, and from a game pad, whose buttons come as keys:
// the arrows move a focus ring from block to block (left and right along the
// row, up and down to the nearest block of the next row with blocks); Enter or
// Space picks the focused block up, Left and Right then slide it a cell at a
// time within its free range, Enter or Space drops it and the back key puts it
// back. The block moves only by pointer events posted to the event system (a
// press on it, a drag, a release), the very gestures of a finger, so that a
// round played from the keys is recorded and replayed like any other. Keys do
// nothing while something lies over the board. Tab (a pad's Y) lends the arrows
// to the buttons around the board (the tools, the hint, the pause) and takes
// them back.
class BoardKeys : public Component {
public:
    // Scene-assigned; shown from the first key and while the board takes keys.
    FocusRing* ring = nullptr;

    // The head of the focused block; nothing before the first key.
    std::optional<Coord> Focus() const { return _focus; }
    bool Holding() const { return _holding; }
    // The board is on the screen with nothing over it, and the arrows are not
    // lent to the buttons: they are the board's, even while a turn goes on.
    bool OwnsArrows() const;
    // The arrows are the board's and the round waits for a move (or for the
    // held block): the keys act.
    bool TakesKeys() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void MoveFocus(int dx, int dy);
    void PickUp();
    void Slide(int dx);
    void Drop(bool putBack);
    void ShowRing();
    // The focused block's head, moved to a block's head, or onto the nearest
    // block when the block there has gone.
    void KeepFocusOnBlock();
    Vec2 ScreenOf(Coord cell) const;

    Game* _game = nullptr;
    std::optional<Coord> _focus;
    bool _holding = false;
    bool _lent = false;
    // The held block: its head when picked up, and the cells slid since.
    Coord _pickedHead;
    int _slid = 0;
};

}  // namespace tabby
