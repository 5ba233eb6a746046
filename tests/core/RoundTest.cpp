#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "core/SaveData.h"
#include "data/GameError.h"
#include "engine/base/Random.h"
#include "engine/scene/Tweens.h"
#include "engine/store/FullStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/round/Combo.h"
#include "ui/round/WidgetPause.h"
#include "ui/widgets/LevelProgress.h"

namespace tabby::test {
namespace {

TEST_F(RoundTest, NewRoundRaisesTwoRowsThenWaits) {
    game->StarGame();
    ASSERT_TRUE(RunUntilWait());
    EXPECT_GE(rules().TopPos(), 1);
    EXPECT_EQ(Count(ELECTRIC), 2);
    EXPECT_EQ(game->nextTip->Config().size(), 1u);
    EXPECT_TRUE(audio().WasPlayed("Audio/begin"));
}

TEST_F(RoundTest, TurnThatClearsNothingRaisesThePreviewedRowAndDrawsANewOne) {
    StartEmptyRound();
    Put(1, 2, {0, 0});
    Put(3, 1, {7, 0});
    Put(4, 1, {7, 1});
    game->nextTip->SetConfig({{5, 1}});
    Move({0, 0}, {3, 0});
    ASSERT_TRUE(FinishTurn());
    // Everything rose one row with the previewed cell in row 0, and fell back
    // where nothing held it up.
    EXPECT_EQ(Rows(2), (std::vector<std::string>{"........", ".......4", "...116.3"}));
    EXPECT_EQ(game->nextTip->Config().size(), 1u);
    EXPECT_TRUE(audio().WasPlayed("Audio/moveBlock"));
    // Saved after the turn.
    SaveData saved = SaveData::FromJsonText(SaveStore::Default().LoadRecord("game_data"));
    EXPECT_EQ(saved.blockDatas.size(), 4u);
    EXPECT_EQ(saved.nextTips, game->nextTip->Config());
}

TEST_F(RoundTest, ReleaseInTheStartingColumnMovesNothingButStillSounds) {
    StartEmptyRound();
    Put(1, 3, {2, 0});
    game->nextTip->SetConfig({{7, 1}});
    audio().ClearHistory();
    Move({3, 0}, {3, 0});
    RunFor(1.0);
    EXPECT_EQ(game->GetGameState(), GameState::Wait);
    EXPECT_EQ(rules().GetBlock({2, 0})->Length, 3);
    EXPECT_EQ(Count(ELECTRIC), 0);
    EXPECT_TRUE(audio().WasPlayed("Audio/moveBlock"));
}

// Row 0 lacks column 3; moving Z over it drops it in and the electric block E
// strikes X above it. With X gone, Y falls with S1 and S2 into row 0 and fills
// it again: two passes, combo 1 then 2. The stack W keeps the board high, so
// that only the two owed rows rise.
//
//   row 4:  . . . . . . . W
//   row 3:  . . . . . . . W
//   row 2:  . . Y Y Y Y . W
//   row 1:  S S Z . X . S S
//   row 0:  A A A . E E B B
class TwoPassTest : public RoundTest {
protected:
    void LayOut() { LayOutTwoPasses(); }
};

TEST_F(TwoPassTest, ComboCountsOnePassAfterAnotherAndEachClearedRowRaisesARow) {
    LayOut();
    std::vector<double> rises;
    int electric = Count(ELECTRIC);
    Move({2, 1}, {3, 1});
    ASSERT_NE(game->GetGameState(), GameState::Wait);
    std::vector<std::string> banners;
    for (int frame = 0; frame < 60 * 10 && !(frame > 5 && game->GetGameState() == GameState::Wait);
         ++frame) {
        Step();
        int now = Count(ELECTRIC);
        if (now > electric) {
            rises.push_back(Now());
        }
        electric = now;
        if (!game->comboFX->text1->Content().empty() &&
            (banners.empty() || banners.back() != game->comboFX->text1->Content())) {
            banners.push_back(game->comboFX->text1->Content());
        }
    }
    ASSERT_EQ(game->GetGameState(), GameState::Wait);
    // Pass 1: 8 cells x 1 x level 1; pass 2: 8 cells x 2 x level 1.
    EXPECT_EQ(game->Data.Score, 8 + 16);
    // Combo 1 shows no banner; combo 2 shows multiplier 2.
    EXPECT_EQ(banners, (std::vector<std::string>{"x2"}));
    ASSERT_EQ(rises.size(), 2u);
    EXPECT_NEAR(rises[1] - rises[0], 0.3, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(audio().WasPlayed("Audio/flashMerge"));
    EXPECT_TRUE(audio().WasPlayed("Audio/merge"));
    EXPECT_EQ(profile->GetTodayMergeCount(), 2);
}

// A store that takes no write at all, as a full disk, while the turn clears
// rows: the profile's count of cleared rows, the gems and the round's record
// all fail to be written, and the round still plays on.
TEST_F(TwoPassTest, AStoreThatTakesNoWriteLeavesTheTurnToResolve) {
    LayOut();
    SaveStore::Default().Database().Execute("PRAGMA query_only = ON");
    Move({2, 1}, {3, 1});
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(game->Data.Score, 8 + 16);
    EXPECT_EQ(profile->GetTodayMergeCount(), 2);
    EXPECT_NE(game->Data.SaveFailure().find("readonly"), std::string::npos)
        << game->Data.SaveFailure();
    EXPECT_TRUE(game->GetNode()->Find("SaveProblem")->ActiveSelf());
    SaveStore::Default().Database().Execute("PRAGMA query_only = OFF");
    profile->gemCount.SetValue(77);
    EXPECT_EQ(SaveStore::Default().Load<int>("gem_count"), 77);
}

TEST_F(RoundTest, MultiplierGrowsWithTheCombo) {
    struct Case {
        int combo;
        int mul;
    };
    for (auto [combo, mul] :
         {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 8}, Case{5, 12}, Case{6, 16}, Case{7, 20}}) {
        EXPECT_EQ(Game::GetMul(combo), mul) << combo;
    }
}

TEST_F(RoundTest, ScoreIsCellsTimesMultiplierTimesTheShownLevel) {
    StartEmptyRound();
    std::vector<Block*> row = {Put(1, 4, {0, 0}), Put(2, 4, {4, 0})};
    BlockSet blocks;
    for (Block* b : row) {
        blocks.Add(b);
    }
    Game::ScoreAndLevel scoring(*game);
    EXPECT_EQ(scoring.CalScore(blocks, 1), 8);
    game->levelProgress->SetLevel(3);
    EXPECT_EQ(scoring.CalScore(blocks, 4), 96);
    EXPECT_EQ(game->Data.Score, 0);
    // Jumping over two level bounds: the bar ends at the new level.
    game->levelProgress->SetLevel(1);
    game->Data.Score = 90;
    EXPECT_TRUE(scoring.AddScore(blocks, 40));  // 90 + 320 = 410: level 3
    RunFor(1.1);
    EXPECT_EQ(game->levelProgress->Level(), 3);
    EXPECT_NEAR(game->levelProgress->Value(), (410 - 300) / 300.0f, 1e-4);
    EXPECT_EQ(game->scoreText->Content(), "410");
}

TEST_F(RoundTest, ToolTurnRaisesNoRow) {
    StartEmptyRound();
    Put(1, 2, {0, 0});
    Put(2, 1, {0, 1});
    game->nextTip->SetConfig({{5, 1}});
    game->SetInTool(true);
    game->SetGameState(GameState::Drop);
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Count(ELECTRIC), 0);
    EXPECT_FALSE(game->InTool());
}

TEST_F(RoundTest, RowClearedDuringRefillScoresButOwesNoRow) {
    StartEmptyRound();
    Put(1, 1, {0, 0});
    for (int y = 0; y < 3; ++y) {
        Put(3 + y, 1, {7, y});
    }
    // The previewed row is full: it clears as soon as it has risen. Its
    // electric blocks strike the blocks above them, which score nothing.
    game->nextTip->SetConfig({{0, 4}, {4, 4}});
    Move({0, 0}, {3, 0});
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(game->Data.Score, 8);
    // One row rose for the move; the row cleared during the refill owed none.
    EXPECT_EQ(Count(ELECTRIC), 0);
    EXPECT_EQ(rules().TopPos(), 1);
    EXPECT_EQ(game->levelProgress->Level(), 1);
}

class DeathTest : public RoundTest {
protected:
    using RoundTest::RoundTest;

