/*
 * Animates node properties and plain numbers over time on the current engine. The factories wrap
 * reading and writing a value in a starter and pass it through Custom to Add, which puts the tween
 * in the engine's list. Advance steps the tweens made in earlier frames and kills those that
 * complete. Callbacks may add, kill or adopt tweens during a pass, so slots are emptied or marked
 * destroyed first and erased at its end. StillFor reads the same list to tell how long it can be
 * left alone.
 */
#include "engine/scene/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/animation/Motion.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"

namespace tabby {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Swings from 0 out to 1, back and past, ending at 0: `vibrato` half-waves whose
// size shrinks linearly; swings to the far side are scaled by `elasticity`.
float Punch(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) {
        return 0;
    }
    // With vibrato 10 the first peak is at t = 0.05, where the sine is 1 and the result 0.95. The
    // next is at t = 0.15, where the sine is -1 and the result -0.85 times elasticity.
    float wave = std::sin(PI * static_cast<float>(std::max(vibrato, 1)) * t);
    if (wave < 0) {
        wave *= elasticity;
    }
    return wave * (1 - t);
}

float Hop(float raw, int jumps) {
    // The absolute value turns each half-wave into a hop. With 2 jumps the peaks are at raw 0.25
    // and 0.75, and the node touches down at 0, 0.5 and 1.
    return std::abs(std::sin(PI * static_cast<float>(std::max(jumps, 1)) * raw));
}

using Getter = Vec2 (Node::*)() const;
using Setter = void (Node::*)(Vec2);

Tween& VectorTween(Node* node, Vec2 to, float duration, Getter get, Setter set) {
    Weak<Node> weak(node);
    return Tweens::Custom(node, duration, [weak, to, get, set]() -> Tween::Applier {
        // Read when the tween begins, not when it is made, so a tween that starts late sets out
        // from where the node is by then.
        Vec2 from = (weak.Get()->*get)();
        return
            [weak, from, to, set](float t, float) { (weak.Get()->*set)(Vec2::Lerp(from, to, t)); };
    });
}

Tween& JumpTween(Node* node, Vec2 to, float height, int jumps, float duration, Getter get,
                 Setter set) {
    Weak<Node> weak(node);
    return Tweens::Custom(node, duration, [=]() -> Tween::Applier {
        Vec2 from = (weak.Get()->*get)();
        return [=](float t, float raw) {
            Vec2 p = Vec2::Lerp(from, to, t);
            // The hop follows raw while the path follows t, so easing the travel does not distort
            // the rhythm of the jumps.
            p.y += height * Hop(raw, jumps);
            (weak.Get()->*set)(p);
        };
    });
}

Tween& PunchTween(Node* node, Vec2 punch, float duration, int vibrato, float elasticity, Getter get,
                  Setter set) {
    Weak<Node> weak(node);
    return Tweens::Custom(node, duration, [=]() -> Tween::Applier {
        Vec2 from = (weak.Get()->*get)();
        // The t argument is ignored. Punch gives 0 at both ends of raw, so the last step puts the
        // value back at exactly `from`.
        return [=](float, float raw) {
            (weak.Get()->*set)(from +
                               punch * (Punch(raw, vibrato, elasticity) * Motion::Amplitude()));
        };
    });
}

}  // namespace

Tween& Tweens::Custom(Object* target, float duration, Tween::Starter starter) {
    return Engine::Current().GetTweens().Add(
        std::make_unique<Tween>(target, duration, std::move(starter)));
}

Tween& Tweens::Move(Node* node, Vec2 world, float duration) {
    return VectorTween(node, world, duration, &Node::Position, &Node::SetPosition);
}

Tween& Tweens::LocalMove(Node* node, Vec2 local, float duration) {
    return VectorTween(node, local, duration, &Node::LocalPosition, &Node::SetLocalPosition);
}

Tween& Tweens::AnchorPos(Node* node, Vec2 anchored, float duration) {
    return VectorTween(node, anchored, duration, &Node::AnchoredPosition,
                       &Node::SetAnchoredPosition);
}

