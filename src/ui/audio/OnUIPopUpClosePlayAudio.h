#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Popup;

// Plays "Audio/closeDialog" each time the popup it sits in (on its own node
// or a parent) begins to hide.
class OnUIPopUpClosePlayAudio : public Component {
public:
    static constexpr const char* CLOSE_SOUND = "Audio/closeDialog";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Weak<Popup> _popup;
    Event<>::Token _listener = 0;
};

}  // namespace tabby
