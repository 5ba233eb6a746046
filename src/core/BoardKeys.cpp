/*
 * Plays the board from the keys by posting pointer presses, moves and releases. Each Update first
 * settles who owns the keys and whether a hold has ended; then it either drives the held block
 * through Slide and Drop, or puts the focus on a block, moves it and perhaps picks the block up.
 * The grid table is only read here. During a hold _pickedHead stays fixed and _slid counts the
 * cells moved, so their sum is the column of the block's head.
 */
#include "core/BoardKeys.h"

#include <cstdlib>
#include <limits>

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "ui/widgets/FocusRing.h"

namespace tabby {

namespace {

// The head of the block covering the cell, or nothing for a free cell.
std::optional<Coord> HeadOf(const GridStateContainer& board, Coord cell) {
    if (!GridStateContainer::Contains(cell)) {
        return std::nullopt;
    }
    const GridState& state = board.GetState(cell);
    if (!state.IsUse || state.BlockPart < 1) {
        return std::nullopt;
    }
    // Parts count from 1 at the head: a cell at column 4 with part 3 has its head at column 2.
    return Coord{cell.x - state.BlockPart + 1, cell.y};
}

}  // namespace

void BoardKeys::Awake() {
    _game = GetNode()->GetComponent<Game>();
}

bool BoardKeys::TakesKeys() const {
    if (!OwnsArrows()) {
        return false;
    }
    // A held block's press may still be on its way to the round.
    GameState state = _game->GetGameState();
    return state == GameState::Wait || (_holding && state == GameState::Drag);
}

bool BoardKeys::OwnsArrows() const {
    if (_game == nullptr || _game->grids == nullptr || _lent) {
        return false;
    }
    // Nothing may lie over the board: the level-up widget (over its lower
    // half), a dialog.
    if (_game->widgetPause != nullptr && _game->widgetPause->ActiveInHierarchy()) {
        return false;
    }
    const Node* board = _game->grids->GetNode();
    // The centre stands for the whole board, and a hit on a descendant of its node counts as the
    // board. A cover that misses the centre goes unseen, hence the separate test of the pause
    // widget above.
    Node* hit = EventSystem::Raycast(
        Camera::Main().WorldToScreenPoint(board->TransformPoint(board->LocalRect().Center())));
    return hit != nullptr && (hit == board || hit->IsChildOf(board));
}

void BoardKeys::Update() {
    bool left = Input::KeyWentDown(Input::LEFT_KEY);
    bool right = Input::KeyWentDown(Input::RIGHT_KEY);
    bool up = Input::KeyWentDown(Input::UP_KEY);
    bool down = Input::KeyWentDown(Input::DOWN_KEY);
    bool confirm = Input::ConfirmKeyDown();
    // A held block stays the board's.
    if (Input::KeyWentDown(Input::TAB_KEY) && !_holding) {
        _lent = !_lent;
        if (ring != nullptr) {
            // Hidden whichever way the switch goes; ShowRing brings it back on a later frame that
            // takes keys.
            ring->Hide();
        }
        return;
    }
    // Until the first key the board is the pointer's alone.
    if (!_focus && !(left || right || up || down || confirm)) {
        return;
    }
    // A release by the mouse, or the round taking the block, ends the hold.
    if (_holding && !EventSystem::HasPosted() && _game->GetGameState() != GameState::Drag) {
        // The wait for posted events matters just after PickUp: the round may not have seen the
        // press yet, and its state would end the hold at once.
        _holding = false;
    }
    if (!TakesKeys()) {
        if (ring != nullptr) {
            ring->Hide();
        }
        return;
    }
    if (_holding) {
        // Left and Right pressed in the same frame cancel out.
        if (left != right) {
            Slide(left ? -1 : 1);
        } else if (confirm) {
            Drop(false);
        } else if (Input::BackKeyDown() && !Input::BackKeyTaken()) {
            // Marks the press as used, so that code asking BackKeyTaken does not act on it too.
            Input::TakeBackKey();
            Drop(true);
        }
        ShowRing();
        return;
    }
    // On the first key this sets the focus, and the same press then acts on it already: an arrow
    // moves on from the block found here.
    KeepFocusOnBlock();
    if (left != right) {
        MoveFocus(left ? -1 : 1, 0);
    } else if (up != down) {
        MoveFocus(0, up ? 1 : -1);
    } else if (confirm) {
        PickUp();
    }
    ShowRing();
}

void BoardKeys::KeepFocusOnBlock() {
    const GridStateContainer& board = _game->grids->gridStateContainer;
    if (_focus) {
        if (std::optional<Coord> head = HeadOf(board, *_focus)) {
            _focus = head;
            return;
        }
    }
    // The nearest block to where the focus was (the bottom left at first).
    Coord from = _focus.value_or(Coord{0, 0});
    std::optional<Coord> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (int y = 0; y < GridStateContainer::HEIGHT; ++y) {
        for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
            std::optional<Coord> head = HeadOf(board, {x, y});
            // Measured to the covering cell, not to the head, with rows counting double. From (3,
            // 2), cells (5, 2) and (3, 3) both score 2; the strict comparison keeps the one
            // scanned first, in the lower row.
            int distance = std::abs(x - from.x) + 2 * std::abs(y - from.y);
            if (head && distance < bestDistance) {
                best = head;
                bestDistance = distance;
            }
        }
    }
    // An empty board leaves no focus, and the methods that need one then do nothing.
    _focus = best;
}

