/*
 * Checks how ScreenFit lays out the game area, the edge bars and the safe area for different
 * screens. Fit sets the screen first and then builds and activates a ScreenFit, which does its
 * layout on activation. The tests read node sizes straight afterwards, in canvas units, which
 * differ from pixels whenever the canvas is scaled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ViewStackFixture.h"
#include "engine/scene/Screen.h"
#include "ui/views/ScreenFit.h"

namespace tabby {
namespace {

// Screen's size and safe area are static and outlive a test, so the destructor puts the usual 1080
// x 1920 back for the tests that follow.
class ScreenFitTest : public ViewStackFixture {
protected:
    ~ScreenFitTest() override {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea({0, 0, 1080, 1920});
    }

    // A screen fit over a root canvas, made once the screen has `w` x `h` pixels
    // (all of them safe unless `safe` is given).
    ScreenFit* Fit(int w, int h, std::optional<Rect> safe = std::nullopt) {
        Screen::SetSize(w, h);
        Screen::SetSafeArea(
            safe.value_or(Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}));
        Node* root = engine.CreateRoot("Fit");
        // The layout runs on activation, so the node stays inactive until the canvas and the parts
        // are assigned.
        root->SetActive(false);
        auto* fit = root->AddComponent<ScreenFit>();
        fit->canvas = root->AddComponent<Canvas>();
        fit->GameArea = root->AddChild("GameArea");
        // The safe area is a child of the game area and is placed relative to it, while the four
        // edges are children of the root.
        fit->SafeArea = fit->GameArea->AddChild("SafeArea");
        fit->LeftEdge = root->AddChild("Left");
        fit->RightEdge = root->AddChild("Right");
        fit->TopEdge = root->AddChild("Top");
        fit->BottomEdge = root->AddChild("Bottom");
        root->SetActive(true);
        return fit;
    }
};

TEST_F(ScreenFitTest, BarsFillTheScreenOutsideTheSupportedShapes) {
    struct Case {
        int w, h;
        bool sides, topAndBottom;
        Vec2 area;
        float bar;
    };
    // 2436 / 1125 is the tallest shape, 4:3 the widest.
    const Case cases[] = {
        {1080, 1920, false, false, {1080, 1920}, 0},
        {1080,
         2640,
         false,
         true,
         {1080, 1080 * 2436.0f / 1125},
         (2640 - 1080 * 2436.0f / 1125) / 2},
        {1536, 2048, false, false, {1440, 1920}, 0},
        {2048, 1536, true, false, {1440, 1920}, (2560 - 1440) / 2.0f},
        {1920, 1080, true, false, {1440, 1920}, (1920 * 1920 / 1080.0f - 1440) / 2},
    };
    // For 1080 x 2640 the area may be 1080 * 2436 / 1125 = 2338.6 high, which leaves 301.4, or
    // 150.7 for each bar. For 2048 x 1536 the canvas is 1920 high and 2560 wide, so a 1440 wide
    // area leaves 560 on each side. 1536 x 2048 is exactly the widest shape and gets no bars.
    for (const Case& c : cases) {
        std::string screen = std::to_string(c.w) + " x " + std::to_string(c.h);
        ScreenFit* fit = Fit(c.w, c.h);
        ASSERT_TRUE(fit->Fited()) << screen;
        EXPECT_EQ(fit->LeftEdge->ActiveSelf(), c.sides) << screen;
        EXPECT_EQ(fit->RightEdge->ActiveSelf(), c.sides) << screen;
        EXPECT_EQ(fit->TopEdge->ActiveSelf(), c.topAndBottom) << screen;
        EXPECT_EQ(fit->BottomEdge->ActiveSelf(), c.topAndBottom) << screen;
        EXPECT_NEAR(fit->GameArea->Size().x, c.area.x, 0.5f) << screen;
        EXPECT_NEAR(fit->GameArea->Size().y, c.area.y, 0.5f) << screen;
        // Bar sizes are compared only where bars are active.
        if (c.sides) {
            EXPECT_NEAR(fit->LeftEdge->Size().x, c.bar, 0.5f) << screen;
        }
        if (c.topAndBottom) {
            EXPECT_NEAR(fit->TopEdge->Size().y, c.bar, 0.5f) << screen;
        }
        // A living ScreenFit reacts to a new screen size, so each case removes its own before the
        // next one sets the screen.
        Destroy(fit->GetNode());
    }
}

TEST_F(ScreenFitTest, ANewScreenSizeFitsAgain) {
    ScreenFit* fit = Fit(1080, 1920);
    EXPECT_FALSE(fit->LeftEdge->ActiveSelf());
    Screen::SetSize(2048, 1536);
    // No step is run in between: the new size takes effect within SetSize.
    EXPECT_TRUE(fit->LeftEdge->ActiveSelf());
    EXPECT_NEAR(fit->GameArea->Size().x, 1440, 0.5f);
}

TEST_F(ScreenFitTest, TheSafeAreaKeepsTheDesignSizeInsideTheDevicesSafeArea) {
    // A notch of 240 pixels at the top and a bar of 200 at the bottom, both
    // reaching into the game area.
    ScreenFit* fit = Fit(1080, 2640, Rect{0, 200, 1080, 2200});
    Node* safe = fit->SafeArea;
    Vec2 area = fit->GameArea->Size();
    // The safe area reaches inside the game area, whose top and bottom are
    // (2640 - area.y) / 2 pixels from the screen's.
    float inset = (2640 - area.y) / 2;
    // Heights are measured from the screen's centre: top is 1320 - 240 = 1080 and bottom is 200 -
    // 1320 = -1120, which puts the middle at -20.
    float top = 2640 / 2.0f - 240;
    float bottom = 200 - 2640 / 2.0f;
    ASSERT_LT(inset, 200) << "the safe area lies inside the game area";
    EXPECT_NEAR(safe->AnchoredPosition().y, (top + bottom) / 2, 0.5f);
    float s = safe->LocalScale().x;
    // The free height is 2200, and 2200 / 1920 is above 1, so the scale stops at 1 and the node
    // itself grows to 2200. With less than 1920 free, the scale would drop below 1.
    EXPECT_NEAR(s, std::min(1.0f, (top - bottom) / 1920), 0.001f);
    EXPECT_NEAR(safe->Size().y * s, top - bottom, 0.5f);
}

TEST_F(ScreenFitTest, AWideShapeTallerThanTheTallShapeIsRefused) {
    Screen::SetSize(1080, 1920);
    Node* root = engine.CreateRoot("Fit");
    root->SetActive(false);
    auto* fit = root->AddComponent<ScreenFit>();
    fit->canvas = root->AddComponent<Canvas>();
    for (Node** edge :
         {&fit->GameArea, &fit->LeftEdge, &fit->RightEdge, &fit->TopEdge, &fit->BottomEdge}) {
        *edge = root->AddChild("Part");
    }
    // Width 1 to height 3 is narrower than the tall limit of 1125 to 2436, so the two limits cross
    // and no shape lies between them. ScreenFit then reports not fitted and logs the reason.
    fit->Wide = {1, 3};
    root->SetActive(true);
    EXPECT_FALSE(fit->Fited());
    EXPECT_NE(LogText().find("ScreenFit: Tall rate < Wide rate!"), std::string::npos);
}

}  // namespace
}  // namespace tabby
