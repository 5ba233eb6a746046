/*
 * Drives a component's life cycle. Refresh compares the state wanted now (awoken, node active,
 * enabled) with `_live` and runs the callbacks for the change; Teardown ends the cycle. Routines
 * are handed to the current engine with this component as their owner.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace tabby {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    Refresh();
}

bool Component::IsActiveAndEnabled() const {
    return _live;
}

void Component::Refresh() {
    if (IsDestroyed()) {
        return;
    }
    bool nodeActive = _node->ActiveInHierarchy();
    if (nodeActive && !_awoken) {
        _awoken = true;
        Awake();
        // Awake may destroy this component or switch its node off, so both are checked again
        // before going on.
        if (IsDestroyed()) {
            return;
        }
        nodeActive = _node->ActiveInHierarchy();
    }
    bool shouldLive = _awoken && nodeActive && _enabled;
    if (shouldLive && !_live) {
        // Set before OnEnable, so that a Refresh made from inside the callback does not enable
        // twice.
        _live = true;
        if (!_started && !_awaitingStart) {
            Engine::Current().AwaitStart(this);
        }
        OnEnable();
    } else if (!shouldLive && _live) {
        _live = false;
        OnDisable();
        // Disabling just the component leaves its routines running.
        if (!nodeActive) {
            StopAllRoutines();
        }
    }
}

void Component::Teardown() {
    if (_live) {
        _live = false;
        OnDisable();
    }
    // OnDestroy is kept for components whose Awake has run.
    if (_awoken) {
        OnDestroy();
    }
    StopAllRoutines();
    MarkDestroyed();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || !_node->ActiveInHierarchy()) {
        Log::Error("A routine cannot start on the inactive node " + _node->Name());
        return 0;
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Engine::Current().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

}  // namespace tabby
