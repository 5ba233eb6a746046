/*
 * Drives a round of the block-sliding board as a coroutine: StartGame prepares the board, then
 * repeats Settle, Idle, Resolve and Refill. The gesture handlers run beside it and meet it in
 * _gameState: Settle opens the board with Wait, OnDown takes it to Drag, and OnUp answers with
 * Drop, which releases Idle. A Turn travels by reference through the falls and clears, gathering
 * the combo and the rows owed. Store writes made during a turn wait in _turnWrites until the next
 * Settle saves the board. Each way of starting or continuing a round ends in Run, so two round
 * routines do not overlap.
 */
#include "core/Game.h"

#include <algorithm>

#include "core/Block.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/InputHandler.h"
#include "core/NextTip.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/scene/Templates.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/audio/AudioManager.h"
#include "ui/round/CatHead.h"
#include "ui/round/Combo.h"
#include "ui/widgets/LevelProgress.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
// The highest row index, one less than the height because rows count from 0; a block resting here
// ends the round.
constexpr int TOP_ROW = GridStateContainer::HEIGHT - 1;
// The worried cat shows while a block lies above this row.
constexpr int CAT_WORRIES_ABOVE_ROW = 6;
// Pauses between steps, so that each change can be seen before the next. A clearing pass waits
// FLASH_WAIT instead of CLEAR_WAIT when its flash set is not empty.
constexpr float FALL_WAIT = 0.45f;
constexpr float CLEAR_WAIT = 0.5f;
constexpr float FLASH_WAIT = 0.7f;
constexpr float RISE_WAIT = 0.3f;
constexpr float RELIVE_WAIT = 0.5f;
// A relive clears the rows from this one up to the top.
constexpr int RELIVE_LOWEST_CLEARED_ROW = 3;
// The cells the tutorial lets the player press, and where the move must end.
constexpr Coord TUTORIAL_PRESS_A{4, 1};
// Both cells lie on the same two-cell block of the tutorial board, so either half may be pressed.
constexpr Coord TUTORIAL_PRESS_B{5, 1};
constexpr Coord TUTORIAL_TARGET{2, 1};

}  // namespace

// Both members receive the round while it is still being built, Data first as it is declared
// first, so their constructors must not rely on members declared after them.
Game::Game() : Data(*this), _scoreAndLevel(*this) {}

// Needs grids assigned, and an InputHandler component on its node, before it runs.
void Game::Start() {
    _inputHandler = grids->GetNode()->GetComponent<InputHandler>();
    _inputHandler->downGrids.Add([this](Coord c, Vec2 p) { OnDown(c, p); });
    _inputHandler->dragGrids.Add([this](Coord c, Vec2 p, Vec2 d) { OnDrag(c, p, d); });
    _inputHandler->upGrids.Add([this](Coord c, Vec2 p) { OnUp(c, p); });
}

void Game::OnDestroy() {
    // A round closed in the middle of a turn resumes from the turn's start:
    // what the turn spent or won goes with it.
    if (_turnWrites != nullptr) {
        _turnWrites->Drop();
    }
}

// Opens at most one transaction per turn; a further call in the same turn keeps the first. It has
// to run before the turn resolves, so that what the clears add falls inside it.
void Game::BeginTurnWrites() {
    if (_turnWrites == nullptr && !IsTutorial()) {
        _turnWrites = std::make_unique<SaveStore::Transaction>(SaveStore::Default());
    }
}

void Game::PlaySound(const std::string& path) const {
    AudioManager::PlaySfx(path);
}

void Game::Run(StartType startType) {
    // The only place the round's routine stops: the old one ends before the
    // new one takes its first step.
    _gameCoroutine.Stop();
    _turnWrites.reset();
    _gameCoroutine = RoutineHandle::Start(*this, StartGame(startType));
}

// --- Starting and ending rounds ---------------------------------------------

void Game::StarGame() {
    Clear();
    Data.ReliveCount = 0;
    // The empty board, until the first turn saves the new round.
    Data.SaveClearedFrom(0);
    PlaySound("Audio/begin");
    Run(StartType::New);
}

// Makes no save call, unlike StarGame, and Settle skips its save while the start type is Tutorial.
void Game::StartTutorial() {
    Clear();
    Data.ReliveCount = 0;
    PlaySound("Audio/begin");
    _tutorialStep = TutorialStep::Step1;
    Run(StartType::Tutorial);
}

