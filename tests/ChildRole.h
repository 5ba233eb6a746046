#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace tabby {

// A test that needs a second program of its own starts this test program again
// with TABBY_TEST_ROLE naming a role: that run does the role's work instead of
// the tests. Unlike fork(), the second program starts clean, with none of the
// first one's threads or locks.
inline constexpr const char* CHILD_ROLE_VARIABLE = "TABBY_TEST_ROLE";

inline std::map<std::string, std::function<int()>>& ChildRoles() {
    static std::map<std::string, std::function<int()>> roles;
    return roles;
}

// Registers a role at start-up: `static ChildRole role("name", [] { ... });`.
struct ChildRole {
    ChildRole(const std::string& name, std::function<int()> run) {
        ChildRoles()[name] = std::move(run);
    }
};

}  // namespace tabby
