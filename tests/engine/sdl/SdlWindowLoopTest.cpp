#include <gtest/gtest.h>

#include "engine/sdl/SdlWindowLoop.h"

namespace tabby {
namespace {

TEST(SdlWindowLoopTest, AStallCountsAsOneLongestFrameButASleepCountsInFull) {
    struct Case {
        double elapsed;
        double slept;
        double expected;
    };
    const Case cases[] = {
        {1.0 / 60, 0, 1.0 / 60},  // an ordinary frame
        {2.5, 0, 0.1},            // a stall
        {2.5, 2.49, 2.5},         // slept until a wait ended
        {3.0, 2.0, 2.1},          // slept, then stalled
        {0.5, 0.5, 0.5},          // woken by input
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SdlWindowLoop::FrameTime(c.elapsed, c.slept), c.expected, 1e-6)
            << c.elapsed << " s, " << c.slept << " slept";
    }
}

}  // namespace
}  // namespace tabby