// The board is emptied before the saved one is loaded. If Data.Recover throws, the board stays
// cleared and no new routine starts.
void Game::Recover() {
    Clear();
    Data.Recover();
    ScoreData data = Need<ConfigController>("The round").GetScoreDataByScore(Data.Score);
    levelProgress->SetLevel(data.level);
    levelProgress->SetValue(data.progress);
    scoreText->SetContent(std::to_string(Data.Score));
    Run(StartType::Recover);
}

void Game::ReliveGame() {
    PlaySound("Audio/relive");
    // The relive and the round it leaves go to the store together, and with
    // the payment when the payer holds a transaction open around this.
    SaveStore::Transaction relive(SaveStore::Default());
    Need<PublicDataController>("The round").isFinishGame.SetValue(false);
    Data.ReliveCount += 1;
    // Saves the board as the relive will leave it, before ClearForRelive touches the visible one,
    // so a round closed during that animation still has its relive counted and its upper rows
    // gone.
    Data.SaveClearedFrom(RELIVE_LOWEST_CLEARED_ROW);
    Run(StartType::Relive);
}

// Leaves the round's routine running; StarGame, StartTutorial and Recover replace it afterwards
// through Run.
void Game::Clear() {
    _hints = 0;
    _turnWrites.reset();
    _scoreAndLevel.Clear();
    grids->Clear();
}

void Game::UpdateAndSave() {
    Data.UpdateBlockIndexMap();
    // Receives null when no move or tool opened a transaction, as in the first Settle of a round.
    // The result is only reported: play goes on after a failed save too.
    bool saved = Data.Save(_turnWrites.get());
    _turnWrites.reset();
    if (onSaveResult) {
        onSaveResult(saved);
    }
}

void Game::Over(std::function<void()> onDone) {
    grids->blockController->Over(std::move(onDone));
}

// --- The round's routine -------------------------------------------------------

void Game::Rise(const std::vector<TipBar>& row) {
    _gameState = GameState::Build;
    // The lift comes first because it empties row 0, which PutInBase then fills.
    grids->blockController->UpAll();
    PutInBase(row);
}

void Game::Up() {
    // The row on show rises before a new one is drawn; the other way round, a row the player never
    // saw would come up.
    Rise(nextTip->Config());
    nextTip->SetConfig(RandonConfig());
}

int Game::TopPos() const {
    return grids->blockController->TopPos();
}

Routine Game::StartGame(StartType startType) {
    co_await Begin(startType);
    for (;;) {
        co_await Settle();
        co_await Idle();
        // Fresh for each turn, so the combo restarts at 0. It lives in this coroutine's frame,
        // which outlasts the awaited steps that hold a reference to it.
        Turn turn;
        co_await Resolve(turn);
        co_await Refill(turn);
    }
}

Routine Game::Begin(StartType startType) {
    // Set before any step, because IsTutorial reads it when Settle decides on saving and when a
    // move opens its transaction.
    _startType = startType;
    switch (startType) {
        case StartType::New:
            // Only the preview is drawn here; the empty board gets its first rows from Settle.
            nextTip->SetConfig(RandonConfig());
            if (!beginFxPre.empty()) {
                Node* banner = Templates::Instantiate(beginFxPre, GetNode());
                if (setBeginBest) {
                    setBeginBest(banner, Need<PublicDataController>("The round").bestScore.Value());
                }
            }
            break;
        case StartType::Relive:
            co_await ClearForRelive();
            break;
        case StartType::Recover:
            // Board, score and preview were rebuilt by Recover().
            break;
        case StartType::Tutorial:
            co_await RaiseTutorialRows();
            nextTip->SetConfig(RandonConfig());
            break;
    }
}

Routine Game::ClearForRelive() {
    _gameState = GameState::Merge;
    for (int y = RELIVE_LOWEST_CLEARED_ROW; y <= TOP_ROW; ++y) {
        grids->blockController->MergeRow(y);
    }
    co_await Wait(RELIVE_WAIT);
}

