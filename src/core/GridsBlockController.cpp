/*
 * Joins the cell table to what the player sees. An operation first lets _rules change the table,
 * then starts tweens from the moves or blocks that call returns, so the table is ahead of the
 * picture while they run. Cleared and struck blocks leave the table at once, but their objects
 * live on until a delayed callback from StartRemoval reaches DestroyBlock, which pays gems and
 * destroys the node. Callbacks that outlast a call hold weak handles, because the block, the board
 * or a flying gem may be gone by then.
 */
#include "core/GridsBlockController.h"

#include <algorithm>

#include "core/Block.h"
#include "core/FlashArc.h"
#include "core/GridsConvertor.h"
#include "data/GameError.h"
#include "data/PublicDataController.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectClip.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int PUNCH_VIBRATO = 20;
constexpr float PUNCH_ELASTICITY = 1;
constexpr float GEM_INTERVAL = 0.1f;
constexpr float GEM_JUMP_HEIGHT = 10;
constexpr int GEM_JUMPS = 2;
constexpr float GEM_JUMP_TIME = 0.4f;
constexpr float GEM_FLIGHT_DELAY = 0.1f;
constexpr float GEM_FLIGHT_TIME = 0.4f;
constexpr float SWEEP_INTERVAL = 0.1f;
// Both texts are sent as data with the statistics event, so editing them changes what the receiver
// gets.
const char* const GEM_EVENT = "获取宝石";
const char* const GEM_WAY = "消除钻石方块";

}  // namespace

Grids::BlockController::BlockController(Grids& grids, Node& gridRect)
    : _grids(grids), _rules(grids.gridStateContainer), _gridRect(gridRect) {}

// The step from one cell to the next: 100 + 10 = 110 with the default sizes.
float Grids::BlockController::Pitch() const {
    return _grids.cellSize + _grids.space;
}

float Grids::BlockController::HalfWidth() const {
    return _gridRect.Size().x / 2;
}

Block* Grids::BlockController::GetBlock(Coord coord) const {
    return _rules.GetBlock(coord);
}

// A node sits at the centre of its block, so the head is (Length - 1) / 2 pitches to the left. A
// block of length 3 centred at x = 0 with pitch 110 has its head at -110.
Vec2 Grids::BlockController::GetBlockHeadPos(const Block& block) const {
    Vec2 centre = block.GetNode()->AnchoredPosition();
    return {centre.x - Pitch() * static_cast<float>(block.Length - 1) / 2, centre.y};
}

// ---- Placement ---------------------------------------------------------------

bool Grids::BlockController::CanPut(Coord coord, const Block& block) const {
    return _rules.CanPut(coord, block.Length);
}

void Grids::BlockController::SetBlockState(Coord coord, Block& block) {
    _rules.Place(coord, block);
}

void Grids::BlockController::ClearBlockState(Coord coord) {
    _rules.Lift(coord);
}

Block* Grids::BlockController::PutBlcoks(const std::string& blockPre, Coord coord) {
    Node* node = Templates::Instantiate(blockPre, _grids.blockContainer);
    Block* block = node->GetComponent<Block>();
    if (block == nullptr) {
        // The container's children are the board's blocks, so an object that is not one must not
        // stay there.
        Destroy(node);
        throw GameError("the template " + blockPre + " is not a block");
    }
    node->SetAnchoredPosition(_grids.convertor->GetLocalPositionByCoord(coord, block->Length));
    _rules.Place(coord, *block);
    return block;
}

Border Grids::BlockController::FindBorder(Coord coord) const {
    std::optional<BoardRules::Span> span = _rules.FreeSpan(coord);
    if (!span) {
        return Border::Invalid;
    }
    float p = Pitch();
    float half = HalfWidth();
    // Each end is measured from its own edge of the rectangle. With pitch 110 and a width of 870,
    // a free span of columns 2 to 5 gives 220 - 435 = -215 on the left and 435 - 220 = 215 on the
    // right.
    return {p * static_cast<float>(span->first) - half,
            half - p * static_cast<float>(WIDTH - 1 - span->last)};
}

