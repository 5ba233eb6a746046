#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Tween.h"

namespace tabby {

// Tweens, pauses and callbacks on one timeline. Appending a tween takes it over
// from the engine: from then on it runs only as part of the sequence. Each
// tween reads its start values when the timeline reaches it.
class Sequence final : public Tween {
public:
    // Takes a tween over from whoever runs it (the engine's tweens).
    using TakeOver = std::function<std::unique_ptr<Tween>(Tween&)>;

    explicit Sequence(TakeOver takeOver);

    // Places the tween after everything appended so far.
    Sequence& Append(Tween& tween);
    // Places the tween at the start of the last appended item.
    Sequence& Join(Tween& tween);
    Sequence& Insert(float at, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    double TotalTime() const override { return Delay() + _end; }
    // A sequence moves its items on every frame, whatever its own interval.
    double NextChange() const override { return 0; }

private:
    struct Item {
        double start = 0;
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        bool fired = false;
    };

    void GoTo(double elapsed) override;
    void Place(double start, Tween& tween);

    TakeOver _takeOver;
    std::vector<Item> _items;
    double _end = 0;
    double _lastStart = 0;
};

}  // namespace tabby
