#include "app/Bot.h"

#include <stdexcept>

#include "app/Planner.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "data/PublicDataController.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Popup.h"
#include "platform/TestAdOverlay.h"
#include "ui/EndBoard.h"
#include "ui/GameController.h"
#include "ui/MainBoard.h"
#include "ui/ReliveDialog.h"

namespace tabby {

std::vector<InputRecording::Event> Bot::Act(std::uint64_t frame) {
    if (_queue.empty() && !CloseAdvertisement() && !PressPlayAtHome() && !LeaveEndBoard()) {
        GameState state = _game.GetGameState();
        if (state == GameState::Wait) {
            // The bot plays on its own: it turns down the tool offer, and
            // goes on from a level-up.
            if (!PressPopupButton("Lock", "Close") && !PressLevelUpContinue()) {
                PlanMove();
            }
        } else if (state == GameState::Death) {
            TakeRelive();
        } else {
            _refused = 0;
        }
    }
    if (_queue.empty()) {
        return {};
    }
    InputRecording::Event event = _queue.front();
    _queue.pop_front();
    event.frame = frame;
    return {event};
}

void Bot::PlanMove() {
    if (++_refused > MAX_REFUSED) {
        throw std::runtime_error("the round refused " + std::to_string(MAX_REFUSED) +
                                 " moves in a row");
    }
    auto move = Planner::Best(_game.grids->gridStateContainer);
    if (!move) {
        throw std::runtime_error("no block on the board can move");
    }
    Vec2 from = ScreenOf(move->from);
    Vec2 to = ScreenOf(move->to);
    _queue.push_back({0, Type::Down, from});
    _queue.push_back({0, Type::Move, Vec2::Lerp(from, to, 0.5f)});
    _queue.push_back({0, Type::Move, to});
    _queue.push_back({0, Type::Up, to});
}

void Bot::TakeRelive() {
    const Popup* popup = Popup::Find("Relive");
    const ReliveDialog* dialog =
        popup != nullptr ? popup->GetNode()->GetComponent<ReliveDialog>() : nullptr;
    const PublicDataController* profile = PublicDataController::Ins();
    if (dialog == nullptr || profile == nullptr) {
        return;
    }
    // Without the gems for the second offer the countdown runs out.
    if (dialog->ReliveTimes() == 0 || profile->gemCount.Value() >= ReliveDialog::GEM_COST) {
        PressPopupButton("Relive", "Continue");
    }
}

bool Bot::PressPopupButton(const char* popupName, const char* buttonName) {
    Popup* popup = Popup::Find(popupName);
    if (popup == nullptr || !popup->GetNode()->ActiveInHierarchy()) {
        return false;
    }
    // While it shrinks away it still lies over the board.
    if (!popup->IsShown()) {
        return true;
    }
    Node* button = popup->GetNode()->Find(buttonName);
    if (button == nullptr) {
        throw std::runtime_error(std::string("the popup \"") + popupName + "\" has no button \"" +
                                 buttonName + "\"");
    }
    // Until the popup has grown in, the press would not reach the button.
    Tap(*button);
    return true;
}

bool Bot::CloseAdvertisement() {
    for (Node* root : Engine::Current().Roots()) {
        Node* ad = root->Name() == "PlatformOverlays" ? root->Find("TestAd") : nullptr;
        if (ad == nullptr) {
            continue;
        }
        // An interstitial can be closed after a moment; until then the bot waits.
        // A rewarded video is watched to its end.
        auto* overlay = ad->GetComponent<TestAdOverlay>();
        bool video = overlay != nullptr && overlay->kind == TestAdOverlay::Kind::RewardedVideo;
        if (Node* close = ad->Find("Panel/Close");
            !video && close != nullptr && close->ActiveInHierarchy()) {
            Tap(*close);
        }
        return true;
    }
    return false;
}

bool Bot::PressPlayAtHome() {
    GameController* flow = GameController::Ins();
    if (flow == nullptr || flow->mainBoard == nullptr ||
        !flow->mainBoard->GetNode()->ActiveInHierarchy()) {
        return false;
    }
    Node* play = flow->mainBoard->GetNode()->Find("Play");
    if (play == nullptr) {
        throw std::runtime_error("the home board has no button \"Play\"");
    }
    Tap(*play);
    return true;
}

bool Bot::LeaveEndBoard() {
    // The rewards and the rating prompt come one after another over the end board.
    if (PressPopupButton("Reward", "Continue") || PressPopupButton("Comment", "Close")) {
        return true;
    }
    for (Node* root : Engine::Current().Roots()) {
        auto* board = root->GetComponentInChildren<EndBoard>();
        if (board == nullptr) {
            continue;
        }
        if (!board->IsShowingRound()) {
            Node* button = board->GetNode()->Find("Continue");
            if (button == nullptr) {
                throw std::runtime_error("the end board has no button \"Continue\"");
            }
            Tap(*button);
        }
        return true;
    }
    return false;
}

bool Bot::PressLevelUpContinue() {
    Node* widget = _game.widgetPause;
    if (widget == nullptr || !widget->ActiveInHierarchy()) {
        return false;
    }
    Node* button = widget->Find("Continue");
    if (button == nullptr) {
        throw std::runtime_error("the level-up widget has no button \"Continue\"");
    }
    Tap(*button);
    return true;
}

void Bot::Tap(const Node& button) {
    Vec2 point = ScreenOf(button);
    if (EventSystem::Raycast(point) == &button) {
        _queue.push_back({0, Type::Down, point});
        _queue.push_back({0, Type::Up, point});
    }
}

Vec2 Bot::ScreenOf(Coord cell) const {
    const Grids& grids = *_game.grids;
    Vec2 local = grids.convertor->GetLocalPositionByCoord(cell);
    return Camera::Main().WorldToScreenPoint(grids.GetNode()->TransformPoint(local));
}

Vec2 Bot::ScreenOf(const Node& node) {
    return Camera::Main().WorldToScreenPoint(node.Position());
}

}  // namespace tabby
