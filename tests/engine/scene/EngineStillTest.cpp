/*
 * Checks StillFor, the number of real seconds the picture can stay as it is: 0 when something
 * moves each frame, infinity when nothing is due, otherwise the time to the nearest wait, redraw
 * or tween end. The tests start routines, tweens or particles, step frames of a sixtieth of a
 * second, and compare what is left. Some then step one long frame of exactly that length, as a
 * sleeping window would, and check that the due work happens in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/EngineFixture.h"
#include "engine/animation/Sequence.h"
#include "engine/scene/Tweens.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/ParticleEmitter.h"

namespace tabby {
namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();

class Host : public Component {};

// How long the scene stays as drawn: what a window sleeps instead of drawing.
class EngineStillTest : public EngineFixture {
protected:
    // Without this step the host would still have its Start ahead of it, which alone makes
    // StillFor return 0 and would hide what each test measures.
    EngineStillTest() { runner.Step(); }  // the host has started

    Host* host = engine.CreateRoot("host")->AddComponent<Host>();
};

// The counter is passed by pointer and written after the wait, so it has to outlive the routine.
Routine WaitFor(float seconds, int* resumed) {
    co_await Wait(seconds);
    ++*resumed;
}

// Counts each check that finds the flag unset, so the number stops growing once the flag is true.
Routine PollUntil(const bool* done, int* polls) {
    while (!*done) {
        ++*polls;
        co_await InputPoll();
    }
}

TEST_F(EngineStillTest, NothingWaitingOnTheClockIsStillUntilInput) {
    EXPECT_EQ(engine.StillFor(), INFINITE);
}

TEST_F(EngineStillTest, AWaitIsStillUntilItsEndOnEitherClock) {
    // The expected value is in real seconds. A scaled wait of 0.5 at time scale 2 ends after 0.25;
    // at scale 0 it never ends, hence infinity. A realtime wait takes 0.5 at either scale.
    struct Case {
        float timeScale;
        bool realtime;
        double expected;
    };
    const Case cases[] = {
        {1, false, 0.5}, {2, false, 0.25}, {0, false, INFINITE}, {0, true, 0.5}, {2, true, 0.5},
    };
    for (const Case& c : cases) {
        Engine local;
        HeadlessRunner steps(local, 1.0f / 60);
        auto* h = local.CreateRoot("host")->AddComponent<Host>();
        steps.Step();
        Time::SetTimeScale(c.timeScale);
        // The choice is passed as a parameter, not captured: a coroutine keeps its parameters in
        // its frame, while the lambda object is gone at the end of this statement, before the wait
        // resumes.
        h->StartRoutine([](bool realtime) -> Routine {
            if (realtime) {
                co_await WaitRealtime(0.5f);
            } else {
                co_await Wait(0.5f);
            }
        }(c.realtime));
        double still = local.StillFor();
        // Infinity is compared for equality, because the difference of two infinities is not a
        // number and no tolerance fits it.
        if (std::isinf(c.expected)) {
            EXPECT_EQ(still, c.expected) << "scale " << c.timeScale;
        } else {
            EXPECT_NEAR(still, c.expected, 1e-5)
                << "scale " << c.timeScale << (c.realtime ? " realtime" : " scaled");
        }
    }
}

TEST_F(EngineStillTest, OneLongFrameOfTheStillTimeResumesTheWaitAndTheClockAgrees) {
    int resumed = 0;
    host->StartRoutine(WaitFor(1.3f, &resumed));
    double start = Time::Seconds();
    // Six frames use up 0.1 of the 1.3 seconds, so 1.2 remain.
    runner.Run(6);
    double still = engine.StillFor();
    EXPECT_NEAR(still, 1.3 - 6.0 / 60, 1e-5);
    // A window that slept this long steps one frame of that length.
    engine.Step(static_cast<float>(still));
    EXPECT_EQ(resumed, 1);
    // The wait must not resume early; the epsilon allows for rounding where the long step is
    // narrowed to float.
    EXPECT_GE(Time::Seconds() + TIME_EPSILON, start + 1.3);
    EXPECT_NEAR(Time::Seconds(), start + 1.3, 1e-5);
}

TEST_F(EngineStillTest, AnInputPollResumesEveryFrameButKeepsNothingMoving) {
    bool done = false;
    int polls = 0;
    int resumed = 0;
    RoutineId poll = host->StartRoutine(PollUntil(&done, &polls));
    host->StartRoutine(WaitFor(2, &resumed));
    // The routine polls once when started and once in each of three frames, which makes 4. The
    // poll does not bring StillFor down to 0: the other routine's wait decides, with 2 - 0.05 =
    // 1.95 seconds left.
    runner.Run(3);
    EXPECT_EQ(polls, 4);  // the first step, then once a frame
    EXPECT_NEAR(engine.StillFor(), 2 - 3.0 / 60, 1e-5);
    done = true;
    // The poll resumes in this frame, sees the flag and leaves the loop without counting, so the
    // routine ends.
    runner.Step();
    EXPECT_EQ(polls, 4);
    EXPECT_FALSE(engine.Routines().IsRunning(poll));
}

TEST_F(EngineStillTest, ANextFrameWaitMovesAtOnce) {
    // The routine runs up to its first await when started, so StillFor can be read without
    // stepping.
    host->StartRoutine([]() -> Routine {
        for (;;) {
            co_await NextFrame();
        }
    }());
    EXPECT_EQ(engine.StillFor(), 0);
}

TEST_F(EngineStillTest, ARunningTweenMovesUntilItEnds) {
    Node* node = engine.CreateRoot("moved");
    Tweens::Move(node, {100, 0}, 0.1f);
    runner.Step();
    EXPECT_EQ(engine.StillFor(), 0);
    // Runs well past the 0.1 second tween, after which nothing is due.
    runner.RunFor(0.2);
    EXPECT_EQ(engine.StillFor(), INFINITE);
}

// Still until its next redraw or its end, whichever comes first, on its own
// clock; a tween that moves every frame keeps the window drawing.
TEST_F(EngineStillTest, ATweenWithARedrawIntervalIsStillBetweenItsRedraws) {
    struct Case {
        const char* name;
        float timeScale;
        TimeMode mode;
        double expected;
    };
    // The redraw interval of 0.1 is measured on the tween's own clock: at time scale 2 it passes
    // in 0.05 real seconds, at scale 0 it never passes, and an unscaled tween ignores the scale.
    const Case cases[] = {
        {"scaled", 1, TimeMode::Scaled, 0.1},
        {"scaled, twice as fast", 2, TimeMode::Scaled, 0.05},
        {"scaled, time stands", 0, TimeMode::Scaled, INFINITE},
        {"unscaled, time stands", 0, TimeMode::Unscaled, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        HeadlessRunner steps(local, 1.0f / 60);
        Node* node = local.CreateRoot("moved");
        Time::SetTimeScale(c.timeScale);
        Tweens::Move(node, {100, 0}, 1).SetTimeMode(c.mode).SetRedrawInterval(0.1f);
        if (std::isinf(c.expected)) {
            EXPECT_EQ(local.StillFor(), c.expected);
        } else {
            EXPECT_NEAR(local.StillFor(), c.expected, 1e-5);
        }
    }
    Node* node = engine.CreateRoot("moved");
    Tween& slow = Tweens::Move(node, {100, 0}, 0.25f).SetRedrawInterval(0.1f);
    // Three frames are 0.05 seconds, which leaves 0.05 to the first redraw at 0.1.
    runner.Run(3);
    EXPECT_NEAR(engine.StillFor(), 0.1 - 3.0 / 60, 1e-5);
    // Now 13 frames, about 0.217 seconds, have passed. The next redraw would fall at 0.3, but the
    // tween ends at 0.25, about 0.033 away.
    runner.Run(10);
    EXPECT_NEAR(engine.StillFor(), 0.25 - 13.0 / 60, 1e-5);  // its end comes first
    EXPECT_FALSE(slow.IsComplete());
    // One step of the remaining time lands on the end, so the node has to be at its target.
    engine.Step(static_cast<float>(engine.StillFor()));
    EXPECT_FLOAT_EQ(node->Position().x, 100);
    Tweens::Move(node, {0, 0}, 0.25f).SetRedrawInterval(0.1f);
    // This tween has no redraw interval, and it alone brings the result to 0 although the other
    // could wait.
    Tweens::Move(engine.CreateRoot("other"), {100, 0}, 0.25f);
    EXPECT_EQ(engine.StillFor(), 0);
}

TEST_F(EngineStillTest, ASequenceMovesEveryFrameWhateverItsRedrawInterval) {
    Node* node = engine.CreateRoot("moved");
    Tweens::NewSequence().Append(Tweens::Move(node, {100, 0}, 0.25f)).SetRedrawInterval(0.1f);
    runner.Step();
    EXPECT_EQ(engine.StillFor(), 0);
}

TEST_F(EngineStillTest, LiveParticlesMoveAndAComponentNotYetStartedMayMove) {
    auto* emitter = engine.CreateRoot("sparks")->AddComponent<ParticleEmitter>();
    EXPECT_EQ(engine.StillFor(), 0);  // its Start is still to come
    emitter->SetSettings({.loop = false, .lifetimeMin = 0.2f, .lifetimeMax = 0.2f});
    // Stopped before its first frame, so that the emitter makes no particles by itself and the
    // three emitted below are the only ones.
    emitter->Stop();
    runner.Step();
    EXPECT_EQ(engine.StillFor(), INFINITE);
    emitter->Emit(3);
    EXPECT_EQ(engine.StillFor(), 0);
    // Outlasts the fixed lifetime of 0.2 seconds, so every particle has died.
    runner.RunFor(0.3);
    EXPECT_EQ(emitter->ParticleCount(), 0u);
    EXPECT_EQ(engine.StillFor(), INFINITE);
}

// Slow particles need a frame only now and then, unless something else is due sooner.
TEST_F(EngineStillTest, SlowParticlesAreStillBetweenTheirRedraws) {
    auto* emitter = engine.CreateRoot("glitter")->AddComponent<ParticleEmitter>();
    emitter->SetSettings({.rate = 2, .redrawInterval = 0.05f});
    runner.Step();
    EXPECT_NEAR(engine.StillFor(), 0.05, 1e-6);
    int resumed = 0;
    // A wait of 0.02 is due before the redraw at 0.05 and takes over; the tween added after it
    // moves every frame and brings the result to 0.
    host->StartRoutine(WaitFor(0.02f, &resumed));
    EXPECT_NEAR(engine.StillFor(), 0.02, 1e-5);
    Node* node = engine.CreateRoot("moved");
    Tweens::Move(node, {100, 0}, 0.1f);
    EXPECT_EQ(engine.StillFor(), 0);
}

}  // namespace
}  // namespace tabby
