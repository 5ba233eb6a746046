/*
 * Keeps the in-round screen in step with the player's profile and turns button presses into calls
 * on the round controller. Awake subscribes to the profile's counters, which report only changes,
 * so OnShow fills in the current values itself. Update notes the time of the last input, and the
 * idle routine works from that time to decide when an interstitial is due. Pause, hint and tools
 * share one test of whether the round takes presses now.
 */
#include "ui/round/GameBoard.h"

#include <array>

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/Planner.h"
#include "data/ConfigController.h"
#include "data/GameError.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/animation/Tween.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/round/GameController.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr const char* USER = "The in-round board";

// Turns a tool type the profile keeps no count for into an error, so that the caller can use the
// result without a null check.
ESData<int>& ToolCount(PublicDataController& profile, ToolType tool) {
    ESData<int>* count = profile.ToolCount(tool);
    if (count == nullptr) {
        throw GameError("不存在的类型");
    }
    return *count;
}

}  // namespace

void GameBoard::Awake() {
    // The member Game hides the class of that name in here, hence the namespace.
    Game = GetNode()->GetComponent<tabby::Game>();
    if (Game == nullptr) {
        throw GameError("GameBoard needs the round controller on its own node; add Game first");
    }
    PublicDataController& profile = Need<PublicDataController>(USER);
    _profile = Weak<PublicDataController>(&profile);
    // Takes a pointer to the member, so the text is looked up when the value changes. The token's
    // place in _listeners matters: OnDestroy pairs tokens with values by index.
    auto follow = [this](ESData<int>& value, Text* GameBoard::* text, bool counted) {
        _listeners.push_back(value.OnValueChange.Add([this, text, counted](int, int newValue) {
            (this->*text)->SetContent(counted ? Format(newValue) : std::to_string(newValue));
        }));
    };
    follow(profile.gemCount, &GameBoard::gemCountText, false);
    follow(profile.tool1Count, &GameBoard::tool1CountText, true);
    follow(profile.tool2Count, &GameBoard::tool2CountText, true);
    follow(profile.tool3Count, &GameBoard::tool3CountText, true);
    // A second listener on the same counts, for gains only: a change from 2 to 5 flies in "+3",
    // while spending a tool or a board out of sight shows nothing.
    auto arrive = [this](ESData<int>& value, Image* GameBoard::* button) {
        _listeners.push_back(value.OnValueChange.Add([this, button](int oldValue, int newValue) {
            if (newValue > oldValue && GetNode()->ActiveInHierarchy()) {
                ShowArrival(this->*button, newValue - oldValue);
            }
        }));
    };
    arrive(profile.tool1Count, &GameBoard::tool1);
    arrive(profile.tool2Count, &GameBoard::tool2);
    arrive(profile.tool3Count, &GameBoard::tool3);
}

void GameBoard::ShowArrival(Image* button, int gained) {
    Node* target = button->GetNode();
    Node* label = AddCentred(GetNode(), "Arrival", {0, 0}, {200, 100});
    label->SetPosition(target->Position() + Vec2{0, ARRIVAL_RISE});
    // GameBoard::Format takes a count and hides the general one, so the namespace is needed.
    Text* text = AddLabel(label, tabby::Format("+{0}", gained), 72, Color::White());
    text->SetOutline(Palette::OUTLINE, 4);
    // Either node may be destroyed while the label is in flight, so the callback holds both
    // weakly.
    Weak<Node> weakLabel(label);
    Weak<Node> weakTarget(target);
    Tweens::Move(label, target->Position(), ARRIVAL_SECONDS)
        .SetTimeMode(TimeMode::Unscaled)
        .OnComplete([weakLabel, weakTarget] {
            Destroy(weakLabel.Get());
            if (Node* t = weakTarget.Get()) {
                Tweens::PunchScale(t, {0.25f, 0.25f}, ARRIVAL_PUNCH_SECONDS)
                    .SetTimeMode(TimeMode::Unscaled);
            }
        });
}

