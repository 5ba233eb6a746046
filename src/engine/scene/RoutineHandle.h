#pragma once

#include "engine/base/Object.h"
#include "engine/time/Routine.h"

namespace tabby {

class Component;

// The one owner of a started routine: the routine is stopped when its handle
// is replaced, reset or destroyed, so a routine that must run alone (the
// round's) is held in one handle and starting the next one ends the last.
// Move-only. A routine whose component is gone has already been stopped with
// it; the handle then does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // Starts the routine on the component (see Component::StartRoutine); an
    // empty handle when the component's node is inactive.
    static RoutineHandle Start(Component& owner, Routine routine);

    RoutineHandle(RoutineHandle&& other) noexcept;
    // Stops the routine this handle held before taking the other's.
    RoutineHandle& operator=(RoutineHandle&& other) noexcept;
    RoutineHandle(const RoutineHandle&) = delete;
    RoutineHandle& operator=(const RoutineHandle&) = delete;
    ~RoutineHandle();

    // Stops the routine now and empties the handle.
    void Stop();
    // Whether the routine is still running: false once it ended or stopped.
    bool IsRunning() const;

private:
    RoutineHandle(Component& owner, RoutineId id);

    Weak<Component> _owner;
    RoutineId _id = 0;
};

}  // namespace tabby
