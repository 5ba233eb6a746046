#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FlashCounter.h"
#include "GameFlowFixture.h"
#include "engine/animation/Motion.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "platform/DesktopMotion.h"
#include "ui/round/WidgetPause.h"
#include "ui/views/ReducedMotion.h"
#include "ui/widgets/GToggle.h"
#include "ui/widgets/MotionSwitch.h"

namespace tabby::test {
namespace {

// The counter itself: a graphic that blinks is caught once it blinks more than
// three times in a second, and a fade or a single flash is not.
TEST(FlashCounterTest, CountsTheChangesOfEachGraphicWithinAnySecond) {
    struct Case {
        const char* what;
        std::function<float(int frame)> alpha;
        int most;
    };
    const Case cases[] = {
        {"steady", [](int) { return 1.0f; }, 1},
        {"one flash", [](int f) { return f >= 10 && f < 20 ? 1.0f : 0.0f; }, 2},
        {"a fade in and out, a second each",
         [](int f) { return f < 60 ? f / 60.0f : 2 - f / 60.0f; }, 1},
        {"three blinks a second", [](int f) { return f % 20 < 10 ? 1.0f : 0.0f; }, 6},
        {"five blinks a second", [](int f) { return f % 12 < 6 ? 1.0f : 0.0f; }, 10},
        {"a flicker too small to see", [](int f) { return f % 2 == 0 ? 1.0f : 0.95f; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Image* image = engine.CreateRoot("Blink")->AddComponent<Image>();
        FlashCounter counter;
        for (int frame = 0; frame < 180; ++frame) {
            image->SetAlpha(c.alpha(frame));
            counter.Sample();
        }
        EXPECT_EQ(counter.MostReversalsPerSecond(), c.most);
    }
}

class ReducedMotionTest : public GameFlowTest {
protected:
    ~ReducedMotionTest() override { Motion::SetReduced(false); }

    // Steps frames, looking at every one, until `done` or `frames` have passed;
    // a level-up's widget is answered once it has been seen a second.
    bool Watch(const std::function<bool()>& done, int frames) {
        int widgetShown = 0;
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            runner.Step();
            counter.Sample();
            if (game->widgetPause->ActiveSelf() && ++widgetShown == 60) {
                sawLevelUp = true;
                game->widgetPause->GetComponent<WidgetPause>()->OnContinueBtnClick();
            }
        }
        return done();
    }
    bool WatchMoves() {
        return Watch([this] { return game->GetGameState() == GameState::Wait; }, 60 * 20);
    }
    void WatchFor(int frames) {
        Watch([] { return false; }, frames);
    }

    // An electric block in row 0 whose row the slid cat fills; the clear lets
    // the rows above fall into a second one: a combo of two with a strike.
    void LayOutStrikeAndCombo() {
        Grids& grids = *game->grids;
        grids.Clear();
        const int blocks[][4] = {{1, 3, 0, 0}, {6, 2, 4, 0}, {2, 2, 6, 0}, {3, 2, 0, 1},
                                 {5, 1, 2, 1}, {4, 1, 4, 1}, {3, 2, 6, 1}, {1, 4, 2, 2},
                                 {5, 1, 7, 2}, {5, 1, 7, 3}, {5, 1, 7, 4}};
        for (const auto& b : blocks) {
            grids.blockController->PutBlcoks(grids.GetBlockPrefab(b[0], b[1]), {b[2], b[3]});
        }
        game->nextTip->SetConfig({{0, 1}});
    }

    void PlayEveryEffect();

    FlashCounter counter;
    bool sawLevelUp = false;
};

// Plays the round's effects - clears, a combo, electric strikes, a level-up,
// the danger and the death - looking at every frame.
void ReducedMotionTest::PlayEveryEffect() {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WatchMoves());

    // Clears, a combo and an electric strike, with a level-up.
    game->Data.Score = ScoreForLevel(2) - 1;
    LayOutStrikeAndCombo();
    std::vector<int> combos;
    game->passCleared.Add([&combos](const ClearPass& pass) { combos.push_back(pass.combo); });
    Slide({2, 1}, {3, 1});
    ASSERT_TRUE(WatchMoves());
    WatchFor(90);
    EXPECT_EQ(combos, (std::vector<int>{1, 2}));
    EXPECT_TRUE(sawLevelUp);

    // The lightning's strike.
    profile->tool1Count.SetValue(1);
    ASSERT_TRUE(game->UseTool1());
    ASSERT_TRUE(WatchMoves());

    // The danger on a high board, and the death.
    DieNextTurn();
    ASSERT_TRUE(Watch([this] { return Screen() == "End"; }, 60 * 20));
    WatchFor(120);

    // The strike's arcs and frames, the combo and the danger were drawn.
    for (const char* effect : {"FlashFX", "frame", "Combo", "Danger"}) {
        EXPECT_TRUE(counter.Seen().contains(effect)) << effect << " was never drawn";
    }
    EXPECT_LE(counter.MostReversalsPerSecond(), 6)
        << counter.Worst() << " changed " << counter.MostReversalsPerSecond()
        << " times within a second";
}

TEST_F(ReducedMotionTest, WithReducedMotionNoEffectFlashesMoreThanThreeTimesASecond) {
    ReducedMotion::Choose(true);
    PlayEveryEffect();
    EXPECT_FALSE(counter.Seen().contains("DeathFlash")) << "the death flashed";
}

TEST_F(ReducedMotionTest, WithoutItNoEffectFlashesMoreThanThreeTimesASecondEither) {
    PlayEveryEffect();
    EXPECT_TRUE(counter.Seen().contains("DeathFlash"));
}

TEST_F(ReducedMotionTest, TheSettingIsKeptAndTheDesktopsPreferenceHoldsUntilThePlayerChooses) {
    ASSERT_FALSE(PreferenceStore::Default().HasKey(ReducedMotion::KEY));
    ReducedMotion::SetDesktopPreference(true);
    ReducedMotion::Apply();
    EXPECT_TRUE(Motion::Reduced());
    ReducedMotion::SetDesktopPreference(std::nullopt);
    ReducedMotion::Apply();
    EXPECT_FALSE(Motion::Reduced());

    // The settings panel's switch.
    Popup::Show("Setting");
    runner.Run(30);
    auto* toggle = Find("Popups/SettingDialog")->GetComponent<MotionSwitch>()->toggle;
    EXPECT_FALSE(toggle->IsOn());
    Tap(toggle->GetNode());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(Motion::Reduced());
    EXPECT_EQ(PreferenceStore::Default().GetInt(ReducedMotion::KEY), 1);
    // The player's choice wins over the desktop's.
    ReducedMotion::SetDesktopPreference(false);
    ReducedMotion::Apply();
    EXPECT_TRUE(Motion::Reduced());
    ReducedMotion::SetDesktopPreference(std::nullopt);
    // The game's scene puts the stored choice in force as it loads.
    Motion::SetReduced(false);
    Scenes::Load("Game");
    runner.Run(2);
    EXPECT_TRUE(Motion::Reduced());
}

TEST(DesktopMotionTest, ReadsGsettingsAnswer) {
    EXPECT_EQ(DesktopMotion::FromAnswer("false\n"), true);
    EXPECT_EQ(DesktopMotion::FromAnswer("true\n"), false);
    EXPECT_EQ(DesktopMotion::FromAnswer(""), std::nullopt);
    EXPECT_EQ(DesktopMotion::FromAnswer("No such schema “org.gnome.desktop.interface”\n"),
              std::nullopt);
}

}  // namespace
}  // namespace tabby::test