    // A column of blocks up to row 8 and a next row that holds it up, so that
    // the next rise lifts it into row 9.
    void FillToRowEight() {
        for (int y = 0; y <= 8; ++y) {
            Put(1 + y % 5, 1, {0, y});
        }
        Put(2, 1, {5, 0});
        game->nextTip->SetConfig({{0, 1}});
    }
    // A move that clears nothing raises that column into row 9, and the
    // round settles into its death.
    void LiftIntoRowNine() {
        FillToRowEight();
        Move({5, 0}, {6, 0});
        RunFor(2.0);
    }
    ReliveDialog* Dialog() {
        return Popup::Find("Relive")->GetNode()->GetComponent<ReliveDialog>();
    }
};

TEST_F(DeathTest, DeathOffersTwoRelivesAndThenEndsTheRound) {
    int gaveUp = 0;
    game->onGiveUpRelive = [&] { ++gaveUp; };
    StartEmptyRound();
    for (int relives = 0; relives <= 2; ++relives) {
        SCOPED_TRACE(relives);
        LiftIntoRowNine();
        EXPECT_EQ(game->GetGameState(), GameState::Death);
        EXPECT_TRUE(profile->isFinishGame.Value());
        EXPECT_FALSE(game->Data.CanRecover());
        if (relives < 2) {
            EXPECT_TRUE(Popup::Find("Relive")->IsShown());
            EXPECT_EQ(Dialog()->ReliveTimes(), relives);
            EXPECT_EQ(gaveUp, 0);
            Popup::Hide("Relive");
            game->ReliveGame();
            ASSERT_TRUE(RunUntilWait());
            EXPECT_EQ(game->Data.ReliveCount, relives + 1);
            grids->Clear();
            Step();
        } else {
            EXPECT_EQ(gaveUp, 1);
        }
        RunFor(0.5);
    }
}

TEST_F(DeathTest, InputIsRefusedAfterDeath) {
    StartEmptyRound();
    LiftIntoRowNine();
    ASSERT_EQ(game->GetGameState(), GameState::Death);
    Block* block = rules().GetBlock({6, 0});
    ASSERT_NE(block, nullptr);
    Move({6, 0}, {3, 0});
    RunFor(1.0);
    EXPECT_EQ(rules().GetBlock({6, 0}), block);
    EXPECT_EQ(game->GetGameState(), GameState::Death);
}

// Built without the popup "Relive": the round's hooks alone hear of a death.
class DeathWithoutPopupTest : public DeathTest {
protected:
    DeathWithoutPopupTest() : DeathTest(false) {}

