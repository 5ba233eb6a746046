#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tabby {

class Node;

// Named factories that build node trees, registered under resource paths such
// as "FX/GemBlock3". Instantiating one builds it under a parent (nullptr: a new
// scene root).
class Templates {
public:
    using Factory = std::function<Node*(Node* parent)>;

    static void Register(std::string path, Factory factory);
    static bool Has(std::string_view path);
    // Throws std::out_of_range naming the path when nothing is registered.
    static Node* Instantiate(std::string_view path, Node* parent);
};

}  // namespace tabby
