#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PlatformSide.h"

namespace tabby {

// A platform side that records every call. Its method for operation id N is
// named "m<N>", so a test sees which id an operation used; ids in `missing` have
// no method. Answers a text or boolean result when one is set for the method.
class RecordingPlatformSide : public PlatformSide {
public:
    struct Made {
        std::string method;
        PlatformArgs args;
    };

    std::string GetFunc(int id) const override {
        if (missing.contains(id)) {
            return {};
        }
        std::string method = std::to_string(id);
        method.insert(0, 1, 'm');
        return method;
    }
    PlatformResult Call(std::string_view method, PlatformArgs args) override {
        calls.push_back({std::string(method), std::move(args)});
        for (const auto& [name, result] : results) {
            if (name == method) {
                return result;
            }
        }
        return {};
    }
    // The calls of one method.
    std::vector<Made> CallsOf(std::string_view method) const {
        std::vector<Made> found;
        for (const Made& call : calls) {
            if (call.method == method) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<Made> calls;
    std::vector<std::pair<std::string, PlatformResult>> results;
    std::set<int> missing;
};

}  // namespace tabby
