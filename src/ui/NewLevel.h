#pragma once

#include "engine/Component.h"

namespace tabby {

class Text;

// The level banner: the level passed and its score factor.
class NewLevel : public Component {
public:
    Text* text1 = nullptr;
    Text* text2 = nullptr;

    void SetLevel(int level);
};

}  // namespace tabby
