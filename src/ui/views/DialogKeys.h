#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class Node;

// The one rule of the keyboard: the back key (Escape) and, in a confirmation,
// Enter go to the frontmost open dialog, widget or overlay, the one drawn over
// all others that take keys. A back press that nothing open takes is left to
// the request to quit. A node is open while it is active and, when it is a
// popup, shown.
class DialogKeys : public Component {
public:
    // Closes what the node shows (its close, cancel or continue button); when
    // empty, the open node only keeps the back press from asking to quit.
    std::function<void()> onBack;
    // Confirms, in a confirmation; nothing when empty.
    std::function<void()> onEnter;

    // Whether `node` (its area, open) is in front of every other open area.
    // Areas are those of DialogKeys and the views of the back buttons.
    static bool IsFrontmost(const Node* area);
    // The node whose keys these are while it is open, or nullptr when closed.
    virtual const Node* Area() const;

protected:
    void OnCreated() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace tabby
