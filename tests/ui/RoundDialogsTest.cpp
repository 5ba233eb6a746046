/*
 * Checks when a high board makes the round offer a tool through the "Lock" popup. The fixture
 * loads the real scene headless, waits for the game to take moves, then replaces its board and
 * resets the stored offer time and tool count. Each test calls CheckLock directly and reads the
 * result from the popup and from PublicDataController, so the shared state must be set before that
 * call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "localization/EnglishTexts.h"
#include "ui/dialogs/LockDialog.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// The scene "Game" with a board built up to row 7, the height at which the
// round offers a tool once a day.
class RoundDialogsTest : public ::testing::Test {
protected:
    RoundDialogsTest() {
        Screen::SetSize(1080, 1920);
        _previous = AudioDevice::Install(std::make_unique<SilentAudio>());
        RegisterRoundScene();
        engine.SetFrontEnd(&frontEnd);
        Scenes::Load("Game");
        for (Node* root : engine.Roots()) {
            // The first Game found is kept; later roots are passed over.
            if (game == nullptr) {
                game = root->GetComponentInChildren<Game>();
            }
        }
        EXPECT_TRUE(
            runner.RunUntil([this] { return game->GetGameState() == GameState::Wait; }, 600));
        Grids& grids = *game->grids;
        // Whatever the loaded round had put on the board goes first, so the height depends on the
        // blocks below alone.
        grids.Clear();
        // The first argument runs 1, 2, 3, 4, 5, 1, 2, 3 for rows 0 to 7, so blocks on
        // neighbouring rows differ in it.
        for (int y = 0; y <= 7; ++y) {
            grids.blockController->PutBlcoks(grids.GetBlockPrefab(1 + y % 5, 1), {0, y});
        }
        // A time of 0 leaves the day's offer open, and one Tool1 in stock gives the round
        // something to offer.
        PublicDataController::Ins()->lastShowLockTime.SetValue(0);
        PublicDataController::Ins()->tool1Count.SetValue(1);
    }
    ~RoundDialogsTest() override {
        // Members are destroyed in reverse order, so frontEnd goes before engine; detaching it
        // here keeps the engine from holding a pointer to a destroyed object.
        engine.SetFrontEnd(nullptr);
        AudioDevice::Install(std::move(_previous));
        UnloadTexts();
    }

    static bool LockShown() { return Popup::Find("Lock")->IsShown(); }

    Engine engine;
    HeadlessFrontEnd frontEnd;
    HeadlessRunner runner{engine};
    Game* game = nullptr;

private:
    std::unique_ptr<AudioDevice> _previous;
};

TEST_F(RoundDialogsTest, AHighBoardOffersTheToolThePlayerOwns) {
    ASSERT_FALSE(LockShown());
    game->CheckLock();
    ASSERT_TRUE(LockShown());
    auto* dialog = Popup::Find("Lock")->GetNode()->GetComponent<LockDialog>();
    EXPECT_EQ(dialog->Type(), ToolType::Tool1);
    EXPECT_EQ(dialog->icon->Sprite(), "Sprites/tool_lightning");
}

TEST_F(RoundDialogsTest, ADeadRoundOffersNoToolOverItsReliveDialog) {
    // The fixture has met the conditions for an offer, as the test above shows, so the Death state
    // alone must hold it back.
    game->SetGameState(GameState::Death);
    game->CheckLock();
    EXPECT_FALSE(LockShown());
    EXPECT_EQ(PublicDataController::Ins()->lastShowLockTime.Value(), 0)
        << "the day's offer is still to come";
}

}  // namespace
}  // namespace tabby
