/*
 * Follows a counting coroutine through the life of the RoutineHandle that holds it. The fixture
 * gives each test a fresh root node with a host component; a test starts CountFrames on that host,
 * steps the runner and compares the count with the frames run. A count that stands still shows the
 * routine has stopped, and one that grows shows it is still held.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RoutineHandle.h"

namespace tabby {
namespace {

class Host : public Component {};

// The wait comes before the increment, so Run(2) leaves a count of 2. The loop has no end of its
// own, and the pointer must stay valid while the routine runs.
Routine CountFrames(int* steps) {
    for (;;) {
        co_await NextFrame();
        ++*steps;
    }
}

class RoutineHandleTest : public EngineFixture {
protected:
    Node* node = engine.CreateRoot("host");
    Host* host = node->AddComponent<Host>();
};

TEST_F(RoutineHandleTest, ReplacingTheHandleStopsTheOldRoutine) {
    int first = 0;
    // Both counters are declared before the handle, so the handle is destroyed first.
    int second = 0;
    RoutineHandle handle = RoutineHandle::Start(*host, CountFrames(&first));
    runner.Run(2);
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(handle.IsRunning());

    handle = RoutineHandle::Start(*host, CountFrames(&second));
    runner.Run(3);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineHandleTest, DestroyingOrStoppingTheHandleStopsItsRoutine) {
    int steps = 0;
    {
        RoutineHandle handle = RoutineHandle::Start(*host, CountFrames(&steps));
        runner.Step();
    }
    runner.Run(2);
    EXPECT_EQ(steps, 1);

    RoutineHandle handle = RoutineHandle::Start(*host, CountFrames(&steps));
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    runner.Run(2);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineHandleTest, MovingHandsTheRoutineOverWithoutStoppingIt) {
    int steps = 0;
    RoutineHandle from = RoutineHandle::Start(*host, CountFrames(&steps));
    RoutineHandle to = std::move(from);
    EXPECT_FALSE(from.IsRunning());  // NOLINT(bugprone-use-after-move): moved-from is empty
    // Stopping the emptied handle must not reach the routine that `to` now holds.
    from.Stop();
    runner.Run(2);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(to.IsRunning());
}

TEST_F(RoutineHandleTest, AFinishedRoutineOrAGoneOwnerLeavesNothingToStop) {
    // No frame is stepped before the check, so a routine without waits must be finished when Start
    // returns.
    RoutineHandle done = RoutineHandle::Start(*host, []() -> Routine { co_return; }());
    EXPECT_FALSE(done.IsRunning());

    int steps = 0;
    RoutineHandle handle = RoutineHandle::Start(*host, CountFrames(&steps));
    Destroy(node);
    runner.Run(2);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();  // the owner is gone: nothing to do, nothing to crash on
}

TEST_F(RoutineHandleTest, AnInactiveNodeStartsNothing) {
    node->SetActive(false);
    int steps = 0;
    RoutineHandle handle = RoutineHandle::Start(*host, CountFrames(&steps));
    EXPECT_FALSE(handle.IsRunning());
    runner.Run(2);
    EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace tabby
