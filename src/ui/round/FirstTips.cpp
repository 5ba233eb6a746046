#include "ui/round/FirstTips.h"

#include <array>

#include "core/Block.h"
#include "core/GridStateContainer.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

namespace {

struct TipText {
    FirstTips::Tip tip;
    const char* key;
};

// In the order they are offered when several subjects are on the board.
constexpr std::array<TipText, 4> TIPS = {{
    {FirstTips::Tip::Tools, "first_tip_tools"},
    {FirstTips::Tip::Danger, "first_tip_danger"},
    {FirstTips::Tip::Electric, "first_tip_electric"},
    {FirstTips::Tip::Gem, "first_tip_gem"},
}};

bool IsElectric(const Block& block) {
    return block.Type == Block::ELECTRIC_TYPE;
}

bool IsGem(const Block& block) {
    return block.IsGemBlock();
}

}  // namespace

std::string FirstTips::KeyOf(Tip tip) {
    for (const TipText& entry : TIPS) {
        if (entry.tip == tip) {
            return std::string("FirstTip_") + entry.key;
        }
    }
    return {};
}

void FirstTips::Update() {
    // The player plays on: the tip has been read. The back key is left to the
    // frontmost dialog, which may be this tip.
    bool playing =
        Input::PointerHeld() || (Input::AnyKeyOrTouch() && !Input::KeyHeld(Input::BACK_KEY));
    if (banner->ActiveSelf() && playing) {
        Dismiss();
    }
    // Looked at once each time the round comes to rest and takes moves.
    bool waiting = takesMoves && takesMoves();
    bool settled = waiting && !_wasWaiting;
    _wasWaiting = waiting;
    Tip tip{};
    // Never under a dialog: the tip waits for the next time the round rests.
    if (settled && !banner->ActiveSelf() && !Popup::AnyShown() && NextTip(tip)) {
        Show(tip);
    }
}

bool FirstTips::BoardHas(bool (*wanted)(const Block&)) const {
    const Grids::BlockController& blocks = *grids->blockController;
    for (int y = 0; y < GridStateContainer::HEIGHT; ++y) {
        for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
            const Block* block = blocks.GetBlock({x, y});
            if (block != nullptr && wanted(*block)) {
                return true;
            }
        }
    }
    return false;
}

bool FirstTips::NextTip(Tip& tip) const {
    PreferenceStore& prefs = PreferenceStore::Default();
    for (const TipText& entry : TIPS) {
        if (prefs.HasKey(KeyOf(entry.tip))) {
            continue;
        }
        bool onBoard = false;
        switch (entry.tip) {
            case Tip::Tools:
                onBoard = true;
                break;
            case Tip::Danger:
                onBoard = grids->blockController->TopPos() > DANGER_ABOVE_ROW;
                break;
            case Tip::Electric:
                onBoard = BoardHas(IsElectric);
                break;
            case Tip::Gem:
                onBoard = BoardHas(IsGem);
                break;
        }
        if (onBoard) {
            tip = entry.tip;
            return true;
        }
    }
    return false;
}

void FirstTips::Show(Tip tip) {
    std::string key = KeyOf(tip);
    PreferenceStore::Default().SetString(key, key);
    for (const TipText& entry : TIPS) {
        if (entry.tip == tip) {
            text->SetContent(LocalizedUtil::ToLocalized(entry.key));
        }
    }
    banner->SetActive(true);
    _stay = RoutineHandle::Start(*this, DismissLater());
}

Routine FirstTips::DismissLater() {
    co_await Wait(STAY_SECONDS);
    Dismiss();
}

void FirstTips::Dismiss() {
    _stay.Stop();
    banner->SetActive(false);
}

}  // namespace tabby
