#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClearPass.h"
#include "core/Coord.h"
#include "core/DownData.h"
#include "core/GameGameData.h"
#include "core/GameScoreAndLevel.h"
#include "core/GameState.h"
#include "core/MergeData.h"
#include "core/StartType.h"
#include "core/StatParam.h"
#include "core/TipBar.h"
#include "core/ToolUse.h"
#include "core/TutorialStep.h"
#include "data/ToolType.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/store/SaveStore.h"
#include "engine/time/Routine.h"

namespace tabby {

class Block;
class CatHead;
class Combo;
class Grids;
class Image;
class InputHandler;
class LevelProgress;
class NextTip;
class Node;
class Text;

// The round controller: owns one round from its start to its end. It turns the
// player's press, drag and release on the board into block moves, and runs one
// routine per round that resolves every move: falls, clears with their combo,
// rising rows, the save after every turn and the death when a block reaches
// the top row. GameState is the interlock: input and tools act only in Wait.
class Game : public Component {
public:
    using GameData = GameGameData;
    using ScoreAndLevel = GameScoreAndLevel;

    // Draws that must hold up row 1 try at most this many rows before falling
    // back to a row built to hold up every block there.
    static constexpr int MAX_ROW_ATTEMPTS = 1000;

    Game();

    // --- Scene-assigned ----------------------------------------------------
    Grids* grids = nullptr;
    NextTip* nextTip = nullptr;
    // Highlight over the column range of the held block.
    Node* light = nullptr;
    // Ghost picture of the held block at its starting place.
    Image* shadow = nullptr;
    LevelProgress* levelProgress = nullptr;
    Text* scoreText = nullptr;
    // The picture on the Tool2 button and its pictures for block kinds 1 to 5.
    Image* foodImage = nullptr;
    std::string food1, food2, food3, food4, food5;
    // Where the lightning starts, and the picture on the Tool3 button. Unset,
    // each starts at the round's own place.
    Node* tool1Pos = nullptr;
    Image* bellImage = nullptr;
    // Effect templates of the lightning and of a block the bell splits; empty,
    // the tool plays without them.
    std::string flashCatFX;
    std::string smokeFX;
    // Start-of-round banner template, made under the round at each new round.
    std::string beginFxPre;
    Combo* comboFX = nullptr;
    // Effect template played on each cleared block of a full row.
    std::string mergeFX;
    CatHead* catHead = nullptr;
    // The level-up widget, shown at each level-up.
    Node* widgetPause = nullptr;
    // Called when the round dies; nothing in the game sets it.
    std::function<void()> onDeath;

    // What the round asks of screens outside it. Unset, each does nothing.
    // The popup "Relive" after a death while relives are left, given the
    // relives the round has used.
    std::function<void(int reliveCount)> offerRelive;
    // The board's own warning: on while a cat lies above row 6, off once the
    // board is low again.
    std::function<void(bool high)> showDanger;
    // The board's beat at a death, before the relive offer shows.
    std::function<void()> showDeath;
    // The in-round board's give-up: ends the round when no relive is left.
    std::function<void()> onGiveUpRelive;
    // The best score on a start banner just made from beginFxPre.
    std::function<void(Node* banner, int bestScore)> setBeginBest;
    // The level on the level-up widget, once it is shown.
    std::function<void(int level)> setNewLevel;
    // The tool suggestion dialog of the popup "Lock".
    std::function<void(ToolType)> setLockTool;
    // The tutorial overlay's steps and its finger hint.
    std::function<void(TutorialStep)> tutorialStep;
    std::function<void()> hideTutorialFinger;
    // In the tutorial: a press on a cat other than the one to move, or that
    // cat let go anywhere but in the gap.
    std::function<void()> tutorialMissed;
    // The interstitial after level-ups: how many level-ups between two (-1
    // every time, 0 never), and showing one.
    std::function<int()> showInterTimes;
    std::function<void()> checkAd;
    // Statistics events.
    StatTrigger statTrigger;
    // After every save: false when the store did not take the round (the
    // round's scene tells the player), true once it did.
    std::function<void(bool saved)> onSaveResult;
    // Raised for every clearing pass, once its points are counted.
    Event<ClearPass> passCleared;
    // Raised when a tool has changed the board, before the turn resolves.
    Event<ToolUse> toolApplied;
    // Raised for every row that rises into the bottom row.
    Event<> rowRisen;

    // --- The round's own ---------------------------------------------------
    GameData Data;

    GameState GetGameState() const { return _gameState; }
    void SetGameState(GameState state) { _gameState = state; }
    StartType GetStartType() const { return _startType; }
    // The tutorial's board, once handed over, goes on as a round of another kind.
    void SetStartType(StartType startType) { _startType = startType; }
    TutorialStep GetTutorialStep() const { return _tutorialStep; }
    bool InTool() const { return _inTool; }
    void SetInTool(bool inTool) { _inTool = inTool; }
    const DownData& GetDownData() const { return _downData; }
    // The hints shown in this round (from its start or resumption): the round's
    // end statistics mark a round played with hints.
    int Hints() const { return _hints; }
    void CountHint() { ++_hints; }

    // --- Starting and ending rounds ----------------------------------------
    // StarGame starts a new round; StartGame is the round's routine.
    void StarGame();
    void StartTutorial();
    // Throws GameError "恢复失败" when there is no resumable saved round.
    void Recover();
    void ReliveGame();
    void Clear();
    void UpdateAndSave();
    void Over(std::function<void()> onDone);

