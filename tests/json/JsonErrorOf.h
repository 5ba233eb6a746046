#pragma once

#include <functional>
#include <string>

#include "json/JsonException.h"

namespace tabby::test {

// The message of the JSON error that `action` raises, or "no error".
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonException& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace tabby::test
