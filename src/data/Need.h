#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "data/GameError.h"

namespace tabby {

// "ConfigController" for tabby::ConfigController: the name a player-facing report uses.
std::string ShortTypeName(const std::type_info& type);

// The scene-wide single instance of `T` (a Singleton<T>) for `user` ("The round"),
// which cannot go on without it. Where the instance may legitimately be missing,
// test `T::Ins()` for null instead.
// Throws GameError naming the user and the missing type when it is not in the scene.
template <class T>
T& Need(std::string_view user) {
    if (T* instance = T::Ins()) {
        return *instance;
    }
    throw GameError(std::string(user) + " needs " + ShortTypeName(typeid(T)) +
                    ", which is not in the scene: the scene must create it first");
}

}  // namespace tabby
