#include "core/Game.h"

#include <chrono>
#include <ctime>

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
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/AudioManager.h"
#include "ui/BeginFX.h"
#include "ui/CatHead.h"
#include "ui/Combo.h"
#include "ui/LevelProgress.h"
#include "ui/NewLevel.h"
#include "ui/ReliveDialog.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int TOP_ROW = GridStateContainer::HEIGHT - 1;
constexpr float FALL_WAIT = 0.45f;
constexpr float CLEAR_WAIT = 0.5f;
constexpr float FLASH_WAIT = 0.7f;
constexpr float RISE_WAIT = 0.3f;
constexpr float RELIVE_WAIT = 0.5f;
// The cells the tutorial lets the player press, and where the move must end.
constexpr Coord TUTORIAL_PRESS_A{4, 1};
constexpr Coord TUTORIAL_PRESS_B{5, 1};
constexpr Coord TUTORIAL_TARGET{2, 1};

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t UtcDay(std::int64_t unixSeconds) {
    return unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
}

}  // namespace

Game::Game() : Data(*this), _scoreAndLevel(*this) {}

void Game::Start() {
    _inputHandler = grids->GetNode()->GetComponent<InputHandler>();
    _inputHandler->downGrids.Add([this](Coord c, Vec2 p) { OnDown(c, p); });
    _inputHandler->dragGrids.Add([this](Coord c, Vec2 p, Vec2 d) { OnDrag(c, p, d); });
    _inputHandler->upGrids.Add([this](Coord c, Vec2 p) { OnUp(c, p); });
}

void Game::PlaySound(const std::string& path) const {
    AudioManager::PlaySfx(path);
}

void Game::Run(Routine routine) {
    if (_gameCoroutine != 0) {
        StopRoutine(_gameCoroutine);
    }
    _gameCoroutine = StartRoutine(std::move(routine));
}

// --- Starting and ending rounds ---------------------------------------------

void Game::StarGame() {
    Clear();
    Data.ReliveCount = 0;
    PlaySound("Audio/begin");
    Run(StartGame(StartType::New));
}

void Game::StartTutorial() {
    Clear();
    Data.ReliveCount = 0;
    PlaySound("Audio/begin");
    _tutorialStep = TutorialStep::Step1;
    Run(StartGame(StartType::Tutorial));
}

void Game::Recover() {
    Clear();
    if (_gameCoroutine != 0) {
        StopRoutine(_gameCoroutine);
        _gameCoroutine = 0;
    }
    Data.Recover();
    ScoreData data = Need<ConfigController>("The round").GetScoreDataByScore(Data.Score);
    levelProgress->SetLevel(data.level);
    levelProgress->SetValue(data.progress);
    scoreText->SetContent(std::to_string(Data.Score));
    Run(StartGame(StartType::Recover));
}

void Game::ReliveGame() {
    if (_gameCoroutine != 0) {
        StopRoutine(_gameCoroutine);
        _gameCoroutine = 0;
    }
    PlaySound("Audio/relive");
    Need<PublicDataController>("The round").isFinishGame.SetValue(false);
    Data.ReliveCount += 1;
    Run(StartGame(StartType::Relive));
}

void Game::Clear() {
    _scoreAndLevel.Clear();
    grids->Clear();
}

void Game::UpdateAndSave() {
    Data.UpdateBlockIndexMap();
    Data.Save();
}

void Game::Over(std::function<void()> onDone) {
    grids->blockController->Over(std::move(onDone));
}

// --- The round's routine -------------------------------------------------------

void Game::LiftAll() {
    for (int y = TOP_ROW - 1; y >= 0; --y) {
        grids->blockController->UpY(y);
    }
}

void Game::Rise(const std::vector<TipBar>& row) {
    _gameState = GameState::Build;
    LiftAll();
    PutInBase(row);
}

void Game::Up() {
    Rise(nextTip->Config());
    nextTip->SetConfig(RandonConfig());
}