int Grids::BlockController::TopPos() const {
    return _rules.TopPos();
}

// ---- Rising and falling ------------------------------------------------------

void Grids::BlockController::ShowRise(const BoardRules::Move& move) {
    Node* node = move.block->GetNode();
    // The goal is counted from where the node is now, not from its cell, so the node must have
    // finished earlier moves to end on the grid.
    Tweens::LocalMove(node, node->AnchoredPosition() + Vec2{0, Pitch()}, RISE_TIME);
}

void Grids::BlockController::UpBlock(Coord coord) {
    ShowRise(_rules.Rise(coord));
}

void Grids::BlockController::UpY(int y) {
    for (const BoardRules::Move& move : _rules.RiseRow(y)) {
        ShowRise(move);
    }
}

void Grids::BlockController::UpAll() {
    for (const BoardRules::Move& move : _rules.RiseAll()) {
        ShowRise(move);
    }
}

// The block must already stand at its final place, as after PutBlcoks: that position is read as
// the goal before the node is moved down. The clip goes when the rise ends, and the weak handle
// covers a block destroyed before then.
void Grids::BlockController::RiseIntoBoard(Block& block) {
    Node* node = block.GetNode();
    Vec2 place = node->AnchoredPosition();
    node->SetAnchoredPosition(place - Vec2{0, Pitch()});
    auto* clip = node->AddComponent<RectClip>();
    clip->area = Weak<Node>(&_gridRect);
    Weak<RectClip> weak(clip);
    // The same tween as the rows above take, so that it keeps one pitch below them.
    Tweens::LocalMove(node, place, RISE_TIME).OnComplete([weak] { Destroy(weak.Get()); });
}

// A fall takes FALL_TIME however many rows it covers: from row 5 to row 2 at pitch 110 the node
// drops 330 in 0.15 s. With the longest delay the whole timeline is 0.1 + 0.15 + 0.2 = 0.45 s.
void Grids::BlockController::ShowFall(const BoardRules::Move& move, float delay) {
    int rows = move.from.y - move.to.y;
    Node* node = move.block->GetNode();
    Vec2 landing = node->AnchoredPosition() - Vec2{0, Pitch() * static_cast<float>(rows)};
    float bounce = _grids.cellSize * 0.25f;
    // One timeline, so that the bounce starts the moment the fall ends rather
    // than a frame later, and the whole fall ends within the round's wait.
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(node, landing, FALL_TIME).SetEase(Ease::Linear).SetDelay(delay))
        .Append(Tweens::LocalJump(node, landing, bounce, 1, BOUNCE_TIME));
}

bool Grids::BlockController::TryDownBlock(Coord coord) {
    std::optional<BoardRules::Move> move = _rules.Fall(coord);
    if (move) {
        ShowFall(*move, Random::Float(0, FALL_MAX_DELAY));
    }
    return move.has_value();
}

