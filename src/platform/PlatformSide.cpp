/*
 * Owns the process-wide side in a function-local static, built on first use, and hands out a plain
 * pointer while keeping ownership.
 */
#include "platform/PlatformSide.h"

#include <utility>

namespace tabby {

namespace {

std::unique_ptr<PlatformSide>& Installed() {
    static std::unique_ptr<PlatformSide> side;
    return side;
}

}  // namespace

PlatformSide* PlatformSide::Current() {
    return Installed().get();
}

std::unique_ptr<PlatformSide> PlatformSide::Install(std::unique_ptr<PlatformSide> side) {
    return std::exchange(Installed(), std::move(side));
}

}  // namespace tabby