Routine Game::StartGame(StartType startType) {
    int combo = 0;
    int mergeCount = 0;
    int times = 0;
    Grids::BlockController& rules = *grids->blockController;

    _startType = startType;
    switch (startType) {
        case StartType::New:
            nextTip->SetConfig(RandonConfig());
            if (!beginFxPre.empty()) {
                Node* banner = Templates::Instantiate(beginFxPre, GetNode());
                banner->GetComponent<BeginFX>()->SetBest(
                    Need<PublicDataController>("The round").bestScore.Value());
            }
            break;
        case StartType::Relive:
            _gameState = GameState::Merge;
            for (int y = 3; y <= TOP_ROW; ++y) {
                rules.MergeRow(y);
            }
            co_await Wait(RELIVE_WAIT);
            break;
        case StartType::Recover:
            break;
        case StartType::Tutorial: {
            const std::vector<std::vector<TipBar>> rows = {
                {{0, 4}, {4, 3}},
                {{0, 2}, {4, 2}, {7, 1}},
                {{0, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}},
            };
            for (const auto& row : rows) {
                Rise(row);
                co_await Wait(RISE_WAIT);
            }
            nextTip->SetConfig(RandonConfig());
            break;
        }
    }

    for (;;) {
        // Settle: an almost empty board fills with rows that let nothing fall.
        while (rules.TopPos() < 1) {
            // The row is drawn after the lift, against the former bottom row.
            _gameState = GameState::Build;
            LiftAll();
            PutInBase(RandomConfigNotDown());
            co_await Wait(RISE_WAIT);
        }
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
            Data.UpdateBlockIndexMap();
            Data.Save();
        }

        // Idle until a move or a tool has finished; a dead round idles for good.
        while (_gameState != GameState::Drop) {
            co_await NextFrame();
        }
        combo = 0;
        mergeCount = 0;

        // Resolve: the falls and clears the move caused.
        for (;;) {
            if (rules.TryDownAll()) {
                _gameState = GameState::Drop;
                co_await Wait(FALL_WAIT);
            }
            MergeData md = rules.TryMergeAll();
            if (md.blockSet.Empty()) {
                break;
            }
            ClearFeedback(md, combo, mergeCount);
            co_await Wait(md.flashSet.Empty() ? CLEAR_WAIT : FLASH_WAIT);
        }

        // Refill: one row after a turn that cleared nothing, one per cleared row
        // otherwise, none after a tool; what the new rows clear owes nothing.
        times = 0;
        for (;;) {
            if (times == 0 && mergeCount == 0 && !_inTool) {
                Up();
                co_await Wait(RISE_WAIT);
            }
            if (times == 0) {
                while (mergeCount >= 1 && !_inTool) {
                    Up();
                    mergeCount -= 1;
                    co_await Wait(RISE_WAIT);
                }
                times = 1;
            } else {
                times += 1;
            }
            _inTool = false;
            while (rules.TopPos() < 1) {
                Up();
                co_await Wait(RISE_WAIT);
            }
            if (rules.TryDownAll()) {
                _gameState = GameState::Drop;
                co_await Wait(FALL_WAIT);
            }
            MergeData md = rules.TryMergeAll();
            if (!md.blockSet.Empty()) {
                ClearFeedback(md, combo, mergeCount);
                co_await Wait(md.flashSet.Empty() ? CLEAR_WAIT : FLASH_WAIT);
                continue;
            }
            if (rules.TopPos() > 0) {
                break;
            }
        }
    }
}

void Game::Die() {
    _gameState = GameState::Death;
    Need<PublicDataController>("The round").isFinishGame.SetValue(true);
    if (onDeath) {
        onDeath();
    }
    if (Data.ReliveCount < 2) {
        Popup::Show("Relive");
        if (Popup* popup = Popup::Find("Relive")) {
            if (auto* dialog = popup->GetNode()->GetComponent<ReliveDialog>()) {
                dialog->SetReliveTimes(Data.ReliveCount);
            }
        }
    } else if (onGiveUpRelive) {
        onGiveUpRelive();
    }
}

