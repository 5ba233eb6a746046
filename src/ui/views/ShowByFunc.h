#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace tabby {

class Node;

// Shows or hides objects by the answer of a named query of a component: the
// queries a type answers are registered under their names, once, before the
// scenes that use them are built.
class ShowByFunc : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Component* InvokeTarget = nullptr;
    std::string FuncName;
    // Show when the query answers true (else: when it answers false).
    bool Show = true;
    // What to show or hide; empty means this component's own object.
    std::vector<Node*> Targets;

    template <class T, class R>
    static void Register(std::string name, R (T::*query)() const) {
        Registry()[{std::type_index(typeid(T)), std::move(name)}] =
            [query](const Component& target) -> std::any {
            return (static_cast<const T&>(target).*query)();
        };
    }

protected:
    void Awake() override;

private:
    using Query = std::function<std::any(const Component&)>;
    static std::map<std::pair<std::type_index, std::string>, Query>& Registry();
};

}  // namespace tabby
