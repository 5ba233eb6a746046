#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Object.h"

namespace tabby {

class Node;

// The instances of one template: those in use and those kept for reuse.
class UIPoolObjList {
public:
    // The oldest kept instance that still exists, taken out of the kept ones;
    // nullptr when none is left. Kept instances destroyed from outside are
    // dropped with an error naming `templateName`.
    Node* TakeKept(std::string_view templateName);
    void AddSpawned(Node* instance);
    void RemoveSpawned(const Node* instance);
    void Keep(Node* instance);
    // Forgets every instance; destroys those that exist when `destroy` is true.
    void Clean(bool destroy);

private:
    std::vector<Weak<Node>> _spawned;
    std::vector<Weak<Node>> _despawned;
};

}  // namespace tabby
