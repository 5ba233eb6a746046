#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Star;

// A row of stars: pressing one lights it and every star before it. All start lit.
class RateComponent : public Component {
public:
    // --- Scene-assigned: the stars in display order --------------------------
    std::vector<Star*> stars;

    // Raised on confirming with the number of lit stars.
    Event<int> OnRateUs;

    void OnClick(const Star* star) const;
    // The confirm button.
    void OnRateUsClick() const;
    int LitCount() const;

protected:
    void Awake() override;
};

}  // namespace tabby