    // Notes each hook as it is called, marked when the round was not dead then.
    void Listen() {
        auto note = [this](const std::string& what) {
            bool dead = game->GetGameState() == GameState::Death && profile->isFinishGame.Value();
            heard.push_back(dead ? what : what + " while alive");
        };
        game->onDeath = [note] { note("death"); };
        game->offerRelive = [note](int used) { note("offer " + std::to_string(used)); };
        game->onGiveUpRelive = [note] { note("give up"); };
    }

    std::vector<std::string> heard;
};

TEST_F(DeathWithoutPopupTest, EachDeathIsHeardOnceAndTheThirdGivesTheRoundUp) {
    ASSERT_EQ(Popup::Find("Relive"), nullptr);
    Listen();
    StartEmptyRound();
    const std::vector<std::vector<std::string>> expected = {
        {"death", "offer 0"}, {"death", "offer 1"}, {"death", "give up"}};
    for (int relives = 0; relives <= 2; ++relives) {
        SCOPED_TRACE(relives);
        heard.clear();
        LiftIntoRowNine();
        EXPECT_EQ(heard, expected[relives]);
        EXPECT_EQ(game->GetGameState(), GameState::Death);
        EXPECT_EQ(game->Data.ReliveCount, relives);
        EXPECT_TRUE(game->CheckDeath());
        EXPECT_FALSE(game->Data.CanRecover());
        // The dead round idles and dies no second time.
        RunFor(3.0);
        EXPECT_EQ(heard.size(), 2u);
        EXPECT_EQ(game->GetGameState(), GameState::Death);
        if (relives < 2) {
            game->ReliveGame();
            ASSERT_TRUE(RunUntilWait());
            EXPECT_EQ(game->Data.ReliveCount, relives + 1);
            EXPECT_FALSE(game->CheckDeath());
            grids->Clear();
            Step();
        }
    }
}

TEST_F(DeathWithoutPopupTest, WithNoOfferTheDeadRoundWaitsForARelive) {
    StartEmptyRound();
    LiftIntoRowNine();
    EXPECT_EQ(game->GetGameState(), GameState::Death);
    EXPECT_TRUE(profile->isFinishGame.Value());
    game->ReliveGame();
    ASSERT_TRUE(RunUntilWait());
    EXPECT_EQ(game->Data.ReliveCount, 1);
    EXPECT_FALSE(profile->isFinishGame.Value());
    EXPECT_FALSE(game->CheckDeath());
}

TEST_F(RoundTest, ReliveEmptiesRowsThreeToNineAndKeepsTheRest) {
    StartEmptyRound();
    for (int y = 0; y <= 8; ++y) {
        Put(1, 2, {0, y});
    }
    Put(3, 4, {2, 0});
    Put(4, 1, {2, 1});
    Put(5, 1, {2, 2});
    game->ReliveGame();
    RunFor(0.1);
    for (int y = 3; y <= 9; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_FALSE(grids->gridStateContainer.GetState({x, y}).IsUse) << x << "," << y;
        }
    }
    for (int y = 0; y <= 2; ++y) {
        EXPECT_NE(rules().GetBlock({0, y}), nullptr) << y;
    }
    EXPECT_EQ(rules().GetBlock({2, 2})->Type, 5);
    ASSERT_TRUE(RunUntilWait());
    EXPECT_TRUE(audio().WasPlayed("Audio/relive"));
    EXPECT_FALSE(profile->isFinishGame.Value());
}

