/*
 * Checks the unscaled clock against the scaled one, and the frame in which a waiting routine
 * resumes. The fixture's runner drives frames of 1/60 s, so the expected times follow from frame
 * counts.
 */
#include <cstdint>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/time/RealTime.h"
#include "engine/time/Time.h"
#include "engine/time/WaitForUpdate.h"

namespace tabby {
namespace {

class Host : public Component {};

class RealTimeTest : public EngineFixture {
protected:
    Host* host = engine.CreateRoot("host")->AddComponent<Host>();
};

TEST_F(RealTimeTest, RealTimeRunsOnWhateverTheTimeScale) {
    for (float scale : {0.0f, 0.5f, 2.0f}) {
        Time::SetTimeScale(scale);
        // One frame runs after the scale changes and before the starting times are read, so the 30
        // measured frames all run at the new scale.
        runner.Step();
        double realStart = RealTime::time();
        double scaledStart = Time::Seconds();
        runner.Run(30);
        EXPECT_NEAR(RealTime::time() - realStart, 0.5, 1e-6) << scale;
        // Thirty frames are 0.5 s of real time, so the scaled clock gains 0, 0.25 and 1 s at the
        // three scales.
        EXPECT_NEAR(Time::Seconds() - scaledStart, 0.5 * scale, 1e-6) << scale;
        EXPECT_FLOAT_EQ(RealTime::deltaTime(), 1.0f / 60.0f) << scale;
    }
}

Routine MarkEachFrame(std::vector<std::uint64_t>* frames) {
    frames->push_back(Time::FrameCount());
    co_await WaitForUpdate{};
    frames->push_back(Time::FrameCount());
    co_await WaitForUpdate{};
    frames->push_back(Time::FrameCount());
}

TEST_F(RealTimeTest, AWaitForUpdateResumesInTheNextFrame) {
    runner.Step();
    std::vector<std::uint64_t> frames;
    host->StartRoutine(MarkEachFrame(&frames));
    runner.Run(3);
    std::uint64_t first = frames.at(0);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{first, first + 1, first + 2}));
}

}  // namespace
}  // namespace tabby
