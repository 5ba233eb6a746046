#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "Program.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "app/InputRecording.h"
#include "core/Game.h"
#include "engine/store/FullStore.h"
#include "engine/store/WriteProtection.h"
#include "json/JToken.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

TEST(BotTest, SameSeedPrintsTheSameBytes) {
    ProgramResult first =
        RunProgram({"--headless", "--bot", "--rounds", "1", "--seed", "5", "--fast"});
    ProgramResult second =
        RunProgram({"--headless", "--bot", "--rounds", "1", "--seed", "5", "--fast"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);

    std::vector<std::string> lines = Lines(first.out);
    ASSERT_EQ(lines.size(), 2u) << first.out;
    JTokenPtr round = JToken::Parse(lines[0]);
    EXPECT_EQ(round->At("round")->AsInt(), 1);
    EXPECT_GT(round->At("turns")->AsInt(), 0);
    EXPECT_GE(round->At("level")->AsInt(), 1);
    // The bot takes every relive it is offered: the round ends at the third death.
    EXPECT_EQ(round->At("relives")->AsInt(), 2);
    EXPECT_GT(round->At("seconds")->AsDouble(), 0);
    JTokenPtr summary = JToken::Parse(lines[1]);
    EXPECT_EQ(summary->At("rounds")->AsInt(), 1);
    EXPECT_EQ(summary->At("seed")->AsString(), "5");
    EXPECT_EQ(summary->At("bestScore")->AsLong(), round->At("score")->AsLong());
    // The first relive was for a video, the second for gems.
    EXPECT_EQ(summary->At("gemsSpent")->AsInt(), 100);
}

TEST(BotTest, RecordedGameReplaysExactly) {
    std::string file = (Paths::DataDir() / "game.json").string();
    ProgramResult played = RunProgram({"--bot", "--seed", "9", "--fast", "--record", file});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    InputRecording recording = InputRecording::Load(file);
    EXPECT_EQ(recording.seed, 9u);
    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().type, InputRecording::Type::Down);

    ProgramResult replayed = RunProgram({"--replay", file, "--fast"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
}

TEST(BotTest, ARoundThatCannotBeSavedEndsTheRunWithAnError) {
    RegisterRoundScene();
    {
        // The first round's save leaves the profile and a saved round in the store.
        GameSession session("Game", 3, 1080, 1920, 1.0f / 60.0f);
        ASSERT_TRUE(session.StepUntil(
            [&] { return session.GetGame().GetGameState() == GameState::Wait; }, 600));
    }
    LeaveNoRoomFor(SaveStore::Default(), "game_data");
    std::ostringstream out;
    try {
        HeadlessPlay::RunBot({.rounds = 1, .seed = 3, .fast = true, .record = {}}, out);
        ADD_FAILURE() << "the run ended well";
    } catch (const std::runtime_error& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("could not be saved"), std::string::npos) << message;
        EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
    }
    EXPECT_EQ(out.str(), "");
}

TEST(BotTest, AWriteProtectedStoreIsReportedAtStart) {
    std::string dir = (Paths::DataDir() / "protected").string();
    ProgramResult first = RunProgram({"--headless", "--frames", "5", "--data-dir", dir});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    WriteProtection protection(std::filesystem::path(dir) / "save.db");
    if (!protection.Holds()) {
        GTEST_SKIP() << "this file system cannot write-protect a file for this process";
    }
    ProgramResult run = RunProgram({"--bot", "--fast", "--seed", "3", "--data-dir", dir});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("save.db: the file is write-protected"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace tabby::test
