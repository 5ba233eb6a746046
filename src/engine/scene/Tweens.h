#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Sequence.h"
#include "engine/animation/Tween.h"
#include "engine/base/Object.h"
#include "engine/math/Vec2.h"

namespace tabby {

struct Clock;
class Node;

enum class FadeOut { No, Yes };

// The engine's running tweens, and the factories that make them on the current
// engine. Every factory returns the new tween for chaining its settings.
class Tweens {
public:
    Tweens() = default;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // --- Factories ---------------------------------------------------------
    static Tween& Move(Node* node, Vec2 world, float duration);
    static Tween& LocalMove(Node* node, Vec2 local, float duration);
    static Tween& AnchorPos(Node* node, Vec2 anchored, float duration);
    // Travels to `world` while hopping `jumps` times `height` high.
    static Tween& Jump(Node* node, Vec2 world, float height, int jumps, float duration);
    static Tween& LocalJump(Node* node, Vec2 local, float height, int jumps, float duration);
    // Punches and shakes keep their time but stand still with reduced motion
    // (see Motion).
    // Swings the anchored position by up to `punch` and back to where it began;
    // `vibrato` swings, `elasticity` the share of the swings past the start.
    static Tween& PunchAnchorPos(Node* node, Vec2 punch, float duration, int vibrato = 10,
                                 float elasticity = 1);
    static Tween& PunchScale(Node* node, Vec2 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
    static Tween& Scale(Node* node, Vec2 scale, float duration);
    static Tween& Rotate(Node* node, float degrees, float duration);
    // Shakes the rotation by up to `strength` degrees, `vibrato` shakes per second,
    // each turned up to `randomness` degrees off a plain back-and-forth; ends at
    // the starting rotation.
    static Tween& ShakeRotation(Node* node, float duration, float strength, int vibrato = 10,
                                float randomness = 90, FadeOut fadeOut = FadeOut::Yes);
    // Fades anything with Alpha() and SetAlpha(float): images, texts, groups.
    template <class T>
    static Tween& Fade(T* target, float alpha, float duration);
    // A number from `from` to `to`, handed to `setter` at every step.
    static Tween& To(float from, float to, float duration, std::function<void(float)> setter,
                     Object* target = nullptr);
    // Calls back after `seconds`.
    static Tween& DelayedCall(float seconds, std::function<void()> callback);
    static Sequence& NewSequence();
    // A tween of any kind; `starter` reads the start values when it begins.
    static Tween& Custom(Object* target, float duration, Tween::Starter starter);
    // Kills every tween on `target`.
    static void Kill(const Object* target, KillMode mode = KillMode::Stop);

    // --- Engine side -------------------------------------------------------
    Tween& Add(std::unique_ptr<Tween> tween);
    // Hands a tween over to a sequence.
    std::unique_ptr<Tween> Adopt(Tween& tween);
    void KillTarget(const Object* target, KillMode mode);
    // Advances every tween made before this frame; called once per frame.
    void Advance(std::uint64_t frame, float deltaTime, float unscaledDeltaTime);
    size_t Count() const;
    // Unscaled seconds before advancing the tweens can change anything: 0
    // while any applies progress every frame, without end when none runs.
    double StillFor(const Clock& clock) const;

private:
    std::vector<std::unique_ptr<Tween>> _tweens;
};

template <class T>
Tween& Tweens::Fade(T* target, float alpha, float duration) {
    Weak<T> weak(target);
    return Custom(target, duration, [weak, alpha]() -> Tween::Applier {
        float from = weak.Get()->Alpha();
        return [weak, from, alpha](float t, float) {
            weak.Get()->SetAlpha(from + (alpha - from) * t);
        };
    });
}

}  // namespace tabby
