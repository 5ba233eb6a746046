/*
 * Drives a whole round from outside and reports it as JSON lines. Control is one straight pass:
 * wait for the round to accept moves, overwrite its board and profile, then for each turn feed in
 * the input, step frames until the state settles, and print. What a turn did arrives in two ways:
 * through the round's own callbacks, which fill shared collectors, and through comparing the audio
 * history before and after. The collectors must be emptied before the input is given, since a tool
 * may report at once.
 */
#include "app/ScenarioRun.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/Block.h"
#include "core/ClearPass.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/audio/SilentAudio.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"
#include "json/JsonWriter.h"
#include "ui/round/GameBoard.h"
#include "ui/widgets/LevelProgress.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;
// A gesture takes six frames in all: one for the press, four for the drag and one for the release.
constexpr int DRAG_STEPS = 4;
// Game time, not wall time: with frames of 1/60 s this allows about 1800 steps.
constexpr double START_SECONDS = 30;

const char* StateName(GameState state) {
    switch (state) {
        case GameState::Wait:
            return "Wait";
        case GameState::Down:
            return "Down";
        case GameState::Drag:
            return "Drag";
        case GameState::Up:
            return "Up";
        case GameState::Drop:
            return "Drop";
        case GameState::Build:
            return "Build";
        case GameState::Merge:
            return "Merge";
        case GameState::Death:
            return "Death";
        case GameState::Tool1:
            return "Tool1";
        case GameState::Tool2:
            return "Tool2";
        case GameState::Tool3:
            return "Tool3";
    }
    return "?";
}

// What one turn did: its clearing passes as the round reported them, and
// what was seen from outside the round, frame by frame.
struct TurnReport {
    // A tool turn: whether the round took the tool, and what it did.
    bool used = false;
    std::optional<ToolUse> toolUse;
    std::vector<ClearPass> passes;
    int rowsRaised = 0;
    std::vector<std::string> sounds;
};

// Expects the board on the very node that carries the Game. The constructor calls this, so it is
// required even when no turn uses a tool.
GameBoard& BoardOf(const Game& game) {
    auto* board = game.GetNode()->GetComponent<GameBoard>();
    if (board == nullptr) {
        throw std::runtime_error("the round's scene has no in-round board to use tools on");
    }
    return *board;
}

// Keeps references to the scenario and the stream, so both must outlive it. Its handlers capture
// `this`, so it must not be copied or moved once built.
class Runner {
public:
    Runner(const Scenario& scenario, std::ostream& out)
        : _scenario(scenario),
          _out(out),
          _session("Game", scenario.seed, 1080, 1920, 1.0f / 60.0f),
          _game(_session.GetGame()),
          _grids(*_game.grids),
          _board(BoardOf(_game)) {
        _game.passCleared.Add([this](ClearPass pass) { _passes.push_back(pass); });
        _game.rowRisen.Add([this] { ++_rowsRisen; });
        _game.toolApplied.Add([this](const ToolUse& use) { _toolUse = use; });
    }

    // The wait comes first because the layout replaces what a started round has set up. Turn 0 is
    // the layout itself, so scenario turn i is printed as i + 1. Death does not end the loop:
    // later turns are still delivered and printed.
    void Run() {
        auto frames = [this](double seconds) {
            return static_cast<std::uint64_t>(seconds / static_cast<double>(_session.FrameTime()));
        };
        if (!_session.StepUntil([this] { return _game.GetGameState() == GameState::Wait; },
                                frames(START_SECONDS))) {
            throw std::runtime_error("the round did not start");
        }
        LayOut();
        Print(0, nullptr, TurnReport{});
        for (size_t i = 0; i < _scenario.turns.size(); ++i) {
            const Scenario::Turn& turn = _scenario.turns[i];
            TurnReport report = Play(turn, frames(ScenarioRun::MAX_TURN_SECONDS));
            Print(static_cast<int>(i) + 1, &turn, report);
        }
    }

private:
    void LayOut() {
        _grids.Clear();
        _session.Step();
        Grids::BlockController& rules = *_grids.blockController;
        for (const Scenario::BlockSpec& spec : _scenario.board) {
            Block* block =
                rules.PutBlcoks(_grids.GetBlockPrefab(spec.kind, spec.length), spec.head);
            block->SetIsGemBlock(spec.gem);
        }
        // The level bar and the score text are set by hand below, so a change to how the score is
        // laid out must keep all three in step.
        _game.Data.Score = _scenario.score;
        ScoreData level =
            Need<ConfigController>("The scenario").GetScoreDataByScore(_scenario.score);
        _game.levelProgress->SetLevel(level.level);
        _game.levelProgress->SetValue(level.progress);
        _game.scoreText->SetContent(std::to_string(_scenario.score));
        _game.Data.ReliveCount = _scenario.relives;
        if (!_scenario.preview.empty()) {
            _game.nextTip->SetConfig(_scenario.preview);
        }
        PublicDataController& profile = Need<PublicDataController>("The scenario");
        if (_scenario.tools) {
            const std::array<int, 3>& tools = *_scenario.tools;
            // Array place 0 is tool 1; Play makes the same shift with tool - 1, so a turn with
            // tool 2 goes with tools[1].
            for (size_t tool = 0; tool < tools.size(); ++tool) {
                profile.ToolCount(static_cast<ToolType>(tool))->SetValue(tools[tool]);
            }
        }
        if (_scenario.exp) {
            profile.exp.SetValue(*_scenario.exp);
        }
        // What the round works out from its board after every turn.
        _game.CheckFood();
        _game.CheckCatHead();
    }

