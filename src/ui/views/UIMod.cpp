/*
 * Resolves template names against the registry, then hands them to the pool or the stack.
 */
#include "ui/views/UIMod.h"

#include "engine/scene/Templates.h"

namespace tabby {

std::string UIMod<void>::LoadTemplate(const std::string& name) {
    return Templates::Has(name) ? name : std::string();
}

// Keeps length and order: an unregistered name leaves an empty entry in its place instead of being
// dropped.
std::vector<std::string> UIMod<void>::LoadTemplates(const std::vector<std::string>& names) {
    std::vector<std::string> templates;
    templates.reserve(names.size());
    for (const std::string& name : names) {
        templates.push_back(LoadTemplate(name));
    }
    return templates;
}

Node* UIMod<void>::Spawn(const std::string& name) {
    // The qualified call reaches the pool's version; an unqualified one would call this method
    // again.
    return UIPool::Spawn(LoadTemplate(name));
}

UIGroup& UIMod<void>::Cover(const std::vector<std::string>& names, bool destroyBefore,
                            const UIArgs& args) {
    return UIStack::Cover(LoadTemplates(names), destroyBefore, args);
}

UIGroup& UIMod<void>::Overlay(const std::vector<std::string>& names, const UIArgs& args) {
    return UIStack::Overlay(LoadTemplates(names), args);
}

}  // namespace tabby
