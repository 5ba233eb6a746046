// Scenario files: read, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        tabby::Scenario::Parse(text, "fuzz.json");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
