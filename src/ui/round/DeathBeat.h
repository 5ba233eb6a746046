#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Node;

// The moment a cat reaches the top row: the board jolts, one red flash goes
// over it and the death sound plays, all within SECONDS, before the relive
// offer grows in.
class DeathBeat : public Component {
public:
    static constexpr float SECONDS = 0.6f;
    static constexpr float FLASH_ALPHA = 0.55f;
    static constexpr float FLASH_IN_SECONDS = 0.1f;
    static constexpr float FLASH_OUT_SECONDS = 0.4f;
    static constexpr float SHAKE_SECONDS = 0.45f;
    static constexpr float SHAKE_DISTANCE = 28;
    static constexpr const char* SOUND = "Audio/death";

    // --- Scene-assigned ----------------------------------------------------
    // Over the board, inactive between deaths; it lets presses through.
    Image* flash = nullptr;
    // What jolts: the board with its cats.
    Node* shaken = nullptr;

    void Play();
};

}  // namespace tabby
