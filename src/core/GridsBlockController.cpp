#include "core/GridsBlockController.h"

#include "core/Block.h"
#include "core/CanNotPutException.h"
#include "core/FlashArc.h"
#include "core/GridsConvertor.h"
#include "data/GameError.h"
#include "data/PublicDataController.h"
#include "engine/animation/Tweens.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;
constexpr int PUNCH_VIBRATO = 20;
constexpr float PUNCH_ELASTICITY = 1;
constexpr float GEM_INTERVAL = 0.1f;
constexpr float GEM_JUMP_HEIGHT = 10;
constexpr int GEM_JUMPS = 2;
constexpr float GEM_JUMP_TIME = 0.4f;
constexpr float GEM_FLIGHT_DELAY = 0.1f;
constexpr float GEM_FLIGHT_TIME = 0.4f;
constexpr float SWEEP_INTERVAL = 0.1f;
const char* const GEM_EVENT = "获取宝石";
const char* const GEM_WAY = "消除钻石方块";

}  // namespace

Grids::BlockController::BlockController(Grids& grids, Node& gridRect)
    : _grids(grids), _stateContainer(grids.gridStateContainer), _gridRect(gridRect) {}

float Grids::BlockController::Pitch() const {
    return _grids.cellSize + _grids.space;
}

float Grids::BlockController::HalfWidth() const {
    return _gridRect.Size().x / 2;
}

Block* Grids::BlockController::GetBlock(Coord coord) const {
    if (!GridStateContainer::Contains(coord)) {
        return nullptr;
    }
    return _stateContainer.GetState(coord).OwnBlock.Get();
}

Vec2 Grids::BlockController::GetBlockHeadPos(const Block& block) const {
    Vec2 centre = block.GetNode()->AnchoredPosition();
    return {centre.x - Pitch() * static_cast<float>(block.Length - 1) / 2, centre.y};
}

// ---- Placement ---------------------------------------------------------------

bool Grids::BlockController::CanPut(Coord coord, const Block& block) const {
    if (coord.x < 0 || coord.y < 0 || coord.y >= HEIGHT) {
        return false;
    }
    for (int k = 0; k < block.Length; ++k) {
        if (coord.x + k >= WIDTH || _stateContainer.GetState({coord.x + k, coord.y}).IsUse) {
            return false;
        }
    }
    return true;
}

void Grids::BlockController::SetBlockState(Coord coord, Block& block) {
    if (!CanPut(coord, block)) {
        throw CanNotPutException(coord, block);
    }
    for (int k = 0; k < block.Length; ++k) {
        GridState& state = _stateContainer.GetState({coord.x + k, coord.y});
        state.IsUse = true;
        state.BlockPart = k + 1;
        state.OwnBlock = &block;
    }
}

void Grids::BlockController::ClearBlockState(Coord coord) {
    Block* block = GetBlock(coord);
    if (block == nullptr) {
        return;
    }
    Coord head = GetOriginCoord(coord, _stateContainer.GetState(coord).BlockPart);
    for (int k = 0; k < block->Length; ++k) {
        _stateContainer.GetState({head.x + k, head.y}).Free();
    }
}

Block* Grids::BlockController::PutBlcoks(const std::string& blockPre, Coord coord) {
    Node* node = Templates::Instantiate(blockPre, _grids.blockContainer);
    Block* block = node->GetComponent<Block>();
    if (block == nullptr) {
        Destroy(node);
        throw GameError("the template " + blockPre + " is not a block");
    }
    node->SetAnchoredPosition(_grids.convertor->GetLocalPositionByCoord(coord, block->Length));
    SetBlockState(coord, *block);
    return block;
}