TEST_F(RoundTest, RecoveredRoundEqualsTheSavedOne) {
    StartEmptyRound();
    Put(1, 3, {0, 0});
    Block* gem = Put(2, 1, {4, 0});
    gem->SetIsGemBlock(true);
    Put(3, 2, {1, 1});
    game->nextTip->SetConfig({{6, 1}});
    Move({4, 0}, {5, 0});
    ASSERT_TRUE(FinishTurn());
    game->Data.Score = 37;
    game->Data.ReliveCount = 1;
    game->UpdateAndSave();

    Game::GameData before = game->Data;
    auto cells = game->Data.GetGridDatas();
    auto blocks = game->Data.GetBlockDatas();
    auto preview = game->nextTip->Config();

    game->Clear();
    game->Recover();
    EXPECT_EQ(game->Data.Score, 37);
    EXPECT_EQ(game->Data.ReliveCount, 1);
    EXPECT_EQ(game->scoreText->Content(), "37");
    game->Data.UpdateBlockIndexMap();
    EXPECT_EQ(game->Data.GetGridDatas(), cells);
    EXPECT_EQ(game->Data.GetBlockDatas(), blocks);
    EXPECT_EQ(game->nextTip->Config(), preview);
    int gems = 0;
    for (size_t i = 0; i < grids->blockContainer->ChildCount(); ++i) {
        gems += grids->blockContainer->Child(i)->GetComponent<Block>()->IsGemBlock() ? 1 : 0;
    }
    EXPECT_EQ(gems, 1);
    ASSERT_TRUE(RunUntilWait());
}

TEST_F(RoundTest, SavedRecordHoldsEveryBlockAndAllEightyCells) {
    StartEmptyRound();
    Put(1, 3, {0, 0});
    Put(2, 1, {5, 0});
    game->UpdateAndSave();
    SaveData saved = SaveData::FromJsonText(SaveStore::Default().LoadRecord("game_data"));
    EXPECT_EQ(saved.blockDatas.size(), 2u);
    EXPECT_EQ(saved.gridDatas.size(), 80u);
    int used = 0;
    for (const auto& [coord, cell] : saved.gridDatas) {
        used += cell.ownBlock != -1 ? 1 : 0;
    }
    EXPECT_EQ(used, 4);
}

