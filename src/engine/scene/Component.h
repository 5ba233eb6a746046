#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/base/Object.h"
#include "engine/time/Routine.h"

namespace tabby {

class Node;

// Base of every behaviour. The engine calls the lifecycle steps in this order:
//
//   Awake      once, when the component is added to a node that is active in the
//              hierarchy, or else when the node first becomes active;
//   OnEnable   right after Awake, and whenever the component and its node become
//              active and enabled again;
//   Start      once, before the component's first Update, in the frame after it
//              was added (or the first frame in which it is active and enabled);
//   Update     once per frame while active and enabled;
//   OnDisable  whenever it stops being active and enabled, and before OnDestroy;
//   OnDestroy  once, when it or its node is destroyed (only if Awake ran).
//
// A frame runs input, then Start and Update of every component, then tweens,
// then routines, then frees destroyed objects, then draws. Tweens go before
// routines so that a routine waiting as long as an animation sees it finished.
//
// Deactivating the node stops the component's routines, as a phone's engine does.
class Component : public Object {
public:
    Component() = default;

    Node* GetNode() const { return _node; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step now and the following ones once per frame,
    // after the updates. Returns 0 when the node is inactive (nothing starts).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // How long what the component draws stays right by itself, in unscaled
    // seconds: 0 while its Update changes it every frame (a transfer whose
    // answer is due), a little while for slow particles, without end (the
    // default) when its Update only reacts to other changes. A window with
    // nothing else moving draws its next frame after that long.
    virtual double StillFor() const { return std::numeric_limits<double>::infinity(); }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by classes without an Update of their own (overrides
    // never call it): the engine then stops calling Update on the component.
    virtual void Update() { _inheritsUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The window lost or regained the foreground (paused true / false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // For engine base classes: called once, right after construction and
    // attachment, before Awake.
    virtual void OnCreated() {}

private:
    friend class Node;
    friend class Engine;

    // Brings OnEnable/OnDisable in line with the node's and own state.
    void Refresh();
    void Teardown();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _awaitingStart = false;   // in the engine's list of those to start
    bool _inheritsUpdate = false;  // see Update
    size_t _registryIndex = 0;     // the engine's slot for this component
};

}  // namespace tabby
