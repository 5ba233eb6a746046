#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ToolType.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/time/Routine.h"

namespace tabby {

class Game;
class Image;
class Node;
class Text;
class PublicDataController;

// The in-round board, on the round controller's node: the best score, the gems,
// the three tool buttons with their counts, the pause button, the hint, and the
// interstitial shown after a long time without input.
class GameBoard : public Component {
public:
    static constexpr float IDLE_SECONDS = 90;
    // A tool bought or won flies in as "+N" from this far above its button.
    static constexpr float ARRIVAL_RISE = 420;
    static constexpr float ARRIVAL_SECONDS = 0.6f;
    static constexpr float ARRIVAL_PUNCH_SECONDS = 0.3f;

    // The round controller on the same node, taken when the board is created.
    tabby::Game* Game = nullptr;

    // --- Scene-assigned ----------------------------------------------------
    Text* bestScoreText = nullptr;
    Text* gemCountText = nullptr;
    Text* tool1CountText = nullptr;
    Text* tool2CountText = nullptr;
    Text* tool3CountText = nullptr;
    // The tool buttons' pictures; greying one greys every picture under it.
    Image* tool1 = nullptr;
    Image* tool2 = nullptr;
    Image* tool3 = nullptr;
    // The padlocks of tools 2 and 3, shown while the tool is locked.
    std::vector<Node*> toolLocks;
    // The hint's button, and its see-through block under the board's node.
    Node* hintButton = nullptr;
    Image* hintGhost = nullptr;
    // Sets the gem store's offer to the tool, before the popup "GemStore" shows.
    std::function<void(ToolType)> setGemStoreTool;

    // When the in-round screen is shown and hidden.
    void OnShow();
    void OnGameBoardHide();

    void OnPauseClick();
    void OnTool1Click();
    void OnTool2Click();
    void OnTool3Click();
    // The button of the tool: nothing outside Wait; a tip that says why not in
    // the tutorial and while the tool is locked (tool k opens at experience
    // level k); the gem store
    // when none is owned; otherwise the tool is applied and one is spent, only
    // if it was. True when the tool was applied.
    bool OnToolClick(ToolType tool);
    // The hint button and the H key: shows the block the bot's planner would
    // move as a ghost at the place it would slide it to, until the next turn,
    // and counts the hint for the round. Nothing outside Wait, in the tutorial
    // or when no block can move. True when a hint was shown.
    bool OnHintClick();
    // Ends the round once no relive is taken.
    void OnGiveUpRelive();

    // "+" for none, else the count.
    static std::string Format(int count);

    // Seconds without a key or the pointer held, while the screen is shown.
    float IdleTime() const;

protected:
    void Awake() override;
    // Marks every frame in which a key or the pointer is held; hides the hint
    // once the turn goes on. The H key taps the hint button, through the
    // pointer, so that a recording holds it.
    void Update() override;
    void OnDestroy() override;

private:
    bool TakesButtons() const;
    static int ExperienceLevel();
    static void SetGrey(Image* button, bool grey);
    void ShowArrival(Image* button, int gained);
    Routine WatchIdle();

    RoutineHandle _idleWatcher;
    // The game time of the last frame with a key or the pointer held.
    double _lastHeld = 0;
    // The profile values the texts follow: gems, then tools 1 to 3.
    Weak<PublicDataController> _profile;
    std::vector<Event<int, int>::Token> _listeners;
};

}  // namespace tabby
