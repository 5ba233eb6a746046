/*
 * Checks where FullScreen panels end up when ScreenFit has fitted the game to a tall screen with
 * unsafe ends. Each panel is made under an offset holder, and its world rectangle is compared with
 * those of the safe area and the game area.
 */
#include <gtest/gtest.h>

#include "engine/SceneFixture.h"
#include "engine/scene/Screen.h"
#include "ui/views/FullScreen.h"
#include "ui/views/ScreenFit.h"

namespace tabby {
namespace {

// A tall screen with a notch, fitted; panels under a node of their own.
class FullScreenTest : public SceneFixture {
protected:
    FullScreenTest() {
        Screen::SetSize(1080, 2640);
        // Leaves 200 free at one end and 2640 - 2400 = 240 at the other; the unequal margins would
        // show up two swapped ends.
        Screen::SetSafeArea({0, 200, 1080, 2200});
        Node* root = engine.CreateRoot("Fit");
        root->SetActive(false);
        fit = root->AddComponent<ScreenFit>();
        fit->canvas = root->AddComponent<Canvas>();
        fit->GameArea = root->AddChild("GameArea");
        fit->SafeArea = fit->GameArea->AddChild("SafeArea");
        for (Node** edge : {&fit->LeftEdge, &fit->RightEdge, &fit->TopEdge, &fit->BottomEdge}) {
            *edge = root->AddChild("Edge");
        }
        // Switched on only now, when all the fields of ScreenFit are filled in.
        root->SetActive(true);
        holder = fit->SafeArea->AddChild("Holder");
        // A panel that merely followed its parent would be off by 30 and 40, far beyond the 0.5
        // that ExpectNear allows.
        holder->SetAnchoredPosition({30, -40});
    }
    // The screen settings are static and outlive the fixture, so they are put back for the tests
    // that follow.
    ~FullScreenTest() override {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea({0, 0, 1080, 1920});
    }

    static Rect WorldRect(const Node* node) {
        auto c = node->WorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    static void ExpectNear(Rect a, Rect b) {
        EXPECT_NEAR(a.x, b.x, 0.5f);
        EXPECT_NEAR(a.y, b.y, 0.5f);
        EXPECT_NEAR(a.width, b.width, 0.5f);
        EXPECT_NEAR(a.height, b.height, 0.5f);
    }

    FullScreen* Panel(bool toTop, bool toBottom) {
        Node* node = holder->AddChild("Panel");
        // Inactive while the flags are set, so that the panel first wakes with its final choice of
        // sides.
        node->SetActive(false);
        auto* panel = node->AddComponent<FullScreen>();
        panel->ExtendToTop = toTop;
        panel->ExtendToBottom = toBottom;
        node->SetActive(true);
        return panel;
    }

    ScreenFit* fit = nullptr;
    Node* holder = nullptr;
};

TEST_F(FullScreenTest, APanelCoversTheSafeArea) {
    ExpectNear(WorldRect(Panel(false, false)->GetNode()), WorldRect(fit->SafeArea));
}

TEST_F(FullScreenTest, APanelReachesTheGameAreasEdgeOnTheSidesItExtendsTo) {
    Rect safe = WorldRect(fit->SafeArea);
    Rect game = WorldRect(fit->GameArea);
    // Without a gap at both ends, an extended panel and a plain one would look the same.
    ASSERT_GT(safe.y, game.y + 1);
    ASSERT_LT(safe.y + safe.height, game.y + game.height - 1);
    // With a game area from 0 to 100 and a safe area from 10 to 80, reaching the top gives a
    // height of 100 - 10 = 90, and reaching the bottom 80 - 0 = 80.
    ExpectNear(WorldRect(Panel(true, false)->GetNode()),
               {safe.x, safe.y, safe.width, game.y + game.height - safe.y});
    ExpectNear(WorldRect(Panel(false, true)->GetNode()),
               {safe.x, game.y, safe.width, safe.y + safe.height - game.y});
}

}  // namespace
}  // namespace tabby
