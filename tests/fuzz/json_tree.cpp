// The tree builder over any text: what it builds must write out as text that
// reads back as the same text.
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
    // The first writing may still change the tree: a name of bad UTF-8 is
    // written with replacement characters, and may then repeat another. From
    // then on, what is written must read back as the same text.
    std::string written = tabby::JToken::Parse(tree->ToString())->ToString();
    tabby::JTokenPtr again = tabby::JToken::Parse(written);
    if (again == nullptr || again->ToString() != written) {
        std::abort();
    }
    tree->Copy();
    tree->ToFormatString();
    return 0;
}
