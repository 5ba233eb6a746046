#include "app/HeadlessPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/Bot.h"
#include "app/RoundWatcher.h"
#include "core/Game.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/HeadlessFrontEnd.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Scenes.h"
#include "engine/Screen.h"
#include "engine/SilentAudio.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

using Events = std::vector<InputRecording::Event>;

class Summary {
public:
    void Add(const RoundWatcher::Result& result) {
        ++_rounds;
        _score += static_cast<double>(result.score);
        _bestScore = std::max(_bestScore, result.score);
        _level += result.level;
        _bestLevel = std::max(_bestLevel, result.level);
        _turns += result.turns;
        _seconds += result.seconds;
    }

    std::string ToJsonText(std::uint64_t seed, std::uint64_t frames) const {
        double rounds = std::max(1, _rounds);
        auto mean = [rounds](double total) { return std::round(total / rounds * 100) / 100; };
        JsonWriter writer;
        writer.WriteObjectStart();
        writer.WritePropertyName("rounds");
        writer.Write(_rounds);
        writer.WritePropertyName("seed");
        writer.Write(std::to_string(seed));
        writer.WritePropertyName("frames");
        writer.Write(frames);
        writer.WritePropertyName("meanScore");
        writer.Write(mean(_score));
        writer.WritePropertyName("bestScore");
        writer.Write(_bestScore);
        writer.WritePropertyName("meanLevel");
        writer.Write(mean(_level));
        writer.WritePropertyName("bestLevel");
        writer.Write(_bestLevel);
        writer.WritePropertyName("meanTurns");
        writer.Write(mean(_turns));
        writer.WritePropertyName("seconds");
        writer.Write(std::round(_seconds * 100) / 100);
        writer.WriteObjectEnd();
        return writer.ToString();
    }

private:
    int _rounds = 0;
    double _score = 0;
    std::int64_t _bestScore = 0;
    double _level = 0;
    int _bestLevel = 0;
    double _turns = 0;
    double _seconds = 0;
};

void Deliver(const InputRecording::Event& event) {
    switch (event.type) {
        case InputRecording::Type::Down:
            EventSystem::PointerDown(event.point);
            break;
        case InputRecording::Type::Move:
            EventSystem::PointerMove(event.point);
            break;
        case InputRecording::Type::Up:
            EventSystem::PointerUp(event.point);
            break;
    }
}

// The scene "Game" on a headless screen with silent sound, stepped frame by
// frame: `input` gives the events before each frame, `done` ends the run.
class Session {
public:
    Session(const InputRecording& setup, bool fast) : _frameTime(setup.frameTime), _fast(fast) {
        Screen::SetSize(setup.screenWidth, setup.screenHeight);
        Input::Reset();
        EventSystem::Reset();
        _previousAudio = AudioDevice::Install(std::make_unique<SilentAudio>());
        _engine.SetFrontEnd(&_frontEnd);
        Random::Seed(setup.seed);
        Scenes::Load(setup.scene);
        for (Node* root : _engine.Roots()) {
            if ((_game = root->GetComponentInChildren<Game>()) != nullptr) {
                break;
            }
        }
        if (_game == nullptr) {
            throw std::runtime_error("the scene " + setup.scene + " holds no round");
        }
    }

    ~Session() {
        _engine.SetFrontEnd(nullptr);
        AudioDevice::Install(std::move(_previousAudio));
    }

    Game& GetGame() { return *_game; }
    std::uint64_t Frames() const { return _frame; }

    void Run(const std::function<Events(std::uint64_t)>& input,
             const std::function<bool(int, std::uint64_t)>& done, std::ostream& out) {
        RoundWatcher watcher(*_game);
        auto start = std::chrono::steady_clock::now();
        while (!done(watcher.RoundsEnded(), _frame)) {
            for (const InputRecording::Event& event : input(_frame)) {
                Deliver(event);
            }
            _engine.Step(_frameTime);
            ++_frame;
            if (auto result = watcher.Observe(_engine.GetClock().time)) {
                out << result->ToJsonText() << '\n' << std::flush;
                _summary.Add(*result);
                // Sounds heard are kept for tests; a long run need not keep them.
                if (SilentAudio* audio = SilentAudio::Current()) {
                    audio->ClearHistory();
                }
            }
            if (!_fast) {
                std::this_thread::sleep_until(start + std::chrono::duration<double>(_frameTime * _frame));
            }
        }
    }

    const Summary& GetSummary() const { return _summary; }

private:
    float _frameTime;
    bool _fast;
    Engine _engine;
    HeadlessFrontEnd _frontEnd;
    std::unique_ptr<AudioDevice> _previousAudio;
    Game* _game = nullptr;
    std::uint64_t _frame = 0;
    Summary _summary;
};

}  // namespace

void HeadlessPlay::RunBot(const BotSettings& settings, std::ostream& out) {
    InputRecording recording;
    recording.seed = settings.seed;
    Session session(recording, settings.fast);
    Bot bot(session.GetGame());
    auto input = [&](std::uint64_t frame) {
        Events events = bot.Act(frame);
        recording.events.insert(recording.events.end(), events.begin(), events.end());
        return events;
    };
    auto done = [&](int rounds, std::uint64_t) { return rounds >= settings.rounds; };
    try {
        session.Run(input, done, out);
    } catch (...) {
        if (settings.record) {
            recording.frames = session.Frames();
            recording.Save(*settings.record);
        }
        throw;
    }
    recording.frames = session.Frames();
    if (settings.record) {
        recording.Save(*settings.record);
    }
    out << session.GetSummary().ToJsonText(settings.seed, session.Frames()) << '\n';
}

void HeadlessPlay::RunReplay(const InputRecording& recording, bool fast, std::ostream& out) {
    Session session(recording, fast);
    size_t next = 0;
    auto input = [&](std::uint64_t frame) {
        Events events;
        while (next < recording.events.size() && recording.events[next].frame <= frame) {
            events.push_back(recording.events[next++]);
        }
        return events;
    };
    auto done = [&](int, std::uint64_t frame) { return frame >= recording.frames; };
    session.Run(input, done, out);
    out << session.GetSummary().ToJsonText(recording.seed, session.Frames()) << '\n';
}

}  // namespace tabby
