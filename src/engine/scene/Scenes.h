#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Event.h"

namespace tabby {

// Named scene builders. Loading a scene destroys the scene roots that are not
// kept across loads, runs the builder and raises SceneLoaded with its name.
class Scenes {
public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder builder);
    // Throws std::out_of_range naming the scene when none is registered.
    static void Load(std::string_view name);
    static const std::string& Current();
    static Event<const std::string&>& SceneLoaded();
};

}  // namespace tabby
