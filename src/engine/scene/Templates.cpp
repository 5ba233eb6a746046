/*
 * Maps resource paths to factories and runs the one asked for under the given parent. The map is
 * created on first use, so registration works even during static initialisation.
 */
#include "engine/scene/Templates.h"

#include <map>
#include <stdexcept>

namespace tabby {

namespace {

std::map<std::string, Templates::Factory, std::less<>>& Registry() {
    static std::map<std::string, Templates::Factory, std::less<>> registry;
    return registry;
}

}  // namespace

void Templates::Register(std::string path, Factory factory) {
    // Registering a path again replaces its factory; nodes already built from the old one are not
    // touched.
    Registry()[std::move(path)] = std::move(factory);
}

bool Templates::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

Node* Templates::Instantiate(std::string_view path, Node* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        throw std::out_of_range("No template is registered as " + std::string(path) +
                                ": register its factory with Templates::Register before building "
                                "it (Templates::Has tells whether one is)");
    }
    return it->second(parent);
}

}  // namespace tabby
