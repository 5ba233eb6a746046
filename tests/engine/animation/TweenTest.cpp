/*
 * Checks that tweens move values over time as asked: end values, delays, easing, redraw steps,
 * sequences, killing and reduced motion. A test starts tweens on nodes, lets the fixture's runner
 * step whole frames of 1/60 s, and then reads the nodes or what the callbacks recorded. Timing is
 * therefore exact to a frame, and many tests stop one frame before an event and then step across
 * it. The time scale, the random generator and the reduced motion setting are shared state, so a
 * test has to set them before it starts the tweens that depend on them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/animation/Motion.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/time/Time.h"

namespace tabby {
namespace {

constexpr float NEAR = 1e-3f;

// A minimal component with an alpha value, which is what the fade tests need to drive and read.
class Faded : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1;
};

class TweenTest : public EngineFixture {
protected:
    // Members are initialised in the order they are declared, so parent has to stay above node,
    // which is made from it. The engine belongs to the base class and exists before both.
    Node* parent = MakeParent();
    Node* node = parent->AddChild("node");

    // The parent stands away from the origin, so a child's world position differs from its local
    // one and a tween that mixed up the two would miss its end value.
    Node* MakeParent() {
        Node* p = engine.CreateRoot("parent");
        p->SetAnchoredPosition({500, 500});
        p->SetSizeDelta({200, 200});
        return p;
    }
    // Runs whole frames for `seconds` of time.
    void Run(double seconds) { runner.RunFor(seconds); }
};

// One kind of tween to try: start makes it on a node, read takes the single number to check, and
// end is what that number must be afterwards.
struct EndCase {
    const char* name;
    std::function<Tween&(Node*)> start;
    std::function<float(Node*)> read;
    float end;
};

TEST_F(TweenTest, EachKindReachesItsEndValueAtItsDurationAfterItsDelay) {
    std::vector<EndCase> cases = {
        {"move", [](Node* n) -> Tween& { return Tweens::Move(n, {800, 100}, 0.3f); },
         [](Node* n) { return n->Position().x; }, 800},
        {"local move", [](Node* n) -> Tween& { return Tweens::LocalMove(n, {40, -60}, 0.3f); },
         [](Node* n) { return n->LocalPosition().y; }, -60},
        {"anchored", [](Node* n) -> Tween& { return Tweens::AnchorPos(n, {25, 35}, 0.3f); },
         [](Node* n) { return n->AnchoredPosition().x; }, 25},
        {"scale", [](Node* n) -> Tween& { return Tweens::Scale(n, {2, 3}, 0.3f); },
         [](Node* n) { return n->LocalScale().y; }, 3},
        {"rotate", [](Node* n) -> Tween& { return Tweens::Rotate(n, 90, 0.3f); },
         [](Node* n) { return n->LocalRotation(); }, 90},
        {"jump", [](Node* n) -> Tween& { return Tweens::LocalJump(n, {100, 0}, 25, 1, 0.3f); },
         [](Node* n) { return n->LocalPosition().y; }, 0},
        {"punch", [](Node* n) -> Tween& { return Tweens::PunchAnchorPos(n, {30, 0}, 0.3f, 20, 1); },
         [](Node* n) { return n->AnchoredPosition().x; }, 0},
        {"shake", [](Node* n) -> Tween& { return Tweens::ShakeRotation(n, 0.3f, 60, 50, 90); },
         [](Node* n) { return n->LocalRotation(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case keeps one tween's result from becoming the start of the next.
        Node* n = parent->AddChild(c.name);
        bool completed = false;
        c.start(n).SetDelay(0.2f).OnComplete([&] { completed = true; });
        Run(0.2);
        EXPECT_FALSE(completed);
        // The delay took 12 frames and the duration takes 18. This runs 17 of them, so the tween
        // must still be open, and the single frame after it must finish it.
        Run(0.3 - 1.0 / 60);
        EXPECT_FALSE(completed);
        Run(1.0 / 60);
        EXPECT_TRUE(completed);
        EXPECT_NEAR(c.read(n), c.end, NEAR);
    }
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndStartValuesAreReadWhenTheDelayEnds) {
    node->SetAnchoredPosition({0, 0});
    // If the start were read here, halfway through the tween would be at 50. Read when the delay
    // ends, the start is 50, and halfway to 100 is 75.
    Tweens::AnchorPos(node, {100, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25);
    node->SetAnchoredPosition({50, 0});  // moved before the tween begins
    Run(0.25);
    EXPECT_NEAR(node->AnchoredPosition().x, 50, NEAR);
    Run(0.25);
    EXPECT_NEAR(node->AnchoredPosition().x, 75, NEAR);
}

TEST_F(TweenTest, EasingShapesTheMiddle) {
    struct Case {
        Ease ease;
        float middle;
    };
    // At half time the eased share is 0.5 for Linear, 1 - 0.5 * 0.5 = 0.75 for OutQuad and 0.5 *
    // 0.5 = 0.25 for InQuad, each times the distance of 100.
    for (auto [ease, middle] :
         {Case{Ease::Linear, 50}, Case{Ease::OutQuad, 75}, Case{Ease::InQuad, 25}}) {
        Node* n = parent->AddChild("eased");
        Tweens::AnchorPos(n, {100, 0}, 0.5f).SetEase(ease);
        Run(0.25);
        EXPECT_NEAR(n->AnchoredPosition().x, middle, 0.01f) << static_cast<int>(ease);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::AnchorPos(node, {100, 0}, 1.0f);
    Run(0.5);
    EXPECT_NEAR(node->AnchoredPosition().x, 75, 0.01f);
}

TEST_F(TweenTest, JumpRisesBetweenItsEnds) {
    // Start and end are the same point, so any height seen comes from the jump itself. One jump of
    // height 25 is at its top at half time.
    Tweens::LocalJump(node, {0, 0}, 25, 1, 0.4f).SetEase(Ease::Linear);
    Run(0.2);
    EXPECT_NEAR(node->LocalPosition().y, 25, 0.01f);
}

TEST_F(TweenTest, FadeAndNumberTweensCallBackOnEveryStep) {
    auto* faded = node->AddComponent<Faded>();
    Tweens::Fade(faded, 0, 0.2f);
    std::vector<float> values;
    int updates = 0;
    // 0.2 s makes 12 frames, so both callbacks must run 12 times. The values may not step back and
    // have to finish at exactly 10.
    Tweens::To(0, 10, 0.2f, [&](float v) { values.push_back(v); }).OnUpdate([&] { ++updates; });
    Run(0.2);
    EXPECT_FLOAT_EQ(faded->Alpha(), 0);
    ASSERT_EQ(values.size(), 12u);
    EXPECT_FLOAT_EQ(values.back(), 10);
    EXPECT_EQ(updates, 12);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeStands) {
    Tweens::AnchorPos(node, {100, 0}, 0.2f).SetTimeMode(TimeMode::Unscaled);
    Node* other = parent->AddChild("scaled");
    Tweens::AnchorPos(other, {100, 0}, 0.2f);
    // With the time scale at 0 only the unscaled tween moves on; the other stays at its start.
    Time::SetTimeScale(0);
    Run(0.3);
    EXPECT_FLOAT_EQ(node->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(other->AnchoredPosition().x, 0);
}

// Each application as (unscaled seconds since the tween was made, value): the
// first in the frame after, at its start.
TEST_F(TweenTest, ARedrawIntervalAppliesProgressAtEachMultipleOfItAndAtTheEnd) {
    constexpr double FRAME = 1.0 / 60;
    struct Case {
        const char* name;
        float timeScale;
        TimeMode mode;
        std::vector<std::pair<double, float>> applied;
    };
    // With a duration of 0.25 and an interval of 0.1, values are due at 0.1, 0.2 and the end,
    // which is 0.4, 0.8 and 1 of the way. At half speed a scaled tween needs twice the real time
    // for each, while an unscaled one keeps the first timetable.
    const std::vector<Case> cases = {
        {"scaled", 1, TimeMode::Scaled, {{FRAME, 0}, {0.1, 0.4f}, {0.2, 0.8f}, {0.25, 1}}},
        {"scaled, half speed",
         0.5f,
         TimeMode::Scaled,
         {{FRAME, 0}, {0.2, 0.4f}, {0.4, 0.8f}, {0.5, 1}}},
        {"unscaled, half speed",
         0.5f,
         TimeMode::Unscaled,
         {{FRAME, 0}, {0.1, 0.4f}, {0.2, 0.8f}, {0.25, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        std::vector<std::pair<double, float>> applied;
        double start = Time::UnscaledSeconds();
        Tweens::To(0, 1, 0.25f,
                   [&](float v) { applied.emplace_back(Time::UnscaledSeconds() - start, v); })
            .SetEase(Ease::Linear)
            .SetTimeMode(c.mode)
            .SetRedrawInterval(0.1f);
        // Longer than the slowest case, which ends at 0.5 s, so an application after the end would
        // be counted too.
        Run(0.6);
        ASSERT_EQ(applied.size(), c.applied.size());
        for (size_t i = 0; i < applied.size(); ++i) {
            EXPECT_NEAR(applied[i].first, c.applied[i].first, 1e-4) << i;
            EXPECT_NEAR(applied[i].second, c.applied[i].second, 1e-4) << i;
        }
    }
}

TEST_F(TweenTest, ARedrawIntervalAppliesTheLastStepALongFrameReached) {
    auto* faded = node->AddComponent<Faded>();
    Tweens::Fade(faded, 0, 1).SetEase(Ease::Linear).SetRedrawInterval(0.1f);
    // One frame jumps past the steps at 0.1, 0.2 and 0.3. Only progress up to 0.3 is applied, so
    // alpha is 0.7 and not 0.65.
    engine.Step(0.35f);
    EXPECT_NEAR(faded->Alpha(), 0.7f, NEAR);
    // 0.36 s is still short of the next step at 0.4, so nothing changes.
    engine.Step(0.01f);
    EXPECT_NEAR(faded->Alpha(), 0.7f, NEAR);
    // Goes past the end, which must be applied although it comes in the middle of a long frame,
    // and the finished tween is removed.
    engine.Step(2);
    EXPECT_FLOAT_EQ(faded->Alpha(), 0);
    EXPECT_EQ(engine.GetTweens().Count(), 0u);
}

TEST_F(TweenTest, SequenceRunsItsItemsInOrder) {
    std::vector<std::string> trace;
    Node* a = parent->AddChild("a");
    Node* b = parent->AddChild("b");
    // Append places an item after what is there, and Join starts one together with the item
    // appended before it. The first move of a runs from 0 to 0.2 and b from 0 to 0.1, the interval
    // lasts until 0.5, the callback fires there, and the last move ends at 0.7.
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::AnchorPos(a, {10, 0}, 0.2f).OnComplete([&] { trace.push_back("a"); }))
        .Join(Tweens::AnchorPos(b, {0, 10}, 0.1f).OnComplete([&] { trace.push_back("b"); }))
        .AppendInterval(0.3f)
        .AppendCallback([&] { trace.push_back("callback"); })
        .Append(
            Tweens::AnchorPos(a, {20, 0}, 0.2f).OnComplete([&] { trace.push_back("a again"); }));
    s.OnComplete([&] { trace.push_back("done"); });
    EXPECT_NEAR(s.TotalTime(), 0.7, 1e-6);
    Run(0.2);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a"}));
    Run(0.3 - 1.0 / 60);
    EXPECT_EQ(trace.size(), 2u);
    Run(1.0 / 60);
    EXPECT_EQ(trace.back(), "callback");
    // The second move of `a` starts from where the first one left it.
    Run(0.1);
    // Half of the second move with the default OutQuad ease: 10 + 0.75 * 10 = 17.5.
    EXPECT_NEAR(a->AnchoredPosition().x, 17.5f, 0.01f);
    Run(0.1);
    // The last item's own OnComplete comes before that of the whole sequence.
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "callback", "a again", "done"}));
    EXPECT_EQ(engine.GetTweens().Count(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    Node* other = parent->AddChild("other");
    bool stoppedDone = false;
    bool completedDone = false;
    Tween& stopped = Tweens::AnchorPos(node, {100, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
        stoppedDone = true;
    });
    Tween& completed =
        Tweens::AnchorPos(other, {100, 0}, 1).OnComplete([&] { completedDone = true; });
    // A weak handle shows whether the tween object is gone. It must be empty straight after Kill,
    // without waiting for another frame, so the plain references may not be used from then on.
    Weak<Tween> handle(&stopped);
    Run(0.5);
    // A plain Kill leaves the value where it is and does not call OnComplete. With
    // KillMode::Complete the end value is applied and OnComplete runs.
    stopped.Kill();
    completed.Kill(KillMode::Complete);
    EXPECT_FALSE(handle);
    EXPECT_NEAR(node->AnchoredPosition().x, 50, 0.01f);
    EXPECT_FLOAT_EQ(other->AnchoredPosition().x, 100);
    EXPECT_FALSE(stoppedDone);
    EXPECT_TRUE(completedDone);
    // Runs beyond the original duration to show that the stopped tween does not move the node
    // again.
    Run(1);
    EXPECT_NEAR(node->AnchoredPosition().x, 50, 0.01f);
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenOnIt) {
    Tweens::AnchorPos(node, {100, 0}, 1);
    Tweens::Scale(node, {2, 2}, 1);
    Node* other = parent->AddChild("other");
    Tweens::Scale(other, {2, 2}, 1);
    // Ends both the move and the scale on this node at once. The tween on the other node is the
    // one still counted below.
    Tweens::Kill(node, KillMode::Complete);
    EXPECT_FLOAT_EQ(node->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2);
    Run(0.1);
    EXPECT_EQ(engine.GetTweens().Count(), 1u);
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsWithoutCallingBack) {
    bool called = false;
    Tweens::AnchorPos(node, {100, 0}, 0.2f).OnUpdate([&] { called = true; }).OnComplete([&] {
        called = true;
    });
    Destroy(node);
    Run(0.5);  // under the address sanitizer, touching the freed node would fail here
    EXPECT_FALSE(called);
    EXPECT_EQ(engine.GetTweens().Count(), 0u);
}

TEST_F(TweenTest, SequenceGoesOnWhenOneTargetIsDestroyed) {
    Node* a = parent->AddChild("a");
    bool done = false;
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::AnchorPos(a, {10, 0}, 0.2f)).Append(Tweens::AnchorPos(node, {10, 0}, 0.2f));
    s.OnComplete([&] { done = true; });
    // The target of the first item goes away before it has moved. That item must still leave the
    // second one its turn, so the sequence finishes after 0.4 s as planned.
    Destroy(a);
    Run(0.4);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(node->AnchoredPosition().x, 10);
}

TEST_F(TweenTest, DelayedCallFiresOnce) {
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { ++calls; });
    // Stops one frame before the call is due. The long run afterwards would expose a second call.
    Run(0.3 - 1.0 / 60);
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tabby

namespace tabby {
namespace {

// Adds nothing of its own; it only gives the routine below a component to run on.
class Waiter : public Component {};

TEST_F(TweenTest, RoutineWaitingAsLongAsATweenSeesItFinished) {
    auto* waiter = node->AddComponent<Waiter>();
    float seen = -1;
    // The lambda takes the node and the result pointer as parameters, which are copied into the
    // coroutine. Captures would live in the temporary lambda, which is gone by the time the
    // routine resumes.
    waiter->StartRoutine([](Node* n, float* out) -> Routine {
        Tweens::AnchorPos(n, {100, 0}, 0.3f);
        // The wait is as long as the tween. On the frame where both end, the tween has to be
        // applied first, or the routine would read a position short of 100.
        co_await Wait(0.3f);
        *out = n->AnchoredPosition().x;
    }(node, &seen));
    Run(0.3);
    EXPECT_FLOAT_EQ(seen, 100);
}

// With reduced motion a punch or a shake moves nothing, yet lasts its whole time
// and draws from the shared generator as it always does.
TEST_F(TweenTest, ReducedMotionStillsPunchesAndShakesButKeepsTheirTime) {
    struct Case {
        const char* what;
        std::function<Tween&(Node*)> make;
    };
    const Case cases[] = {
        {"punch",
         [](Node* n) -> Tween& { return Tweens::PunchAnchorPos(n, {30, 0}, 0.3f, 20, 1); }},
        {"scale punch",
         [](Node* n) -> Tween& { return Tweens::PunchScale(n, {0.5f, 0.5f}, 0.3f, 10, 1); }},
        {"shake", [](Node* n) -> Tween& { return Tweens::ShakeRotation(n, 0.3f, 60, 50, 90); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs a shake with full motion from a known seed and then draws one more number. That
        // number shows how far the generator has moved on.
        Random::Seed(5);
        Tweens::ShakeRotation(node, 0.3f, 60, 50, 90);
        Run(0.4);
        std::uint64_t drawnAfterAShake = Random::Generator()();

        Motion::SetReduced(true);
        Random::Seed(5);
        Tweens::ShakeRotation(node, 0.3f, 60, 50, 90);
        Run(0.4);
        // The same next number from the same seed means the reduced shake drew just as many
        // numbers as the full one.
        EXPECT_EQ(Random::Generator()(), drawnAfterAShake);

        bool done = false;
        c.make(node).OnComplete([&done] { done = true; });
        // 17 frames are about 0.283 s, just short of the 0.3 s duration. The node must be at rest
        // in each frame, with the tween not yet complete.
        for (int frame = 0; frame < 17; ++frame) {
            runner.Step();
            EXPECT_EQ(node->AnchoredPosition(), Vec2(0, 0));
            EXPECT_EQ(node->LocalScale(), Vec2(1, 1));
            EXPECT_EQ(node->LocalRotation(), 0);
        }
        EXPECT_FALSE(done) << "ended before its time";
        Run(0.05);
        EXPECT_TRUE(done);
        // The setting outlives the loop body, and the next case needs full motion again for its
        // first shake.
        Motion::SetReduced(false);
    }
}

}  // namespace
}  // namespace tabby
