/*
 * Nests two engines to check that the static clock readings follow the innermost living one and
 * return to the outer when it is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

namespace tabby {
namespace {

TEST(TimeTest, ReadsTheClockOfTheCurrentEngine) {
    {
        Engine outer;
        outer.Step(0.5f);
        {
            Engine inner;
            inner.Step(0.25f);
            inner.Step(0.25f);
            EXPECT_EQ(Time::FrameCount(), 2u);
            EXPECT_DOUBLE_EQ(Time::Seconds(), 0.5);
        }
        // The outer engine is current again, and so is its clock.
        EXPECT_EQ(Time::FrameCount(), 1u);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
        // The scale changes the delta, 0.5 * 2 = 1, but not the unscaled total, 0.5 + 0.5 = 1.
        Time::SetTimeScale(2);
        outer.Step(0.5f);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f);
        EXPECT_DOUBLE_EQ(Time::UnscaledSeconds(), 1.0);
    }
    // With both engines gone there is no clock to read.
    EXPECT_THROW(Time::FrameCount(), std::logic_error);
}

}  // namespace
}  // namespace tabby
