#include <gtest/gtest.h>

#include <string>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "core/Game.h"
#include "data/PublicDataController.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Popup.h"
#include "platform/TestAdOverlay.h"
#include "ui/ReliveDialog.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

// The whole game headless, played through the pointer: the bot makes the
// moves, the test answers the relive offers as a player would.
class ReliveRoundTest : public ::testing::Test {
protected:
    ReliveRoundTest() : session(Session()), game(session.GetGame()), bot(game) {}

    static GameSession Session() {
        RegisterRoundScene();
        return GameSession("Game", 5, 1080, 1920, 1.0f / 60.0f);
    }

    // Plays moves until the board dies; false if it takes too long.
    bool PlayToDeath() {
        for (int frame = 0; frame < 200'000; ++frame) {
            if (game.GetGameState() == GameState::Death) {
                return true;
            }
            for (const InputRecording::Event& event : bot.Act(session.Frames())) {
                GameSession::Deliver(event);
            }
            session.Step();
        }
        return false;
    }
    // Taps a button of the relive offer once it has grown in.
    void Tap(const char* button) {
        Popup* popup = Popup::Find("Relive");
        ASSERT_TRUE(session.StepUntil([popup] { return popup->IsShown(); }, 60));
        Node* node = popup->GetNode()->Find(button);
        ASSERT_NE(node, nullptr);
        Vec2 point = Camera::Main().WorldToScreenPoint(node->Position());
        ASSERT_TRUE(session.StepUntil([&] { return EventSystem::Raycast(point) == node; }, 60));
        GameSession::Deliver({0, InputRecording::Type::Down, point});
        session.Step();
        GameSession::Deliver({0, InputRecording::Type::Up, point});
        session.Step();
    }
    TestAdOverlay* Video() {
        for (Node* root : session.GetEngine().Roots()) {
            if (auto* ad = root->GetComponentInChildren<TestAdOverlay>()) {
                return ad;
            }
        }
        return nullptr;
    }
    ReliveDialog* Offer() { return Popup::Find("Relive")->GetNode()->GetComponent<ReliveDialog>(); }
    bool Alive() const { return game.GetGameState() != GameState::Death; }

    GameSession session;
    Game& game;
    Bot bot;
};

TEST_F(ReliveRoundTest, ARoundIsRelivedForAVideoThenForGems) {
    PublicDataController& profile = *PublicDataController::Ins();
    ASSERT_TRUE(PlayToDeath());
    EXPECT_EQ(Offer()->ReliveTimes(), 0);
    int gems = profile.gemCount.Value();
    Tap("Continue");
    ASSERT_NE(Video(), nullptr) << "the desktop's test video";
    EXPECT_FALSE(Alive());
    ASSERT_TRUE(session.StepUntil([this] { return Alive(); }, 60 * 10));
    EXPECT_EQ(Video(), nullptr) << "watched to the end";
    EXPECT_EQ(game.Data.ReliveCount, 1);
    EXPECT_EQ(profile.gemCount.Value(), gems) << "a video costs no gems";

    ASSERT_TRUE(PlayToDeath());
    EXPECT_EQ(Offer()->ReliveTimes(), 1);
    profile.gemCount.SetValue(130);
    ESData<int>* gifts[] = {&profile.tool1Count, &profile.tool2Count, &profile.tool3Count};
    ESData<int>& gift = *gifts[static_cast<int>(Offer()->Gift())];
    int tools = gift.Value();
    Tap("Continue");
    EXPECT_TRUE(Alive());
    EXPECT_EQ(game.Data.ReliveCount, 2);
    EXPECT_EQ(profile.gemCount.Value(), 30);
    EXPECT_EQ(gift.Value(), tools + 1);
}

}  // namespace
}  // namespace tabby::test
