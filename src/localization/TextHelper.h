#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tabby {

// Put beside a label: when created, the label shows the text of `Key` in the
// player's language. The label's own text is what it shows with no key.
class TextHelper : public Component {
public:
    explicit TextHelper(std::string key) : Key(std::move(key)) {}

    std::string Key;

protected:
    void Awake() override;
};

}  // namespace tabby
