/*
 * Checks how window size sets the canvas scale and how points convert between screen, viewport,
 * canvas and a node's own rectangle. The tests resize the screen or build nodes under the
 * fixture's canvas, then compare the results with values worked out by hand. The return trip from
 * screen to local can fail, so it yields an optional.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/scene/Camera.h"

namespace tabby {
namespace {

class CameraTest : public SceneFixture {};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(CameraTest, TheCanvasCoversTheWindowWithTheDesignAreaCentred) {
    struct Case {
        int width, height;
        float scale;
        Vec2 canvas;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the window
    // divided by it. For 1000 x 1000 that is min(0.926, 0.521), so the canvas is 1920 x 1920.
    const std::vector<Case> cases{
        {1080, 1920, 1, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {2160, 1920, 1, {2160, 1920}},  // wider than the design: bars left and right
        {1080, 2400, 1, {1080, 2400}},  // taller: bars above and below
        {1000, 1000, 1000.0f / 1920, {1920, 1920}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(Screen::Scale(), c.scale) << c.width << "x" << c.height;
        ExpectNear(Screen::CanvasSize(), c.canvas, "canvas size");
        ExpectNear(canvas->Size(), c.canvas, "the root canvas follows the screen");
        ExpectNear(canvas->Position(), c.canvas / 2, "root canvas centre");
    }
}

TEST_F(CameraTest, CornersAndCentreOfARectangleMapBothWaysUnderAScaledLetterboxedWindow) {
    // 1000 x 1000: the design area is scaled by 1000/1920 and letterboxed
    // with 420 canvas units on each side.
    Screen::SetSize(1000, 1000);
    Node* area = canvas->AddChild("area");
    area->SetSize(Screen::DESIGN_SIZE);
    Node* board = area->AddChild("board");
    board->SetSize({800, 1000});
    board->SetAnchoredPosition({40, -200});
    board->SetLocalScale({0.9f, 0.9f});
    const Camera& camera = Camera::Main();

    float k = 1000.0f / 1920;
    // The canvas is 1920 square with its middle at 960, and the board sits (40, -200) from there,
    // so its centre is (1000, 760) canvas units, or about (520.8, 395.8) pixels.
    Vec2 centre{(960 + 40) * k, (960 - 200) * k};
    struct Case {
        const char* name;
        Vec2 local;
        Vec2 screen;
    };
    // Half of 800 x 1000 is (400, 500); the board's 0.9 scale makes it (360, 450) canvas units,
    // which is (187.5, 234.375) pixels after k.
    const std::vector<Case> cases{
        {"centre", {0, 0}, centre},
        {"bottom-left", {-400, -500}, centre + Vec2{-360, -450} * k},
        {"top-left", {-400, 500}, centre + Vec2{-360, 450} * k},
        {"top-right", {400, 500}, centre + Vec2{360, 450} * k},
        {"bottom-right", {400, -500}, centre + Vec2{360, -450} * k},
    };
    for (const Case& c : cases) {
        Vec2 screen = camera.WorldToScreenPoint(board->TransformPoint(c.local));
        ExpectNear(screen, c.screen, c.name);
        auto local = camera.ScreenPointToLocalPointInRectangle(*board, c.screen);
        ASSERT_TRUE(local.has_value()) << c.name;
        ExpectNear(*local, c.local, c.name);
        // Pulled in by one percent so that rounding at the exact edge cannot decide the result.
        Vec2 justInside = camera.WorldToScreenPoint(board->TransformPoint(c.local * 0.99f));
        EXPECT_TRUE(camera.RectangleContainsScreenPoint(*board, justInside)) << c.name;
    }
    // The scaled half width is 360, so 370 lies just past the right edge.
    EXPECT_FALSE(camera.RectangleContainsScreenPoint(*board, centre + Vec2{370, 0} * k));
    ExpectNear(camera.ScreenToViewportPoint({500, 250}), {0.5f, 0.25f}, "viewport");
    ExpectNear(camera.WorldToViewportPoint(Screen::CanvasSize() / 2), {0.5f, 0.5f},
               "viewport of the centre");
}

TEST_F(CameraTest, TheConversionReportsFailureForACollapsedRectangleOrABadPoint) {
    Node* board = Box(canvas, "board", {}, {800, 1000});
    const Camera& camera = Camera::Main();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(
        camera.ScreenPointToLocalPointInRectangle(*board, {std::nanf(""), 10}).has_value());
    EXPECT_FALSE(camera.ScreenPointToLocalPointInRectangle(*board, {10, inf}).has_value());
    EXPECT_TRUE(camera.ScreenPointToLocalPointInRectangle(*board, {-50, 5000})
                    .has_value());  // off the rectangle is fine

    // With no width left, many local points fall on one screen point, so there is no inverse to
    // apply.
    canvas->SetLocalScale({0, 1});
    EXPECT_FALSE(camera.ScreenPointToLocalPointInRectangle(*board, {540, 960}).has_value());
    EXPECT_FALSE(camera.RectangleContainsScreenPoint(*board, {540, 960}));
}

}  // namespace
}  // namespace tabby
