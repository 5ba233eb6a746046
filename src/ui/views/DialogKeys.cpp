/*
 * Decides which open area gets a back or Enter press. Every instance enters itself in a shared
 * registry when created and leaves it when destroyed. On a key press each instance checks that its
 * own area is open and owns the frontmost graphic among all registered areas. The one that passes
 * marks the press as taken, so others updating in the same frame leave it alone.
 */
#include "ui/views/DialogKeys.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Popup.h"

namespace tabby {

namespace {

std::vector<Weak<DialogKeys>>& Registry() {
    static std::vector<Weak<DialogKeys>> keys;
    return keys;
}

// The frame in which a confirmation took Enter: what opens under it as it
// closes must not take the same press.
std::uint64_t& EnterTakenFrame() {
    // No frame has reached this number, so the first Enter press is accepted.
    static std::uint64_t frame = UINT64_MAX;
    return frame;
}

// The innermost open area that holds `node`, or nullptr.
const Node* AreaHolding(const Node* node) {
    const Node* holder = nullptr;
    for (const auto& weak : Registry()) {
        const DialogKeys* keys = weak.Get();
        const Node* area = keys != nullptr ? keys->Area() : nullptr;
        bool holds = area != nullptr && (node == area || node->IsChildOf(area));
        // Areas can nest: for a dialog inside an overlay, a graphic in the dialog belongs to the
        // dialog, whichever registered first.
        if (holds && (holder == nullptr || area->IsChildOf(holder))) {
            holder = area;
        }
    }
    return holder;
}

}  // namespace

void DialogKeys::OnCreated() {
    std::erase_if(Registry(), [](const Weak<DialogKeys>& k) { return !k; });
    Registry().emplace_back(this);
}

void DialogKeys::OnDestroy() {
    std::erase_if(Registry(), [this](const Weak<DialogKeys>& k) { return !k || k.Get() == this; });
}

const Node* DialogKeys::Area() const {
    const Node* node = GetNode();
    if (!node->ActiveInHierarchy()) {
        return nullptr;
    }
    const auto* popup = node->GetComponent<Popup>();
    return popup == nullptr || popup->IsShown() ? node : nullptr;
}

bool DialogKeys::IsFrontmost(const Node* area) {
    // Graphics outside every open area are passed over, so decoration drawn on top does not hold
    // back the keys.
    const Graphic* front = DrawOrder::Topmost(
        [](const DrawEntry& entry) { return AreaHolding(entry.graphic->GetNode()) != nullptr; });
    return front != nullptr && AreaHolding(front->GetNode()) == area;
}

void DialogKeys::Update() {
    bool back = Input::BackKeyDown() && !Input::BackKeyTaken();
    bool enter =
        onEnter && Input::KeyWentDown(Input::ENTER_KEY) && EnterTakenFrame() != Time::FrameCount();
    if (!back && !enter) {
        return;
    }
    const Node* area = Area();
    if (area == nullptr || !IsFrontmost(area)) {
        return;
    }
    // Back wins when both keys go down in one frame. It is taken even with no onBack, which keeps
    // it from reaching the request to quit.
    if (back) {
        Input::TakeBackKey();
        if (onBack) {
            onBack();
        }
    } else {
        EnterTakenFrame() = Time::FrameCount();
        onEnter();
    }
}

}  // namespace tabby
