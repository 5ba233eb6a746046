/*
 * Runs the scene frame by frame and owns its root nodes, and through them the whole tree. Nodes
 * own their components; the engine keeps plain pointers to them in a registry and in two smaller
 * lists, one waiting for Start and one to update. Destruction has two stages: Destroy detaches,
 * tears down and moves ownership to the retired lists at once, and FreeRetired, late in Step,
 * drops the plain pointers and then frees the memory. In between, a loop or callback may still
 * hold a pointer to a destroyed object.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/FrontEnd.h"
#include "engine/time/Time.h"

namespace tabby {

namespace {
// Each engine remembers the one before it in _previous, so engines nest and must end in the
// reverse order of their creation.
Engine* g_current = nullptr;
}

Engine::Engine() : _previous(g_current) {
    g_current = this;
    Time::Follow(&_clock);
}

// The engine has to be current until the end: detaching a root finds the root list through
// Engine::Current(), and destructors run by FreeRetired may call Destroy. Roots() gives a copy, as
// Destroy erases from _roots during the loop.
Engine::~Engine() {
    for (Node* root : Roots()) {
        Destroy(root);
    }
    // Routine frames may refer to the scene: end them before it is freed.
    _routines.Clear();
    FreeRetired();
    g_current = _previous;
    Time::Follow(_previous != nullptr ? &_previous->_clock : nullptr);
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error(
            "No engine is running: create an Engine first (the program and each test "
            "fixture make one)");
    }
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

Node* Engine::CreateRoot(std::string name) {
    _roots.push_back(std::make_unique<Node>(std::move(name)));
    return _roots.back().get();
}

std::vector<Node*> Engine::Roots() const {
    std::vector<Node*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        roots.push_back(root.get());
    }
    return roots;
}

// Only roots are recorded, so a nested node keeps its whole tree. `node` must not be null.
void Engine::DontDestroyOnLoad(Node* node) {
    Node* root = node;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    if (!SurvivesSceneLoad(root)) {
        _keptRoots.emplace_back(root);
    }
}

bool Engine::SurvivesSceneLoad(const Node* root) const {
    return std::any_of(_keptRoots.begin(), _keptRoots.end(),
                       [root](const auto& kept) { return kept.Get() == root; });
}

void Engine::Destroy(Node* node) {
    if (node == nullptr || node->IsDestroyed()) {
        return;
    }
    // DetachSelf finds the owning list through _parent, so it comes before the reset. Callbacks
    // run by the teardown then see the node already out of the tree.
    auto owned = node->DetachSelf();
    node->_parent = nullptr;
    Node::Moved();
    TeardownSubtree(node);
    Retire(std::move(owned));
}

// Only the top node is retired; those below stay owned by their parents and are freed with it.
// Sizes are read again at each step, so a component that a callback appends here is torn down by
// the same loop.
void Engine::TeardownSubtree(Node* node) {
    for (size_t i = 0; i < node->_children.size(); ++i) {
        TeardownSubtree(node->_children[i].get());
    }
    for (size_t i = 0; i < node->_components.size(); ++i) {
        Component* component = node->_components[i].get();
        if (!component->IsDestroyed()) {
            component->Teardown();
            Unregister(component);
        }
    }
    node->MarkDestroyed();
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->IsDestroyed()) {
        return;
    }
    auto& list = component->_node->_components;
    auto it = std::find_if(list.begin(), list.end(),
                           [component](const auto& c) { return c.get() == component; });
    // Leaves the node's list before Teardown, so its callbacks no longer find it through
    // GetComponent.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    component->Teardown();
    Unregister(component);
    Retire(std::move(owned));
}

void Engine::Register(Component* component) {
    component->_registryIndex = _components.size();
    _components.push_back(component);
}

void Engine::AwaitStart(Component* component) {
    component->_awaitingStart = true;
    _awaitingStart.push_back(component);
}

// Erasing the slot would shift later entries under a running loop and put their _registryIndex out
// of date, so it is nulled until FreeRetired compacts.
void Engine::Unregister(Component* component) {
    if (component->_registryIndex < _components.size() &&
        _components[component->_registryIndex] == component) {
        _components[component->_registryIndex] = nullptr;
        _componentsNulled = true;
    }
}

void Engine::Retire(std::unique_ptr<Node> node) {
    _retiredNodes.push_back(std::move(node));
}

void Engine::Retire(std::unique_ptr<Component> component) {
    _retiredComponents.push_back(std::move(component));
}

// The count is fixed first, so components that `f` registers are left out, and indexing stays
// valid if the vector grows.
template <class F>
void Engine::ForEachLiveComponent(F f) {
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component != nullptr && component->_live) {
            f(*component);
        }
    }
}

void Engine::RunUpdates() {
    // Indexed, as a Start or an Update may add components; those wait for
    // the next frame.
    size_t count = _awaitingStart.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_awaitingStart[i];
        // One that went out of use before its turn queues again when it is
        // next enabled.
        c._awaitingStart = false;
        if (c._live && !c._started) {
            // Set before Start runs, so a Start that disables and enables its own component cannot
            // run twice. Joining here also gives it its first Update in this same frame.
            c._started = true;
            JoinUpdates(&c);
            c.Start();
        }
    }
    // With 3 waiting and one more queued by a Start, the first 3 go and the fourth stays for the
    // next frame.
    _awaitingStart.erase(_awaitingStart.begin(), _awaitingStart.begin() + count);
    bool inherited = false;
    count = _updating.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_updating[i];
        if (c._live) {
            c.Update();
            inherited = inherited || c._inheritsUpdate;
        }
    }
    // The base Update sets the flag, so a component without its own is called once and then
    // leaves. Removal waits for the end of the loop, which goes by index.
    if (inherited) {
        std::erase_if(_updating, [](const Component* c) { return c->_inheritsUpdate; });
    }
}

// Keeps _updating sorted by creation, however late a component starts: with 2, 5 and 9 in the
// list, 7 goes in before 9.
void Engine::JoinUpdates(Component* component) {
    auto later = std::upper_bound(_updating.begin(), _updating.end(), component,
                                  [](const Component* a, const Component* b) {
                                      return a->_registryIndex < b->_registryIndex;
                                  });
    _updating.insert(later, component);
}

void Engine::FreeRetired() {
    // Freeing runs destructors, which may retire more: repeat until none is left.
    while (!_retiredNodes.empty() || !_retiredComponents.empty()) {
        // Every retired component is destroyed and not yet freed: drop them
        // from the lists that are not compacted through the registry index.
        auto destroyed = [](const Component* c) { return c->IsDestroyed(); };
        std::erase_if(_awaitingStart, destroyed);
        std::erase_if(_updating, destroyed);
        // Moved to locals that are freed when this pass ends; what their destructors retire lands
        // in the emptied members and is taken by the next pass.
        auto nodes = std::move(_retiredNodes);
        auto components = std::move(_retiredComponents);
        _retiredNodes.clear();
        _retiredComponents.clear();
    }
    // Most frames destroy nothing; then every index is still right.
    if (_componentsNulled) {
        // Compaction keeps the relative order, so _updating stays sorted: A, null, C becomes A, C,
        // and C's index goes from 2 to 1.
        std::erase(_components, nullptr);
        for (size_t i = 0; i < _components.size(); ++i) {
            _components[i]->_registryIndex = i;
        }
        _componentsNulled = false;
    }
    std::erase_if(_keptRoots, [](const auto& kept) { return !kept; });
}

void Engine::Step(float seconds) {
    _clock.Advance(seconds);
    if (_frontEnd != nullptr) {
        _frontEnd->PollInput();
    }
    RunUpdates();
    _tweens.Advance(_clock.frameCount, _clock.deltaTime, _clock.unscaledDeltaTime);
    _routines.ResumeAll(_clock.frameCount, _clock.time, _clock.unscaledTime);
    FreeRetired();
    if (_frontEnd != nullptr) {
        _frontEnd->Draw();
    }
}

double Engine::StillFor() {
    double still = std::min(_tweens.StillFor(_clock), _routines.NextWakeAfter(_clock));
    // The smallest answer wins: a routine due in 2 s and a component still for 0.5 s give 0.5. A
    // live component that has not started gives 0, as its Start is due next frame.
    ForEachLiveComponent(
        [&still](Component& c) { still = std::min(still, c._started ? c.StillFor() : 0.0); });
    return still;
}

// Reaches live components even before their Start has run.
void Engine::RaisePause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::RaiseQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
    _quitRequested = true;
}

void Destroy(Node* node) {
    Engine::Current().Destroy(node);
}

void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}

}  // namespace tabby