// Two full rows rose into an empty board and were saved so: no block could
// slide and nothing could end the round.
TEST_F(RoundTest, ResumedBoardOnWhichNoBlockCanSlideClearsItsFullRowsAndFillsAgain) {
    StartEmptyRound();
    Put(4, 3, {0, 0});
    Put(2, 2, {3, 0});
    Put(4, 1, {5, 0});
    Put(1, 2, {6, 0});
    Put(1, 2, {0, 1});
    Put(3, 2, {2, 1});
    Put(5, 1, {4, 1});
    Put(1, 2, {5, 1});
    Put(1, 1, {7, 1});
    ASSERT_FALSE(rules().CanAnyBlockSlide());
    game->UpdateAndSave();
    game->Clear();

    game->Recover();
    ASSERT_TRUE(RunUntilWait());
    // Both rows clear in one pass: 16 cells, combo 2, level 1.
    EXPECT_EQ(game->Data.Score, 32);
    EXPECT_TRUE(audio().WasPlayed("Audio/merge"));
    // Refilled with the rows that rise: single electric cells.
    EXPECT_EQ(rules().TopPos(), 1);
    EXPECT_EQ(Count(ELECTRIC), 2);
    EXPECT_EQ(Count(1) + Count(2) + Count(3) + Count(4) + Count(5), 0);
    EXPECT_TRUE(rules().CanAnyBlockSlide());
    SaveData saved = SaveData::FromJsonText(SaveStore::Default().LoadRecord("game_data"));
    EXPECT_EQ(saved.score, 32);
    EXPECT_EQ(saved.blockDatas.size(), 2u);
}

TEST_F(RoundTest, RecoverWithoutASavedRoundFails) {
    EXPECT_FALSE(game->Data.CanRecover());
    try {
        game->Recover();
        FAIL() << "recovered nothing";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "恢复失败");
    }
}

TEST_F(RoundTest, RecordWithoutAPreviewGetsANewOne) {
    StartEmptyRound();
    Put(1, 3, {0, 0});
    game->nextTip->SetConfig({});
    game->UpdateAndSave();
    game->Clear();
    game->Recover();
    EXPECT_EQ(game->nextTip->Config().size(), 1u);
}

}  // namespace
}  // namespace tabby::test

namespace tabby::test {
namespace {

TEST_F(TwoPassTest, LevelReachedDuringATurnIsReportedAndShown) {
    std::vector<std::pair<std::string, std::vector<StatParam>>> events;
    game->statTrigger = [&](const std::string& id, const std::vector<StatParam>& params) {
        events.emplace_back(id, params);
    };
    LayOut();
    game->Data.Score = 90;  // 90 + 8, then + 16: level 2 in the second pass
    Move({2, 1}, {3, 1});
    // The widget waits, unseen, until the turn's clears have finished.
    auto* widget = game->widgetPause->GetComponent<WidgetPause>();
    bool shownDuringTurn = false;
    bool revealedDuringTurn = false;
    for (int frame = 0; frame < 600 && game->GetGameState() != GameState::Wait; ++frame) {
        Step();
        shownDuringTurn = shownDuringTurn || game->widgetPause->ActiveSelf();
        revealedDuringTurn =
            revealedDuringTurn || (game->GetGameState() != GameState::Wait && widget->Revealed());
    }
    EXPECT_TRUE(shownDuringTurn);
    EXPECT_FALSE(revealedDuringTurn);
    ASSERT_TRUE(FinishTurn());
    RunFor(WidgetPause::REVEAL_SECONDS);
    EXPECT_TRUE(widget->Revealed());
    EXPECT_EQ(widget->group->Alpha(), 1);
    EXPECT_EQ(game->Data.Score, 114);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "到达关卡");
    EXPECT_EQ(events[0].second, (std::vector<StatParam>{{"level", std::string("2")}}));
    EXPECT_TRUE(audio().WasPlayed("Audio/levelUpgrade"));
    // The level-up widget shows the new level until the player continues.
    EXPECT_TRUE(game->widgetPause->ActiveInHierarchy());
    EXPECT_EQ(widget->currenLevelText->Content(), LocalizedUtil::ToLocalized("pass") + "2!");
    EXPECT_EQ(game->levelProgress->Level(), 2);
}

TEST_F(RoundTest, FoodGoesToTheKindWithMostBlocksThenMostCells) {
    struct Case {
        std::vector<std::pair<int, int>> blocks;  // (kind, length), laid out left to right in rows
        int expected;
    };
    const std::vector<Case> cases = {
        {{{2, 1}, {2, 1}, {3, 2}, {3, 1}}, 3},  // tied on blocks, kind 3 has more cells
        {{{1, 2}, {4, 2}}, 4},                  // tied on both: the last kind seen stays
        {{{1, 2}, {4, 2}, {5, 1}}, 1},  // tied on both, the last kind is not: the first tied one
        {{{6, 2}}, -1},                 // electric blocks do not count
        {{{5, 1}, {6, 3}, {5, 1}, {2, 4}}, 5},
        {{{2, 2}, {4, 3}, {2, 2}, {4, 2}, {2, 2}, {4, 2}}, 4},  // 6 cells against 7
    };
    StartEmptyRound();
    for (const auto& c : cases) {
        grids->Clear();
        Step();
        int x = 0;
        int y = 0;
        for (auto [kind, length] : c.blocks) {
            if (x + length > 8) {
                x = 0;
                ++y;
            }
            Put(kind, length, {x, y});
            x += length;
        }
        game->CheckFood();
        EXPECT_EQ(game->Data.MaxBlockType, c.expected) << c.blocks.size();
    }
}

}  // namespace
}  // namespace tabby::test

