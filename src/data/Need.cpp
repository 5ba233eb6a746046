#include "data/Need.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tabby {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Every type of ours is in this namespace; the reader knows it.
    constexpr std::string_view OURS = "tabby::";
    return name.starts_with(OURS) ? name.substr(OURS.size()) : name;
}

}  // namespace tabby