void GameBoard::OnDestroy() {
    PublicDataController* profile = _profile.Get();
    // The events belong to the profile; once it is gone there is nothing left to unsubscribe from.
    if (profile == nullptr) {
        return;
    }
    // Must match the order of the subscriptions in Awake: the four texts first, then the three
    // arrivals, which is why the tools stand here twice. A listener added there needs its value at
    // the same index here, or a token is handed to the wrong event.
    std::array<ESData<int>*, 7> values{
        &profile->gemCount,   &profile->tool1Count, &profile->tool2Count, &profile->tool3Count,
        &profile->tool1Count, &profile->tool2Count, &profile->tool3Count};
    for (size_t i = 0; i < _listeners.size(); ++i) {
        values[i]->OnValueChange.Remove(_listeners[i]);
    }
}

std::string GameBoard::Format(int count) {
    return count == 0 ? "+" : std::to_string(count);
}

// The level is not stored but worked out from the total experience at each call, so it is up to
// date right after a round is recorded.
int GameBoard::ExperienceLevel() {
    int exp = Need<PublicDataController>(USER).exp.Value();
    return Need<ConfigController>(USER).GetOutScoreDataByScore(exp).level;
}

void GameBoard::SetGrey(Image* button, bool grey) {
    for (Image* image : button->GetNode()->GetComponentsInChildren<Image>(true)) {
        image->SetGrey(grey);
    }
}

void GameBoard::OnShow() {
    PublicDataController& profile = Need<PublicDataController>(USER);
    bestScoreText->SetContent(std::to_string(profile.bestScore.Value()));
    gemCountText->SetContent(std::to_string(profile.gemCount.Value()));
    tool1CountText->SetContent(Format(profile.tool1Count.Value()));
    tool2CountText->SetContent(Format(profile.tool2Count.Value()));
    tool3CountText->SetContent(Format(profile.tool3Count.Value()));
    int level = ExperienceLevel();
    SetGrey(tool2, level < 2);
    SetGrey(tool3, level < 3);
    // Entry 0 is the padlock of tool 2, so entry i opens at level i + 2. At level 2 the first lock
    // goes (2 < 2 is false) and the second stays (2 < 3).
    for (size_t i = 0; i < toolLocks.size(); ++i) {
        bool locked = level < static_cast<int>(i) + 2;
        toolLocks[i]->SetActive(locked);
        // The count's badge sits where the padlock does.
        (i == 0 ? tool2CountText : tool3CountText)->GetNode()->Parent()->SetActive(!locked);
    }
    // Time spent on other screens must not count as idle, so the clock is set before the watcher
    // first reads it.
    _lastHeld = Time::Seconds();
    _idleWatcher = RoutineHandle::Start(*this, WatchIdle());
}

void GameBoard::OnGameBoardHide() {
    _idleWatcher.Stop();
}

void GameBoard::Update() {
    if (Input::AnyKeyOrTouch()) {
        _lastHeld = Time::Seconds();
    }
    if (Input::KeyWentDown(Input::HINT_KEY) && hintButton != nullptr) {
        Vec2 centre = Camera::Main().WorldToScreenPoint(
            hintButton->TransformPoint(hintButton->LocalRect().Center()));
        // Only when the finger could tap it: nothing lies over it.
        if (Node* hit = EventSystem::Raycast(centre);
            hit != nullptr && (hit == hintButton || hit->IsChildOf(hintButton))) {
            // The tap goes through the same path as a finger's, so the button's own handler runs
            // and nothing here calls OnHintClick directly.
            EventSystem::Post(EventSystem::Kind::Down, centre);
            EventSystem::Post(EventSystem::Kind::Up, centre);
        }
    }
    // The hint stands while the player holds a block, until the turn goes on.
    GameState state = Game->GetGameState();
    if (hintGhost != nullptr && hintGhost->GetNode()->ActiveSelf() && state != GameState::Wait &&
        state != GameState::Down && state != GameState::Drag) {
        hintGhost->GetNode()->SetActive(false);
    }
}

