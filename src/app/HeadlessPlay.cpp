/*
 * Plays rounds in a GameSession through one shared loop, Run, and prints a line for each round
 * that ends and one for the whole run. The bot and the replay differ in the two callbacks they
 * hand to Run: one gives the pointer events due before a frame, the other says when to stop. Both
 * are asked with the session's count of frames stepped so far, so a frame number noted while
 * recording means the same moment in the replay.
 */
#include "app/HeadlessPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/RoundWatcher.h"
#include "core/Game.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

using Events = std::vector<InputRecording::Event>;

// Keeps sums and not means, so that the rounding to two decimals happens once, when the text is
// made.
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
    void AddGemsSpent(int gems) { _gemsSpent += gems; }

    std::string ToJsonText(std::uint64_t seed, std::uint64_t frames) const {
        // At least 1, so that a run in which no round ended gives means of 0 instead of dividing
        // by zero.
        double rounds = std::max(1, _rounds);
        // Rounds to two decimals: a total of 931 over 3 rounds is 310.333, times 100 rounds to
        // 31033, and that gives 310.33.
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
        writer.WritePropertyName("gemsSpent");
        writer.Write(_gemsSpent);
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
    int _gemsSpent = 0;
};

// Steps the session, pacing frames at real time unless `fast`: `input` gives
// the events before each frame, and the run ends when `done` holds for the
// rounds ended and the frames run so far. Prints each round that ends.
Summary Run(GameSession& session, bool fast, const std::function<Events(std::uint64_t)>& input,
            const std::function<bool(int, std::uint64_t)>& done, std::ostream& out) {
    RoundWatcher watcher(session.GetGame());
    Summary summary;
    // Every fall of the profile's gem count is gems spent.
    PublicDataController& profile = Need<PublicDataController>("The bot's summary");
    auto spending = profile.gemCount.OnValueChange.Add([&summary](int old, int gems) {
        // A fall from 50 to 30 adds 20, and a later rise to 45 takes nothing back.
        if (gems < old) {
            summary.AddGemsSpent(old - gems);
        }
    });
    auto start = std::chrono::steady_clock::now();
    // The test comes before the step, so a replay of 0 frames delivers and steps nothing.
    while (!done(watcher.RoundsEnded(), session.Frames())) {
        for (const InputRecording::Event& event : input(session.Frames())) {
            GameSession::Deliver(event);
        }
        session.Step();
        // Checked after each step and before the watcher is asked, so a failed save ends the run
        // before that frame's result is printed or counted.
        HeadlessPlay::ThrowIfUnsaved(session.GetGame());
        if (auto result = watcher.Observe(session.Time())) {
            out << result->ToJsonText() << '\n' << std::flush;
            summary.Add(*result);
            // Tests look at the sounds heard; a long run need not keep them all.
            if (SilentAudio* audio = SilentAudio::Current()) {
                audio->ClearHistory();
            }
        }
        if (!fast) {
            // The due time is reckoned from the start of the run and not from the last frame, so
            // late wake-ups do not add up. At 1/60 s a frame, the loop sleeps after frame 600
            // until 10 s past the start. When that time has already gone by, it does not sleep and
            // so catches up.
            auto frames =
                static_cast<double>(session.FrameTime()) * static_cast<double>(session.Frames());
            std::this_thread::sleep_until(start + std::chrono::duration<double>(frames));
        }
    }
    profile.gemCount.OnValueChange.Remove(spending);
    return summary;
}

}  // namespace

void HeadlessPlay::RunBot(const BotSettings& settings, std::ostream& out) {
    // The session below is built from the recording's own fields, so what is saved matches what
    // was played. Screen size and frame time keep the recording's defaults.
    InputRecording recording;
    recording.seed = settings.seed;
    recording.scene = settings.scene;
    // Declared before the session, which is given a pointer to it, so that it is destroyed after
    // the session.
    HeadlessFrontEnd undrawn(HeadlessFrontEnd::Drawing::None);
    GameSession session(recording.scene, recording.seed, recording.screenWidth,
                        recording.screenHeight, recording.frameTime, &undrawn);
    Bot bot(session.GetGame());
    auto input = [&](std::uint64_t frame) {
        Events events = bot.Act(frame);
        // Some 140 KB a round: a long run keeps them only to save them.
        if (settings.record) {
            recording.events.insert(recording.events.end(), events.begin(), events.end());
        }
        return events;
    };
    // Only ended rounds count here; the bot's run has no limit on frames.
    auto done = [&](int rounds, std::uint64_t) { return rounds >= settings.rounds; };
    Summary summary;
    try {
        summary = Run(session, settings.fast, input, done, out);
    } catch (...) {
        // A failed run is saved with the frames that were stepped to the end, and the error then
        // goes on to the caller, so no summary line is printed.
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
    out << summary.ToJsonText(settings.seed, session.Frames()) << '\n';
}

void HeadlessPlay::RunReplay(const InputRecording& recording, bool fast, std::ostream& out) {
    HeadlessFrontEnd undrawn(HeadlessFrontEnd::Drawing::None);
    GameSession session(recording.scene, recording.seed, recording.screenWidth,
                        recording.screenHeight, recording.frameTime, &undrawn);
    size_t next = 0;
    auto input = [&](std::uint64_t frame) {
        Events events;
        // The index only moves forward, which needs the events in order of their frames;
        // FromJsonText refuses others. With events at frames 12, 12 and 15, frame 12 gets two,
        // frames 13 and 14 get none, and frame 15 gets the last.
        while (next < recording.events.size() && recording.events[next].frame <= frame) {
            events.push_back(recording.events[next++]);
        }
        return events;
    };
    auto done = [&](int, std::uint64_t frame) { return frame >= recording.frames; };
    Summary summary = Run(session, fast, input, done, out);
    out << summary.ToJsonText(recording.seed, session.Frames()) << '\n';
}

void HeadlessPlay::ThrowIfUnsaved(const Game& game) {
    if (const std::string& failure = game.Data.SaveFailure(); !failure.empty()) {
        throw std::runtime_error("the round could not be saved (" + failure +
                                 "); free up disk space or start with another --data-dir");
    }
}

}  // namespace tabby
