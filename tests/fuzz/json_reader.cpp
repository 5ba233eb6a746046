// The streaming JSON reader over any text, with each of its leniencies.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/JsonException.h"
#include "json/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the leniencies; the rest is the text.
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    tabby::JsonReader reader(text);
    reader.SetAllowComments((data[0] & 1) != 0);
    reader.SetAllowSingleQuotedStrings((data[0] & 2) != 0);
    try {
        while (reader.Read()) {
            reader.Value();
        }
    } catch (const tabby::JsonException&) {
        // Bad text ends the reading; it must end nothing else.
    }
    return 0;
}