// Checks the round first, then a hint already showing, and only then runs the planner, so repeated
// presses in one turn neither search again nor raise the count.
bool GameBoard::OnHintClick() {
    if (!TakesButtons() || hintGhost == nullptr) {
        return false;
    }
    // The hint on the board already counts.
    if (hintGhost->GetNode()->ActiveSelf()) {
        return true;
    }
    Grids& grids = *Game->grids;
    std::optional<Planner::Move> move = Planner::Best(grids.gridStateContainer);
    // The planner works on the grid's state and names cells only; the block to copy is looked up
    // at the cell it starts from. No move and an empty cell both end as null.
    const Block* block = move ? grids.blockController->GetBlock(move->from) : nullptr;
    if (block == nullptr) {
        return false;
    }
    Node* ghost = hintGhost->GetNode();
    // One ghost serves for all blocks, so picture, size and place are taken afresh from the block
    // each time.
    hintGhost->SetSprite(block->GetNode()->GetComponent<Image>()->Sprite());
    ghost->SetSize(block->GetNode()->Size());
    ghost->SetAnchoredPosition(grids.convertor->GetLocalPositionByCoord(move->to, block->Length));
    ghost->SetActive(true);
    ghost->SetAsLastSibling();
    Game->CountHint();
    return true;
}

float GameBoard::IdleTime() const {
    return static_cast<float>(Time::Seconds() - _lastHeld);
}

// Waits for the moment the board has been idle long enough, rather than
// polling every frame, so that a window with nothing moving sleeps until then;
// a frame with input in between moves that moment on.
Routine GameBoard::WatchIdle() {
    while (true) {
        // If the last input came 30 seconds into a 90 second wait, the routine wakes with 60
        // seconds idle and waits 30 more.
        float left = IDLE_SECONDS - IdleTime();
        if (left > 0) {
            co_await Wait(left);
            continue;
        }
        // Starts the next 90 seconds. Without this the time left would stay at or below 0, and the
        // loop would ask for interstitials without ever waiting.
        _lastHeld = Time::Seconds();
        GameController::ShowInterstitial("sleep");
    }
}

bool GameBoard::TakesButtons() const {
    return Game->GetStartType() != StartType::Tutorial && Game->GetGameState() == GameState::Wait;
}

void GameBoard::OnPauseClick() {
    if (TakesButtons()) {
        Popup::Show("Pause");
    }
}

void GameBoard::OnTool1Click() {
    OnToolClick(ToolType::Tool1);
}

void GameBoard::OnTool2Click() {
    OnToolClick(ToolType::Tool2);
}

void GameBoard::OnTool3Click() {
    OnToolClick(ToolType::Tool3);
}

bool GameBoard::OnToolClick(ToolType tool) {
    // Tool k unlocks at experience level k.
    int unlockLevel = static_cast<int>(tool) + 1;
    // The tutorial and the lock come before the test for Wait, so their tips also appear while the
    // board is busy; past them, a press at the wrong moment is ignored silently.
    if (Game->GetStartType() == StartType::Tutorial) {
        CommonTip::Show(LocalizedUtil::ToLocalized("tools_after_tutorial"));
        return false;
    }
    if (ExperienceLevel() < unlockLevel) {
        CommonTip::Show(LocalizedUtil::ToLocalized("tool_unlocks_at", unlockLevel));
        return false;
    }
    if (!TakesButtons()) {
        return false;
    }
    PublicDataController& profile = Need<PublicDataController>(USER);
    ESData<int>& count = ToolCount(profile, tool);
    if (count.Value() <= 0) {
        if (setGemStoreTool) {
            setGemStoreTool(tool);
        }
        Popup::Show("GemStore");
        return false;
    }
    // Indexed by the tool's enum value, which is one less than its number: Tool3 is 2, the third
    // entry.
    bool (tabby::Game::* uses[])() = {&Game::UseTool1, &Game::UseTool2, &Game::UseTool3};
    // A tool the round refused is not spent.
    if (!(Game->*uses[static_cast<int>(tool)])()) {
        return false;
    }
    // The drop reaches the button's text through the listener from Awake; the arrival listener
    // ignores it.
    count.Add(-1);
    return true;
}

void GameBoard::OnGiveUpRelive() {
    Need<GameController>(USER).OverGame();
}

}  // namespace tabby