void BoardKeys::MoveFocus(int dx, int dy) {
    if (!_focus) {
        return;
    }
    const GridStateContainer& board = _game->grids->gridStateContainer;
    Coord at = *_focus;
    if (dx != 0) {
        // The next block along the row, past the focused one's own cells.
        for (int x = at.x + dx; x >= 0 && x < GridStateContainer::WIDTH; x += dx) {
            std::optional<Coord> head = HeadOf(board, {x, at.y});
            if (head && !(*head == at)) {
                _focus = head;
                return;
            }
        }
        return;
    }
    // The next row with blocks, its block nearest the focused one's column.
    for (int y = at.y + dy; y >= 0 && y < GridStateContainer::HEIGHT; y += dy) {
        std::optional<Coord> best;
        int bestDistance = std::numeric_limits<int>::max();
        for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
            std::optional<Coord> head = HeadOf(board, {x, y});
            // Strict, so of two cells equally far the left one wins: from column 4, column 3 beats
            // column 5.
            if (head && std::abs(x - at.x) < bestDistance) {
                best = head;
                bestDistance = std::abs(x - at.x);
            }
        }
        if (best) {
            _focus = best;
            return;
        }
    }
}

void BoardKeys::PickUp() {
    if (!_focus) {
        return;
    }
    _holding = true;
    _pickedHead = *_focus;
    _slid = 0;
    // Press, moves and release all use the position of the head's cell, so the pointer travels
    // with the head.
    EventSystem::Post(EventSystem::Kind::Down, ScreenOf(_pickedHead));
}

void BoardKeys::Slide(int dx) {
    const GridStateContainer& board = _game->grids->gridStateContainer;
    const GridState& state = board.GetState(_pickedHead);
    const Block* block = state.OwnBlock.Get();
    if (block == nullptr) {
        return;
    }
    // The table keeps the block at its cells until the release.
    int head = _pickedHead.x + _slid + dx;
    // Only the cell newly entered needs a test, as a slide is one cell long. For a block of 2
    // picked up at column 1 and slid by 1, a step right gives head 3 and edge 4; a step left gives
    // head 1 and edge 1.
    Coord edge{dx < 0 ? head : head + block->Length - 1, _pickedHead.y};
    if (!GridStateContainer::Contains(edge)) {
        return;
    }
    const GridState& there = board.GetState(edge);
    // The block's own entries in the table do not stop it, so it can slide back over the cells it
    // started from.
    if (there.IsUse && there.OwnBlock.Get() != block) {
        return;
    }
    _slid += dx;
    EventSystem::Post(EventSystem::Kind::Move, ScreenOf({head, _pickedHead.y}));
}

void BoardKeys::Drop(bool putBack) {
    // The pointer must return before the release, or the block would be dropped where it had been
    // slid to.
    if (putBack && _slid != 0) {
        _slid = 0;
        EventSystem::Post(EventSystem::Kind::Move, ScreenOf(_pickedHead));
    }
    Coord at{_pickedHead.x + _slid, _pickedHead.y};
    EventSystem::Post(EventSystem::Kind::Up, ScreenOf(at));
    _holding = false;
    // The board may change after the release; KeepFocusOnBlock then finds the nearest block from
    // here.
    _focus = at;
}

void BoardKeys::ShowRing() {
    if (ring == nullptr || !_focus) {
        return;
    }
    // During a hold the block is looked up where the table still has it, but the ring surrounds
    // its node, wherever that has been dragged.
    Coord at = _holding ? _pickedHead : *_focus;
    if (const Block* block = _game->grids->gridStateContainer.GetState(at).OwnBlock.Get()) {
        ring->Surround(*block->GetNode());
    }
}

Vec2 BoardKeys::ScreenOf(Coord cell) const {
    const Grids& grids = *_game->grids;
    Vec2 local = grids.convertor->GetLocalPositionByCoord(cell);
    return Camera::Main().WorldToScreenPoint(grids.GetNode()->TransformPoint(local));
}

}  // namespace tabby
