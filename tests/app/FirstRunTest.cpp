/*
 * Takes a new profile from the menu through the tutorial to an ordinary round, using only pointer
 * events. The helpers turn board cells into screen points and step the session after each event,
 * so that presses, moves and releases land in separate frames. The test follows the tutorial's
 * order, since each stage opens only after the one before: the taught slide, the dialog's button,
 * then the preview.
 */
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "core/Tutorial.h"
#include "data/PublicDataController.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "ui/round/GameController.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

using Type = InputRecording::Type;

// A new player's first start, headless: the flow opens the tutorial round and
// the player makes its one move, continues in the dialog and taps the preview
// away, all through the pointer.
class FirstRunTest : public ::testing::Test {
protected:
    // game refers into session, so session has to be declared, and thereby built, first.
    FirstRunTest() : session(Session()), game(session.GetGame()) {}

    // Static because it runs while the fixture's members are still being built.
    static GameSession Session() {
        RegisterRoundScene();
        return GameSession("Menu", 1, 1080, 1920, 1.0f / 60.0f);
    }

    // Goes from the cell to the grid's local space, then to the world and through the main camera
    // to the screen.
    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = game.grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(game.grids->GetNode()->TransformPoint(local));
    }

    void Tap(Vec2 point) {
        GameSession::Deliver({0, Type::Down, point});
        session.Step();
        GameSession::Deliver({0, Type::Up, point});
        session.Step();
    }

    void Slide(Coord from, Coord to) {
        GameSession::Deliver({0, Type::Down, ScreenOf(from)});
        session.Step();
        // Four moves at a quarter, half, three quarters and the full way, one a frame, so the
        // block is dragged and does not jump.
        for (int i = 1; i <= 4; ++i) {
            GameSession::Deliver(
                {0, Type::Move,
                 Vec2::Lerp(ScreenOf(from), ScreenOf(to), static_cast<float>(i) / 4)});
            session.Step();
        }
        GameSession::Deliver({0, Type::Up, ScreenOf(to)});
        session.Step();
    }

    bool Waits() const { return game.GetGameState() == GameState::Wait; }

    GameSession session;
    Game& game;
};

TEST_F(FirstRunTest, TheTutorialIsPlayedThroughThePointerAndBecomesARound) {
    ASSERT_FALSE(PublicDataController::Ins()->isFinishTutorial.Value());
    GameController::Ins()->OnStart();
    ASSERT_EQ(game.GetStartType(), StartType::Tutorial);
    ASSERT_TRUE(session.StepUntil([&] { return Waits(); }, 600));
    Tutorial* tutorial = nullptr;
    for (Node* root : Engine::Current().Roots()) {
        // Keeps the first tutorial found and skips the search in the remaining roots.
        tutorial = tutorial != nullptr ? tutorial : root->GetComponentInChildren<Tutorial>();
    }
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->GetNode()->ActiveInHierarchy());

    // Another cat does not move; the taught one does.
    Slide({0, 1}, {2, 1});
    // The result is ignored on purpose: up to 30 frames give a wrongly accepted move time to show
    // before the step is checked.
    session.StepUntil([&] { return !Waits(); }, 30);
    EXPECT_EQ(game.GetTutorialStep(), TutorialStep::Step1);
    Slide({5, 1}, {3, 1});
    EXPECT_EQ(game.GetTutorialStep(), TutorialStep::Step2);
    ASSERT_TRUE(session.StepUntil([&] { return Waits(); }, 600));

    Popup* dialog = Popup::Find("Tutorial");
    ASSERT_TRUE(session.StepUntil([&] { return dialog->IsShown(); }, 60));
    Node* next = dialog->GetNode()->Find("Continue");
    Vec2 button = Camera::Main().WorldToScreenPoint(next->Position());
    // Being shown is not enough for a tap: the button must also be the topmost thing at that
    // point.
    ASSERT_TRUE(session.StepUntil([&] { return EventSystem::Raycast(button) == next; }, 60));
    Tap(button);
    ASSERT_TRUE(tutorial->step3->ActiveInHierarchy());

    // A point on the vertical middle line of the 1080 wide screen; the preview needs no particular
    // button.
    Tap({540, 1500});
    session.StepUntil([&] { return !tutorial->GetNode()->ActiveInHierarchy(); }, 60);
    EXPECT_FALSE(tutorial->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(PublicDataController::Ins()->isFinishTutorial.Value());
    EXPECT_EQ(game.GetStartType(), StartType::New);
    EXPECT_TRUE(SaveStore::Default().KeyExists("game_data"));
    EXPECT_TRUE(game.Data.CanRecover());
    EXPECT_GT(game.Data.Score, 0);
}

}  // namespace
}  // namespace tabby::test
