/*
 * Keeps scene builders by name and switches between scenes. Load clears the roots that do not
 * survive, records the name, runs the builder and then raises the event.
 */
#include "engine/scene/Scenes.h"

#include <map>
#include <stdexcept>

#include "engine/scene/Engine.h"

namespace tabby {

namespace {

std::map<std::string, Scenes::Builder, std::less<>>& Registry() {
    static std::map<std::string, Scenes::Builder, std::less<>> registry;
    return registry;
}

std::string& CurrentName() {
    static std::string name;
    return name;
}

}  // namespace

void Scenes::Register(std::string name, Builder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

void Scenes::Load(std::string_view name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        // Thrown before any root is destroyed, so a wrong name leaves the present scene as it was.
        throw std::out_of_range("No scene is registered as " + std::string(name) +
                                ": register its builder with Scenes::Register before loading it");
    }
    Engine& engine = Engine::Current();
    for (Node* root : engine.Roots()) {
        if (!engine.SurvivesSceneLoad(root)) {
            engine.Destroy(root);
        }
    }
    // Set before the builder runs, so Current() already gives the new name inside the builder.
    CurrentName() = it->first;
    it->second();
    SceneLoaded().Invoke(CurrentName());
}

const std::string& Scenes::Current() {
    return CurrentName();
}

Event<const std::string&>& Scenes::SceneLoaded() {
    static Event<const std::string&> event;
    return event;
}

}  // namespace tabby
