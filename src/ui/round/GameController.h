#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/StatParam.h"
#include "data/RoundRecord.h"
#include "data/ScoreData.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"

namespace tabby {

class FlowGraph;
class Game;
class GameBoard;
class MainBoard;
struct OutLevelData;

// Moves the player between the home board, the in-round board and the end
// board, starts, restarts and relives rounds through the round controller, and
// does the bookkeeping when a round ends. It keeps no round state: the round
// lives in Game, the profile in PublicDataController. Its node also carries the
// flow graph whose screens are "Main" and "Game".
class GameController : public Singleton<GameController> {
public:
    static constexpr const char* MAIN = "Main";
    static constexpr const char* GAME = "Game";
    static constexpr const char* GAME_OVER = "Game Over";

    // --- Scene-assigned ----------------------------------------------------
    MainBoard* mainBoard = nullptr;
    // Its round controller is the one every operation here works on.
    GameBoard* gameBoard = nullptr;
    // The end board's animation, run once the round's end animation is done:
    // the experience level before and after the round, the round's score, and
    // the last and the best score as they were before it.
    std::function<void(ScoreData oldData, ScoreData newData, int score, int lastScore,
                       int bestScore)>
        endBoardOverAni;
    // Statistics events.
    StatTrigger statTrigger;
    // Keeps each finished round in the player's statistics.
    std::function<void(const RoundRecord&)> roundRecorder;

    // Once the application has started: the tutorial for a new player, else
    // the saved round when one may be resumed, else the home board.
    void OnStart();
    // The saved round when one may be resumed, else the home board.
    void ResumeOrHome();
    void StartGame();
    // Today's daily board (by the local date): a new round from the shared
    // generator seeded with the date as YYYYMMDD, so that every player that day
    // starts from the same board and the same moves play the same round. It is
    // never offered for resuming and keeps the saved round's place free.
    void StartDaily();
    void StartDaily(int date);
    // The date of the daily board in play; 0 for any other round.
    int DailyDate() const { return _dailyDate; }
    // A round in play that the player leaves for a new one counts as ended.
    void RestartGame();
    // Leaves the round for the home board: a round in play counts as ended
    // (best score, leaderboard, experience, statistics), and it will not be
    // offered for resuming.
    void BackHall();
    void ReliveGame();
    void StartTutorial();
    // The tutorial's board goes on as an ordinary round.
    void FinishTutorial();
    // Ends the round: score records, experience, level-up rewards, statistics,
    // the end animation, then the end board.
    void OverGame();
    // The end-of-round interstitial; the advertising module decides whether
    // one is shown.
    void CheckAd();
    // Shows an interstitial at `placement` through the advertising module, with
    // the music silenced meanwhile; nothing without a client.
    static void ShowInterstitial(const std::string& placement);

    // What stays for the next time if the player leaves the game now: the round
    // in play (saved after every move), a tutorial (which starts again), or the
    // profile alone.
    std::string LeaveNote() const;

    // Goes to the flow graph's screen `name`.
    void GoTo(const char* name);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // What the end board shows of a round that ended.
    struct EndedRound {
        ScoreData oldData;
        ScoreData newData;
        int score = 0;
        int lastScore = 0;
        int bestScore = 0;
    };

    Game& Round() const;
    // The bookkeeping of a round that ended: records, experience, level-up
    // rewards, statistics.
    EndedRound RecordRound();
    // Records the round in play, unless it is the tutorial or already ended.
    void CountLeftRound();
    void Trigger(const std::string& eventId, const std::vector<StatParam>& params) const;
    void GiveLevelReward(const OutLevelData& reward);

    // Counts the round's cleared rows, longest combo and tools as it goes.
    void WatchRound();
    // A new round's counts start from nothing.
    void NewTally();

    FlowGraph* _flow = nullptr;
    // The round going on, as far as its counts go; a resumed round counts from
    // its resumption.
    RoundRecord _tally;
    int _dailyDate = 0;
    std::optional<Event<int, int>::Token> _gemListener;
    std::optional<Event<int, int>::Token> _bestListener;
};

}  // namespace tabby
