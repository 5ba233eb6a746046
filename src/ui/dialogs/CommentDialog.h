#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class RateComponent;

// The rating dialog of the popup "Comment". Any rating, whatever its stars,
// closes it and marks the player as having rated, so it is not offered again.
class CommentDialog : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    RateComponent* rateComponent = nullptr;

    void OnCloseClick() const;

protected:
    void Awake() override;

private:
    void OnRated() const;
};

}  // namespace tabby
