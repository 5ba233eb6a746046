#pragma once

#include <map>
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "ui/views/UIPoolObjList.h"

namespace tabby {

class Node;

// Instances of templates (by their registered path), kept inactive under the
// pool's node when they are given back, for the next use of the same template.
class UIPool : public Component {
public:
    // A live, active instance: a kept one if there is one, else a new one built
    // under the pool's node. Throws std::out_of_range naming the template when
    // no template of that path is registered.
    Node* Spawn(const std::string& prefab);
    // Gives an instance back: destroyed, or kept for reuse. Instances the pool
    // did not make are ignored.
    void Despawn(Node* instance, bool destroy);
    // Forgets every instance, destroying them all when `destroy` is true.
    void Clean(bool destroy);

protected:
    void Awake() override;

private:
    struct Owner {
        Weak<Node> instance;
        std::string prefab;
    };

    std::map<std::string, UIPoolObjList> _prefabToList;
    std::map<const Node*, Owner> _insToList;
};

}  // namespace tabby