Tween& Tweens::Scale(Node* node, Vec2 scale, float duration) {
    return VectorTween(node, scale, duration, &Node::LocalScale, &Node::SetLocalScale);
}

Tween& Tweens::Jump(Node* node, Vec2 world, float height, int jumps, float duration) {
    return JumpTween(node, world, height, jumps, duration, &Node::Position, &Node::SetPosition);
}

Tween& Tweens::LocalJump(Node* node, Vec2 local, float height, int jumps, float duration) {
    return JumpTween(node, local, height, jumps, duration, &Node::LocalPosition,
                     &Node::SetLocalPosition);
}

Tween& Tweens::PunchAnchorPos(Node* node, Vec2 punch, float duration, int vibrato,
                              float elasticity) {
    return PunchTween(node, punch, duration, vibrato, elasticity, &Node::AnchoredPosition,
                      &Node::SetAnchoredPosition);
}

Tween& Tweens::PunchScale(Node* node, Vec2 punch, float duration, int vibrato, float elasticity) {
    return PunchTween(node, punch, duration, vibrato, elasticity, &Node::LocalScale,
                      &Node::SetLocalScale);
}

Tween& Tweens::Rotate(Node* node, float degrees, float duration) {
    Weak<Node> weak(node);
    return Custom(node, duration, [weak, degrees]() -> Tween::Applier {
        float from = weak.Get()->LocalRotation();
        return [weak, from, degrees](float t, float) {
            // Angles are interpolated as plain numbers, with no wrap to the shorter way round:
            // going from 350 to 10 turns back through 340 degrees.
            weak.Get()->SetLocalRotation(from + (degrees - from) * t);
        };
    });
}

Tween& Tweens::ShakeRotation(Node* node, float duration, float strength, int vibrato,
                             float randomness, FadeOut fadeOut) {
    Weak<Node> weak(node);
    return Custom(node, duration, [=]() -> Tween::Applier {
        float from = weak.Get()->LocalRotation();
        // Keyframes of alternating sign, each turned by up to `randomness` degrees
        // off the plain swing, which shortens it; the first and last are at rest.
        int shakes = std::max(1, static_cast<int>(static_cast<float>(vibrato) * duration));
        // A vibrato of 10 over 0.5 seconds gives 5 shakes, hence 7 keys with the rests at both
        // ends. With fade-out their sizes are 1, 0.8, 0.6, 0.4 and 0.2.
        std::vector<float> keys{0};
        for (int i = 0; i < shakes; ++i) {
            float size = fadeOut == FadeOut::Yes
                             ? 1 - static_cast<float>(i) / static_cast<float>(shakes)
                             : 1;
            // Up to 90 degrees the cosine stays between 0 and 1 and the keys keep their
            // alternating signs; a larger randomness can flip some.
            float turn = Random::Float(-randomness, randomness) * PI / 180;
            keys.push_back((i % 2 == 0 ? 1.0f : -1.0f) * strength * Motion::Amplitude() * size *
                           std::cos(turn));
        }
        keys.push_back(0);
        return [weak, from, keys = std::move(keys)](float, float raw) {
            float at = raw * static_cast<float>(keys.size() - 1);
            // With 7 keys, raw 1 gives at = 6. The index is held at 5 so that keys[i + 1] exists,
            // and local becomes 1, which lands on the closing rest key. There are at least three
            // keys, so the subtraction cannot wrap.
            size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
            float local = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
            weak.Get()->SetLocalRotation(from + keys[i] + (keys[i + 1] - keys[i]) * local);
        };
    });
}

Tween& Tweens::To(float from, float to, float duration, std::function<void(float)> setter,
                  Object* target) {
    return Custom(target, duration, [from, to, setter = std::move(setter)]() -> Tween::Applier {
        return [from, to, setter](float t, float) { setter(from + (to - from) * t); };
    });
}

