#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace tabby {

// One parameter of a statistics event: a text or an integer.
struct StatParam {
    std::string key;
    std::variant<std::string, long long> value;

    friend bool operator==(const StatParam&, const StatParam&) = default;
};

// Sends a statistics event (id and parameters) to the analytics channel.
using StatTrigger =
    std::function<void(const std::string& eventId, const std::vector<StatParam>& params)>;

}  // namespace tabby
