#include <gtest/gtest.h>

#include "Program.h"
#include "app/InputRecording.h"
#include "json/JToken.h"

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

}  // namespace
}  // namespace tabby::test
