/*
 * Checks how the arrow, Tab and Enter keys are shared between the board, the buttons and a text
 * box. Keys are fed into the static Input and take effect when the session or engine is stepped;
 * the tests then read who holds the focus from ButtonFocus, BoardKeys and InputField, which keep
 * it separately. Most of the checks concern the handover: a dialog or Tab takes the arrows from
 * the board, and closing the dialog or a second Tab gives them back.
 */
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "core/BoardKeys.h"
#include "core/Game.h"
#include "engine/input/Input.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Popup.h"
#include "ui/dialogs/KLPassUI.h"
#include "ui/scenes/DialogShowcase.h"
#include "ui/scenes/RoundScene.h"
#include "ui/widgets/ButtonFocus.h"
#include "ui/widgets/FocusRing.h"

namespace tabby::test {
namespace {

class ButtonFocusTest : public ::testing::Test {
protected:
    // The comma operator registers the scene before the session is built with its name. The
    // session then has its roots, and the body searches them for the focus component; focus stays
    // null if no root has one.
    ButtonFocusTest() : session((RegisterRoundScene(), "Game"), 2, 1080, 1920, 1.0f / 60.0f) {
        for (Node* root : Engine::Current().Roots()) {
            if (auto* found = root->GetComponent<ButtonFocus>()) {
                focus = found;
            }
        }
    }

    // Takes two frames: one sees the key go down, the next sees it released. Without the step
    // between them, both changes would fall into one frame.
    void Tap(int key) {
        Input::KeyDown(key);
        session.Step();
        Input::KeyUp(key);
        session.Step();
    }

    // Gives an empty string when no button has the focus. The component itself must have been
    // found.
    std::string Focused() const {
        return focus->Focused() != nullptr ? focus->Focused()->Name() : "";
    }

    FocusRing* Ring() const { return focus->GetNode()->GetComponentInChildren<FocusRing>(); }

