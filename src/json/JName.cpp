#include "json/JName.h"

namespace tabby {

JName::JName(std::string_view text) {
    if (!text.empty()) {
        _shared = new Shared{std::string(text)};
    }
}

const std::string& JName::NoText() {
    static const std::string NONE;
    return NONE;
}

void JName::Release(Shared* shared) {
    delete shared;
}

}  // namespace tabby
