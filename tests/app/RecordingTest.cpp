/*
 * Checks the text form of input recordings and the rules for combining the options that make and
 * play them. A recording must survive writing and reading unchanged, and a damaged one must be
 * refused with the file name and the member at fault. The options are parsed in process, except in
 * the last test, which runs the built program to see its exit code and that a refusal leaves no
 * save behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "Program.h"
#include "app/InputRecording.h"
#include "app/Options.h"

namespace tabby::test {
namespace {

TEST(InputRecordingTest, TextReadsBackToTheSameRecording) {
    InputRecording recording;
    // The largest 64-bit value. A double holds 53 bits exactly, so as a JSON number it could come
    // back rounded; the seed is kept as a text, and a plain number is refused in the cases below.
    recording.seed = 18446744073709551615u;
    recording.frames = 120;
    // 1/3 and 0.1 have no exact binary form, so the text needs enough digits to give back the very
    // same floats. Two events may share a frame, and a coordinate may be negative.
    recording.events = {{3, InputRecording::Type::Down, {215.5f, 400.125f}},
                        {4, InputRecording::Type::Move, {1.0f / 3.0f, 0.1f}},
                        {4, InputRecording::Type::Up, {-2.75f, 1919.0f}}};
    InputRecording back = InputRecording::FromJsonText(recording.ToJsonText(), "r.json");
    EXPECT_EQ(back.seed, recording.seed);
    EXPECT_EQ(back.scene, "Game");
    EXPECT_EQ(back.frameTime, recording.frameTime);
    EXPECT_EQ(back.frames, 120u);
    EXPECT_EQ(back.events, recording.events);
}

TEST(InputRecordingTest, BadRecordingsNameTheMember) {
    // Ends after a comma so that each case can append its events. The frame count of 10 is the
    // upper bound for their frames.
    const std::string head =
        R"({"seed": "1", "scene": "Game", "screen": [1080, 1920], "frameTime": 0.016, "frames": 10, )";
    struct Case {
        std::string text;
        const char* message;
    };
    // An event's frame must lie between that of the event before it and the recording's frame
    // count. So 11 is too high for 10 frames, and 4 is too low after an event at 5, whose frame
    // becomes the lower bound in the message.
    const Case cases[] = {
        {R"({"seed": 1})", "r.json: seed: expected a text"},
        {head + R"("events": [{"frame": 11, "type": "up", "x": 0, "y": 0}]})",
         "r.json: events[0].frame: expected a whole number from 0 to 10"},
        {head +
             R"("events": [{"frame": 5, "type": "up", "x": 0, "y": 0}, {"frame": 4, "type": "up", "x": 0, "y": 0}]})",
         "r.json: events[1].frame: expected a whole number from 5 to 10"},
        {head + R"("events": [{"frame": 5, "type": "tap", "x": 0, "y": 0}]})",
         "r.json: events[0].type: expected \"down\", \"move\" or \"up\""},
        {head + R"("events": [{"frame": 5, "type": "up", "x": 0}]})",
         "r.json: events[0].y: missing"},
        // A damaged frame count must not make a replay that runs for ever.
        {R"({"seed": "1", "scene": "Game", "screen": [1080, 1920], "frameTime": 0.016, "frames": 1e12, "events": []})",
         "r.json: frames: expected a whole number from 0 to 4320000"},
        // Numbers the JSON reader would take for 0.
        {R"({"seed": "1", "scene": "Game", "screen": [1080, 1920], "frameTime": 0.016, "frames": 1e400, "events": []})",
         "r.json: the number 1e400 (line 1) is out of range"},
        {head +
             R"("events": [{"frame": 5, "type": "up", "x": 123456789012345678901234567890, "y": 0}]})",
         "r.json: the number 123456789012345678901234567890 (line 1) is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The name serves the messages, which begin with it; the recording itself comes from
            // the text.
            InputRecording::FromJsonText(c.text, "r.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Only runtime_error is caught. An exception of another family, such as
            // std::out_of_range from a number conversion, would escape and fail the test.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(OptionsTest, ToolOptionsAndTheirCombinations) {
    Options bot =
        Options::Parse({"--headless", "--bot", "--rounds", "3", "--fast", "--record", "g.json"});
    EXPECT_TRUE(bot.bot);
    EXPECT_EQ(bot.rounds, 3);
    EXPECT_TRUE(bot.fast);
    EXPECT_EQ(bot.record, "g.json");
    EXPECT_TRUE(bot.RunsTool());
    EXPECT_EQ(bot.scene, "Game") << "the bot starts in a round unless told otherwise";
    // "Game" is only the bot's default; a scene given by hand wins over it.
    EXPECT_EQ(Options::Parse({"--bot", "--scene", "Menu"}).scene, "Menu");
    EXPECT_FALSE(Options::Parse({"--headless"}).RunsTool());
    // The window records the player.
    Options window = Options::Parse({"--record", "g.json"});
    EXPECT_EQ(window.record, "g.json");
    EXPECT_FALSE(window.RunsTool());

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Most cases pair options that are fine alone. Recording needs a source of moves, so
    // --headless, --replay and --screenshot each lead to the same refusal of --record. An empty
    // folder name is refused with the bot and without it.
    const Case cases[] = {
        {{"--bot", "--replay", "g.json"}, "--bot, --replay and --scenario cannot be combined"},
        {{"--rounds", "2"}, "--rounds needs --bot"},
        {{"--headless", "--record", "g.json"}, "--record needs --bot or the window"},
        {{"--replay", "r.json", "--record", "g.json"}, "--record needs --bot or the window"},
        {{"--screenshot", "s.png", "--record", "g.json"}, "--record needs --bot or the window"},
        {{"--fast"}, "--fast needs --bot or --replay"},
        {{"--bot", "--rounds", "0"}, "--rounds needs a number from 1 to 1000000"},
        {{"--headless", "--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--bot", "--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--scenario", "s.json", "--frames", "5"},
         "--screenshot and --frames do not go with --bot, --replay or --scenario"},
        {{"--bot", "--screenshot", "a.png"},
         "--screenshot and --frames do not go with --bot, --replay or --scenario"},
        {{"--replay", "g.json", "--scene", "Menu"},
         "--scene does not go with --replay or --scenario"},
        {{"--scenario", "s.json", "--scene", "Game"},
         "--scene does not go with --replay or --scenario"},
    };
    for (const Case& c : cases) {
        try {
            Options::Parse(c.args);
            // Reached only when Parse accepts the case; the expected message then tells which case
            // it was.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(OptionsTest, AnEmptyDataDirIsRefusedBeforeAnythingIsWritten) {
    const std::filesystem::path here = std::filesystem::current_path();
    // The program inherits this working directory, and a save may already lie there. The test
    // therefore compares before and after instead of asking for no file at all.
    const bool hadSave = std::filesystem::exists(here / "save.db");
    ProgramResult run = RunProgram({"--headless", "--frames", "1", "--data-dir", ""});
    // RunProgram gives -1 when the program did not start or was killed by a signal, so 2 shows
    // that the program itself ended with a refusal.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--data-dir needs a folder"), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists(here / "save.db"), hadSave);
}

}  // namespace
}  // namespace tabby::test
