#pragma once

#include "engine/animation/Tween.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"

namespace tabby {

// Base of the button feedback that tweens one property of a target (its own
// node unless the scene gives another) under the finger: to the hover look when
// the pointer comes over it, to the pressed look on a press, and back to the
// property's first value on release and when the pointer leaves.
//
// The tweens run on unscaled time, so buttons answer while the game is paused.
// `V` is the property's value (a vector for scale and position, degrees for
// the rotation), which the node's `Get` and `Set` read and write.
template <class V, V (Node::*Get)() const, void (Node::*Set)(V)>
class UIButtonTween : public Component,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public PointerDownHandler,
                      public PointerUpHandler {
public:
    // --- Scene-assigned ----------------------------------------------------
    Node* tweenTarget = nullptr;
    V hover;
    V pressed;
    float duration;

    void OnPointerEnter(const PointerEvent& /*event*/) override { TweenTo(LookOf(hover)); }
    void OnPointerDown(const PointerEvent& /*event*/) override { TweenTo(LookOf(pressed)); }
    void OnPointerUp(const PointerEvent& /*event*/) override { TweenTo(Remembered()); }
    void OnPointerExit(const PointerEvent& /*event*/) override { TweenTo(Remembered()); }

protected:
    UIButtonTween(V hoverLook, V pressedLook, float seconds)
        : hover(hoverLook), pressed(pressedLook), duration(seconds) {}

    // The property's value for a hover or pressed setting.
    virtual V LookOf(V setting) const = 0;
    // The property's first value, remembered at the first start.
    virtual V& Remembered() = 0;

    void Start() override { Remember(); }

    // A button hidden mid-tween shows its first look when it comes back.
    void OnDisable() override {
        Node* target = _target.Get();
        Tween* running = _tween.Get();
        if (mStarted && target != nullptr && running != nullptr) {
            (target->*Set)(Remembered());
            running->Kill();
        }
    }

    bool mStarted = false;

private:
    // Pointer events can come before the first frame's Start.
    void Remember() {
        if (mStarted) {
            return;
        }
        mStarted = true;
        if (tweenTarget == nullptr) {
            tweenTarget = GetNode();
        }
        _target = tweenTarget;
        Remembered() = (tweenTarget->*Get)();
    }

    void TweenTo(V value) {
        Remember();
        Node* target = _target.Get();
        if (target == nullptr) {
            return;
        }
        if (Tween* running = _tween.Get()) {
            running->Kill();
        }
        Weak<Node> weak(target);
        Tween& tween = Tweens::Custom(target, duration, [weak, value]() -> Tween::Applier {
            V from = (weak.Get()->*Get)();
            return [weak, from, value](float t, float) {
                (weak.Get()->*Set)(from + (value - from) * t);
            };
        });
        _tween = &tween.SetEase(Ease::Linear).SetTimeMode(TimeMode::Unscaled);
    }

    Weak<Node> _target;
    Weak<Tween> _tween;
};

}  // namespace tabby
