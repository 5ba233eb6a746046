/*
 * Runs the same pointer scenarios over three button feedback components, which tween scale,
 * position or rotation. Kinds() describes each as a set of functions and expected values, so one
 * loop can cover them all. Each scenario sends pointer events, lets the tween finish and compares
 * the value read with the expected look. The later tests cover timing and a separate tween target
 * with the scale component alone.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/time/Time.h"
#include "ui/widgets/UIButtonOffset.h"
#include "ui/widgets/UIButtonRotation.h"
#include "ui/widgets/UIButtonScale.h"

namespace tabby {
namespace {

// What a feedback kind moves, read as two numbers.
struct Kind {
    const char* name;
    std::function<void(Node*)> add;  // adds the component with its defaults or a setting
    std::function<Vec2(const Node*)> read;
    // Gives the node a look other than the default, so that going back to it can be told from a
    // reset to the default.
    std::function<void(Node*)> setFirst;
    Vec2 first;
    Vec2 hover;
    Vec2 pressed;
};

Vec2 Rotation(const Node* n) {
    return {n->LocalRotation(), 0};
}

// Scale targets are absolute: a button at 1.2 goes to 1 on hover and 0.95 when pressed. Offset and
// rotation add to the first look: (10, 20) becomes (12, 18) when pressed, and 30 degrees becomes
// 30 + 5 = 35 on hover and 30 - 10 = 20 when pressed.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds{
        {"scale",
         [](Node* n) { n->AddComponent<UIButtonScale>(); },
         [](const Node* n) { return n->LocalScale(); },
         [](Node* n) { n->SetLocalScale({1.2f, 1.2f}); },
         {1.2f, 1.2f},
         {1, 1},
         {0.95f, 0.95f}},
        {"offset",
         [](Node* n) { n->AddComponent<UIButtonOffset>(); },
         [](const Node* n) { return n->LocalPosition(); },
         [](Node* n) { n->SetLocalPosition({10, 20}); },
         {10, 20},
         {10, 20},
         {12, 18}},
        {"rotation",
         [](Node* n) {
             auto* rotation = n->AddComponent<UIButtonRotation>();
             rotation->hover = 5;
             rotation->pressed = -10;
         },
         Rotation,
         [](Node* n) { n->SetLocalRotation(30); },
         {30, 0},
         {35, 0},
         {20, 0}},
    };
    return kinds;
}

class UIButtonFeedbackTest : public SceneFixture {
protected:
    Node* Button(const Kind& kind) {
        Node* node = Box(canvas, kind.name, {}, {300, 120});
        // Must come before the component is added, because the look found on the node then is the
        // one it returns to.
        kind.setFirst(node);
        kind.add(node);
        return node;
    }
    // Long enough for the longest default tween, 0.2 s.
    void Settle() { runner.RunFor(0.25); }
    // Compares with a tolerance, since the values come out of float tweens; the label tells which
    // kind failed.
    static void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    }
    // The button sits at the canvas centre; this is off it.
    static constexpr Vec2 AWAY{0, 600};
};

TEST_F(UIButtonFeedbackTest, ATapGoesToHoverThenPressedThenBackToTheFirstLook) {
    for (const Kind& kind : Kinds()) {
        Node* node = Button(kind);
        runner.Step();
        EventSystem::PointerMove(At({}));
        Settle();
        ExpectNear(kind.read(node), kind.hover, std::string(kind.name) + " hover");
        EventSystem::PointerDown(At({}));
        Settle();
        ExpectNear(kind.read(node), kind.pressed, std::string(kind.name) + " pressed");
        // The pointer is still over the button, yet the release leads to the first look and not to
        // the hover look.
        EventSystem::PointerUp(At({}));
        Settle();
        ExpectNear(kind.read(node), kind.first, std::string(kind.name) + " released");
        // The next kind's button takes the same place, so the pointer leaves first and its move
        // onto that button is a new entry.
        EventSystem::PointerMove(At(AWAY));
        Destroy(node);
    }
}

TEST_F(UIButtonFeedbackTest, LeavingTheButtonGoesBackToTheFirstLook) {
    for (const Kind& kind : Kinds()) {
        Node* node = Button(kind);
        EventSystem::PointerDown(At({}));
        Settle();
        // The pointer leaves while still held down, so the return is caused by the exit and not by
        // a release.
        EventSystem::PointerMove(At(AWAY));
        Settle();
        ExpectNear(kind.read(node), kind.first, kind.name);
        EventSystem::PointerUp(At(AWAY));
        Destroy(node);
    }
}

TEST_F(UIButtonFeedbackTest, ThePressTweenIsLinearOverItsDurationAndRunsWhilePaused) {
    Time::SetTimeScale(0);
    Node* node = Box(canvas, "Button", {}, {300, 120});
    node->AddComponent<UIButtonScale>()->duration = 0.5f;
    EventSystem::PointerDown(At({}));
    runner.Step();  // the tween begins in the next frame
    runner.RunFor(0.25);
    // Halfway through the 0.5 s the scale is 1 - 0.05 * 0.25 / 0.5 = 0.975. The tween moves 0.1
    // per second, so the tolerance of 0.002 allows for 0.02 s of frame timing.
    EXPECT_NEAR(node->LocalScale().x, 0.975f, 0.002f);
    // Brings the total to 0.55 s, past the end of the tween, where the value must be exact.
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.95f);
}

TEST_F(UIButtonFeedbackTest, AButtonHiddenMidTweenComesBackWithItsFirstLook) {
    for (const Kind& kind : Kinds()) {
        Node* node = Button(kind);
        EventSystem::PointerDown(At({}));
        // Three frames leave the tween partway, so hiding has to cut it short.
        runner.Run(3);
        node->SetActive(false);
        // Checked without running a frame: hiding itself restores the look.
        ExpectNear(kind.read(node), kind.first, kind.name);
        // Time passes both while hidden and after showing again, to prove that the interrupted
        // tween does not resume.
        Settle();
        node->SetActive(true);
        Settle();
        ExpectNear(kind.read(node), kind.first, kind.name);
        EventSystem::PointerUp(At({}));
        Destroy(node);
    }
}

TEST_F(UIButtonFeedbackTest, TheTweenTargetIsMovedInsteadOfTheButton) {
    Node* node = Box(canvas, "Button", {}, {300, 120});
    Node* icon = Box(node, "Icon", {}, {80, 80});
    // Unlike the button's own scale of 1, so the last check shows that the first look was taken
    // from the icon.
    icon->SetLocalScale({2, 2});
    // The target has to be set before the component is enabled, so the button is inactive
    // meanwhile.
    node->SetActive(false);
    node->AddComponent<UIButtonScale>()->tweenTarget = icon;
    node->SetActive(true);
    EventSystem::PointerDown(At({}));
    Settle();
    ExpectNear(icon->LocalScale(), {0.95f, 0.95f}, "icon pressed");
    ExpectNear(node->LocalScale(), {1, 1}, "button");
    EventSystem::PointerUp(At({}));
    Settle();
    ExpectNear(icon->LocalScale(), {2, 2}, "icon released");
}

}  // namespace
}  // namespace tabby