    // --- Tools ----------------------------------------------------------------
    // One plain kind's count while CheckFood runs.
    struct MaxBlockData {
        int blockNum = 0;
        int gridNum = 0;
    };
    // Each starts the tool and returns true, or returns false and changes
    // nothing: outside Wait, and for Tool3 without a plain block of 2 cells
    // or more. The tool ends its turn by setting Drop; no row rises after it.
    bool UseTool1();
    bool UseTool2();
    bool UseTool3();

    // --- Checks the routine runs ---------------------------------------------
    bool CheckDeath() const;
    void CheckCatHead();
    // Tool2 takes the kind with the most blocks, then the most cells.
    void CheckFood();
    void SetFoodImage(int type);
    // Once a UTC day, a tool suggestion when the board is high.
    void CheckLock();
    void ShowNewLevel();
    void ShowInterOnLevelUpgrade();

    // --- The board's gestures ----------------------------------------------
    void OnDown(Coord coord, Vec2 localPos);
    void OnDrag(Coord coord, Vec2 localPos, Vec2 delta);
    void OnUp(Coord coord, Vec2 localPos);

    // --- Rising rows ---------------------------------------------------------
    // The in-round level of the current score.
    int CurrentLevel() const;
    // A new random planned row for the current level; RandomConfigNotDown
    // is one that also holds up row 1.
    std::vector<TipBar> RandonConfig() const;
    // A random planned row under which nothing in row 1 would fall.
    std::vector<TipBar> RandomConfigNotDown() const;
    // Creates the planned row's blocks in row 0, drawing their kinds and gems; they
    // come up from below the board with the rise that makes room for them.
    void PutInBase(const std::vector<TipBar>& config);

    // The combo's score multiplier: 1, 2, 4, 8, 12, 16 ... for combo 1, 2, 3 ...
    static int GetMul(int combo) { return combo < 3 ? combo : combo * 4 - 8; }

    void PlaySound(const std::string& path) const;

protected:
    void Start() override;
    void OnDestroy() override;
    // A turn set going by anything but input (a tool's routine) is resolved at the
    // next frame, so a window with nothing else to draw must not sleep through it.
    double StillFor() const override {
        return _gameState == GameState::Drop ? 0 : Component::StillFor();
    }

private:
    bool IsTutorial() const { return _startType == StartType::Tutorial; }
    int TopPos() const;

    // What one turn has done so far, from the move to the next Wait.
    struct Turn {
        // Rows cleared in this turn: the combo.
        int combo = 0;
        // Rows cleared by the move's own falls and clears, each owing a
        // rising row.
        int owedRows = 0;
        // Rows the latest fall-and-clear step cleared.
        int lastCleared = 0;
    };

    // Stops the round's routine, if one runs, and starts StartGame.
    void Run(StartType startType);
    // The round's routine: the start, then every turn until the round dies.
    Routine StartGame(StartType startType);
    // The steps of a round, in order.
    Routine Begin(StartType startType);
    Routine ClearForRelive();
    Routine RaiseTutorialRows();
    // Fills an almost empty board, and clears the full rows of one on which no
    // block can slide, then takes moves again: the death test, the checks and
    // the save.
    Routine Settle();
    // Until a move or a tool has finished.
    Routine Idle();
    // The falls and clears the move caused.
    Routine Resolve(Turn& turn);
    // The new rows, and what they cause.
    Routine Refill(Turn& turn);
    Routine RiseOwedRows(Turn& turn);
    // Lets every block fall, then clears the full rows with their feedback,
    // waiting for the animations of each.
    Routine FallAndClear(Turn& turn);
    // The board rises and `row` is placed into row 0.
    void Rise(const std::vector<TipBar>& row);
    // A rise with the previewed row, and a new preview.
    void Up();
    void Die();
    void ClearFeedback(const MergeData& md, int& combo);
    void HideHold();
    // Starts a tool's routine beside the round's routine; false when the
    // round's node is inactive and nothing started.
    bool StartTool(Routine tool, const char* sound);
    // The tools' routines; each sets its state at its first step.
    Routine Lightning();
    Routine Food();
    Routine Bell(std::vector<Weak<Block>> targets);
    // A new picture under the round's object at the world position of
    // `source` (the round's own when unset), showing its sprite.
    Node* ToolPicture(const char* name, const Image* source);
    void ShowToolEffect(const std::string& effect, Vec2 world);
    bool HoldsUpRowOne(const std::vector<TipBar>& config) const;
    void BeginTurnWrites();
    std::vector<TipBar> RowUnderRowOne() const;

    ScoreAndLevel _scoreAndLevel;
    GameState _gameState = GameState::Wait;
    StartType _startType = StartType::New;
    TutorialStep _tutorialStep = TutorialStep::Step1;
    bool _inTool = false;
    int _hints = 0;
    DownData _downData;
    RoutineHandle _gameCoroutine;
    InputHandler* _inputHandler = nullptr;
    // The writes of the turn under way - the tool it spent, the gems its clears
    // won, the rows of the day - held for the save that ends it, so that a
    // program killed during the turn keeps neither the board's change nor
    // what the turn spent or won. Null between turns and in the tutorial.
    std::unique_ptr<SaveStore::Transaction> _turnWrites;
};

}  // namespace tabby
