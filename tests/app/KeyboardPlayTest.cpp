#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KeyPlayer.h"
#include "Program.h"
#include "app/GameSession.h"
#include "app/InputRecording.h"
#include "app/PointerRecorder.h"
#include "app/RoundWatcher.h"
#include "engine/input/Input.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

constexpr std::uint64_t MAX_FRAMES = 200000;

// A whole round from the keys alone, recorded as the window records: the
// replay plays the same round to the same score.
TEST(KeyboardPlayTest, ARoundPlayedFromTheKeysAloneReplaysToTheSameScore) {
    RegisterRoundScene();
    InputRecording recording;
    recording.seed = 4;
    std::optional<RoundWatcher::Result> result;
    {
        GameSession session(recording.scene, recording.seed, recording.screenWidth,
                            recording.screenHeight, recording.frameTime);
        PointerRecorder recorder(recording);
        KeyPlayer player(session.GetGame(), [](int key, bool down) {
            down ? Input::KeyDown(key) : Input::KeyUp(key);
        });
        RoundWatcher watcher(session.GetGame());
        while (!result && session.Frames() < MAX_FRAMES) {
            player.Act();
            session.Step();
            result = watcher.Observe(session.Time());
        }
        recording.frames = session.Frames();
        ASSERT_TRUE(result) << "the round did not end in " << MAX_FRAMES << " frames";
        EXPECT_GT(player.KeysPressed(), 100);
    }
    EXPECT_GE(result->turns, 20);
    EXPECT_GT(result->score, 0);
    // Every move was made by pointer events the keys posted.
    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().type, InputRecording::Type::Down);

    // The replay starts from fresh data, as the round did.
    std::filesystem::path file = Paths::DataDir() / "keys.json";
    recording.Save(file);
    ProgramResult replayed = RunProgram({"--replay", file.string(), "--fast"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    std::vector<std::string> lines = Lines(replayed.out);
    ASSERT_EQ(lines.size(), 2u) << replayed.out;
    EXPECT_EQ(lines[0], result->ToJsonText());
}

}  // namespace
}  // namespace tabby::test