Routine Game::RaiseTutorialRows() {
    // Listed top to bottom: after three rises the first row is in row 2 and the last in row 0.
    // Read as start column and length, row 1 fills columns 0-1, 4-5 and 6-7, leaving a gap at 2-3.
    // Sliding the block at 4 to column 2 opens 4-5, the two-cell block above drops in, and row 1
    // is full from 0 to 7.
    const std::vector<std::vector<TipBar>> rows = {
        {{0, 4}, {4, 2}},
        {{0, 2}, {4, 2}, {6, 2}},
        {{0, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}},
    };
    for (const auto& row : rows) {
        Rise(row);
        co_await Wait(RISE_WAIT);
    }
}

Routine Game::Settle() {
    // An almost empty board fills with rows that let nothing fall; the
    // preview is neither used nor renewed. Those rows may be full, and so may
    // a resumed board's rows: a board on which no block can slide would take
    // no move and never end, so its full rows clear as the full rows of a rise
    // do, and it fills again.
    for (;;) {
        while (TopPos() < 1) {
            _gameState = GameState::Build;
            grids->blockController->UpAll();
            // Drawn after the lift, against the former bottom row.
            PutInBase(RandomConfigNotDown());
            co_await Wait(RISE_WAIT);
        }
        if (grids->blockController->CanAnyBlockSlide()) {
            break;
        }
        // Discarded after the pass: these clears score and show a combo, but owe no rising rows
        // and add nothing to the player's next turn.
        Turn turn;
        co_await FallAndClear(turn);
    }
    // Nothing is awaited from here to the end, so the checks and the save finish in one go. Die
    // replaces Wait with Death, and a dying round still passes through the checks and the save.
    _gameState = GameState::Wait;
    if (CheckDeath()) {
        Die();
    }
    CheckFood();
    CheckCatHead();
    CheckLock();
    if (IsTutorial()) {
        if (tutorialStep) {
            tutorialStep(_tutorialStep);
        }
    } else {
        UpdateAndSave();
    }
}

Routine Game::Idle() {
    // A move or a finished tool sets Drop; a dead round idles until it is
    // replaced.
    while (_gameState != GameState::Drop) {
        co_await InputPoll();
    }
}

// Repeats until a pass clears nothing. Passes clearing 2, 1 and 0 rows leave owedRows at 3. The
// first pass runs unconditionally, since a slide can complete a row without anything falling.
Routine Game::Resolve(Turn& turn) {
    do {
        co_await FallAndClear(turn);
        turn.owedRows += turn.lastCleared;
    } while (turn.lastCleared > 0);
}

Routine Game::Refill(Turn& turn) {
    co_await RiseOwedRows(turn);
    // Reset only now, because RiseOwedRows reads the flag to hold back the rows after a tool.
    _inTool = false;
    for (;;) {
        while (TopPos() < 1) {
            Up();
            co_await Wait(RISE_WAIT);
        }
        // What the new rows clear adds to the combo and owes no row.
        co_await FallAndClear(turn);
        // The height is tested again because the fall just made may have brought the risen blocks
        // back down to row 0.
        if (turn.lastCleared == 0 && TopPos() > 0) {
            co_return;
        }
    }
}

Routine Game::RiseOwedRows(Turn& turn) {
    if (_inTool) {
        co_return;
    }
    // One row after a turn that cleared nothing, one per cleared row otherwise.
    int rows = std::max(turn.owedRows, 1);
    for (int i = 0; i < rows; ++i) {
        Up();
        co_await Wait(RISE_WAIT);
    }
    turn.owedRows = 0;
}

Routine Game::FallAndClear(Turn& turn) {
    // Zeroed first, so the early return below reports a pass without clears and ends the callers'
    // loops.
    turn.lastCleared = 0;
    Grids::BlockController& rules = *grids->blockController;
    if (rules.TryDownAll()) {
        _gameState = GameState::Drop;
        co_await Wait(FALL_WAIT);
    }
    MergeData md = rules.TryMergeAll();
    if (md.blockSet.Empty()) {
        co_return;
    }
    turn.lastCleared = md.mergeCount;
    // Runs before the wait, so effects, sound and score appear while the cleared row animates.
    ClearFeedback(md, turn.combo);
    co_await Wait(md.flashSet.Empty() ? CLEAR_WAIT : FLASH_WAIT);
}

