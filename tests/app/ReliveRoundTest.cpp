/*
 * Plays one long round in the headless game through three deaths: the first is relived for a
 * video, the second for gems, and the third leads to the end board. The bot's moves and the test's
 * taps both go in as pointer events through GameSession::Deliver, and the game advances as the
 * test steps the session. The checks read the profile, the dialogs and the end board, which change
 * during those steps, so values to compare with are taken before the tap or death that alters
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "core/Game.h"
#include "data/ConfigController.h"
#include "data/PublicDataController.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "platform/TestAdOverlay.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/scenes/RoundScene.h"
#include "ui/views/EndBoard.h"
#include "ui/widgets/ExpProgress.h"

namespace tabby::test {
namespace {

// The whole game headless, played through the pointer: the bot makes the
// moves, the test answers the relive offers as a player would.
class ReliveRoundTest : public ::testing::Test {
protected:
    ReliveRoundTest() : session(Session()), game(session.GetGame()), bot(game) {}

    // Static because it runs while the fixture's members are still being built. The scene is
    // registered before the session asks for it by name.
    static GameSession Session() {
        RegisterRoundScene();
        return GameSession("Game", 5, 1080, 1920, 1.0f / 60.0f);
    }

    // Plays moves until the board dies; false if it takes too long.
    bool PlayToDeath() {
        // A bound of about 55 minutes of game time (200,000 / 60 seconds). If the board is already
        // dead this returns true at once, so a relive must have taken effect before the next call.
        for (int frame = 0; frame < 200'000; ++frame) {
            if (game.GetGameState() == GameState::Death) {
                return true;
            }
            // The bot's events for a frame are all delivered before the step that handles them.
            for (const InputRecording::Event& event : bot.Act(session.Frames())) {
                GameSession::Deliver(event);
            }
            session.Step();
        }
        return false;
    }
    // Whether a tap on the popup's button would reach it.
    static bool Reachable(Popup* popup, const char* button) {
        Node* node = popup->GetNode()->Find(button);
        // The ray must hit the button's own node, so a button still covered by something else does
        // not count as reachable.
        return node != nullptr &&
               EventSystem::Raycast(Camera::Main().WorldToScreenPoint(node->Position())) == node;
    }
    // Taps a button of the popup once it has grown in.
    void Tap(Popup* popup, const char* button) {
        // A fatal failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(session.StepUntil([popup] { return popup->IsShown(); }, 60));
        ASSERT_TRUE(session.StepUntil([&] { return Reachable(popup, button); }, 60));
        Vec2 point = Camera::Main().WorldToScreenPoint(popup->GetNode()->Find(button)->Position());
        // Press and release each get a step of their own, at the point measured before the press.
        GameSession::Deliver({0, InputRecording::Type::Down, point});
        session.Step();
        GameSession::Deliver({0, InputRecording::Type::Up, point});
        session.Step();
    }
    void Tap(const char* button) { Tap(Popup::Find("Relive"), button); }
    // The board may still be inactive when it is looked up; the test waits for it to become active
    // afterwards.
    EndBoard* EndScreen() {
        for (Node* root : session.GetEngine().Roots()) {
            if (auto* board = root->GetComponentInChildren<EndBoard>(true)) {
                return board;
            }
        }
        return nullptr;
    }
    // Null when no video is on screen, which is how the test sees that it has ended.
    TestAdOverlay* Video() {
        for (Node* root : session.GetEngine().Roots()) {
            if (auto* ad = root->GetComponentInChildren<TestAdOverlay>()) {
                return ad;
            }
        }
        return nullptr;
    }
    // Reads the dialog through its popup without a null check, so the scene must hold the popup
    // "Relive".
    ReliveDialog* Offer() { return Popup::Find("Relive")->GetNode()->GetComponent<ReliveDialog>(); }
    bool Alive() const { return game.GetGameState() != GameState::Death; }

    GameSession session;
    Game& game;
    Bot bot;
};

TEST_F(ReliveRoundTest, ARoundIsRelivedForAVideoThenForGemsThenEndsOnTheEndBoard) {
    PublicDataController& profile = *PublicDataController::Ins();
    ASSERT_TRUE(PlayToDeath());
    EXPECT_EQ(Offer()->ReliveTimes(), 0);
    int gems = profile.gemCount.Value();
    Tap("Continue");
    ASSERT_NE(Video(), nullptr) << "the desktop's test video";
    EXPECT_FALSE(Alive());
    // Up to 600 frames, ten seconds of game time, for the video to run out and the relive to
    // follow.
    ASSERT_TRUE(session.StepUntil([this] { return Alive(); }, 60 * 10));
    EXPECT_EQ(Video(), nullptr) << "watched to the end";
    EXPECT_EQ(game.Data.ReliveCount, 1);
    EXPECT_EQ(profile.gemCount.Value(), gems) << "a video costs no gems";

    ASSERT_TRUE(PlayToDeath());
    EXPECT_EQ(Offer()->ReliveTimes(), 1);
    // Set just before the tap so that the price shows: 130 gems less 100 leaves the 30 expected
    // below.
    profile.gemCount.SetValue(130);
    // Indexed by the dialog's gift, so the order here must match the values of its enum. The
    // counter is picked before the tap that accepts the offer.
    ESData<int>* gifts[] = {&profile.tool1Count, &profile.tool2Count, &profile.tool3Count};
    ESData<int>& gift = *gifts[static_cast<int>(Offer()->Gift())];
    int tools = gift.Value();
    Tap("Continue");
    EXPECT_TRUE(Alive());
    EXPECT_EQ(game.Data.ReliveCount, 2);
    EXPECT_EQ(profile.gemCount.Value(), 30);
    EXPECT_EQ(gift.Value(), tools + 1);

    // The third death ends the round; the end board shows what it earned.
    const ConfigController& config = *ConfigController::Ins();
    // Taken before the third death, because the round's earnings are added to the experience when
    // the round ends.
    ScoreData before = config.GetOutScoreDataByScore(profile.exp.Value());
    ASSERT_TRUE(PlayToDeath());
    EndBoard* end = EndScreen();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(session.StepUntil([end] { return end->GetNode()->ActiveInHierarchy(); }, 600));
    ScoreData after = config.GetOutScoreDataByScore(profile.exp.Value());
    ASSERT_GE(after.level, before.level + 2) << "the round is long enough for two levels";
    // Starts with the level the bar shows first and grows only on a change. Going from level 1 to
    // 3 would give 1, 2, 3 here and two rewards, for 2 and 3.
    std::vector<int> barLevels{end->expProgress->Level()};
    std::vector<std::string> rewards;
    // Limits the passes to 1800; frames stepped inside the waits and taps below come on top of
    // that.
    for (int frame = 0; frame < 60 * 30 && end->IsShowingRound(); ++frame) {
        if (end->expProgress->Level() != barLevels.back()) {
            barLevels.push_back(end->expProgress->Level());
        }
        Popup* reward = Popup::Find("Reward");
        if (reward->IsShown() &&
            session.StepUntil([&] { return Reachable(reward, "Continue"); }, 60)) {
            // The text is read before the tap closes the dialog. Waiting until it is gone keeps
            // the same reward from being noted twice.
            rewards.push_back(reward->GetNode()->Find("Level")->GetComponent<Text>()->Content());
            Tap(reward, "Continue");
            ASSERT_TRUE(session.StepUntil([reward] { return !reward->IsShown(); }, 60));
        }
        session.Step();
    }
    EXPECT_FALSE(end->IsShowingRound());
    EXPECT_EQ(end->scoreText->Content(), std::to_string(profile.lastScore.Value()))
        << "counted up to the round's score";
    std::vector<int> levels;
    std::vector<std::string> expected;
    for (int level = before.level; level <= after.level; ++level) {
        levels.push_back(level);
        // The starting level belongs to the bar's path but earns no reward.
        if (level > before.level) {
            expected.push_back(LocalizedUtil::ToLocalized("new_level") + ": " +
                               std::to_string(level));
        }
    }
    EXPECT_EQ(barLevels, levels) << "the bar runs through every level gained";
    EXPECT_EQ(rewards, expected) << "one reward dialog per level, in order";
}

}  // namespace
}  // namespace tabby::test
