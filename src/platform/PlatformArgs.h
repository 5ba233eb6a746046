#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tabby {

class PlatformDelegate;

// The types that cross over to the platform side, as its own language has them.

// A JSON array handed over as its JSON text; the platform side builds its own array.
struct PlatformJsonArray {
    std::string json;
    friend bool operator==(const PlatformJsonArray&, const PlatformJsonArray&) = default;
};

// A value of a platform map: none, a text, an integer, a boolean, a double or an array.
using PlatformMapValue =
    std::variant<std::monostate, std::string, int32_t, bool, double, PlatformJsonArray>;
// A map from text to value, in the order its entries were put.
using PlatformMap = std::vector<std::pair<std::string, PlatformMapValue>>;
using PlatformBytes = std::vector<std::uint8_t>;

// One argument of an operation: a text, an int, a long, a boolean, bytes, a map or
// the delegate that the platform side answers through.
using PlatformArg = std::variant<std::string, int32_t, int64_t, bool, PlatformBytes, PlatformMap,
                                 std::shared_ptr<PlatformDelegate>>;
using PlatformArgs = std::vector<PlatformArg>;

// What an operation returns: nothing, a text or a boolean.
using PlatformResult = std::variant<std::monostate, std::string, bool>;

}  // namespace tabby