void Game::Die() {
    // Set before the callbacks, so they already see a dead round and presses are refused.
    _gameState = GameState::Death;
    Need<PublicDataController>("The round").isFinishGame.SetValue(true);
    if (onDeath) {
        onDeath();
    }
    if (showDeath) {
        showDeath();
    }
    // ReliveCount holds the relives already used, so once it reaches MAX_RELIVES the round gives
    // up instead of offering another.
    if (Data.ReliveCount < SaveData::MAX_RELIVES) {
        if (offerRelive) {
            offerRelive(Data.ReliveCount);
        }
    } else if (onGiveUpRelive) {
        onGiveUpRelive();
    }
}

void Game::ClearFeedback(const MergeData& md, int& combo) {
    if (!mergeFX.empty()) {
        for (const auto& handle : md.blockSet) {
            Block* block = handle.Get();
            if (block == nullptr || md.flashSet.Contains(block)) {
                continue;
            }
            Node* fx = Templates::Instantiate(mergeFX, GetNode());
            fx->SetPosition(block->GetNode()->Position());
            fx->SetLocalRotation(0);
        }
    }
    int cleared = md.mergeCount;
    // The combo carries over from earlier passes of the turn. Clearing 2 rows gives combo 2 and
    // multiplier 2; 1 more row in the next pass gives combo 3 and multiplier 3 * 4 - 8 = 4.
    combo += cleared;
    if (!IsTutorial()) {
        Need<PublicDataController>("The round").AddTodayMergeCount(cleared);
    }
    int mul = GetMul(combo);
    comboFX->Show(combo, mul);
    // Taken before AddScore changes Data.Score, so the difference is exactly what this pass
    // earned.
    int scoreBefore = Data.Score;
    bool levelChanged = _scoreAndLevel.AddScore(md.blockSet, mul);
    passCleared.Invoke({combo, mul, cleared, Data.Score - scoreBefore});
    if (levelChanged) {
        if (statTrigger) {
            statTrigger("到达关卡", {{"level", std::to_string(CurrentLevel())}});
        }
        PlaySound("Audio/levelUpgrade");
        ShowNewLevel();
    }
    _gameState = GameState::Merge;
    PlaySound(md.flashSet.Empty() ? "Audio/merge" : "Audio/flashMerge");
}

// --- Checks ------------------------------------------------------------------

bool Game::CheckDeath() const {
    // One used cell is enough. Settle asks only after the falls and clears are over, so a block
    // that touches the top row during a turn and drops again does not end the round.
    for (int x = 0; x < WIDTH; ++x) {
        if (grids->gridStateContainer.GetState({x, TOP_ROW}).IsUse) {
            return true;
        }
    }
    return false;
}

void Game::CheckCatHead() {
    // Row 6 itself is still calm; the warning begins with a block in row 7.
    bool high = TopPos() > CAT_WORRIES_ABOVE_ROW;
    if (showDanger) {
        showDanger(high);
    }
    if (catHead == nullptr) {
        return;
    }
    if (high) {
        catHead->Play();
    } else {
        catHead->Stop();
        catHead->Recover();
    }
}

void Game::ShowNewLevel() {
    if (widgetPause == nullptr) {
        return;
    }
    widgetPause->SetActive(true);
    if (setNewLevel) {
        setNewLevel(CurrentLevel());
    }
}

void Game::ShowInterOnLevelUpgrade() {
    Log::Info("OnLevelUpgrade..");
    PublicDataController& profile = Need<PublicDataController>("The round");
    profile.upgradeTimes.Add(1);
    int n = showInterTimes ? showInterTimes() : 0;
    // With n = 3 this passes on the 3rd, 6th and 9th level-up, the current one being counted
    // already. Zero is ruled out before the modulo, which would otherwise divide by zero.
    if ((n == -1 || (n != 0 && profile.upgradeTimes.Value() % n == 0)) && checkAd) {
        checkAd();
    }
}

// --- The board's gestures ----------------------------------------------------