    TurnReport Play(const Scenario::Turn& turn, std::uint64_t maxFrames) {
        SilentAudio& audio = *SilentAudio::Current();
        // The history spans more than this turn, so its length now marks where the turn begins:
        // with 12 clips before and 15 after, entries 12 to 14 are this turn's.
        size_t heard = audio.History().size();
        TurnReport report;
        // Also needed after the previous turn's std::move, which leaves the vector valid but with
        // unspecified contents.
        _passes.clear();
        _rowsRisen = 0;
        _toolUse.reset();
        if (turn.tool != 0) {
            // A tool that is refused and leaves the state at Wait makes the loop below run no
            // frame; the turn is still printed, with used false.
            report.used = _board.OnToolClick(static_cast<ToolType>(turn.tool - 1));
        } else {
            Gesture(turn);
        }
        // Resolving is tested before the limit, so a turn that settles on exactly the last allowed
        // step passes. The frames a gesture steps itself are not counted.
        for (std::uint64_t frame = 0; Resolving(); ++frame) {
            if (frame == maxFrames) {
                throw std::runtime_error(
                    "the turn did not settle within " +
                    std::to_string(static_cast<int>(ScenarioRun::MAX_TURN_SECONDS)) +
                    " s of game time");
            }
            _session.Step();
        }
        for (size_t i = heard; i < audio.History().size(); ++i) {
            report.sounds.push_back(audio.History()[i].clip);
        }
        report.passes = std::move(_passes);
        report.rowsRaised = _rowsRisen;
        report.toolUse = std::move(_toolUse);
        return report;
    }

    // Presses, drags and releases; the release is delivered with the next frame.
    void Gesture(const Scenario::Turn& turn) {
        // Both points are worked out before the press, so nothing that moves during the drag
        // shifts the target.
        Vec2 from = ScreenOf(turn.press);
        Vec2 to = ScreenOf(turn.release);
        GameSession::Deliver({0, InputRecording::Type::Down, from});
        _session.Step();
        // The cast to float comes before the division; in integers 1 / 4 to 3 / 4 would all be 0.
        // From x = 100 to 180 the moves land on 120, 140, 160 and 180, so the release comes where
        // the drag already ended.
        for (int i = 1; i <= DRAG_STEPS; ++i) {
            GameSession::Deliver({0, InputRecording::Type::Move,
                                  Vec2::Lerp(from, to, static_cast<float>(i) / DRAG_STEPS)});
            _session.Step();
        }
        GameSession::Deliver({0, InputRecording::Type::Up, to});
        _session.Step();
    }

