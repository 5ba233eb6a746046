// The tree builder over any text: what it builds must write out as text that
// builds the same tree again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/JToken.h"
#include "json/JsonException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tabby::JTokenPtr tree;
    try {
        tree = tabby::JToken::Parse(text);
    } catch (const tabby::JsonException&) {
        return 0;
    }
    if (tree == nullptr || !(tree->IsObject() || tree->IsArray())) {
        return 0;
    }
    std::string written = tree->ToString();
    tabby::JTokenPtr again = tabby::JToken::Parse(written);
    if (again == nullptr || again->ToString() != written) {
        std::abort();
    }
    tree->Copy();
    tree->ToFormatString();
    return 0;
}