// Groups are kept as a union-find forest, so sharing passes along a chain. Blocks over columns
// 0-1, 1-3 and 3-4 with delays 0.02, 0.09 and 0.05 all get 0.09, though the first and last share
// no column.
std::vector<float> Grids::BlockController::FallDelays(const std::vector<BoardRules::Move>& moves) {
    // Two blocks that start and end their falls together, one above the other,
    // stay in order: the gap between them shrinks evenly from what it was to
    // what it will be, both a pitch or more. So every group of moves linked
    // by shared columns takes one delay.
    std::vector<size_t> group(moves.size());
    auto root = [&group](size_t i) {
        while (group[i] != i) {
            // Shortens the path while walking it, by pointing each visited entry at its
            // grandparent.
            i = group[i] = group[group[i]];
        }
        return i;
    };
    // Compares half-open column ranges, so blocks that merely touch side by side do not count: x =
    // 0 with length 3 and x = 3 with length 2 fail on 3 < 3.
    auto shareColumn = [](const BoardRules::Move& a, const BoardRules::Move& b) {
        return a.to.x < b.to.x + b.block->Length && b.to.x < a.to.x + a.block->Length;
    };
    std::vector<float> delays;
    for (size_t i = 0; i < moves.size(); ++i) {
        group[i] = i;
        delays.push_back(Random::Float(0, FALL_MAX_DELAY));
        for (size_t j = 0; j < i; ++j) {
            if (shareColumn(moves[i], moves[j])) {
                group[root(j)] = root(i);
            }
        }
    }
    std::vector<float> longest(moves.size(), 0);
    for (size_t i = 0; i < moves.size(); ++i) {
        // This needs a pass of its own, since roots can still change until the last pair has been
        // joined.
        longest[root(i)] = std::max(longest[root(i)], delays[i]);
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        delays[i] = longest[root(i)];
    }
    return delays;
}

bool Grids::BlockController::TryDownAll() {
    std::vector<BoardRules::Move> moves = _rules.FallAll();
    std::vector<float> delays = FallDelays(moves);
    for (size_t i = 0; i < moves.size(); ++i) {
        ShowFall(moves[i], delays[i]);
    }
    return !moves.empty();
}

// ---- Clearing ----------------------------------------------------------------

bool Grids::BlockController::GetMergeRowState(int y, BlockSet& blockSet) const {
    if (!_rules.IsRowFull(y)) {
        return false;
    }
    for (int x = 0; x < WIDTH; ++x) {
        blockSet.Add(GetBlock({x, y}));
    }
    return true;
}

BlockSet Grids::BlockController::FindNeighborBlocks(const Block& block) const {
    BlockSet neighbours;
    for (Block* neighbour : _rules.Neighbours(block)) {
        neighbours.Add(neighbour);
    }
    return neighbours;
}

void Grids::BlockController::CreateArc(Block& source, Block& target) const {
    Node* arc = Templates::Instantiate(_grids.flashFX, _grids.flashContainer);
    if (auto* flash = arc->GetComponent<FlashArc>()) {
        flash->source = source.GetNode();
        flash->target = target.GetNode();
        flash->Follow();
    }
}

// The table is already cleared when the pictures start. A block may be in both the cleared and the
// struck list; flashSet is filled first so that such a block gets the flash alone and not a punch
// as well. The returned sets can therefore overlap. With no full row the clearing lists decide
// what is shown, and mergeCount is simply clearing.rows.
MergeData Grids::BlockController::TryMergeAll() {
    BoardRules::Clearing clearing = _rules.ClearFullRows();
    BlockSet blockSet;
    BlockSet flashSet;
    for (Block* block : clearing.cleared) {
        blockSet.Add(block);
    }
    for (const BoardRules::Strike& strike : clearing.strikes) {
        CreateArc(*strike.electric, *strike.target);
    }
    for (Block* block : clearing.struck) {
        flashSet.Add(block);
        Templates::Instantiate(_grids.frameFX, block->GetNode());
        ShowRemoval(*block, Removal::Flash);
    }
    for (Block* block : clearing.cleared) {
        if (!flashSet.Contains(block)) {
            ShowRemoval(*block, Removal::Punch);
        }
    }
    return MergeData(clearing.rows, std::move(blockSet), std::move(flashSet));
}

void Grids::BlockController::MergeState(GridState& state, bool isFlash) {
    // The owner has to be read before Free, which resets the handle. The cell is freed even when
    // its block is already gone.
    if (Block* block = state.OwnBlock.Get()) {
        // One removal per cell, as the cells of a block each go their own way
        // until the first of them ends the block.
        StartRemoval(*block, isFlash ? Removal::Flash : Removal::Punch);
    }
    state.Free();
}