    GameSession session;
    ButtonFocus* focus = nullptr;
};

TEST_F(ButtonFocusTest, TheArrowsMoveBetweenTheTopDialogsButtonsAndEnterPresses) {
    ASSERT_NE(focus, nullptr);
    Game& game = session.GetGame();
    ASSERT_TRUE(session.StepUntil([&] { return game.GetGameState() == GameState::Wait; }, 1000));
    Popup* pause = Popup::Find("Pause");
    ASSERT_NE(pause, nullptr);
    pause->Show();
    // The condition is never true, so this always runs 30 frames, half a second for the dialog to
    // open.
    session.StepUntil([] { return false; }, 30);
    EXPECT_FALSE(game.GetNode()->GetComponent<BoardKeys>()->TakesKeys());

    // The first key brings the focus to the button nearest the middle.
    Tap(Input::DOWN_KEY);
    EXPECT_EQ(Focused(), "Restart");
    ASSERT_NE(Ring(), nullptr);
    EXPECT_EQ(Ring()->Target(), focus->Focused());
    // From top to bottom the column is Continue, Restart, Home, Feedback, and the walk starts on
    // Restart. Pressing down on Feedback or up on Continue stays put instead of wrapping round,
    // and left finds nothing beside Feedback.
    struct Step {
        int key;
        const char* focused;
    };
    // The board's buttons lie under the dialog: the focus stays on it.
    for (Step step : {Step{Input::DOWN_KEY, "Home"}, Step{Input::DOWN_KEY, "Feedback"},
                      Step{Input::DOWN_KEY, "Feedback"}, Step{Input::LEFT_KEY, "Feedback"},
                      Step{Input::UP_KEY, "Home"}, Step{Input::UP_KEY, "Restart"},
                      Step{Input::UP_KEY, "Continue"}, Step{Input::UP_KEY, "Continue"}}) {
        Tap(step.key);
        EXPECT_EQ(Focused(), step.focused);
    }
    // The walk ended on Continue, so that is the button Enter presses.
    Tap(Input::ENTER_KEY);
    session.StepUntil([] { return false; }, 30);
    EXPECT_FALSE(pause->GetNode()->ActiveSelf()) << "Continue did not close the dialog";
    // Back on the board, the arrows are the board's and the ring leaves the buttons.
    EXPECT_TRUE(game.GetNode()->GetComponent<BoardKeys>()->TakesKeys());
    Tap(Input::DOWN_KEY);
    EXPECT_EQ(focus->Focused(), nullptr);
    EXPECT_TRUE(game.GetNode()->GetComponent<BoardKeys>()->Focus().has_value());
}

TEST_F(ButtonFocusTest, TabLendsTheArrowsToTheButtonsAroundTheBoardAndTakesThemBack) {
    Game& game = session.GetGame();
    auto& keys = *game.GetNode()->GetComponent<BoardKeys>();
    // Waits for the board to take the keys, since Tab is tested as taking them away.
    ASSERT_TRUE(session.StepUntil([&] { return keys.TakesKeys(); }, 1000));
    Tap(Input::TAB_KEY);
    EXPECT_FALSE(keys.TakesKeys());
    // From the middle of the screen the nearest is the hint, then the pause above it.
    Tap(Input::UP_KEY);
    EXPECT_EQ(Focused(), "Hint");
    Tap(Input::UP_KEY);
    EXPECT_EQ(Focused(), "Pause");
    Tap(Input::DOWN_KEY);
    EXPECT_EQ(Focused(), "Hint");
    Tap(Input::ENTER_KEY);
    session.Step();
    // Enter went to the focused button and not to the board, which uses the same key to pick up
    // and drop blocks.
    EXPECT_EQ(game.Hints(), 1) << "Enter did not press the hint button";
    // None of the arrows pressed since Tab gave the board a focus cell.
    EXPECT_FALSE(keys.Focus()) << "the board moved with the buttons";
    Tap(Input::TAB_KEY);
    EXPECT_TRUE(keys.TakesKeys());
    Tap(Input::DOWN_KEY);
    EXPECT_EQ(focus->Focused(), nullptr);
    EXPECT_TRUE(keys.Focus().has_value());
}

TEST_F(ButtonFocusTest, EnterOnATextBoxTakesTheTypingAndItsSpacesStayText) {
    KLPassUI::Show("", nullptr, KLPassUIType::Login);
    session.StepUntil([] { return false; }, 60);
    Tap(Input::DOWN_KEY);
    ASSERT_NE(focus->Focused(), nullptr);
    // The limit of eight presses makes a dialog without a reachable text box fail at the assertion
    // below instead of looping for ever.
    for (int i = 0; i < 8 && focus->Focused()->GetComponent<InputField>() == nullptr; ++i) {
        Tap(Input::UP_KEY);
    }
    Node* box = focus->Focused();
    auto* field = box->GetComponent<InputField>();
    ASSERT_NE(field, nullptr) << "no text box above " << box->Name();
    Tap(Input::ENTER_KEY);
    // InputField keeps its own focus, apart from the ring's, so the two can point at different
    // nodes from here on.
    ASSERT_EQ(InputField::Focused(), field);
    // The ring may go on to a button while the box takes the typing.
    for (int i = 0; i < 8 && focus->Focused()->GetComponent<Button>() == nullptr; ++i) {
        Tap(Input::DOWN_KEY);
    }
    auto* button = focus->Focused()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->OnClick().Add([&clicks] { ++clicks; });
    // A keyboard sends a space both as a key and as text. Both arrive in the same frame here, with
    // the ring on a button and the typing in the box: the text must reach the box and the key must
    // not press the button.
    Input::KeyDown(Input::SPACE_KEY);
    Input::TypeText(" ");
    session.Step();
    Input::KeyUp(Input::SPACE_KEY);
    session.Step();
    EXPECT_EQ(field->Content(), " ");
    EXPECT_EQ(clicks, 0) << "the space pressed " << button->GetNode()->Name();
    EXPECT_EQ(InputField::Focused(), field);
    // Enter, unlike space, still presses the button under the ring while the box has the typing.
    Tap(Input::ENTER_KEY);
    EXPECT_EQ(clicks, 1) << "Enter did not press " << button->GetNode()->Name();
}

// A dialog shown alone, as --scene Popup/... shows it, takes the keys too.
TEST(ButtonFocusShowcaseTest, ADialogShownAloneTakesTheKeys) {
    // Screen and Input are static and outlive a test, so both are set before the engine is built
    // by hand.
    Screen::SetSize(1080, 1920);
    Input::Reset();
    Engine engine;
    HeadlessFrontEnd frontEnd;
    engine.SetFrontEnd(&frontEnd);
    RegisterDialogShowcase();
    Scenes::Load("Popup/Pause");
    auto step = [&engine](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0f / 60.0f);
        }
    };
    step(30);
    Input::KeyDown(Input::DOWN_KEY);
    step(1);
    Input::KeyUp(Input::DOWN_KEY);
    step(1);
    // Searched only after the steps, once the loaded scene has its roots.
    ButtonFocus* focus = nullptr;
    for (Node* root : engine.Roots()) {
        if (auto* found = root->GetComponent<ButtonFocus>()) {
            focus = found;
        }
    }
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->Name(), "Restart");
    // The front end is declared after the engine and so destroyed before it; the engine must let
    // go of the pointer first.
    engine.SetFrontEnd(nullptr);
}

}  // namespace
}  // namespace tabby::test
