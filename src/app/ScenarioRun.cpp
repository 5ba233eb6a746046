#include "app/ScenarioRun.h"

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
#include "engine/audio/SilentAudio.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"
#include "json/JsonWriter.h"
#include "ui/LevelProgress.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;
constexpr int DRAG_STEPS = 4;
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
    std::vector<ClearPass> passes;
    int rowsRaised = 0;
    std::vector<std::string> sounds;
};

class Runner {
public:
    Runner(const Scenario& scenario, std::ostream& out)
        : _scenario(scenario),
          _out(out),
          _session("Game", scenario.seed, 1080, 1920, 1.0f / 60.0f),
          _game(_session.GetGame()),
          _grids(*_game.grids) {
        _game.passCleared.Add([this](ClearPass pass) { _passes.push_back(pass); });
    }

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
    }

    TurnReport Play(const Scenario::Turn& turn, std::uint64_t maxFrames) {
        SilentAudio& audio = *SilentAudio::Current();
        size_t heard = audio.History().size();
        TurnReport report;
        Vec2 from = ScreenOf(turn.press);
        Vec2 to = ScreenOf(turn.release);
        GameSession::Deliver({0, InputRecording::Type::Down, from});
        _session.Step();
        for (int i = 1; i <= DRAG_STEPS; ++i) {
            GameSession::Deliver({0, InputRecording::Type::Move,
                                  Vec2::Lerp(from, to, static_cast<float>(i) / DRAG_STEPS)});
            _session.Step();
        }
        GameSession::Deliver({0, InputRecording::Type::Up, to});
        std::vector<Weak<Block>> known = Blocks();
        _passes.clear();
        for (std::uint64_t frame = 0; Resolving(); ++frame) {
            if (frame == maxFrames) {
                throw std::runtime_error(
                    "the turn did not settle within " +
                    std::to_string(static_cast<int>(ScenarioRun::MAX_TURN_SECONDS)) +
                    " s of game time");
            }
            _session.Step();
            std::vector<Weak<Block>> now = Blocks();
            if (HasNew(now, known)) {
                ++report.rowsRaised;
            }
            known = std::move(now);
        }
        for (size_t i = heard; i < audio.History().size(); ++i) {
            report.sounds.push_back(audio.History()[i].clip);
        }
        report.passes = std::move(_passes);
        return report;
    }

    bool Resolving() const {
        GameState state = _game.GetGameState();
        return state != GameState::Wait && state != GameState::Death;
    }

    std::vector<Weak<Block>> Blocks() const {
        std::vector<Weak<Block>> blocks;
        Node* container = _grids.blockContainer;
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            if (Block* block = container->Child(i)->GetComponent<Block>()) {
                blocks.emplace_back(block);
            }
        }
        return blocks;
    }

    // New blocks appear only when a row rises into the board.
    static bool HasNew(const std::vector<Weak<Block>>& now,
                       const std::vector<Weak<Block>>& before) {
        for (const Weak<Block>& block : now) {
            bool seen = false;
            for (const Weak<Block>& old : before) {
                seen = seen || (old.Get() != nullptr && old.Get() == block.Get());
            }
            if (!seen) {
                return true;
            }
        }
        return false;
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

    void Print(int number, const Scenario::Turn* turn, const TurnReport& report) {
        JsonWriter w;
        w.WriteObjectStart();
        w.WritePropertyName("turn");
        w.Write(number);
        if (turn != nullptr) {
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
        WriteBoard(w);
        w.WriteObjectEnd();
        _out << w.ToString() << '\n' << std::flush;
    }

    void WriteBoard(JsonWriter& w) const {
        const GridStateContainer& table = _grids.gridStateContainer;
        w.WritePropertyName("rows");
        w.WriteArrayStart();
        for (int y = HEIGHT - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < WIDTH; ++x) {
                const GridState& cell = table.GetState({x, y});
                const Block* block = cell.OwnBlock.Get();
                row += cell.IsUse && block != nullptr ? static_cast<char>('0' + block->Type) : '.';
            }
            w.Write(row);
        }
        w.WriteArrayEnd();
        w.WritePropertyName("board");
        w.WriteArrayStart();
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const GridState& cell = table.GetState({x, y});
                const Block* block = cell.OwnBlock.Get();
                if (!cell.IsUse || block == nullptr || cell.BlockPart != 1) {
                    continue;
                }
                w.WriteObjectStart();
                w.WritePropertyName("kind");
                w.Write(block->Type);
                w.WritePropertyName("length");
                w.Write(block->Length);
                w.WritePropertyName("head");
                WriteCell(w, {x, y});
                w.WritePropertyName("gem");
                w.Write(block->IsGemBlock());
                w.WriteObjectEnd();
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
    GameSession _session;
    Game& _game;
    Grids& _grids;
    // The passes of the turn being played, as the round reports them.
    std::vector<ClearPass> _passes;
};

}  // namespace

void ScenarioRun::Run(const Scenario& scenario, std::ostream& out) {
    Runner(scenario, out).Run();
}

}  // namespace tabby