void Game::ClearFeedback(const MergeData& md, int& combo, int& mergeCount) {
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
    combo += cleared;
    mergeCount += cleared;
    if (!IsTutorial()) {
        Need<PublicDataController>("The round").AddTodayMergeCount(cleared);
    }
    int mul = GetMul(combo);
    comboFX->Show(combo, mul);
    if (_scoreAndLevel.AddScore(md.blockSet, mul)) {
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
    for (int x = 0; x < WIDTH; ++x) {
        if (grids->gridStateContainer.GetState({x, TOP_ROW}).IsUse) {
            return true;
        }
    }
    return false;
}

void Game::CheckCatHead() {
    if (catHead == nullptr) {
        return;
    }
    if (grids->blockController->TopPos() > 6) {
        catHead->Play();
    } else {
        catHead->Stop();
        catHead->Recover();
    }
}

void Game::CheckFood() {
    struct MaxBlockData {
        int type;
        int blockNum;
        int gridNum;
    };
    std::vector<MaxBlockData> records;
    int candidate = -1;
    Node* container = grids->blockContainer;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        const Block* block = container->Child(i)->GetComponent<Block>();
        if (block == nullptr || block->Type == 6) {
            continue;
        }
        auto it = std::find_if(records.begin(), records.end(),
                               [&](const auto& r) { return r.type == block->Type; });
        if (it == records.end()) {
            records.push_back({block->Type, 1, block->Length});
            candidate = block->Type;
        } else {
            it->blockNum += 1;
            it->gridNum += block->Length;
        }
    }
    if (candidate != -1) {
        MaxBlockData best = *std::find_if(records.begin(), records.end(),
                                          [&](const auto& r) { return r.type == candidate; });
        for (const auto& record : records) {
            if (record.blockNum > best.blockNum ||
                (record.blockNum == best.blockNum && record.gridNum > best.gridNum)) {
                best = record;
            }
        }
        candidate = best.type;
    }
    Data.MaxBlockType = candidate;
    SetFoodImage(candidate);
}

void Game::SetFoodImage(int type) {
    const std::string* sprites[] = {&food1, &food2, &food3, &food4, &food5};
    if (foodImage != nullptr && type >= 1 && type <= 5) {
        foodImage->SetSprite(*sprites[type - 1]);
    }
}

void Game::CheckLock() {
    // A dead round offers a relive; a tool offer would cover it and could not be used.
    if (_gameState == GameState::Death || grids->blockController->TopPos() < 7) {
        return;
    }
    PublicDataController& profile = Need<PublicDataController>("The round");
    std::int64_t now = NowSeconds();
    if (UtcDay(profile.lastShowLockTime.Value()) == UtcDay(now)) {
        return;
    }
    int level =
        Need<ConfigController>("The round").GetOutScoreDataByScore(profile.exp.Value()).level;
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
    if (candidates.empty()) {
        candidates.push_back(1);
        for (int tool = 2; tool <= std::min(level, 3); ++tool) {
            candidates.push_back(tool);
        }
    }
    int tool =
        candidates[static_cast<size_t>(Random::Int(0, static_cast<int>(candidates.size()) - 1))];
    Popup::Show("Lock");
    if (setLockTool) {
        setLockTool(static_cast<ToolType>(tool - 1));
    }
    profile.lastShowLockTime.SetValue(now);
}

void Game::ShowNewLevel() {
    if (widgetPause == nullptr) {
        return;
    }
    widgetPause->SetActive(true);
    if (auto* banner = widgetPause->GetComponent<NewLevel>()) {
        banner->SetLevel(CurrentLevel());
    }
}

void Game::ShowInterOnLevelUpgrade() {
    Log::Info("OnLevelUpgrade..");
    PublicDataController& profile = Need<PublicDataController>("The round");
    profile.upgradeTimes.SetValue(profile.upgradeTimes.Value() + 1);
    int n = showInterTimes ? showInterTimes() : 0;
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
        _downData = DownData{localPos, block, grids->blockController->FindBorder(coord), coord};
    } else {
        _downData = DownData::Empty();
    }
    _gameState = GameState::Drag;
}

void Game::OnDrag(Coord, Vec2, Vec2 delta) {
    Block* block = _downData.selectBlock.Get();
    if (_gameState != GameState::Drag || block == nullptr) {
        return;
    }
    Node* node = block->GetNode();
    float x = node->AnchoredPosition().x + delta.x;
    float half = node->Size().x / 2;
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
        int part = grids->gridStateContainer.GetState(down).BlockPart;
        Coord origin{down.x - part + 1, down.y};
        bool accepted = !IsTutorial() || target == TUTORIAL_TARGET;
        if (accepted) {
            rules.ClearBlockState(down);
            rules.SetBlockState(target, *block);
            block->GetNode()->SetAnchoredPosition(
                convertor.GetLocalPositionByCoord(target, block->Length));
            if (!(target == origin)) {
                next = GameState::Drop;
                if (IsTutorial()) {
                    _tutorialStep = TutorialStep::Step2;
                    if (hideTutorialFinger) {
                        hideTutorialFinger();
                    }
                }
            }
        } else {
            block->GetNode()->SetAnchoredPosition(
                convertor.GetLocalPositionByCoord(origin, block->Length));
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
