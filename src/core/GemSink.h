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

// Where a cleared gem block's gems go: the profile's gem count and the
// statistics channel. The board calls whichever is set; an unset one does
// nothing, so the board works without a profile or a client.
struct GemSink {
    std::function<void(int count)> addGems;
    std::function<void(const std::string& eventId, const std::vector<StatParam>& params)> trigger;
};

}  // namespace tabby
