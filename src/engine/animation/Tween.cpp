/*
 * Turns elapsed time into eased progress for one animation. GoTo takes an absolute time, waits out
 * the delay, calls the starter once for the applier, applies progress and ends in Finish. With a
 * redraw interval, NextChange and GoTo count the same steps, so the wait one reports ends where
 * the other applies again.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>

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

Tween& Tween::SetRedrawInterval(float seconds) {
    _redrawInterval = seconds;
    return *this;
}

double Tween::NextChange() const {
    if (_redrawInterval <= 0 || _complete) {
        return 0;
    }
    double run = _elapsed - _delay;
    if (run < 0) {
        return -run;  // its start values are read then
    }
    // With interval 0.5 and duration 1.2, a run of 0.7 waits 0.3 for the step at 1.0, and a run of
    // 1.1 waits 0.1 for the end.
    double next = (std::floor((run + TIME_EPSILON) / _redrawInterval) + 1) * _redrawInterval;
    return std::max(0.0, std::min(next, static_cast<double>(_duration)) - run);
}

bool Tween::HasTarget(const Object* target) const {
    return _hasTarget && _target.Get() == target;
}

void Tween::Kill(KillMode mode) {
    if (IsDestroyed()) {
        return;
    }
    if (mode == KillMode::Complete && !_complete && !TargetLost()) {
        // GoTo is virtual: a sequence completes by running its remaining items.
        GoTo(TotalTime());
    }
    MarkDestroyed();
}

void Tween::GoTo(double elapsed) {
    _elapsed = elapsed;
    if (_complete || elapsed + TIME_EPSILON < _delay) {
        return;
    }
    if (!_applier && _starter) {
        _applier = _starter();
        _starter = nullptr;
    }
    double run = elapsed - _delay;
    // A duration of 0 ends at once, which also keeps it out of the division below.
    bool end = _duration <= 0 || run + TIME_EPSILON >= _duration;
    if (!end && _redrawInterval > 0) {
        double step = std::floor((run + TIME_EPSILON) / _redrawInterval);
        // With interval 0.25, a run of 0.6 is step 2 and applies as 0.5; later calls in that step
        // change nothing. _appliedStep starts at -1 so that step 0 is applied too.
        if (step == _appliedStep) {
            return;
        }
        _appliedStep = step;
        run = step * _redrawInterval;
    }
    float raw = end ? 1.0f : std::clamp(static_cast<float>(run / _duration), 0.0f, 1.0f);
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
    // Set before the callback, so a GoTo or Kill from inside it cannot finish the tween again.
    _complete = true;
    if (_onComplete) {
        auto callback = std::move(_onComplete);
        callback();
    }
}

}  // namespace tabby