    // Death counts as settled: otherwise a lost round would be stepped to the limit and reported
    // as a turn that did not settle.
    bool Resolving() const {
        GameState state = _game.GetGameState();
        return state != GameState::Wait && state != GameState::Death;
    }

    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = _grids.convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(_grids.GetNode()->TransformPoint(local));
    }

    static void WriteCell(JsonWriter& writer, Coord cell) {
        writer.WriteArrayStart();
        writer.Write(cell.x);
        writer.Write(cell.y);
        writer.WriteArrayEnd();
    }

    // With a null turn, as for the layout, the input and everything a turn causes are left out;
    // state, score, profile and board are still written.
    void Print(int number, const Scenario::Turn* turn, const TurnReport& report) {
        JsonWriter w;
        w.WriteObjectStart();
        w.WritePropertyName("turn");
        w.Write(number);
        if (turn != nullptr && turn->tool != 0) {
            WriteToolTurn(w, turn->tool, report);
        } else if (turn != nullptr) {
            w.WritePropertyName("press");
            WriteCell(w, turn->press);
            w.WritePropertyName("release");
            WriteCell(w, turn->release);
        }
        w.WritePropertyName("state");
        w.Write(StateName(_game.GetGameState()));
        w.WritePropertyName("score");
        w.Write(_game.Data.Score);
        if (turn != nullptr) {
            w.WritePropertyName("combos");
            w.WriteArrayStart();
            for (const ClearPass& pass : report.passes) {
                w.WriteObjectStart();
                w.WritePropertyName("combo");
                w.Write(pass.combo);
                w.WritePropertyName("mul");
                w.Write(pass.mul);
                w.WritePropertyName("rows");
                w.Write(pass.rows);
                w.WritePropertyName("points");
                w.Write(pass.points);
                w.WriteObjectEnd();
            }
            w.WriteArrayEnd();
            w.WritePropertyName("rowsRaised");
            w.Write(report.rowsRaised);
            w.WritePropertyName("sounds");
            w.WriteArrayStart();
            for (const std::string& sound : report.sounds) {
                w.Write(sound);
            }
            w.WriteArrayEnd();
        }
        WriteProfile(w);
        WriteBoard(w);
        w.WriteObjectEnd();
        // Flushed per line, so finished turns are already out if a later one throws.
        _out << w.ToString() << '\n' << std::flush;
    }

    static void WriteBlock(JsonWriter& w, int kind, int length, Coord head, bool gem) {
        w.WriteObjectStart();
        w.WritePropertyName("kind");
        w.Write(kind);
        w.WritePropertyName("length");
        w.Write(length);
        w.WritePropertyName("head");
        WriteCell(w, head);
        w.WritePropertyName("gem");
        w.Write(gem);
        w.WriteObjectEnd();
    }

    static void WritePieces(JsonWriter& w, const char* name,
                            const std::vector<ToolUse::Piece>& pieces) {
        w.WritePropertyName(name);
        w.WriteArrayStart();
        for (const ToolUse::Piece& piece : pieces) {
            WriteBlock(w, piece.kind, piece.length, piece.head, piece.gem);
        }
        w.WriteArrayEnd();
    }

    static void WriteToolTurn(JsonWriter& w, int tool, const TurnReport& report) {
        w.WritePropertyName("tool");
        w.Write(tool);
        w.WritePropertyName("used");
        w.Write(report.used);
        // Missing keys mean the round announced no tool use; an empty array means it did, but
        // listed no such blocks.
        if (report.toolUse) {
            WritePieces(w, "removed", report.toolUse->removed);
            WritePieces(w, "added", report.toolUse->added);
        }
    }

    // The kind the food will take, and what the player owns.
    void WriteProfile(JsonWriter& w) const {
        const PublicDataController& profile = Need<PublicDataController>("The scenario");
        w.WritePropertyName("food");
        w.Write(_game.Data.MaxBlockType);
        w.WritePropertyName("tools");
        w.WriteArrayStart();
        for (ToolType tool : {ToolType::Tool1, ToolType::Tool2, ToolType::Tool3}) {
            w.Write(profile.ToolCount(tool)->Value());
        }
        w.WriteArrayEnd();
        w.WritePropertyName("gems");
        w.Write(profile.gemCount.Value());
    }

    // Gives the table twice: as its own text rows, and as blocks scanned from y = 0 upwards, left
    // to right.
    void WriteBoard(JsonWriter& w) const {
        const GridStateContainer& table = _grids.gridStateContainer;
        w.WritePropertyName("rows");
        w.WriteArrayStart();
        for (const std::string& row : table.Rows()) {
            w.Write(row);
        }
        w.WriteArrayEnd();
        w.WritePropertyName("board");
        w.WriteArrayStart();
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const GridState& cell = table.GetState({x, y});
                const Block* block = cell.OwnBlock.Get();
                // A block can fill several cells but is listed once, at its part 1, whose cell is
                // written as the head: length 3 with head [0, 0] gives one entry, not three. The
                // null test must come before the block is read below.
                if (!cell.IsUse || block == nullptr || cell.BlockPart != 1) {
                    continue;
                }
                WriteBlock(w, block->Type, block->Length, {x, y}, block->IsGemBlock());
            }
        }
        w.WriteArrayEnd();
        w.WritePropertyName("preview");
        w.WriteArrayStart();
        for (const TipBar& bar : _game.nextTip->Config()) {
            w.WriteObjectStart();
            w.WritePropertyName("pos");
            w.Write(bar.pos);
            w.WritePropertyName("length");
            w.Write(bar.length);
            w.WriteObjectEnd();
        }
        w.WriteArrayEnd();
    }

    const Scenario& _scenario;
    std::ostream& _out;
    // Members are initialised in this order, and the references below are taken from the session,
    // so it has to stay above them.
    GameSession _session;
    Game& _game;
    Grids& _grids;
    // The in-round board, whose tool buttons the tool turns tap.
    GameBoard& _board;
    // What the turn being played did, as the round reports it.
    std::vector<ClearPass> _passes;
    int _rowsRisen = 0;
    std::optional<ToolUse> _toolUse;
};

}  // namespace

// The Runner lives until the end of this statement, so each call plays in a session of its own.
void ScenarioRun::Run(const Scenario& scenario, std::ostream& out) {
    Runner(scenario, out).Run();
}

}  // namespace tabby
