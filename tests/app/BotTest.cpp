/*
 * Runs the bot in two ways: as a whole program through RunProgram, judged by exit code, printed
 * lines and error text, and in-process through HeadlessPlay::RunBot or a GameSession stepped by
 * hand. In the stepped tests a frame asks the bot for its pointer events, delivers them and then
 * steps the session. Several tests make two runs on the same saved data, so their order matters:
 * the earlier one leaves the profile, round or save file that the later one needs.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "Program.h"
#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "app/InputRecording.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "data/PublicDataController.h"
#include "engine/scene/Node.h"
#include "engine/store/FullStore.h"
#include "engine/store/WriteProtection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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
    // One JSON line for the single round and one for the summary.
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
    // With one round played, the best score of the run has to be that round's own score.
    EXPECT_EQ(summary->At("bestScore")->AsLong(), round->At("score")->AsLong());
    // The first relive was for a video, the second for gems.
    EXPECT_EQ(summary->At("gemsSpent")->AsInt(), 100);
}

TEST(BotTest, RecordedGameReplaysExactly) {
    std::string file = (Paths::DataDir() / "game.json").string();
    ProgramResult played = RunProgram({"--bot", "--seed", "9", "--fast", "--record", file});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    InputRecording recording = InputRecording::Load(file);
    // The replay below is given no --seed, so the one stored in the file has to be right for the
    // two outputs to match.
    EXPECT_EQ(recording.seed, 9u);
    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().type, InputRecording::Type::Down);

    ProgramResult replayed = RunProgram({"--replay", file, "--fast"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
}

TEST(BotTest, ARoundThatCannotBeSavedEndsTheRunWithAnError) {
    // The scene has to be registered before a session can open it by name.
    RegisterRoundScene();
    {
        // The first round's save leaves the profile and a saved round in the store.
        GameSession session("Game", 3, 1080, 1920, 1.0f / 60.0f);
        // 600 frames at 1/60 s give the opening ten seconds of game time to reach its first wait
        // for a move.
        ASSERT_TRUE(session.StepUntil(
            [&] { return session.GetGame().GetGameState() == GameState::Wait; }, 600));
    }
    // Comes after the braces have ended the session above, which still needed to write its save.
    LeaveNoRoomFor(SaveStore::Default(), "game_data");
    std::ostringstream out;
    try {
        HeadlessPlay::RunBot({.rounds = 1, .seed = 3, .fast = true, .record = {}}, out);
        // Reached only if RunBot returns normally. An exception of another type passes the handler
        // below and fails the test through the framework.
        ADD_FAILURE() << "the run ended well";
    } catch (const std::runtime_error& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("could not be saved"), std::string::npos) << message;
        EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
    }
    // The error comes before any output: neither a round line nor a summary is printed.
    EXPECT_EQ(out.str(), "");
}

TEST(BotTest, FromTheFirstScreenANewPlayersBotPlaysTheTutorialThenItsRounds) {
    RegisterRoundScene();
    std::ostringstream out;
    HeadlessPlay::RunBot({.rounds = 1, .seed = 5, .fast = true, .scene = "Menu", .record = {}},
                         out);
    std::vector<std::string> lines = Lines(out.str());
    // The tutorial adds no line of its own, so one round still gives two lines.
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_GT(JToken::Parse(lines[0])->At("turns")->AsInt(), 0);
    // A second session on the same store shows that the finished tutorial was saved and not just
    // held in memory by the bot's run.
    GameSession next("Menu", 5, 1080, 1920, 1.0f / 60.0f);
    next.Step();
    EXPECT_TRUE(PublicDataController::Ins()->isFinishTutorial.Value());
    EXPECT_NE(next.GetGame().GetStartType(), StartType::Tutorial);
}

TEST(BotTest, FilesThatMayNotGrowAreReportedAndTheGameEndsByItself) {
    struct Run {
        std::vector<std::string> args;
        // A run with a round ends when the round cannot be saved.
        int exitCode;
    };
    const Run runs[] = {
        {{"--headless", "--frames", "600"}, 0},
        {{"--headless", "--scene", "Game", "--frames", "600"}, 1},
        {{"--bot", "--fast", "--seed", "3"}, 1},
    };
    for (const Run& run : runs) {
        std::vector<std::string> args = run.args;
        // Reads two arguments, so an entry in the table needs at least two.
        SCOPED_TRACE(args[0] + " " + args[1]);
        // The address difference is the index in the table, giving full0, full1 and full2. It
        // works because the loop takes each entry by reference; a copy would lie outside the
        // array. Separate directories keep one run's save from reaching the next.
        std::string dir = (Paths::DataDir() / ("full" + std::to_string(&run - runs))).string();
        args.insert(args.end(), {"--data-dir", dir});
        // The second argument, 32 * 1024 = 32768, is the cap under which the run's files cannot
        // grow; the other tests leave it out.
        ProgramResult result = RunProgram(args, 32 * 1024);
        EXPECT_EQ(result.exitCode, run.exitCode) << result.err;
        EXPECT_NE(result.err.find("is kept and written with the next change"), std::string::npos)
            << result.err;
        // The run that only passes frames without a round ends with 0 and need not give this
        // advice.
        if (run.exitCode != 0) {
            EXPECT_NE(result.err.find("free up disk space"), std::string::npos) << result.err;
        }
    }
}

TEST(BotTest, AWriteProtectedStoreIsReportedAtStart) {
    std::string dir = (Paths::DataDir() / "protected").string();
    // This run creates save.db, which has to exist before it can be protected.
    ProgramResult first = RunProgram({"--headless", "--frames", "5", "--data-dir", dir});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Lives to the end of the test, so the protection covers the bot's run below.
    WriteProtection protection(std::filesystem::path(dir) / "save.db");
    // The skip leaves the test here, so the bot is not run against a file that is still writable.
    if (!protection.Holds()) {
        GTEST_SKIP() << "this file system cannot write-protect a file for this process";
    }
    ProgramResult run = RunProgram({"--bot", "--fast", "--seed", "3", "--data-dir", dir});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("save.db: the file is write-protected"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// A high board on which no move clears a row: the bot taps the lightning's
// button on the in-round board, and without a tool left it moves.
TEST(BotTest, HighBoardWithoutAClearingMoveTakesAnOwnedTool) {
    RegisterRoundScene();
    GameSession session("Game", 3, 1080, 1920, 1.0f / 60.0f);
    Game& game = session.GetGame();
    ASSERT_TRUE(session.StepUntil([&] { return game.GetGameState() == GameState::Wait; }, 600));
    Grids& grids = *game.grids;
    grids.Clear();
    session.Step();
    // One block in each of rows 0 to 7, all at column 0. The first prefab argument cycles 1, 2, 3,
    // 4, 5, 1, 2, 3, so neighbouring rows differ.
    for (int y = 0; y <= 7; ++y) {
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(1 + y % 5, 1), {0, y});
    }
    // A tap on the lightning's button is what spends one.
    int taps = 0;
    game.GetNode()->Find("Tool1")->GetComponent<Button>()->OnClick().Add([&] { ++taps; });
    PublicDataController& profile = *PublicDataController::Ins();
    // With one tool owned and the other two at zero, only one tool can be the bot's choice.
    profile.tool1Count.SetValue(1);
    profile.tool2Count.SetValue(0);
    profile.tool3Count.SetValue(0);

    Bot bot(game);
    // Stops as soon as the state leaves Wait, so the checks below see the state right after the
    // tap; ten frames are the limit if the bot does nothing.
    for (std::uint64_t frame = 0; frame < 10 && game.GetGameState() == GameState::Wait; ++frame) {
        for (const InputRecording::Event& event : bot.Act(frame)) {
            GameSession::Deliver(event);
        }
        session.Step();
    }
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(game.GetGameState(), GameState::Tool1);
    // The tool is already paid for when the state becomes Tool1, before it has acted on the board.
    EXPECT_EQ(profile.tool1Count.Value(), 0);

    // Without a tool left, the same board gets a move.
    ASSERT_TRUE(session.StepUntil([&] { return game.GetGameState() == GameState::Wait; }, 600));
    grids.Clear();
    session.Step();
    for (int y = 0; y <= 7; ++y) {
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(1 + y % 5, 1), {0, y});
    }
    std::vector<InputRecording::Event> events;
    // The same bot goes on, though the frame count starts again at 0. Five frames leave room for
    // one more event than the four expected, so an extra one would show.
    for (std::uint64_t frame = 0; frame < 5; ++frame) {
        for (const InputRecording::Event& event : bot.Act(frame)) {
            events.push_back(event);
            GameSession::Deliver(event);
        }
        session.Step();
    }
    // The counter runs on from the first half: still 1 means the bot did not tap the button again.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(events.size(), 4u);  // down, two drags, up
}

// The first round: the bot makes the one move the tutorial allows through the
// pointer, continues in the dialog and waits out the preview, and the round
// goes on as an ordinary one.
TEST(BotTest, PlaysTheTutorialThroughToAnOrdinaryRound) {
    RegisterRoundScene();
    GameSession session("Tutorial", 3, 1080, 1920, 1.0f / 60.0f);
    Game& game = session.GetGame();
    ASSERT_EQ(game.GetStartType(), StartType::Tutorial);
    Bot bot(game);
    bool moved = false;
    // 60 * 20 = 1200 frames, or 20 seconds of game time, bound the loop if the tutorial never
    // ends.
    for (std::uint64_t frame = 0; frame < 60 * 20 && game.GetStartType() == StartType::Tutorial;
         ++frame) {
        for (const InputRecording::Event& event : bot.Act(frame)) {
            GameSession::Deliver(event);
        }
        session.Step();
        // Remembered across frames, since the step may have moved on by the time the loop ends.
        moved = moved || game.GetTutorialStep() == TutorialStep::Step2;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(game.GetStartType(), StartType::New);
    EXPECT_TRUE(PublicDataController::Ins()->isFinishTutorial.Value());
    EXPECT_TRUE(game.Data.CanRecover());
    EXPECT_GT(game.Data.Score, 0);
}

}  // namespace
}  // namespace tabby::test