namespace tabby::test {
namespace {

// Used cells as '#', rows `top` down to 0.
std::vector<std::string> Occupancy(const std::vector<std::string>& rows) {
    std::vector<std::string> out = rows;
    for (auto& row : out) {
        for (char& c : row) {
            c = c == '.' ? '.' : '#';
        }
    }
    return out;
}

TEST_F(RoundTest, TutorialBuildsItsRowsAndTakesOnlyItsOneMove) {
    std::vector<TutorialStep> steps;
    int fingerHidden = 0;
    int missed = 0;
    game->tutorialStep = [&](TutorialStep step) { steps.push_back(step); };
    game->hideTutorialFinger = [&] { ++fingerHidden; };
    game->tutorialMissed = [&] { ++missed; };
    game->StartTutorial();
    ASSERT_TRUE(RunUntilWait());
    // The row of the move has one gap, the one the cat goes into.
    EXPECT_EQ(Occupancy(Rows(2)), (std::vector<std::string>{"######..", "##..####", "#.######"}));
    EXPECT_EQ(steps, (std::vector<TutorialStep>{TutorialStep::Step1}));

    // Presses elsewhere than the block at (4, 1) to (5, 1) move nothing; a
    // press on another cat is a miss, one on an empty cell is not.
    EventSystem::PointerDown(ScreenOf({1, 1}));
    Step();
    EXPECT_EQ(game->GetGameState(), GameState::Wait);
    EventSystem::PointerUp(ScreenOf({1, 1}));
    Step();
    EXPECT_EQ(missed, 1);
    EventSystem::PointerDown(ScreenOf({2, 1}));
    Step();
    EventSystem::PointerUp(ScreenOf({2, 1}));
    Step();
    EXPECT_EQ(missed, 1);
    // Letting go with the head anywhere but (2, 1) puts the block back, a miss.
    Move({4, 1}, {3, 1});
    EXPECT_EQ(game->GetGameState(), GameState::Wait);
    EXPECT_EQ(Occupancy(Rows(1))[0], "##..####");
    EXPECT_EQ(missed, 2);
    EXPECT_FLOAT_EQ(rules().GetBlock({4, 1})->GetNode()->AnchoredPosition().x,
                    grids->convertor->GetLocalPositionByCoord({4, 1}, 2).x);

    // The move it teaches: the held block's head to (2, 1). Row 1 fills up.
    Move({5, 1}, {3, 1});
    EXPECT_EQ(game->GetTutorialStep(), TutorialStep::Step2);
    EXPECT_EQ(fingerHidden, 1);
    ASSERT_TRUE(RunUntilWait());
    EXPECT_EQ(steps, (std::vector<TutorialStep>{TutorialStep::Step1, TutorialStep::Step2}));
    EXPECT_GT(game->Data.Score, 0);
    // A tutorial round is not saved.
    EXPECT_FALSE(SaveStore::Default().KeyExists("game_data"));
    EXPECT_EQ(profile->GetTodayMergeCount(), 0);
}

}  // namespace
}  // namespace tabby::test

namespace tabby::test {
namespace {

// Every key the store holds that starts with `prefix`.
std::vector<std::string> KeysStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& key : SaveStore::Default().Keys()) {
        if (key.starts_with(prefix)) {
            found.push_back(key);
        }
    }
    return found;
}

