/*
 * Checks how routines started on a component wait, stop, fail and nest. StartRoutine runs a
 * routine at once up to its first wait, and the runner's frames then resume it when its wait is
 * over. A routine awaited by another runs to its end first and hands its exception to the parent,
 * while an exception nobody catches ends just its own routine and goes to the log. Routines end
 * with their owner: stopping by id, deactivating the node or destroying it ends them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace tabby {
namespace {

class Host : public Component {};

class RoutineTest : public EngineFixture {
protected:
    Host* host = engine.CreateRoot("host")->AddComponent<Host>();
};

// Leaves the frame number in resumedFrame once the wait is over; callers start it at 0, so 0 there
// means the routine has not resumed yet.
Routine WaitThenMark(float seconds, std::uint64_t* resumedFrame) {
    co_await Wait(seconds);
    *resumedFrame = Time::FrameCount();
}

TEST_F(RoutineTest, WaitResumesOnFirstFrameAtOrAfterItsTime) {
    runner.Step();  // frame 1, time 1/60
    std::uint64_t resumed = 0;
    host->StartRoutine(WaitThenMark(0.45f, &resumed));
    // 0.45 s is exactly 27 frames of 1/60 s: not one frame early, not one late.
    runner.Run(26);
    EXPECT_EQ(resumed, 0u);
    runner.Step();
    // The wait began in frame 1, so its end lies at 1/60 + 27/60 s, which is the time of frame 28.
    EXPECT_EQ(resumed, 28u);
    // The epsilon absorbs rounding, as summed frame times may land a hair below the exact sum.
    EXPECT_GE(Time::Seconds() + TIME_EPSILON, 1.0 / 60 + 0.45);
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeInTheFollowingFrame) {
    std::vector<std::uint64_t> frames;
    // The lambda takes its pointer as a parameter instead of capturing it. Parameters are copied
    // into the coroutine's frame, but captures stay in the lambda object, which is gone after this
    // statement while the routine still runs.
    host->StartRoutine([](std::vector<std::uint64_t>* out) -> Routine {
        out->push_back(Time::FrameCount());
        co_await Wait(0);
        out->push_back(Time::FrameCount());
        co_await NextFrame();
        out->push_back(Time::FrameCount());
    }(&frames));
    runner.Run(3);
    // The first entry is made inside StartRoutine, in frame 0. A wait of zero seconds still gives
    // up the rest of the frame, so it behaves like NextFrame.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 2}));
}

Routine Counter(int* steps) {
    for (;;) {
        co_await NextFrame();
        ++*steps;
    }
}

TEST_F(RoutineTest, RealtimeWaitRunsThroughTimeScaleZeroWhileScaledWaitStandsStill) {
    std::uint64_t scaled = 0;
    std::uint64_t realtime = 0;
    host->StartRoutine(WaitThenMark(0.5f, &scaled));
    host->StartRoutine([](std::uint64_t* out) -> Routine {
        co_await WaitRealtime(0.5f);
        *out = Time::FrameCount();
    }(&realtime));
    // Both waits are already under way when time freezes. Of the 120 frames that follow, the
    // real-time wait needs 30 for its 0.5 s, so it resumes in frame 30.
    Time::SetTimeScale(0);
    runner.RunFor(2.0);
    EXPECT_EQ(realtime, 30u);
    EXPECT_EQ(scaled, 0u);
    Time::SetTimeScale(1);
    runner.RunFor(0.5);
    EXPECT_NE(scaled, 0u);
}

TEST_F(RoutineTest, StoppedRoutineRunsNoFurtherStep) {
    int steps = 0;
    RoutineId id = host->StartRoutine(Counter(&steps));
    runner.Run(3);
    EXPECT_EQ(steps, 3);
    host->StopRoutine(id);
    EXPECT_FALSE(engine.Routines().IsRunning(id));
    runner.Run(5);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextSuspension) {
    int after = 0;
    RoutineId id = 0;
    // The routine gets the address of id because its id is known only after StartRoutine returns.
    // It reads the value after its first wait, by which time the assignment has been done.
    id = host->StartRoutine([](Host* h, RoutineId* self, int* afterStop) -> Routine {
        co_await NextFrame();
        // Stopping itself does not unwind the running code: the routine goes on to its next
        // co_await and is never resumed from there, so the increment is not reached.
        h->StopRoutine(*self);
        co_await NextFrame();
        ++*afterStop;
    }(host, &id, &after));
    runner.Run(4);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(engine.Routines().IsRunning(id));
}

TEST_F(RoutineTest, ExceptionEndsOnlyItsRoutineAndIsLogged) {
    int steps = 0;
    host->StartRoutine(Counter(&steps));
    host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("产生器逻辑出错");
    }());
    runner.Run(5);
    // The counter shares its owner with the routine that throws in frame 1 and must still count
    // all five frames.
    EXPECT_EQ(steps, 5);
    // The message is looked for in the log file itself, and its non-ASCII text must arrive there
    // byte for byte.
    std::ifstream log(Log::FilePath());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("产生器逻辑出错"), std::string::npos);
}

Routine Child(std::vector<std::string>* trace) {
    trace->push_back("child start");
    co_await Wait(0.1f);
    trace->push_back("child end");
}

Routine Failing() {
    co_await NextFrame();
    throw std::logic_error("inner failure");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> trace;
    host->StartRoutine([](std::vector<std::string>* t) -> Routine {
        t->push_back("parent start");
        co_await Child(t);
        t->push_back("parent end");
    }(&trace));
    // No frame has run yet: awaiting a child runs it immediately up to its own first wait.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    // The child's 0.1 s takes 6 frames, so 10 leave room for both to finish.
    runner.Run(10);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, ExceptionOfAnAwaitedRoutineReachesTheParent) {
    std::string caught;
    host->StartRoutine([](std::string* out) -> Routine {
        try {
            co_await Failing();
        } catch (const std::logic_error& e) {
            *out = e.what();
        }
    }(&caught));
    runner.Run(2);
    EXPECT_EQ(caught, "inner failure");
}

// A local of this type inside a routine shows when the routine's frame is destroyed, since its
// destructor runs with the frame's other locals.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndTheirFrames) {
    bool frameGone = false;
    int steps = 0;
    host->StartRoutine([](bool* gone, int* s) -> Routine {
        Guard guard{gone};
        for (;;) {
            co_await NextFrame();
            ++*s;
        }
    }(&frameGone, &steps));
    runner.Run(2);
    Destroy(host->GetNode());
    // The frame is gone as soon as Destroy returns, without waiting for another frame to run.
    EXPECT_TRUE(frameGone);
    runner.Run(2);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsItsRoutines) {
    int steps = 0;
    host->StartRoutine(Counter(&steps));
    runner.Step();
    host->GetNode()->SetActive(false);
    // Switching the node back on does not revive the routine, so the count stays at the one step
    // made before. New routines can start again, as the nonzero id below shows.
    host->GetNode()->SetActive(true);
    runner.Run(3);
    EXPECT_EQ(steps, 1);
    EXPECT_NE(host->StartRoutine(Counter(&steps)), 0u);
}

TEST_F(RoutineTest, InactiveNodeStartsNothing) {
    host->GetNode()->SetActive(false);
    int steps = 0;
    // An id of 0 means that no routine was started.
    EXPECT_EQ(host->StartRoutine(Counter(&steps)), 0u);
    runner.Run(2);
    EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace tabby