Tween& Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    // The starter is empty because there is nothing to animate: the tween just measures time, and
    // its completion runs the callback.
    return Custom(nullptr, seconds, nullptr).OnComplete(std::move(callback)).SetEase(Ease::Linear);
}

Sequence& Tweens::NewSequence() {
    // The factories put every new tween in the engine's list. This callback lets the sequence take
    // such a tween out of it, so that it is not stepped by both.
    auto sequence = std::make_unique<Sequence>(
        [](Tween& tween) { return Engine::Current().GetTweens().Adopt(tween); });
    // Taken before the move below empties `sequence`; the object itself stays at the same address
    // in the list.
    Sequence* raw = sequence.get();
    Engine::Current().GetTweens().Add(std::move(sequence));
    return *raw;
}

void Tweens::Kill(const Object* target, KillMode mode) {
    Engine::Current().GetTweens().KillTarget(target, mode);
}

Tween& Tweens::Add(std::unique_ptr<Tween> tween) {
    // Advance compares this stamp with its frame number: a tween made in frame 7 is first stepped
    // in frame 8.
    tween->_createdFrame = Engine::Current().GetClock().frameCount;
    // The list holds pointers, so its growth does not move the tweens and references handed out
    // earlier stay valid.
    _tweens.push_back(std::move(tween));
    return *_tweens.back();
}

std::unique_ptr<Tween> Tweens::Adopt(Tween& tween) {
    auto it = std::find_if(_tweens.begin(), _tweens.end(),
                           [&](const auto& t) { return t.get() == &tween; });
    if (it == _tweens.end()) {
        // Reached when the list does not hold the tween, for example because a sequence has
        // already adopted it.
        return nullptr;
    }
    // Leave the slot empty: a pass over the tweens may be under way.
    return std::move(*it);
}

void Tweens::KillTarget(const Object* target, KillMode mode) {
    // Completing a tween may start others (from its callback): walk by index.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Tween* tween = _tweens[i].get();
        // The loop reads the list's size anew at each turn, so a tween that a completion callback
        // starts on the same target is killed as well.
        if (tween != nullptr && !tween->IsDestroyed() && tween->HasTarget(target)) {
            tween->Kill(mode);
        }
    }
}

void Tweens::Advance(std::uint64_t frame, float deltaTime, float unscaledDeltaTime) {
    // Fixed before the pass: tweens that callbacks append lie beyond this count and wait for a
    // later frame.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = _tweens[i].get();
        if (tween == nullptr || tween->IsDestroyed() || tween->_createdFrame >= frame) {
            continue;
        }
        // Checked before GoTo because the appliers made by the factories use their weak pointer
        // without a null test.
        if (tween->TargetLost()) {
            tween->Kill();
            continue;
        }
        float dt = tween->Mode() == TimeMode::Scaled ? deltaTime : unscaledDeltaTime;
        tween->GoTo(tween->Elapsed() + dt);
        if (tween->IsComplete()) {
            tween->Kill();
        }
    }
    // Done after the loop, since erasing inside it would shift the indices still to be visited.
    std::erase_if(_tweens, [](const auto& t) { return t == nullptr || t->IsDestroyed(); });
}

double Tweens::StillFor(const Clock& clock) const {
    // Stays infinite when nothing is pending.
    double still = std::numeric_limits<double>::infinity();
    for (const auto& tween : _tweens) {
        if (tween == nullptr || tween->IsDestroyed()) {
            continue;
        }
        double next = tween->NextChange();
        if (next <= 0) {
            return 0;
        }
        if (tween->Mode() == TimeMode::Unscaled) {
            still = std::min(still, next);
        } else if (clock.timeScale > 0) {
            // Converts scaled to unscaled time: 2 seconds at a time scale of 0.5 take 4 real ones.
            // At scale 0 a waiting scaled tween sets no limit, as its time stands still.
            still = std::min(still, next / static_cast<double>(clock.timeScale));
        }
    }
    return still;
}

size_t Tweens::Count() const {
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) {
        return t != nullptr && !t->IsDestroyed();
    }));
}

}  // namespace tabby
