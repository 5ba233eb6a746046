/*
 * Tests the round's visual effects on nodes built by hand, without loading the scene. The fixture
 * wires a level bar and a combo banner under one root, while the frame and cat tests add their own
 * nodes to it. Effects are started by a direct call or by adding the component, then
 * HeadlessRunner moves time forward and the tests look at colours, alpha, positions and node
 * lifetime between steps.
 */
#include <gtest/gtest.h>

#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/round/CatHead.h"
#include "ui/round/Combo.h"
#include "ui/round/FrameFX.h"
#include "ui/scenes/AudioParts.h"
#include "ui/widgets/LevelProgress.h"

namespace tabby {
namespace {

class RoundEffectsTest : public ::testing::Test {
protected:
    RoundEffectsTest() {
        Node* bar = root->AddChild("Bar");
        // The node stays inactive until its component has its image and texts, so that activation
        // finds the fields filled in. The banner and the cat's head are built in the same order.
        bar->SetActive(false);
        level = bar->AddComponent<LevelProgress>();
        level->progress = bar->AddChild("Fill")->AddComponent<Image>();
        level->progress->SetType(Image::Type::Filled);
        level->leftText = bar->AddChild("Left")->AddComponent<Text>();
        level->rightText = bar->AddChild("Right")->AddComponent<Text>();
        bar->SetActive(true);
        level->ClearProgress();

        Node* banner = root->AddChild("Combo");
        banner->SetActive(false);
        combo = banner->AddComponent<Combo>();
        combo->group = banner->AddComponent<CanvasGroup>();
        combo->text1 = banner->AddChild("Mul")->AddComponent<Text>();
        combo->text2 = banner->AddChild("Name")->AddComponent<Text>();
        AudioDevice::Install(nullptr);
        // Combo plays a sound when it shows, so an audio manager is in place before the banner
        // becomes active.
        BuildAudioManager(root);
        banner->SetActive(true);
    }

