/*
 * Records a short run of the windowed program, loads the file to check its contents, then replays
 * it and compares the number of frames. A second test checks that a recording that cannot be
 * written makes the program fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Program.h"
#include "app/InputRecording.h"
#include "json/JToken.h"

namespace tabby::test {
namespace {

// The program's own window, on SDL's dummy video driver: --record saves the
// run's seed, scene, screen and frames, and --replay steps the same frames.
TEST(WindowRecordTest, TheWindowRecordsItsFixedFramesAndTheReplayStepsThem) {
    // The dummy driver needs no display, so the window also opens on a machine without a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::filesystem::path file = Paths::DataDir() / "window.json";
    std::filesystem::path data = Paths::DataDir() / "player";
    ProgramResult played = RunProgram({"--scene", "Game", "--seed", "12", "--frames", "90",
                                       "--data-dir", data.string(), "--record", file.string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    InputRecording recording = InputRecording::Load(file);
    EXPECT_EQ(recording.seed, 12u);
    EXPECT_EQ(recording.scene, "Game");
    EXPECT_EQ(recording.frames, 90u);
    // A fixed step of 1/60 second, whatever the real speed: 90 frames are 1.5 seconds of play.
    EXPECT_FLOAT_EQ(recording.frameTime, 1.0f / 60.0f);
    EXPECT_GT(recording.screenWidth, 0);
    EXPECT_GT(recording.screenHeight, 0);
    EXPECT_TRUE(recording.events.empty()) << "events no one made";

    // Neither scene, seed nor frame count is given here; they have to come from the recording.
    ProgramResult replayed = RunProgram({"--replay", file.string(), "--fast"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    std::vector<std::string> lines = Lines(replayed.out);
    ASSERT_EQ(lines.size(), 1u) << replayed.out;
    EXPECT_EQ(JToken::Parse(lines[0])->At("frames")->AsLong(), 90);
}

TEST(WindowRecordTest, ARecordingThatCannotBeSavedIsAnError) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The parent folder does not exist, so the file cannot be created there.
    std::filesystem::path file = Paths::DataDir() / "no such folder" / "window.json";
    ProgramResult played =
        RunProgram({"--scene", "Game", "--frames", "5", "--data-dir",
                    (Paths::DataDir() / "player").string(), "--record", file.string()});
    EXPECT_NE(played.exitCode, 0);
    EXPECT_NE(played.err.find("cannot write the recording"), std::string::npos) << played.err;
}

}  // namespace
}  // namespace tabby::test
