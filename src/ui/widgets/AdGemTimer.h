#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace tabby {

class Node;
class Text;

// The free-gem button: a rewarded video gives gems once per cool-down, which
// counts from the profile's last claim, so it survives restarts. While cooling
// down it shows the time left.
class AdGemTimer : public Component {
public:
    static constexpr int GEMS_PER_VIDEO = 15;
    static constexpr int FLYING_GEMS = 4;

    // --- Scene-assigned ----------------------------------------------------
    Node* redPoint = nullptr;
    Node* playIcon = nullptr;
    Text* timeText = nullptr;
    // The template of one flying gem, and where the gems fly to.
    std::string gemPre;
    Node* gemPos = nullptr;
    // Seconds between two claims.
    std::int64_t cd = 300;

    void OnClick();

protected:
    void Update() override;

private:
    // Seconds until the next claim; 0 or less when it may be claimed.
    std::int64_t Remaining() const;
    // Minutes and seconds, "04:05".
    static std::string Clock(std::int64_t seconds);
    void Claim();
    Routine FlyGems();
};

}  // namespace tabby