// A punched block of length 3 starts three punches with their own strengths and delays, and the
// earliest to finish destroys it. Flash removals all take the same time.
void Grids::BlockController::ShowRemoval(Block& block, Removal removal) {
    for (int k = 0; k < block.Length; ++k) {
        StartRemoval(block, removal);
    }
}

void Grids::BlockController::StartRemoval(Block& block, Removal removal) {
    Weak<Block> weak(&block);
    Weak<Grids> grids(&_grids);
    // The board is reached through a weak handle rather than `this`, so a removal that outlives
    // the board does nothing.
    auto destroy = [grids, weak] {
        if (Grids* board = grids.Get()) {
            board->blockController->DestroyBlock(weak.Get());
        }
    };
    if (removal == Removal::Flash) {
        // A tween, not a routine: tweens run before the round's routine in a
        // frame, so the round's equally long wait finds the block gone.
        Tweens::DelayedCall(FLASH_REMOVAL_TIME, destroy);
        return;
    }
    // With a cell size of 100 the sideways punch is between 12.5 and 50 strong.
    float strength = Random::Float(_grids.cellSize / 8, _grids.cellSize / 2);
    Tweens::PunchAnchorPos(block.GetNode(), {strength, 0}, PUNCH_TIME, PUNCH_VIBRATO,
                           PUNCH_ELASTICITY)
        .SetDelay(Random::Float(0, PUNCH_MAX_DELAY))
        .OnComplete(destroy);
}

bool Grids::BlockController::MergeRow(int y) {
    // A used row is enough here, unlike in TryMergeAll, which asks for full rows. An unused row
    // returns false with nothing changed.
    if (!_rules.IsRowUsed(y)) {
        return false;
    }
    for (Block* block : _rules.ClearRow(y)) {
        ShowRemoval(*block, Removal::Punch);
    }
    return true;
}

// ---- Tools -------------------------------------------------------------------

std::vector<Grids::BlockController::Taken> Grids::BlockController::Strike(Block& block) {
    std::vector<Taken> struck;
    for (Block* target : _rules.Neighbours(block)) {
        Templates::Instantiate(_grids.frameFX, target->GetNode());
        struck.push_back({target, _rules.Remove(*target)});
        // The object stays until the flash time has passed, so the arc made next still has both
        // its ends.
        ShowRemoval(*target, Removal::Flash);
        CreateArc(block, *target);
    }
    struck.push_back({&block, _rules.Remove(block)});
    ShowRemoval(block, Removal::Flash);
    return struck;
}

Coord Grids::BlockController::Take(const Block& block) {
    return _rules.Remove(block);
}

std::vector<Block*> Grids::BlockController::Split(const Block& block,
                                                  const std::vector<int>& lengths) {
    // Heads come back in the order of the pieces. A block of length 4 with its head in column 2,
    // split into 1 and 3, gives heads in columns 2 and 3.
    Coord head = _rules.Find(block);
    std::vector<Block*> pieces;
    for (int length : lengths) {
        Node* node = Templates::Instantiate(_grids.GetBlockPrefab(block.Type, length),
                                            _grids.blockContainer);
        pieces.push_back(node->GetComponent<Block>());
        if (pieces.back() == nullptr) {
            Destroy(node);
            throw GameError("the template of kind " + std::to_string(block.Type) + " and length " +
                            std::to_string(length) + " is not a block");
        }
    }
    // As with PutBlcoks, the pieces exist even when the table refuses them.
    std::vector<Coord> heads = _rules.Split(head, pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->GetNode()->SetAnchoredPosition(
            _grids.convertor->GetLocalPositionByCoord(heads[i], pieces[i]->Length));
        // Gems are paid by length, so pieces of 1 and 3 together pay the same 4 as the whole
        // block.
        pieces[i]->SetIsGemBlock(block.IsGemBlock());
    }
    return pieces;
}

// ---- Destruction -------------------------------------------------------------