Border Grids::BlockController::FindBorder(Coord coord) const {
    Block* pressed = GetBlock(coord);
    if (pressed == nullptr) {
        return Border::Invalid;
    }
    float p = Pitch();
    float half = HalfWidth();
    auto other = [&](int x) {
        Block* b = _stateContainer.GetState({x, coord.y}).OwnBlock.Get();
        return b != nullptr && b != pressed;
    };
    float left = -half;
    for (int n = coord.x; n >= 0; --n) {
        if (other(n)) {
            left = p * static_cast<float>(n + 1) - half;
            break;
        }
    }
    for (int i = coord.x; i < WIDTH; ++i) {
        if (other(i)) {
            return {left, half - p * static_cast<float>(WIDTH - i)};
        }
    }
    return {left, half};
}

int Grids::BlockController::TopPos() const {
    for (int y = HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (_stateContainer.GetState({x, y}).IsUse) {
                return y;
            }
        }
    }
    return -1;
}

// ---- Rising and falling ------------------------------------------------------

void Grids::BlockController::UpBlock(Coord coord) {
    Block* block = GetBlock(coord);
    if (block == nullptr) {
        throw GameError("该坐标方块为空");
    }
    Coord target = GetOriginCoord(coord, _stateContainer.GetState(coord).BlockPart);
    target.y += 1;
    if (!CanPut(target, *block)) {
        throw CanNotPutException(target, *block);
    }
    ClearBlockState(coord);
    SetBlockState(target, *block);
    Node* node = block->GetNode();
    Tweens::LocalMove(node, node->AnchoredPosition() + Vec2{0, Pitch()}, RISE_TIME);
}

void Grids::BlockController::UpY(int y) {
    for (int x = 0; x < WIDTH; ++x) {
        if (GetBlock({x, y}) != nullptr) {
            UpBlock({x, y});
        }
    }
}

bool Grids::BlockController::TryDownBlock(Coord coord) {
    Block* block = GetBlock(coord);
    if (block == nullptr) {
        return false;
    }
    Coord head = GetOriginCoord(coord, _stateContainer.GetState(coord).BlockPart);
    Coord target = head;
    for (int rows = 1; rows <= MAX_FALL && CanPut({head.x, head.y - rows}, *block); ++rows) {
        target = {head.x, head.y - rows};
    }
    if (target == head) {
        return false;
    }
    ClearBlockState(coord);
    SetBlockState(target, *block);
    int rows = head.y - target.y;

    Node* node = block->GetNode();
    Vec2 landing = node->AnchoredPosition() - Vec2{0, Pitch() * static_cast<float>(rows)};
    float bounce = _grids.cellSize * 0.25f;
    // One timeline, so that the bounce starts the moment the fall ends rather
    // than a frame later, and the whole fall ends within the round's wait.
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(node, landing, FALL_TIME)
                    .SetEase(Ease::Linear)
                    .SetDelay(Random::Float(0, FALL_MAX_DELAY)))
        .Append(Tweens::LocalJump(node, landing, bounce, 1, BOUNCE_TIME));
    return true;
}

bool Grids::BlockController::TryDownAll() {
    bool moved = false;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            moved = TryDownBlock({x, y}) || moved;
        }
    }
    return moved;
}

// ---- Clearing ----------------------------------------------------------------

bool Grids::BlockController::GetMergeRowState(int y, BlockSet& blockSet) const {
    for (int x = 0; x < WIDTH; ++x) {
        if (!_stateContainer.GetState({x, y}).IsUse) {
            return false;
        }
    }
    for (int x = 0; x < WIDTH; ++x) {
        blockSet.Add(GetBlock({x, y}));
    }
    return true;
}

