#include "app/Bot.h"

#include <stdexcept>

#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/Planner.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "platform/TestAdOverlay.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/round/GameController.h"
#include "ui/views/EndBoard.h"
#include "ui/views/MainBoard.h"

namespace tabby {

namespace {

// A block this high makes a tool worth using.
constexpr int TOOL_FROM_ROW = 7;
// The move the tutorial teaches: the cat at (4, 1) and (5, 1), held by its
// right half, slid two columns left.
constexpr Coord TUTORIAL_PRESS{5, 1};
constexpr Coord TUTORIAL_RELEASE{3, 1};

}  // namespace

std::vector<InputRecording::Event> Bot::Act(std::uint64_t frame) {
    if (_queue.empty() && !CloseAdvertisement() && !PressPlayAtHome() && !LeaveEndBoard()) {
        GameState state = _game.GetGameState();
        if (state == GameState::Wait) {
            // The bot plays on its own: it turns down the tool offer, and
            // goes on from a level-up.
            bool pressed = PressPopupButton("Lock", "Close") || PressLevelUpContinue();
            if (!pressed && _game.GetStartType() == StartType::Tutorial) {
                PlayTutorial();
            } else if (!pressed) {
                PlanMove();
            }
        } else if (state == GameState::Death) {
            TakeRelive();
        } else {
            _refused = 0;
            _toolTried = false;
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

bool Bot::UseTool(const std::optional<Planner::Move>& move) {
    if (_toolTried || (move && move->rowsCleared > 0) ||
        _game.grids->blockController->TopPos() < TOOL_FROM_ROW) {
        return false;
    }
    const PublicDataController& profile = Need<PublicDataController>("The bot");
    int level = Need<ConfigController>("The bot").GetOutScoreDataByScore(profile.exp.Value()).level;
    for (int tool : {2, 1, 3}) {
        int owned = profile.ToolCount(static_cast<ToolType>(tool - 1))->Value();
        // Without one the button opens the gem store; locked, it does nothing.
        if (owned <= 0 || level < tool) {
            continue;
        }
        // The in-round board lies on the round's own node.
        Node* button = _game.GetNode()->Find("Tool" + std::to_string(tool));
        Vec2 point = button != nullptr ? ScreenOf(*button) : Vec2{};
        if (button != nullptr && button->ActiveInHierarchy() &&
            EventSystem::Raycast(point) == button) {
            // One try while the round waits: the round may refuse the tool.
            _toolTried = true;
            _queue.push_back({0, Type::Down, point});
            _queue.push_back({0, Type::Up, point});
            return true;
        }
    }
    return false;
}

void Bot::PlanMove() {
    if (++_refused > MAX_REFUSED) {
        throw std::runtime_error("the round refused " + std::to_string(MAX_REFUSED) +
                                 " moves in a row");
    }
    auto move = Planner::Best(_game.grids->gridStateContainer);
    if (UseTool(move)) {
        return;
    }
    if (!move) {
        throw std::runtime_error("no block on the board can move");
    }
    QueueSlide(move->from, move->to);
}

void Bot::PlayTutorial() {
    if (_game.GetTutorialStep() != TutorialStep::Step1) {
        // After the move: the dialog, then the preview, which goes on by itself.
        PressPopupButton("Tutorial", "Continue");
        return;
    }
    if (++_refused > MAX_REFUSED) {
        throw std::runtime_error("the tutorial refused its move " + std::to_string(MAX_REFUSED) +
                                 " times");
    }
    QueueSlide(TUTORIAL_PRESS, TUTORIAL_RELEASE);
}

void Bot::QueueSlide(Coord from, Coord to) {
    Vec2 start = ScreenOf(from);
    Vec2 end = ScreenOf(to);
    _queue.push_back({0, Type::Down, start});
    _queue.push_back({0, Type::Move, Vec2::Lerp(start, end, 0.5f)});
    _queue.push_back({0, Type::Move, end});
    _queue.push_back({0, Type::Up, end});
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
    EndBoard* board = FindEndBoard();
    if (board == nullptr || !board->GetNode()->ActiveInHierarchy()) {
        return false;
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

// Asked every frame: the scene is searched only until the board is found, and
// again only if it is gone.
EndBoard* Bot::FindEndBoard() {
    if (EndBoard* board = _endBoard.Get()) {
        return board;
    }
    for (Node* root : Engine::Current().Roots()) {
        if (auto* board = root->GetComponentInChildren<EndBoard>(true)) {
            _endBoard = Weak<EndBoard>(board);
            return board;
        }
    }
    return nullptr;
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
