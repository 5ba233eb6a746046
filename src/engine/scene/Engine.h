#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineScheduler.h"

namespace tabby {

class FrontEnd;

// The scene, its components, routines and tweens, and the frame loop.
// Exactly one engine is current at a time (the program's, or a test's).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // --- Scene roots -------------------------------------------------------
    Node* CreateRoot(std::string name);
    // Live root nodes, in creation order.
    std::vector<Node*> Roots() const;
    // The root of `node` is kept when another scene loads.
    void DontDestroyOnLoad(Node* node);
    bool SurvivesSceneLoad(const Node* root) const;

    // --- Destruction -------------------------------------------------------
    // Detaches the node at once, disables and destroys its components (deepest
    // first), stops their routines and tweens; frees it at the end of the frame.
    void Destroy(Node* node);
    void Destroy(Component* component);

    // --- Frame loop --------------------------------------------------------
    // One frame `seconds` of real time after the previous one.
    void Step(float seconds);
    void SetFrontEnd(FrontEnd* frontEnd) { _frontEnd = frontEnd; }
    // After a frame: unscaled seconds during which the scene stays as drawn
    // unless input arrives. 0 while anything moves (a tween, a component that
    // says so, one not yet started, a routine due next frame); else the time
    // until the first routine wait ends or a component next changes what it
    // draws; infinity when only input can change anything. A window sleeps
    // that long instead of drawing the same frame.
    double StillFor();
    Clock& GetClock() { return _clock; }
    RoutineScheduler& Routines() { return _routines; }
    Tweens& GetTweens() { return _tweens; }

    // --- Application events ------------------------------------------------
    void RaisePause(bool paused);
    void RaiseQuit();
    bool QuitRequested() const { return _quitRequested; }
    // Asks the program to end after this frame.
    void RequestQuit() { _quitRequested = true; }

private:
    friend class Node;
    friend class Component;

    void Register(Component* component);
    void AwaitStart(Component* component);
    void Unregister(Component* component);
    void Retire(std::unique_ptr<Node> node);
    void Retire(std::unique_ptr<Component> component);
    void TeardownSubtree(Node* node);
    void RunUpdates();
    void JoinUpdates(Component* component);
    void FreeRetired();
    template <class F>
    void ForEachLiveComponent(F f);
    std::vector<std::unique_ptr<Node>>& RootList() { return _roots; }

    Clock _clock;
    RoutineScheduler _routines;
    Tweens _tweens;
    FrontEnd* _frontEnd = nullptr;
    std::vector<std::unique_ptr<Node>> _roots;
    std::vector<Weak<Node>> _keptRoots;
    // Components in creation order; destroyed ones are nulled and compacted
    // at the end of the frame.
    std::vector<Component*> _components;
    // Some entry of _components was nulled since the last compaction.
    bool _componentsNulled = false;
    // What a frame visits, so that it passes over the many components that
    // sit unused on inactive nodes: those that became active and enabled and
    // have not started (in the order they did), and the started ones that may
    // have an Update of their own (in creation order). Destroyed ones stay
    // until the end of the frame.
    std::vector<Component*> _awaitingStart;
    std::vector<Component*> _updating;
    std::vector<std::unique_ptr<Node>> _retiredNodes;
    std::vector<std::unique_ptr<Component>> _retiredComponents;
    bool _quitRequested = false;
    Engine* _previous = nullptr;
};

// Shorthands for Engine::Current().Destroy.
void Destroy(Node* node);
void Destroy(Component* component);

}  // namespace tabby
