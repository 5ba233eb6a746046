// The round's three tools and the checks it runs for them after every turn.

#include <algorithm>
#include <utility>

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tweens.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"

namespace tabby {

namespace {

constexpr int PLAIN_KINDS = 5;
// The tool suggestion comes once a block lies this high.
constexpr int LOCK_FROM_ROW = 7;

constexpr float LIGHTNING_GATHER_TIME = 0.5f;
constexpr float LIGHTNING_GATHER_SCALE = 2.5f;
// This wait and the dive come before the strike, which therefore lands 1.5 s after the tool
// starts.
constexpr float LIGHTNING_GATHER_WAIT = 1;
constexpr float LIGHTNING_DIVE_TIME = 0.5f;
// After the strike: the struck blocks go 0.7 s after it.
constexpr float LIGHTNING_AFTER_WAIT = 1;

constexpr float FOOD_TIME = 0.5f;
constexpr float FOOD_SCALE = 2;
constexpr float EATEN_TIME = 0.5f;

constexpr float BELL_MOVE_TIME = 0.15f;
constexpr float BELL_SHAKE_TIME = 0.35f;
constexpr float BELL_SHAKE_STRENGTH = 60;
constexpr int BELL_SHAKE_VIBRATO = 50;
constexpr float BELL_SHAKE_RANDOMNESS = 90;
// Equals the move plus the shake, 0.15 + 0.35 s, so each split comes as the ringing ends. Change
// the three together.
constexpr float BELL_RING_WAIT = 0.5f;
constexpr float BELL_AFTER_WAIT = 0.2f;
// The bell splits blocks into pieces of 1 or 2 cells.
constexpr int LONGEST_PIECE = 2;

bool IsPlain(const Block& block) {
    return block.Type != Block::ELECTRIC_TYPE;
}

// Returns a snapshot, so callers can take blocks off the board while looping without disturbing
// the walk over the container's children.
std::vector<Block*> BoardBlocks(const Grids& grids) {
    std::vector<Block*> blocks;
    for (size_t i = 0; i < grids.blockContainer->ChildCount(); ++i) {
        if (Block* block = grids.blockContainer->Child(i)->GetComponent<Block>()) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

// The head is a parameter because callers get it in different ways: Strike and Take hand it back,
// while Bell asks the convertor.
ToolUse::Piece PieceOf(const Block& block, Coord head) {
    return {block.Type, block.Length, head, block.IsGemBlock()};
}

// Lengths of 1 or 2 that add up to `length`, drawn left to right. The first
// is always shorter than the block, so a block of 2 always splits.
std::vector<int> PieceLengths(int length) {
    std::vector<int> lengths;
    int sum = 0;
    while (sum < length) {
        // A length of 4 may draw 2 from 1 to 2, then 1 from 1 to 2, then the forced last 1. A
        // length of 2 can only give 1 and 1. A length of 1 would leave the first draw an empty
        // range, so callers must pass at least 2.
        int most = std::min(lengths.empty() ? length - 1 : length - sum, LONGEST_PIECE);
        int piece = Random::Int(1, most);
        lengths.push_back(piece);
        sum += piece;
    }
    return lengths;
}

}  // namespace

// --- Starting a tool -----------------------------------------------------------

bool Game::StartTool(Routine tool, const char* sound) {
    // A round whose screen is hidden starts no routine, so it takes no tool.
    if (StartRoutine(std::move(tool)) == 0) {
        return false;
    }
    // Sound, flag and turn writes follow only once the routine has started, so a refused tool
    // leaves none of them behind.
    PlaySound(sound);
    _inTool = true;
    // The tool's count, spent by the caller, goes with the turn.
    BeginTurnWrites();
    return true;
}

// True means that the tool has started, not that it has struck. The check for blocks is needed
// because Lightning picks one by a random index and cannot do so from an empty list.
bool Game::UseTool1() {
    // A round keeps blocks while it waits; a board laid out by hand may not.
    return _gameState == GameState::Wait && !BoardBlocks(*grids).empty() &&
           StartTool(Lightning(), "Audio/tool1");
}

// There is no check for something to eat: with no matching block the tool still plays, reports an
// empty removal and moves on to Drop.
bool Game::UseTool2() {
    return _gameState == GameState::Wait && StartTool(Food(), "Audio/tool2");
}

bool Game::UseTool3() {
    if (_gameState != GameState::Wait) {
        return false;
    }
    std::vector<Block*> plain;
    int maxLen = 0;
    for (Block* block : BoardBlocks(*grids)) {
        if (IsPlain(*block)) {
            plain.push_back(block);
            maxLen = std::max(maxLen, block->Length);
        }
    }
    // Covers both a board without plain blocks, where maxLen is still 0, and one with only single
    // cells, which cannot be split.
    if (maxLen <= 1) {
        return false;
    }
    // Blocks of 3 and 4 cells together, or else those of 2.
    int shortest = maxLen >= 3 ? 3 : 2;
    std::vector<Weak<Block>> targets;
    for (Block* block : plain) {
        // With lengths 1, 2 and 4 only the 4 is a target; with 1, 2 and 2 both blocks of 2 are.
        if (block->Length >= shortest) {
            targets.emplace_back(block);
        }
    }
    return StartTool(Bell(std::move(targets)), "Audio/tool3");
}

// --- The tools' routines ---------------------------------------------------------

Node* Game::ToolPicture(const char* name, const Image* source) {
    Node* picture = GetNode()->AddChild(name);
    auto* image = picture->AddComponent<Image>();
    picture->SetLocalScale({1, 1});
    // With a source the picture starts on top of it and looks the same; without one it starts at
    // this node's position and has no sprite.
    if (source != nullptr) {
        picture->SetPosition(source->GetNode()->Position());
        image->SetSprite(source->Sprite());
        // Has to follow SetSprite, since the native size is that of the sprite.
        image->SetNativeSize();
    } else {
        picture->SetPosition(GetNode()->Position());
    }
    return picture;
}

void Game::ShowToolEffect(const std::string& effect, Vec2 world) {
    if (effect.empty()) {
        return;
    }
    Node* fx = Templates::Instantiate(effect, GetNode());
    fx->SetPosition(world);
    fx->SetLocalRotation(0);
}

Routine Game::Lightning() {
    // Leaving Wait makes the UseTool methods refuse another tool while this one runs.
    _gameState = GameState::Tool1;
    std::vector<Block*> blocks = BoardBlocks(*grids);
    // Both ends of the draw are included, hence size minus 1: five blocks give an index from 0 to
    // 4. The choice is held weakly because the block may be gone by the time of the strike.
    Weak<Block> chosen(
        blocks[static_cast<size_t>(Random::Int(0, static_cast<int>(blocks.size()) - 1))]);
    Weak<Node> flash;
    if (!flashCatFX.empty()) {
        Node* fx = Templates::Instantiate(flashCatFX, GetNode());
        fx->SetPosition(tool1Pos != nullptr ? tool1Pos->Position() : GetNode()->Position());
        fx->SetLocalRotation(0);
        Tweens::Move(fx, GetNode()->Position(), LIGHTNING_GATHER_TIME);
        Tweens::Scale(fx, {LIGHTNING_GATHER_SCALE, LIGHTNING_GATHER_SCALE}, LIGHTNING_GATHER_TIME);
        flash = Weak<Node>(fx);
    }
    co_await Wait(LIGHTNING_GATHER_WAIT);
    // Looked up again after the wait, as either the effect or the block may have gone meanwhile.
    if (Node* fx = flash.Get(); fx != nullptr && chosen.Get() != nullptr) {
        Tweens::Move(fx, chosen.Get()->GetNode()->Position(), LIGHTNING_DIVE_TIME);
        Tweens::Scale(fx, {0, 0}, LIGHTNING_DIVE_TIME);
    }
    // Waits even when no effect is shown, so the strike comes at the same moment either way.
    co_await Wait(LIGHTNING_DIVE_TIME);
    Destroy(flash.Get());
    ToolUse use{ToolType::Tool1, {}, {}};
    // If the chosen block is gone, nothing is struck, but listeners still get a report with empty
    // lists and the round still reaches Drop.
    if (Block* block = chosen.Get()) {
        for (auto [struck, head] : grids->blockController->Strike(*block)) {
            use.removed.push_back(PieceOf(*struck, head));
        }
    }
    toolApplied.Invoke(use);
    co_await Wait(LIGHTNING_AFTER_WAIT);
    _gameState = GameState::Drop;
}

Routine Game::Food() {
    _gameState = GameState::Tool2;
    Node* food = ToolPicture("food", foodImage);
    Vec2 centre = GetNode()->Position();
    Tweens::Move(food, centre, FOOD_TIME);
    Tweens::Scale(food, {FOOD_SCALE, FOOD_SCALE}, FOOD_TIME);
    Weak<Node> weakFood(food);
    co_await Wait(FOOD_TIME);
    ToolUse use{ToolType::Tool2, {}, {}};
    // Electric blocks are no cats to feed: MaxBlockType is a plain kind or -1.
    for (Block* block : BoardBlocks(*grids)) {
        // When MaxBlockType is -1 no block matches, so none is eaten.
        if (block->Type != Data.MaxBlockType) {
            continue;
        }
        // The block is taken off the board at once, while its node lives on for the animation.
        // Take also hands back the head cell needed for the report.
        use.removed.push_back(PieceOf(*block, grids->blockController->Take(*block)));
        Node* node = block->GetNode();
        Tweens::Move(node, centre, EATEN_TIME);
        Weak<Block> eaten(block);
        // The callback runs half a second later, when the board may no longer exist, so it holds
        // both board and block weakly.
        Weak<Grids> board(grids);
        auto eat = [eaten, board] {
            if (Grids* g = board.Get()) {
                g->blockController->DestroyBlock(eaten.Get());
            }
        };
        if (Image* image = node->GetComponent<Image>()) {
            Tweens::Fade(image, 0, EATEN_TIME).OnComplete(eat);
        } else {
            // A block without an image has nothing to fade, so a plain delay of the same length
            // destroys it instead.
            Tweens::DelayedCall(EATEN_TIME, eat);
        }
    }
    toolApplied.Invoke(use);
    // As long as the fade, so the eaten blocks have had their time before the round moves on to
    // Drop.
    co_await Wait(EATEN_TIME);
    Destroy(weakFood.Get());
    _gameState = GameState::Drop;
}

Routine Game::Bell(std::vector<Weak<Block>> targets) {
    _gameState = GameState::Tool3;
    Weak<Node> bell(ToolPicture("food", bellImage));
    ToolUse use{ToolType::Tool3, {}, {}};
    for (const Weak<Block>& target : targets) {
        // Without a bell or a target there is no ringing, but the wait below still runs, and a
        // living target is split even if the bell is gone.
        if (Node* ringing = bell.Get(); ringing != nullptr && target.Get() != nullptr) {
            Tweens::NewSequence()
                .Append(Tweens::Move(ringing, target.Get()->GetNode()->Position(), BELL_MOVE_TIME))
                .Append(Tweens::ShakeRotation(ringing, BELL_SHAKE_TIME, BELL_SHAKE_STRENGTH,
                                              BELL_SHAKE_VIBRATO, BELL_SHAKE_RANDOMNESS));
        }
        co_await Wait(BELL_RING_WAIT);
        // Fetched afresh because the block may have vanished during the wait; the remaining
        // targets are still served.
        Block* block = target.Get();
        if (block == nullptr) {
            continue;
        }
        // The block is recorded before Split, while its own cells can still be asked for.
        use.removed.push_back(PieceOf(*block, grids->convertor->GetCoordByBlock(*block)));
        for (Block* piece : grids->blockController->Split(*block, PieceLengths(block->Length))) {
            use.added.push_back(PieceOf(*piece, grids->convertor->GetCoordByBlock(*piece)));
        }
        // The smoke needs the old block's position, so it is shown before the node is destroyed.
        ShowToolEffect(smokeFX, block->GetNode()->Position());
        // Not DestroyBlock: the gem has passed to the pieces.
        Destroy(block->GetNode());
    }
    Destroy(bell.Get());
    toolApplied.Invoke(use);
    co_await Wait(BELL_AFTER_WAIT);
    _gameState = GameState::Drop;
}

// --- Checks after every turn ---------------------------------------------------------

void Game::CheckFood() {
    // In the order the kinds were first met.
    std::vector<std::pair<int, MaxBlockData>> records;
    int candidate = -1;
    for (const Block* block : BoardBlocks(*grids)) {
        if (!IsPlain(*block)) {
            continue;
        }
        auto it = std::find_if(records.begin(), records.end(),
                               [&](const auto& r) { return r.first == block->Type; });
        if (it == records.end()) {
            records.emplace_back(block->Type, MaxBlockData{1, block->Length});
            // Overwritten at each new kind, so the comparison below starts from the kind met last,
            // and that one wins a complete tie with the others.
            candidate = block->Type;
        } else {
            it->second.blockNum += 1;
            it->second.gridNum += block->Length;
        }
    }
    if (candidate != -1) {
        MaxBlockData best = std::find_if(records.begin(), records.end(), [&](const auto& r) {
                                return r.first == candidate;
                            })->second;
        for (const auto& [kind, record] : records) {
            // More blocks win, and cells decide between equals: with 3 blocks each, a kind
            // covering 8 cells beats one covering 6. The comparison is strict, so a later equal
            // does not replace the best so far.
            if (record.blockNum > best.blockNum ||
                (record.blockNum == best.blockNum && record.gridNum > best.gridNum)) {
                best = record;
                candidate = kind;
            }
        }
    }
    // Stays -1 when the board has no plain block, which Food then matches with nothing.
    Data.MaxBlockType = candidate;
    SetFoodImage(candidate);
}

void Game::SetFoodImage(int type) {
    const std::string* sprites[PLAIN_KINDS] = {&food1, &food2, &food3, &food4, &food5};
    // For -1 the picture keeps its last sprite.
    if (foodImage != nullptr && type >= 1 && type <= PLAIN_KINDS) {
        foodImage->SetSprite(*sprites[type - 1]);
    }
}

void Game::CheckLock() {
    // A dead round offers a relive; a tool offer would cover it and could not be used.
    if (_gameState == GameState::Death || TopPos() < LOCK_FROM_ROW) {
        return;
    }
    PublicDataController& profile = Need<PublicDataController>("The round");
    std::int64_t now = TimeUtil::Timestamp();
    // Compares calendar days in UTC, not a span of 24 hours: an offer at 23:50 allows another at
    // 00:10.
    if (TimeUtil::UtcDay(profile.lastShowLockTime.Value()) == TimeUtil::UtcDay(now)) {
        return;
    }
    int level =
        Need<ConfigController>("The round").GetOutScoreDataByScore(profile.exp.Value()).level;
    // First choice are the tools the player has in stock and whose level is reached: tool 2 needs
    // level 2 and tool 3 needs level 3. The level comes from the profile's experience, not from
    // this round's score.
    std::vector<int> candidates;
    if (profile.tool1Count.Value() > 0) {
        candidates.push_back(1);
    }
    if (level > 1 && profile.tool2Count.Value() > 0) {
        candidates.push_back(2);
    }
    if (level > 2 && profile.tool3Count.Value() > 0) {
        candidates.push_back(3);
    }
    // With nothing in stock, every tool open at this level may be offered: level 1 gives only tool
    // 1, level 2 gives 1 and 2, and level 5 is capped to 1, 2 and 3.
    if (candidates.empty()) {
        candidates.push_back(1);
        for (int tool = 2; tool <= std::min(level, 3); ++tool) {
            candidates.push_back(tool);
        }
    }
    int tool =
        candidates[static_cast<size_t>(Random::Int(0, static_cast<int>(candidates.size()) - 1))];
    // Without the dialog the day's suggestion is not spent: it comes after a later turn.
    if (!Popup::Show("Lock")) {
        return;
    }
    if (setLockTool) {
        // The picks count from 1 and are handed over one lower, so tool 3 goes out as value 2.
        setLockTool(static_cast<ToolType>(tool - 1));
    }
    // Stores the time read at the start, the same one the day check used.
    profile.lastShowLockTime.SetValue(now);
}

}  // namespace tabby
