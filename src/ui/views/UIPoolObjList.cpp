/*
 * Keeps the spawned and the returned instances of a template as weak references, so nodes
 * destroyed elsewhere read as null instead of dangling.
 */
#include "ui/views/UIPoolObjList.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/text/Format.h"

namespace tabby {

// Takes the longest-kept instance first and drops dead entries on the way: from {dead, A, B} it
// logs one error, returns A and leaves B. Null tells the caller to build a new one.
Node* UIPoolObjList::TakeKept(std::string_view templateName) {
    while (!_despawned.empty()) {
        Node* instance = _despawned.front().Get();
        _despawned.erase(_despawned.begin());
        if (instance != nullptr) {
            return instance;
        }
        Log::Error(Format("生成物体:{0}时出错，回收池中的一个实例为空，你是否手动的销毁了该物体",
                          std::string(templateName)));
    }
    return nullptr;
}

void UIPoolObjList::AddSpawned(Node* instance) {
    _spawned.emplace_back(instance);
}

void UIPoolObjList::RemoveSpawned(const Node* instance) {
    // Dead entries also read as null, so a null argument would remove all of them.
    std::erase_if(_spawned, [instance](const Weak<Node>& n) { return n.Get() == instance; });
}

void UIPoolObjList::Keep(Node* instance) {
    _despawned.emplace_back(instance);
}

void UIPoolObjList::Clean(bool destroy) {
    if (destroy) {
        for (auto* list : {&_spawned, &_despawned}) {
            for (const Weak<Node>& instance : *list) {
                if (Node* node = instance.Get()) {
                    Destroy(node);
                }
            }
        }
    }
    _spawned.clear();
    _despawned.clear();
}

}  // namespace tabby