TEST_F(RoundTest, DamagedSavedRoundIsKeptAsideAndNotOffered) {
    StartEmptyRound();
    Put(1, 2, {0, 0});
    Put(2, 1, {3, 4});
    game->UpdateAndSave();
    ASSERT_TRUE(game->Data.CanRecover());
    const SaveData good = SaveData::FromJsonText(SaveStore::Default().LoadRecord("game_data"));
    struct Case {
        const char* name;
        std::string record;
    };
    auto changed = [&good](auto change) {
        SaveData data = good;
        change(data);
        return data.ToJsonText();
    };
    const std::string text = good.ToJsonText();
    auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string copy = text;
        size_t at = copy.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return copy.replace(at, from.size(), to);
    };
    const Case cases[] = {
        {"blank", ""},
        {"whitespace", " \n\t "},
        {"an array", "[]"},
        {"a number", "5"},
        {"not JSON", "{\"score\": 3, \"blockDa"},
        {"missing member", "{\"score\": 3}"},
        {"score as text", replaced("\"score\":0", "\"score\":\"0\"")},
        {"score beyond an int", replaced("\"score\":0", "\"score\":4294967296")},
        {"negative score", replaced("\"score\":0", "\"score\":-5")},
        {"fractional relive count", replaced("\"reliveCount\":0", "\"reliveCount\":0.5")},
        {"third relive", changed([](SaveData& d) { d.reliveCount = 3; })},
        {"electric as most frequent kind", changed([](SaveData& d) { d.maxBlockType = 6; })},
        {"cells not an object", replaced("\"gridDatas\":{", "\"gridDatas\":7,\"g\":{")},
        {"cell naming no block", changed([](SaveData& d) { d.gridDatas[{0, 0}].ownBlock = 7; })},
        {"unknown kind", changed([](SaveData& d) { d.blockDatas.begin()->second.type = 9; })},
        {"part beyond the block", changed([](SaveData& d) { d.gridDatas[{1, 0}].blockPart = 3; })},
        {"a cell missing", changed([](SaveData& d) { d.gridDatas.erase({5, 5}); })},
        {"block off its cells",
         changed([](SaveData& d) { d.blockDatas.begin()->second.localPos.x += 300; })},
        {"block far off the board",
         changed([](SaveData& d) { d.blockDatas.begin()->second.localPos.y = 3e38f; })},
        {"preview past the edge", changed([](SaveData& d) { d.nextTips = {{6, 4}}; })},
        // pos + length would overflow an int.
        {"preview at the end of int", changed([](SaveData& d) { d.nextTips = {{INT_MAX, 2}}; })},
        {"overlapping preview", changed([](SaveData& d) { d.nextTips = {{0, 3}, {2, 1}}; })},
        {"preview not a list", replaced("\"nextTips\":[", "\"nextTips\":5,\"t\":[")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asideBefore = KeysStartingWith("game_data.broken-");
        SaveStore::Default().StoreRecord("game_data", c.record);
        EXPECT_FALSE(game->Data.CanRecover()) << c.name;
        // Kept under a key of its own, so that the next save cannot write over it.
        EXPECT_FALSE(SaveStore::Default().KeyExists("game_data")) << c.name;
        std::vector<std::string> aside = KeysStartingWith("game_data.broken-");
        ASSERT_EQ(aside.size(), asideBefore.size() + 1) << c.name;
        for (const std::string& key : aside) {
            if (std::find(asideBefore.begin(), asideBefore.end(), key) == asideBefore.end()) {
                EXPECT_EQ(SaveStore::Default().LoadRecord(key), c.record) << c.name;
            }
        }
        SaveStore::Default().StoreRecord("game_data", c.record);
        try {
            game->Recover();
            ADD_FAILURE() << "resumed: " << c.name;
        } catch (const GameError& e) {
            EXPECT_STREQ(e.what(), "恢复失败") << c.name;
        }
    }
    // The good record still resumes, so the cases above fail for their own fault.
    SaveStore::Default().StoreRecord("game_data", text);
    EXPECT_TRUE(game->Data.CanRecover());
}

