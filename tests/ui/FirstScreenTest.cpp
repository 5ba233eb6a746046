/*
 * Starts the "Menu" scene three times within one test and checks which screen comes up and with
 * what kind of round. The profile and round data left by one start decide what the next one shows,
 * so the steps depend on their order. The fixture installs silent audio and a headless front end
 * before the first load.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Game.h"
#include "core/GameState.h"
#include "core/StartType.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/FlowGraph.h"
#include "localization/Localization.h"
#include "ui/round/GameBoard.h"
#include "ui/round/GameController.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// The first scene, "Menu", as the program starts it: each start builds the whole
// game and shows the first screen.
class FirstScreenTest : public ::testing::Test {
protected:
    FirstScreenTest() {
        Screen::SetSize(1080, 1920);
        _previousAudio = AudioDevice::Install(std::make_unique<SilentAudio>());
        engine.SetFrontEnd(&frontEnd);
        RegisterRoundScene();
    }
    // The front end is detached here because members die in reverse order: frontEnd goes before
    // engine, which would otherwise be left with a pointer to a dead object.
    ~FirstScreenTest() override {
        engine.SetFrontEnd(nullptr);
        AudioDevice::Install(std::move(_previousAudio));
    }

    void Start() {
        Scenes::Load("Menu");
        runner.Run(2);
    }
    // Asks for the controller anew at each call, since every Start builds another game and a
    // pointer kept from before would belong to the old one.
    static const std::string& ScreenShown() {
        return GameController::Ins()->GetNode()->GetComponent<FlowGraph>()->Current();
    }
    static Game& Round() { return *GameController::Ins()->gameBoard->Game; }

    Engine engine;
    HeadlessFrontEnd frontEnd;
    HeadlessRunner runner{engine};

private:
    std::unique_ptr<AudioDevice> _previousAudio;
};

TEST_F(FirstScreenTest, ANewPlayerGetsTheTutorialThenTheHomeBoardOrTheRoundBack) {
    Start();
    EXPECT_EQ(Localization::Language(), LanguageEnum::en);
    EXPECT_EQ(ScreenShown(), GameController::GAME);
    EXPECT_EQ(Round().GetStartType(), StartType::Tutorial);

    // Done with the tutorial and no round to resume: the home board.
    PublicDataController::Ins()->isFinishTutorial.SetValue(true);
    PublicDataController::Ins()->isFinishGame.SetValue(true);
    Start();
    EXPECT_EQ(ScreenShown(), GameController::MAIN);

    // A round under way comes back at the next start.
    GameController::Ins()->GoTo(GameController::GAME);
    GameController::Ins()->StartGame();
    ASSERT_TRUE(runner.RunUntil([] { return Round().GetGameState() == GameState::Wait; }, 600));
    // Checked before the restart, so that a round that was never saved is told apart from a start
    // that ignores the save.
    ASSERT_TRUE(Round().Data.CanRecover());
    Start();
    EXPECT_EQ(ScreenShown(), GameController::GAME);
    EXPECT_EQ(Round().GetStartType(), StartType::Recover);
}

}  // namespace
}  // namespace tabby
