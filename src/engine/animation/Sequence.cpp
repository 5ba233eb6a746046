/*
 * Runs tweens, pauses and callbacks on one timeline by passing its own time on to the items.
 * Building moves two cursors: _end, where the next appended item starts, and _lastStart, where a
 * joined one does. GoTo walks the items in the order they were added, not by start time, and
 * finishes once the timeline reaches _end.
 */
#include "engine/animation/Sequence.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace tabby {

Sequence::Sequence(TakeOver takeOver)
    : Tween(nullptr, 0, nullptr), _takeOver(std::move(takeOver)) {}

void Sequence::Place(double start, Tween& tween) {
    Item item;
    item.start = start;
    item.tween = _takeOver(tween);
    // The length is read once, here, so a tween's delay must be set before it is placed. Append
    // 0.5 s, then Join 0.8 s: both start at 0, and the next Append starts at 0.8.
    _end = std::max(_end, start + item.tween->TotalTime());
    _lastStart = start;
    _items.push_back(std::move(item));
}

Sequence& Sequence::Append(Tween& tween) {
    Place(_end, tween);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Place(_lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
    Place(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    _lastStart = _end;
    _end += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Item item;
    item.start = _end;
    item.callback = std::move(callback);
    _lastStart = _end;
    _items.push_back(std::move(item));
    return *this;
}

void Sequence::GoTo(double elapsed) {
    _elapsed = elapsed;
    if (IsComplete() || elapsed + TIME_EPSILON < Delay()) {
        return;
    }
    double local = elapsed - Delay();
    // Items may kill this sequence from their callbacks: stop at once if so.
    for (size_t i = 0; i < _items.size() && !IsDestroyed(); ++i) {
        Item& item = _items[i];
        if (local + TIME_EPSILON < item.start) {
            continue;
        }
        if (item.callback) {
            if (!item.fired) {
                // Marked before the call, so a callback that moves this sequence again is not
                // fired twice.
                item.fired = true;
                item.callback();
            }
        } else if (item.tween && !item.tween->IsComplete() && !item.tween->IsDestroyed()) {
            // A tween's own GoTo does not check its target, so a lost one is stopped here while
            // the other items go on.
            if (item.tween->TargetLost()) {
                item.tween->Kill();
            } else {
                item.tween->GoTo(local - item.start);
            }
        }
    }
    if (IsDestroyed()) {
        return;
    }
    Updated();
    if (local + TIME_EPSILON >= _end) {
        Finish();
    }
}

}  // namespace tabby
