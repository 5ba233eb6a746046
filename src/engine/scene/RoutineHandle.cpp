/*
 * Ties a started routine to a weak reference to its component and an id, with id 0 meaning empty.
 * Moving leaves the source handle empty, so a routine is stopped through one handle.
 */
#include "engine/scene/RoutineHandle.h"

#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace tabby {

RoutineHandle RoutineHandle::Start(Component& owner, Routine routine) {
    RoutineId id = owner.StartRoutine(std::move(routine));
    return id == 0 ? RoutineHandle() : RoutineHandle(owner, id);
}

RoutineHandle::RoutineHandle(Component& owner, RoutineId id) : _owner(&owner), _id(id) {}

RoutineHandle::RoutineHandle(RoutineHandle&& other) noexcept
    : _owner(std::exchange(other._owner, Weak<Component>())), _id(std::exchange(other._id, 0)) {}

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& other) noexcept {
    if (this != &other) {
        // Stops the routine held so far while its id is still known. The self-move check above
        // keeps a handle from stopping its own routine.
        Stop();
        _owner = std::exchange(other._owner, Weak<Component>());
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

RoutineHandle::~RoutineHandle() {
    Stop();
}

void RoutineHandle::Stop() {
    if (Component* owner = _owner.Get(); owner != nullptr && _id != 0) {
        owner->StopRoutine(_id);
    }
    _owner = Weak<Component>();
    _id = 0;
}

bool RoutineHandle::IsRunning() const {
    return _owner.Get() != nullptr && _id != 0 && Engine::Current().Routines().IsRunning(_id);
}

}  // namespace tabby
