/*
 * Builds small scenes under the fixture's canvas, steps a frame and compares the calls recorded by
 * the null renderer with values worked out by hand: order, colour, clip, vertices and text boxes.
 * The native size test needs no frame and looks at the node alone. Nodes sit relative to their
 * parent's middle on a 1080 x 1920 design canvas with y upwards, while clips are in window pixels
 * with y downwards. Tests that halve the window to 540 x 960 would expose a missing scale or flip.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/draw/Texture.h"
#include "engine/resources/Sprites.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/Text.h"

namespace tabby {
namespace {

using Kind = NullRenderer::Call::Kind;

class SceneDrawerTest : public SceneFixture {
protected:
    // Changes to the scene show up only after this step. The result refers to the renderer's own
    // list, which starts over with the next frame, so read it before calling again.
    const std::vector<NullRenderer::Call>& Frame() {
        runner.Step();
        return frontEnd.GetRenderer().Calls();
    }
    // The window-pixel extent of a call's triangles.
    static Rect Bounds(const NullRenderer::Call& call) {
        // Starting values lie beyond any coordinate used here, so the first vertex replaces them.
        // A call without triangles would give a width of -2e9, not zero.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Vertex& v : call.triangles) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

TEST_F(SceneDrawerTest, GraphicsDrawInTreeOrderWithinSortingOrderAndSkipInactiveOnes) {
    Node* top = Box(canvas, "top", {}, {100, 100});
    top->GetComponent<Image>()->SetSprite("top");
    auto* sorting = top->AddComponent<Canvas>();
    sorting->SetOverrideSorting(true);
    // Created first but expected last: the sorting order outranks the place in the tree.
    sorting->SetSortingOrder(5);
    Node* parent = Box(canvas, "parent", {}, {100, 100});
    parent->GetComponent<Image>()->SetSprite("parent");
    Box(parent, "child", {}, {50, 50})->GetComponent<Image>()->SetSprite("child");
    Node* hidden = Box(canvas, "hidden", {}, {50, 50});
    hidden->GetComponent<Image>()->SetSprite("hidden");
    hidden->SetActive(false);

    std::vector<std::string> order;
    for (const auto& call : Frame()) {
        order.push_back(call.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child", "top"}));
}

TEST_F(SceneDrawerTest, CanvasGroupsMultiplyTheAlphaOfEverythingBelowThem) {
    Node* outer = canvas->AddChild("outer");
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* inner = Box(outer, "inner", {}, {100, 100});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    inner->GetComponent<Image>()->SetColor(Color::Hex(0xff0000, 0.8f));

    const auto& calls = Frame();
    // The outer node has no graphic of its own, so only the inner image is drawn.
    ASSERT_EQ(calls.size(), 1u);
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2. Red stays 1, so the
    // colour is not premultiplied.
    EXPECT_FLOAT_EQ(calls[0].triangles[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(calls[0].triangles[0].color.r, 1);

    // At zero alpha the image is left out of the frame altogether, not drawn transparent.
    outer->GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SceneDrawerTest, ARectClipLimitsItsSubtreeToItsOwnOrAnotherNodesRectangle) {
    Screen::SetSize(540, 960);  // half a pixel per unit: the clip is in window pixels
    Node* window = Box(canvas, "window", {0, 100}, {400, 200});
    window->AddComponent<RectClip>();
    // Larger than the window on both axes, so its own rectangle could not pass for the expected
    // clip.
    Box(window, "inside", {}, {600, 600})->GetComponent<Image>()->SetSprite("inside");
    Node* nested = Box(window, "nested", {200, 0}, {200, 400});
    nested->AddComponent<RectClip>();
    nested->GetComponent<Image>()->SetSprite("nested");
    Node* lent = Box(canvas, "lent", {-300, -600}, {100, 100});
    lent->GetComponent<Image>()->SetSprite("lent");
    // Held weakly, so the borrowed node can be destroyed while this clip lives on, as happens
    // below.
    lent->AddComponent<RectClip>()->area = Weak<Node>(window);
    Box(canvas, "after", {}, {50, 50})->GetComponent<Image>()->SetSprite("after");

    std::map<std::string, std::optional<Rect>> clips;
    for (const auto& call : Frame()) {
        // Keyed by sprite name, so every graphic here needs a different one or a later call would
        // overwrite an earlier clip.
        clips[call.name] = call.clip;
    }
    // The window spans canvas x 340 to 740 and y 960 to 1160 from the bottom:
    // window pixels 170 to 370 across, 380 to 480 down.
    const Rect windowPixels{170, 380, 200, 100};
    EXPECT_EQ(clips.at(""), windowPixels);  // the window's own image
    EXPECT_EQ(clips.at("inside"), windowPixels);
    // Nested clips intersect. This one spans canvas x 640 to 840 and y 860 to 1260; the window
    // leaves 640 to 740 and 960 to 1160, which is 50 x 100 pixels from (320, 380).
    EXPECT_EQ(clips.at("nested"), (Rect{320, 380, 50, 100}));
    EXPECT_EQ(clips.at("lent"), windowPixels);
    EXPECT_EQ(clips.at("after"), std::nullopt);

    // A clip whose area is gone falls back to its own node.
    Destroy(window);
    const auto& calls = Frame();
    // The window took its children "inside" and "nested" with it.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "lent");
    // The node's middle is at canvas (240, 360), so it spans x 190 to 290 and y 310 to 410. Halved
    // and measured from the top: 95 and (1920 - 410) / 2 = 755.
    EXPECT_EQ(calls[0].clip, (Rect{95, 755, 50, 50}));
    EXPECT_EQ(calls[1].clip, std::nullopt);
}

TEST_F(SceneDrawerTest, AFilledImageShowsItsShareFromTheLeft) {
    Screen::SetSize(540, 960);  // half the design size: half a pixel per unit
    Node* bar = Box(canvas, "bar", {}, {400, 40});
    auto* image = bar->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);

    const auto& calls = Frame();
    ASSERT_EQ(calls.size(), 1u);
    Rect r = Bounds(calls[0]);
    // The 400-unit bar is 200 pixels wide, centred in 540. The left edge stays at 170 whatever the
    // share.
    EXPECT_FLOAT_EQ(r.x, (540 - 200) * 0.5f);
    EXPECT_FLOAT_EQ(r.width, 100 * 0.5f);
    float maxU = 0;
    for (const Vertex& v : calls[0].triangles) {
        maxU = std::max(maxU, v.uv.x);
    }
    // The texture is cut along with the shape: a quarter of it shows, instead of the whole
    // squeezed into a quarter.
    EXPECT_FLOAT_EQ(maxU, 0.25f);

    image->SetFillAmount(0);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SceneDrawerTest, ASlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    auto info = Sprites::Info("Demo/panel");
    ASSERT_TRUE(info.has_value());
    // The corner sizes below rest on this border of the real sprite file, so a changed file stops
    // the test here.
    ASSERT_FLOAT_EQ(info->left, 32);
    Node* panel = Box(canvas, "panel", {}, {600, 300});
    auto* image = panel->GetComponent<Image>();
    image->SetSprite("Demo/panel");
    image->SetType(Image::Type::Sliced);

    const auto& calls = Frame();
    ASSERT_EQ(calls.size(), 1u);
    // Three columns by three rows of quads, two triangles each.
    ASSERT_EQ(calls[0].triangles.size(), 9u * 6);
    const Vertex* cornerTopRight = &calls[0].triangles[0];
    // The first quad is the bottom-left corner: 32 x 32 units, a third of the sprite.
    Rect corner{1e9f, 1e9f, 0, 0};
    float maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < 6; ++i) {
        const Vertex& v = calls[0].triangles[static_cast<size_t>(i)];
        corner.x = std::min(corner.x, v.position.x);
        corner.y = std::min(corner.y, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    (void)cornerTopRight;
    EXPECT_FLOAT_EQ(maxX - corner.x, 32);
    EXPECT_FLOAT_EQ(maxY - corner.y, 32);
    EXPECT_EQ(calls[0].sprite.width, 96);

    // Borders wider than the rectangle shrink to fit it.
    panel->SetSize({40, 40});
    const auto& small = Frame();
    // Two 32-unit borders would need 64 units; unshrunk they would stick out of the 40-unit panel.
    EXPECT_FLOAT_EQ(Bounds(small[0]).width, 40);
}

TEST_F(SceneDrawerTest, AFilledSlicedSpriteKeepsBothEndsAtAnyShare) {
    // Demo/panel has 32-unit borders: a share narrower than both keeps them whole.
    Node* bar = Box(canvas, "bar", {}, {600, 100});
    auto* image = bar->GetComponent<Image>();
    image->SetSprite("Demo/panel");
    image->SetType(Image::Type::Filled);
    struct Case {
        float share;
        float width;
    };
    // Shares of 600 units: 0.5 gives 300, but 0.05 gives 30 and 0.001 gives 0.6, both raised to
    // the 64 units of the two borders.
    for (const Case& c : {Case{0.5f, 300}, Case{1, 600}, Case{0.05f, 64}, Case{0.001f, 64}}) {
        SCOPED_TRACE(c.share);
        image->SetFillAmount(c.share);
        const auto& calls = Frame();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].triangles.size(), c.width > 64 ? 9u * 6 : 6u * 6)
            << "no middle column once the ends meet";
        Rect r = Bounds(calls[0]);
        EXPECT_FLOAT_EQ(r.x, (1080 - 600) / 2.0f);
        EXPECT_FLOAT_EQ(r.width, c.width);
        float maxU = 0;
        for (const Vertex& v : calls[0].triangles) {
            maxU = std::max(maxU, v.uv.x);
        }
        EXPECT_FLOAT_EQ(maxU, 1) << "the right end is the sprite's own";
    }
    // Zero is the exception to that minimum: not even the ends are drawn.
    image->SetFillAmount(0);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SceneDrawerTest, NativeSizeComesFromTheSpriteFile) {
    Node* cat = Box(canvas, "cat", {}, {10, 10});
    auto* image = cat->GetComponent<Image>();
    image->SetSprite("Demo/cat");
    image->SetNativeSize();
    EXPECT_EQ(cat->Size(), (Vec2{200, 180}));

    image->SetSprite("Demo/no-such-sprite");
    image->SetNativeSize();
    // A sprite that cannot be found leaves the earlier size alone.
    EXPECT_EQ(cat->Size(), (Vec2{200, 180}));
}

TEST_F(SceneDrawerTest, TextsAndRawImagesReachTheRendererWithTheirBoxes) {
    Screen::SetSize(540, 960);
    Node* label = Box(canvas, "label", {}, {400, 100});
    auto* text = label->AddComponent<Text>();
    text->SetContent("Hello");
    text->SetFontSize(40);
    text->SetOutline(Color::Black(), 2);
    Node* picture = Box(canvas, "picture", {}, {64, 64});
    picture->AddComponent<RawImage>()->SetTexture(Texture::FromPixels(1, 1, {255, 0, 0, 255}));

    const auto& calls = Frame();
    // Searched by kind, because the nodes from Box also carry an image that may draw first.
    auto textCall = std::find_if(calls.begin(), calls.end(),
                                 [](const auto& c) { return c.kind == Kind::Text; });
    ASSERT_NE(textCall, calls.end());
    EXPECT_EQ(textCall->text.boxWidth, 200);
    EXPECT_EQ(textCall->text.boxHeight, 50);
    // Only the product is fixed: 40 units at half a pixel each make 20 pixels.
    EXPECT_FLOAT_EQ(textCall->text.fontSize * textCall->text.pixelsPerUnit, 20);
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const auto& c) { return c.kind == Kind::Texture; }));
    // Four bytes fill one RGBA pixel, while 2 x 2 needs sixteen.
    EXPECT_THROW(Texture::FromPixels(2, 2, {0, 0, 0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace tabby
