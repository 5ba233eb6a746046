/*
 * Hands out template instances and takes them back for reuse. One map holds the spawned and kept
 * lists per template, the other records which template an instance came from; Spawn and Despawn
 * update both before notifying the instance's behaviours.
 */
#include "ui/views/UIPool.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/views/IUIPoolBehaviour.h"

namespace tabby {

namespace {

template <class F>
void ForEachPoolBehaviour(Node* instance, F f) {
    for (const auto& component : instance->Components()) {
        if (auto* behaviour = dynamic_cast<IUIPoolBehaviour*>(component.get());
            behaviour != nullptr && !component->IsDestroyed()) {
            f(*behaviour);
        }
    }
}

}  // namespace

void UIPool::Awake() {
    _prefabToList.clear();
    _insToList.clear();
}

Node* UIPool::Spawn(const std::string& prefab) {
    UIPoolObjList& list = _prefabToList[prefab];
    Node* instance = list.TakeKept(prefab);
    if (instance == nullptr) {
        instance = Templates::Instantiate(prefab, GetNode());
    }
    list.AddSpawned(instance);
    // Assignment replaces a stale record if a destroyed instance had the same address.
    _insToList[instance] = Owner{instance, prefab};
    instance->SetActive(true);
    ForEachPoolBehaviour(instance, [](IUIPoolBehaviour& b) { b.OnUISpawned(); });
    return instance;
}

void UIPool::Despawn(Node* instance, bool destroy) {
    if (instance == nullptr) {
        return;
    }
    auto owner = _insToList.find(instance);
    // An address alone can belong to a newer node, so the weak reference must still name this
    // instance. A second Despawn finds no record and does nothing, which keeps an instance from
    // being listed twice.
    if (owner == _insToList.end() || owner->second.instance.Get() != instance) {
        return;
    }
    UIPoolObjList& list = _prefabToList[owner->second.prefab];
    list.RemoveSpawned(instance);
    if (!destroy) {
        list.Keep(instance);
    }
    _insToList.erase(owner);
    // Behaviours hear of it while the instance is still active and under its old parent.
    ForEachPoolBehaviour(instance, [](IUIPoolBehaviour& b) { b.OnUIDespawn(); });
    if (destroy) {
        Destroy(instance);
    } else {
        instance->SetActive(false);
        instance->SetParent(GetNode(), KeepWorld::Yes);
    }
}

// Sends no OnUIDespawn. With destroy false, instances still in use live on, but a later Despawn
// ignores them.
void UIPool::Clean(bool destroy) {
    for (auto& [prefab, list] : _prefabToList) {
        list.Clean(destroy);
    }
    _prefabToList.clear();
    _insToList.clear();
}

}  // namespace tabby
