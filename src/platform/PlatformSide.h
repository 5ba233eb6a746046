#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/PlatformArgs.h"

namespace tabby {

// The device's own services (advertising, analytics, leaderboard, sharing, web
// views, notifications, quitting) as the game reaches them: operations called by
// the method name that the side gives for an operation id, with typed arguments.
// Answers come back through the PlatformDelegate handed over by "setCallback".
// Everything happens on the game's main thread.
class PlatformSide {
public:
    virtual ~PlatformSide() = default;

    // The name of the method that carries out operation `id`; empty when the side
    // has none.
    virtual std::string GetFunc(int id) const = 0;
    // Calls a method by that name. Throws std::invalid_argument for a name the side
    // does not know or for arguments of the wrong types.
    virtual PlatformResult Call(std::string_view method, PlatformArgs args) = 0;

    // The side of this process; null until one is installed.
    static PlatformSide* Current();
    // Makes `side` the current one and returns the previous one.
    static std::unique_ptr<PlatformSide> Install(std::unique_ptr<PlatformSide> side);
};

}  // namespace tabby