void Grids::BlockController::DestroyBlock(Block* block) {
    // Several removals can end on one block; this check keeps its gems from being paid twice.
    if (block == nullptr || block->IsDestroyed()) {
        return;
    }
    if (block->IsGemBlock()) {
        // The routine runs on the board and takes the position by value, because the block's node
        // is destroyed below while the gems are still flying.
        _grids.StartRoutine(FlyGems(block->GetNode()->Position()));
        if (PublicDataController* profile = PublicDataController::Ins()) {
            // The amount paid is the block's length; the number of flying gems is FLYING_GEMS
            // whatever the length.
            profile->gemCount.Add(block->Length);
        }
        if (_grids.statTrigger) {
            _grids.statTrigger(GEM_EVENT, {{"way", std::string(GEM_WAY)},
                                           {"count", static_cast<long long>(block->Length)}});
        }
    }
    Destroy(block->GetNode());
}

// Gems start 0.1 s apart, and each takes 0.4 s to jump, 0.1 s to pause and 0.4 s to fly, so the
// fourth arrives about 1.2 s after the first appears.
Routine Grids::BlockController::FlyGems(Vec2 from) {
    for (int i = 0; i < FLYING_GEMS; ++i) {
        Node* flyer = Templates::Instantiate(_grids.gemPre, _grids.GetNode());
        flyer->SetPosition(from);
        flyer->SetLocalRotation(0);
        flyer->SetActive(true);
        Vec2 hop{static_cast<float>(Random::Int(-10, 9)), static_cast<float>(Random::Int(-10, 9))};
        Weak<Node> weak(flyer);
        Weak<Node> counter = _grids.gemPos;
        Tweens::Jump(flyer, from + hop, GEM_JUMP_HEIGHT, GEM_JUMPS, GEM_JUMP_TIME)
            .OnComplete([weak, counter] {
                Node* flying = weak.Get();
                if (flying == nullptr) {
                    return;
                }
                Node* end = counter.Get();
                if (end == nullptr) {
                    Destroy(flying);
                    return;
                }
                // The counter's position is read when the jump ends, so the gem heads for where
                // the counter is at that moment.
                Tweens::Move(flying, end->Position(), GEM_FLIGHT_TIME)
                    .SetDelay(GEM_FLIGHT_DELAY)
                    .OnComplete([weak] { Destroy(weak.Get()); });
            });
        co_await Wait(GEM_INTERVAL);
    }
}

void Grids::BlockController::Over(std::function<void()> onDone) {
    _grids.StartRoutine(Sweep(std::move(onDone)));
}

Routine Grids::BlockController::Sweep(std::function<void()> onDone) {
    // The list is taken up front because nodes are destroyed while this routine waits, which would
    // shift the child indexes. Weak entries let it pass over blocks that vanish meanwhile. The
    // cell table is not changed here.
    std::vector<Weak<Block>> blocks;
    for (size_t i = 0; i < _grids.blockContainer->ChildCount(); ++i) {
        if (auto* block = _grids.blockContainer->Child(i)->GetComponent<Block>()) {
            blocks.emplace_back(block);
        }
    }
    for (const Weak<Block>& entry : blocks) {
        if (Block* block = entry.Get()) {
            Node* node = block->GetNode();
            if (Node* target = _grids.mouth.Get()) {
                Tweens::Move(node, target->Position(), SWEEP_TIME).SetEase(Ease::Linear);
            }
            Weak<Node> weak(node);
            if (Image* image = node->GetComponent<Image>()) {
                Tweens::Fade(image, 0, SWEEP_TIME).OnComplete([weak] { Destroy(weak.Get()); });
            } else {
                // Without an image there is no fade whose end could destroy the node, so it goes
                // at once.
                Destroy(node);
            }
        }
        // The wait is shorter than SWEEP_TIME, so neighbouring blocks overlap in flight. Each
        // entry costs one wait, even a vanished one: 20 blocks take about 2 s before onDone.
        co_await Wait(SWEEP_INTERVAL);
    }
    if (onDone) {
        onDone();
    }
}

}  // namespace tabby