    Engine engine;
    HeadlessRunner runner{engine};
    Node* root = engine.CreateRoot("Root");
    LevelProgress* level = nullptr;
    Combo* combo = nullptr;
};

TEST_F(RoundEffectsTest, LevelNumbersTurnWhiteOnceTheFillCoversThem) {
    struct Case {
        float value;
        bool leftWhite;
        bool rightWhite;
    };
    // The values sit on both sides of each switch: the left number turns between 0.02 and 0.03,
    // the right one between 0.88 and 0.89. The left number's outline comes with its white colour.
    for (auto [value, leftWhite, rightWhite] :
         {Case{0.02f, false, false}, Case{0.03f, true, false}, Case{0.88f, true, false},
          Case{0.89f, true, true}}) {
        level->SetValue(value);
        EXPECT_EQ(level->leftText->GetColor() == Color::White(), leftWhite) << value;
        EXPECT_EQ(level->rightText->GetColor() == Color::White(), rightWhite) << value;
        EXPECT_EQ(level->leftText->OutlineWidth() > 0, leftWhite) << value;
    }
}

TEST_F(RoundEffectsTest, ProgressPassesEveryLevelOnTheWay) {
    level->SetLevel(3);
    level->SetValue(0.2f);
    bool done = false;
    // The whole part of 2.5 counts levels to pass and the fraction is where the fill ends: level 3
    // plus 2 gives level 5 at 0.5, with the next level, 6, on the right. The starting fill of 0.2
    // is not added to the target.
    level->SetProgress(2.5f, [&] { done = true; });
    runner.RunFor(0.5);
    // Halfway through, at least one level has been passed, so the number climbs during the
    // animation and does not wait for its end.
    EXPECT_GE(level->Level(), 4);
    runner.RunFor(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(level->Level(), 5);
    EXPECT_EQ(level->rightText->Content(), "6");
    EXPECT_NEAR(level->Value(), 0.5f, 1e-4);
}

TEST_F(RoundEffectsTest, ComboBannerShowsFromTheSecondRowAndFades) {
    EXPECT_FLOAT_EQ(combo->group->Alpha(), 0);
    // A first row is no combo yet: the banner stays transparent and no sound is played.
    combo->Show(1, 1);
    EXPECT_FLOAT_EQ(combo->group->Alpha(), 0);
    EXPECT_TRUE(SilentAudio::Current()->History().empty());
    // The first argument picks the name, "combo3", and the second is the multiplier, "x4".
    combo->Show(3, 4);
    EXPECT_TRUE(SilentAudio::Current()->WasPlayed("Audio/comboMerge"));
    EXPECT_EQ(combo->text1->Content(), "x4");
    EXPECT_EQ(combo->text2->Content(), "combo3");
    EXPECT_FLOAT_EQ(combo->group->Alpha(), 1);
    runner.RunFor(1.6);
    EXPECT_FLOAT_EQ(combo->group->Alpha(), 0);
    // A combo of 8 stays for 15 s; a combo of 1 leaves it alone.
    combo->Show(8, 24);
    runner.RunFor(10);
    combo->Show(1, 1);
    EXPECT_FLOAT_EQ(combo->group->Alpha(), 1);
    // This makes 15.4 s since the combo of 8 was shown. Had the combo of 1 restarted the wait or
    // hidden the banner, one of the two alpha checks around this line would fail.
    runner.RunFor(5.4);
    EXPECT_FLOAT_EQ(combo->group->Alpha(), 0);
    combo->Show(9, 28);
    EXPECT_EQ(combo->text2->Content(), "");
}

TEST_F(RoundEffectsTest, FramePulsesFiveTimesAndThenGoes) {
    Node* owner = root->AddChild("Block");
    owner->SetSize({320, 100});
    Node* node = owner->AddChild("FrameFX");
    node->AddComponent<FrameFX>()->frame = "Sprites/frame";
    // The weak handle turns false once the node is destroyed, so the test can ask about it without
    // touching a dead pointer.
    Weak<Node> weak(node);
    // One step is enough for the frame to take its parent's size, 320 by 100.
    runner.Step();
    EXPECT_EQ(node->Size(), (Vec2{320, 100}));
    runner.RunFor(0.45);
    EXPECT_EQ(node->ChildCount(), 6u);  // the frame and its five copies
    // The node is still there after about 0.85 s and gone after about 0.95 s, which brackets its
    // lifetime from both sides.
    runner.RunFor(0.4);
    EXPECT_TRUE(weak);
    runner.RunFor(0.1);
    EXPECT_FALSE(weak);
}

TEST_F(RoundEffectsTest, TheCatsTeethChatterOnlyWhilePlaying) {
    Node* head = root->AddChild("CatHead");
    head->SetActive(false);
    auto* cat = head->AddComponent<CatHead>();
    cat->teeth1 = head->AddChild("Teeth1");
    cat->teeth2 = head->AddChild("Teeth2");
    // The resting places are set before the head becomes active; Recover must bring the teeth back
    // to exactly these.
    cat->teeth1->SetPosition({-18, -42});
    cat->teeth2->SetPosition({18, -42});
    head->SetActive(true);

    // The second pass shows that the chatter can start again after Stop and Recover.
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        cat->Play();
        // If this call started a second chatter, the single Stop below could leave one running,
        // and the teeth would still move during the half second after it.
        cat->Play();  // already playing: changes nothing
        EXPECT_TRUE(cat->IsPlaying());
        runner.RunFor(0.3);
        EXPECT_NE(cat->teeth1->Position(), (Vec2{-18, -42}));
        cat->Stop();
        EXPECT_FALSE(cat->IsPlaying());
        // Stop freezes the teeth wherever they happen to be; going back to rest is left to
        // Recover.
        Vec2 stopped = cat->teeth1->Position();
        runner.RunFor(0.5);
        EXPECT_EQ(cat->teeth1->Position(), stopped) << "the chatter went on";
        cat->Recover();
        EXPECT_EQ(cat->teeth1->Position(), (Vec2{-18, -42}));
        EXPECT_EQ(cat->teeth2->Position(), (Vec2{18, -42}));
    }
}

}  // namespace
}  // namespace tabby
