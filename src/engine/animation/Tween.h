#pragma once

#include <cstdint>
#include <functional>

#include "engine/animation/Ease.h"
#include "engine/base/Object.h"

namespace tabby {

enum class TimeMode { Scaled, Unscaled };
enum class KillMode { Stop, Complete };

// One animation: after its delay it runs over its duration, applying eased
// progress to its target. Tweens are owned by the engine's Tweens (or by the
// sequence they were appended to); keep a Weak<Tween> to refer to one later.
//
// A tween starts advancing in the frame after it was made and reads its start
// values when its delay is over. A tween whose target is destroyed dies with it
// without touching it or calling back.
class Tween : public Object {
public:
    // Applies progress: `eased` through the easing, `raw` linear in time.
    using Applier = std::function<void(float eased, float raw)>;
    // Reads the start values when the tween begins and returns its applier.
    using Starter = std::function<Applier()>;

    Tween(Object* target, float duration, Starter starter);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetTimeMode(TimeMode mode);
    // Applies progress in steps: as it stands at each whole multiple of
    // `seconds` of the tween's run, and at its end. A slow change looks the
    // same applied less often than every frame, a window showing nothing else
    // rests in between (see Tweens::StillFor), and a tween run again shows the
    // same values.
    Tween& SetRedrawInterval(float seconds);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; KillMode::Complete first jumps to its end and calls back.
    void Kill(KillMode mode = KillMode::Stop);

    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    TimeMode Mode() const { return _mode; }
    bool HasTarget(const Object* target) const;
    // True when a target was given and it is gone.
    bool TargetLost() const { return _hasTarget && !_target; }
    bool IsComplete() const { return _complete; }
    // Seconds since the tween was made, delay included.
    double Elapsed() const { return _elapsed; }
    // Delay plus duration.
    virtual double TotalTime() const { return _delay + _duration; }
    // Seconds of the tween's time before advancing it can change what it
    // applies: 0 without a redraw interval.
    virtual double NextChange() const;

protected:
    friend class Tweens;
    friend class Sequence;

    // Moves the tween to `elapsed` seconds after it was made.
    virtual void GoTo(double elapsed);
    void Finish();
    void Updated() const;

    std::uint64_t _createdFrame = 0;

private:
    Weak<Object> _target;
    bool _hasTarget;
    float _duration;
    float _delay = 0;
    Ease _ease = Ease::OutQuad;
    TimeMode _mode = TimeMode::Scaled;
    float _redrawInterval = 0;
    double _appliedStep = -1;
    Starter _starter;
    Applier _applier;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    double _elapsed = 0;
    bool _complete = false;
};

}  // namespace tabby
