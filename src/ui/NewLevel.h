#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class Text;

// The level banner: the level passed and its score factor. It pops up, stays
// a moment, then hides itself and calls onClosed.
class NewLevel : public Component {
public:
    static constexpr float SHOW_SECONDS = 1.5f;

    Text* text1 = nullptr;
    Text* text2 = nullptr;
    std::function<void()> onClosed;

    void SetLevel(int level);
};

}  // namespace tabby