TEST_F(RoundTest, AFullStoreTellsThePlayerAndTheRoundPlaysOnUntilASaveWorks) {
    StartEmptyRound();
    Put(1, 2, {0, 0});
    Put(3, 1, {7, 0});
    game->nextTip->SetConfig({{5, 1}});
    LeaveNoRoomFor(SaveStore::Default(), "game_data");
    Node* banner = game->GetNode()->Find("SaveProblem");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->ActiveSelf());

    Move({0, 0}, {3, 0});
    ASSERT_TRUE(FinishTurn());
    EXPECT_NE(game->Data.SaveFailure().find("full"), std::string::npos) << game->Data.SaveFailure();
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(SaveStore::Open(SaveStore::Default().Database().File())->LoadRecord("game_data"),
              "{}")
        << "the file keeps what it held";
    // The round goes on in memory: the next move is taken and resolved.
    game->nextTip->SetConfig({{0, 1}});
    Move({3, 0}, {0, 0});
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Rows(1)[0].substr(0, 3), "11.");
    EXPECT_TRUE(banner->ActiveSelf());

    SaveStore::Default().Database().Execute("PRAGMA max_page_count = 1000000");
    game->nextTip->SetConfig({{7, 1}});
    Move({0, 1}, {2, 1});
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(game->Data.SaveFailure(), "");
    EXPECT_FALSE(banner->ActiveSelf());
    game->Data.UpdateBlockIndexMap();
    SaveData saved = SaveData::FromJsonText(SaveStore::Default().LoadRecord("game_data"));
    EXPECT_EQ(saved.blockDatas, game->Data.GetBlockDatas());
    EXPECT_EQ(saved.gridDatas, game->Data.GetGridDatas());
}

TEST_F(RoundTest, ScoreStopsAtTheLargestRatherThanWrapping) {
    StartEmptyRound();
    game->Data.Score = SaveData::MAX_SCORE - 3;
    Put(1, 4, {0, 0});
    Put(2, 4, {4, 0});
    game->SetInTool(true);
    game->SetGameState(GameState::Drop);
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(game->Data.Score, SaveData::MAX_SCORE);
    EXPECT_TRUE(game->Data.CanRecover());
}

}  // namespace
}  // namespace tabby::test

namespace tabby::test {
namespace {

TEST_F(RoundTest, RefillRowsHoldUpTheRowAboveThem) {
    // Single cells rise: the second one of a new round must land under the first.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Random::Seed(seed);
        game->StarGame();
        ASSERT_TRUE(RunUntilWait());
        auto rows = Occupancy(Rows(1));
        EXPECT_EQ(rows[0], rows[1]) << seed;
    }
}

TEST_F(RoundTest, StruckBlocksAreGoneBeforeTheTurnIsSaved) {
    StartEmptyRound();
    // The top row is full; its electric block strikes the block under it. All
    // of that row goes at 0.7 s, and nothing falls after: the turn settles at once.
    Put(1, 4, {0, 0});
    Put(2, 3, {4, 0});
    Put(3, 4, {0, 1});
    Put(4, 1, {4, 1});
    Put(5, 2, {6, 1});
    Put(1, 4, {0, 2});
    Put(ELECTRIC, 2, {4, 2});
    Put(2, 2, {6, 2});
    game->SetInTool(true);  // a tool turn: nothing rises after the clear
    game->SetGameState(GameState::Drop);
    ASSERT_TRUE(FinishTurn());
    SaveData saved = SaveData::FromJsonText(SaveStore::Default().LoadRecord("game_data"));
    EXPECT_EQ(saved.blockDatas.size(), grids->blockContainer->ChildCount());
    EXPECT_NO_THROW(saved.Check());
    EXPECT_EQ(Occupancy(Rows(2)), (std::vector<std::string>{"........", "####..##", "#######."}));
}

TEST_F(RoundTest, NewRoundStopsTheLastRoundsBarAndScoreAnimations) {
    StartEmptyRound();
    game->levelProgress->SetProgress(2.5f, nullptr);
    game->Data.Score = 0;
    Tweens::To(
        0, 500, 0.3f,
        [this](float v) { game->scoreText->SetContent(std::to_string(static_cast<int>(v))); },
        game->scoreText);
    RunFor(0.2);
    game->StarGame();
    RunFor(1.5);
    EXPECT_EQ(game->levelProgress->Level(), 1);
    EXPECT_EQ(game->scoreText->Content(), "0");
}

}  // namespace
}  // namespace tabby::test