BlockSet Grids::BlockController::FindNeighborBlocks(const Block& block) const {
    Coord head = _grids.convertor->GetCoordByBlock(block);
    int length = block.Length;
    BlockSet neighbours;
    // GetBlock reads null outside the board, so edge cells need no test.
    neighbours.Add(GetBlock({head.x - 1, head.y}));
    neighbours.Add(GetBlock({head.x + length, head.y}));
    for (int k = 0; k < length; ++k) {
        neighbours.Add(GetBlock({head.x + k, head.y + 1}));
        neighbours.Add(GetBlock({head.x + k, head.y - 1}));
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

MergeData Grids::BlockController::TryMergeAll() {
    BlockSet blockSet;
    BlockSet flashSet;
    int mergeCount = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        mergeCount += GetMergeRowState(y, blockSet) ? 1 : 0;
    }
    for (const Weak<Block>& entry : blockSet) {
        Block* block = entry.Get();
        if (block->Type != Block::ELECTRIC_TYPE) {
            continue;
        }
        for (const Weak<Block>& neighbour : FindNeighborBlocks(*block)) {
            flashSet.Add(neighbour.Get());
            CreateArc(*block, *neighbour.Get());
        }
        flashSet.Add(block);
    }
    for (const Weak<Block>& entry : flashSet) {
        Block* block = entry.Get();
        Templates::Instantiate(_grids.frameFX, block->GetNode());
        MergeBlock(*block, true);
    }
    for (const Weak<Block>& entry : blockSet) {
        if (!flashSet.Contains(entry.Get())) {
            MergeBlock(*entry.Get(), false);
        }
    }
    return MergeData(mergeCount, std::move(blockSet), std::move(flashSet));
}

void Grids::BlockController::MergeBlock(const Block& block, bool isFlash) {
    Coord head = _grids.convertor->GetCoordByBlock(block);
    for (int k = 0; k < block.Length; ++k) {
        MergeState(_stateContainer.GetState({head.x + k, head.y}), isFlash);
    }
}

void Grids::BlockController::MergeState(GridState& state, bool isFlash) {
    if (Block* block = state.OwnBlock.Get()) {
        if (isFlash) {
            // A tween, not a routine: tweens run before the round's routine in a
            // frame, so the round's equally long wait finds the block gone.
            Weak<Block> struck(block);
            Weak<Grids> grids(&_grids);
            Tweens::DelayedCall(FLASH_REMOVAL_TIME, [grids, struck] {
                if (Grids* board = grids.Get()) {
                    board->blockController->DestroyBlock(struck.Get());
                }
            });
        } else {
            Weak<Block> weak(block);
            Weak<Grids> grids(&_grids);
            float strength = Random::Float(_grids.cellSize / 8, _grids.cellSize / 2);
            Tweens::PunchAnchorPos(block->GetNode(), {strength, 0}, PUNCH_TIME, PUNCH_VIBRATO,
                                   PUNCH_ELASTICITY)
                .SetDelay(Random::Float(0, PUNCH_MAX_DELAY))
                .OnComplete([grids, weak] {
                    if (Grids* board = grids.Get()) {
                        board->blockController->DestroyBlock(weak.Get());
                    }
                });
        }
    }
    state.Free();
}

bool Grids::BlockController::MergeRow(int y) {
    bool used = false;
    for (int x = 0; x < WIDTH; ++x) {
        used = used || _stateContainer.GetState({x, y}).IsUse;
    }
    if (!used) {
        return false;
    }
    for (int x = 0; x < WIDTH; ++x) {
        MergeState(_stateContainer.GetState({x, y}), false);
    }
    return true;
}

// ---- Destruction -------------------------------------------------------------

void Grids::BlockController::DestroyBlock(Block* block) {
    if (block == nullptr || block->IsDestroyed()) {
        return;
    }
    if (block->IsGemBlock()) {
        _grids.StartRoutine(FlyGems(block->GetNode()->Position()));
        if (PublicDataController* profile = PublicDataController::Ins()) {
            profile->gemCount.SetValue(profile->gemCount.Value() + block->Length);
        }
        if (_grids.statTrigger) {
            _grids.statTrigger(GEM_EVENT, {{"way", std::string(GEM_WAY)},
                                           {"count", static_cast<long long>(block->Length)}});
        }
    }
    Destroy(block->GetNode());
}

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
                Destroy(node);
            }
        }
        co_await Wait(SWEEP_INTERVAL);
    }
    if (onDone) {
        onDone();
    }
}

}  // namespace tabby
