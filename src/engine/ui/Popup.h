#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class CanvasGroup;

// A named dialog on a popup layer. Showing activates it over the other popups
// with a short grow-and-fade-in; hiding shrinks and fades it out, then
// deactivates it. The animations run on unscaled time, so popups work while the
// game's time scale is 0. The popup's node starts inactive in the scene.
class Popup : public Component {
public:
    static constexpr float ANIMATION_SECONDS = 0.2f;
    static constexpr float HIDDEN_SCALE = 0.85f;

    explicit Popup(std::string name) : _name(std::move(name)) {}

    // The grow-in, and the shade under the popup, wait this long after Show:
    // for a popup that lets a moment of the screen beneath play out first. The
    // popup counts as shown, and takes presses, from Show on.
    float growInDelay = 0;

    const std::string& Name() const { return _name; }
    // Does nothing but bring it to the front while it is shown.
    void Show();
    // Does nothing while it is hidden or already hiding.
    void Hide();
    // Hides it in this frame, without the animation (and cuts short a hide
    // under way): for a button that takes the player off the screen it opened
    // on, where a dialog fading over the next screen would seem left behind.
    void HideAtOnce();
    bool IsShown() const { return _shown; }

    // Raised when a showing begins (after the node is activated).
    Event<>& OnShow() { return _onShow; }
    // Raised when the hide animation starts.
    Event<>& OnHideStart() { return _onHideStart; }
    // Raised when the popup is hidden and its node inactive.
    Event<>& OnHidden() { return _onHidden; }

    // The live popup of that name, or nullptr.
    static Popup* Find(std::string_view name);
    // Shows or hides the named popup; false when there is none of that name.
    static bool Show(std::string_view name);
    static bool Hide(std::string_view name);
    // Whether some popup is shown.
    static bool AnyShown();

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    CanvasGroup* Group();
    void Finish();

    std::string _name;
    bool _shown = false;
    Event<> _onShow;
    Event<> _onHideStart;
    Event<> _onHidden;
};

}  // namespace tabby
