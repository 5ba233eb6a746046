#include "ui/MenuBackBtn.h"

#include <cstdint>

#include "data/Need.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "ui/ModMenu.h"

namespace tabby {

namespace {

// Views under an overlay stay active, back buttons and all; one key press
// closes one view, not every view that has a back button.
std::uint64_t& LastBackKeyFrame() {
    static std::uint64_t frame = UINT64_MAX;
    return frame;
}

}  // namespace

void MenuBackBtn::Awake() {
    if (auto* button = GetNode()->GetComponent<Button>()) {
        Weak<MenuBackBtn> self(this);
        button->OnClick().Add([self] {
            if (MenuBackBtn* back = self.Get()) {
                back->Back();
            }
        });
    }
}

void MenuBackBtn::Update() {
    if (!Input::BackKeyDown() || LastBackKeyFrame() == Time::FrameCount()) {
        return;
    }
    LastBackKeyFrame() = Time::FrameCount();
    Back();
}

void MenuBackBtn::Back() const {
    Need<ModMenu>("The back button").Back(destroy);
}

}  // namespace tabby
