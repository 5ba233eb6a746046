/*
 * Turns elapsed time into eased progress for one animation. GoTo waits out the delay, gets the
 * applier from the starter, applies progress, reports the update and finishes at 1. Kill with
 * Complete reaches the end through the same path.
 */
#include "engine/animation/Tween.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace tabby {

Tween::Tween(Object* target, float duration, Starter starter)
    : _target(target),
      _hasTarget(target != nullptr),
      _duration(duration),
      _starter(std::move(starter)) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = seconds;
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    _mode = mode;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

bool Tween::HasTarget(const Object* target) const {
    return _hasTarget && _target.Get() == target;
}

void Tween::Kill(KillMode mode) {
    if (IsDestroyed()) {
        return;
    }
    // The jump is skipped once the target is gone, because an applier would reach into it.
    if (mode == KillMode::Complete && !_complete && !TargetLost()) {
        GoTo(TotalTime());
    }
    MarkDestroyed();
}

void Tween::GoTo(double elapsed) {
    // Stored even during the delay, since Tweens::Advance adds the frame time to it.
    _elapsed = elapsed;
    if (_complete || elapsed + TIME_EPSILON < _delay) {
        return;
    }
    if (!_applier && _starter) {
        _applier = _starter();
        _starter = nullptr;
    }
    double run = elapsed - _delay;
    // A duration of 0 goes straight to 1 without dividing. With delay 1 and duration 2, elapsed 2
    // gives 0.5.
    float raw = (_duration <= 0 || run + TIME_EPSILON >= _duration)
                    ? 1.0f
                    : static_cast<float>(run / _duration);
    raw = std::clamp(raw, 0.0f, 1.0f);
    if (_applier) {
        _applier(Evaluate(_ease, raw), raw);
    }
    Updated();
    if (raw >= 1) {
        Finish();
    }
}

void Tween::Updated() const {
    if (_onUpdate) {
        _onUpdate();
    }
}

void Tween::Finish() {
    // Set before the callback, so Kill(Complete) called from inside it does not jump again.
    _complete = true;
    if (_onComplete) {
        auto callback = std::move(_onComplete);
        callback();
    }
}

}  // namespace tabby