void Game::OnDown(Coord coord, Vec2 localPos) {
    if (_gameState != GameState::Wait) {
        return;
    }
    if (IsTutorial() && !(coord == TUTORIAL_PRESS_A || coord == TUTORIAL_PRESS_B)) {
        // A press on an empty cell is ignored without being reported as a miss.
        if (tutorialMissed && grids->blockController->GetBlock(coord) != nullptr) {
            tutorialMissed();
        }
        return;
    }
    _gameState = GameState::Down;
    Block* block = grids->blockController->GetBlock(coord);
    if (block != nullptr) {
        Node* blockNode = block->GetNode();
        if (light != nullptr) {
            light->SetActive(true);
            light->SetAnchoredPosition({blockNode->AnchoredPosition().x, 0});
            light->SetSize({blockNode->Size().x, light->Size().y});
        }
        if (shadow != nullptr) {
            shadow->GetNode()->SetActive(true);
            shadow->SetSprite(blockNode->GetComponent<Image>()->Sprite());
            shadow->SetNativeSize();
            shadow->GetNode()->SetAnchoredPosition(blockNode->AnchoredPosition());
        }
        // The border is worked out once per press: during a drag the round's routine stays in
        // Idle, so the neighbours keep their places.
        _downData = DownData{localPos, block, grids->blockController->FindBorder(coord), coord};
    } else {
        _downData = DownData::Empty();
    }
    // Entered even when the press hit no block, so that the release still passes through OnUp and
    // returns the board to Wait.
    _gameState = GameState::Drag;
}

void Game::OnDrag(Coord, Vec2, Vec2 delta) {
    Block* block = _downData.selectBlock.Get();
    if (_gameState != GameState::Drag || block == nullptr) {
        return;
    }
    Node* node = block->GetNode();
    // The delta is added to where the block is now, so it has to be the movement since the
    // previous call, not since the press.
    float x = node->AnchoredPosition().x + delta.x;
    float half = node->Size().x / 2;
    // x is the block's centre, while the border limits its edges. With a border of 0 to 300 and a
    // width of 100, x = 20 becomes 50 and x = 280 becomes 250.
    if (_downData.border.left > x - half) {
        x = _downData.border.left + half;
    } else if (_downData.border.right < x + half) {
        x = _downData.border.right - half;
    }
    node->SetAnchoredPosition({x, node->AnchoredPosition().y});
    if (light != nullptr) {
        light->SetAnchoredPosition({x, 0});
    }
}

void Game::OnUp(Coord, Vec2) {
    if (_gameState != GameState::Drag) {
        return;
    }
    GameState next = GameState::Wait;
    if (Block* block = _downData.selectBlock.Get()) {
        Grids::BlockController& rules = *grids->blockController;
        const Grids::Convertor& convertor = *grids->convertor;
        Coord target = convertor.GetCoordByLocalPos(rules.GetBlockHeadPos(*block));
        Coord down = _downData.coord;
        // BlockPart counts from 1 at the block's head. Pressing column 5 of a block that starts at
        // 4 gives part 2, and 5 - 2 + 1 = 4. It must be read before the cells are cleared below.
        int part = grids->gridStateContainer.GetState(down).BlockPart;
        Coord origin{down.x - part + 1, down.y};
        bool accepted = !IsTutorial() || target == TUTORIAL_TARGET;
        if (accepted) {
            // The old cells are cleared before the new ones are set, because the two ranges can
            // overlap: a two-cell block going from 4 to 3 keeps column 4, which the reverse order
            // would wipe.
            rules.ClearBlockState(down);
            rules.SetBlockState(target, *block);
            block->GetNode()->SetAnchoredPosition(
                convertor.GetLocalPositionByCoord(target, block->Length));
            // A block let go on its starting cell snaps back into place and costs no turn: the
            // state returns to Wait and no row rises.
            if (!(target == origin)) {
                next = GameState::Drop;
                BeginTurnWrites();
                if (IsTutorial()) {
                    _tutorialStep = TutorialStep::Step2;
                    if (hideTutorialFinger) {
                        hideTutorialFinger();
                    }
                }
            }
        } else {
            // A refused tutorial move changes only the picture; the grid state still holds the
            // block at its origin.
            block->GetNode()->SetAnchoredPosition(
                convertor.GetLocalPositionByCoord(origin, block->Length));
            if (!(target == origin) && tutorialMissed) {
                tutorialMissed();
            }
        }
    }
    _gameState = next;
    PlaySound("Audio/moveBlock");
    _downData = DownData::Empty();
    HideHold();
}

void Game::HideHold() {
    if (light != nullptr) {
        light->SetActive(false);
    }
    if (shadow != nullptr) {
        shadow->GetNode()->SetActive(false);
    }
}

}  // namespace tabby
