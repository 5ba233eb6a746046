#pragma once

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/time/Routine.h"

namespace tabby {

class Component;
struct Clock;

// The state of one started routine: its owner, its root frame, the innermost
// frame that is suspended and what that frame waits for.
struct RoutineTask {
    RoutineId id = 0;
    Weak<Component> owner;
    Routine::Handle root;
    Routine::Handle leaf;
    WakeKind wake = WakeKind::NextFrame;
    double until = 0;
    // The frame in which it last suspended: it resumes in a later one.
    std::uint64_t suspendedFrame = 0;
    bool running = false;
    bool stopped = false;
};

// Owns every started routine and resumes them once per frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // The routine ends with its owner; the handle only tells whether it is there.
    RoutineId Start(Weak<Component> owner, Routine routine);
    // Ends a routine; a routine that stops itself ends at its next suspension.
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    // Ends every routine at once.
    void Clear();
    // Resumes every routine whose wait is over. Called once per frame.
    void ResumeAll(std::uint64_t frame, double scaledTime, double unscaledTime);
    // Unscaled seconds after `clock`'s frame until the first routine wait
    // ends: 0 when one resumes next frame whatever the time, infinity when
    // none waits on the clock (routines polling for input do not count).
    // Scaled waits do not end while the time scale is 0.
    double NextWakeAfter(const Clock& clock) const;

private:
    // Runs the task's current frame until it suspends; removes it when done.
    void Step(RoutineTask& task);
    static bool Ready(const RoutineTask& task, std::uint64_t frame, double scaledTime,
                      double unscaledTime);
    void Finish(RoutineTask& task);

    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    RoutineId _nextId = 1;
};

}  // namespace tabby
