/*
 * Plays whole rounds through the real window code and checks that a recording of each one replays
 * to the same result. The fixture opens SDL, the window and a session that share one recording.
 * Each test hands PlayRound a player that pushes SDL events before every frame, until the watcher
 * reports the end of the round. ExpectReplayPrints then saves the recording, runs the program on
 * it and compares the first line printed with the watched result. The replay must come after
 * PlayRound, which fills in the frame count.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/InputRecording.h"
#include "app/KeyPlayer.h"
#include "app/PointerRecorder.h"
#include "app/Program.h"
#include "app/RoundWatcher.h"
#include "core/GridsConvertor.h"
#include "engine/input/Input.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WindowPlace.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

constexpr std::uint64_t MAX_FRAMES = 100000;

// The round in the window on SDL's dummy video driver, in the frames of a
// recorded window run: the real window code reads the events pushed to SDL.
class WindowRoundTest : public ::testing::Test {
protected:
    // The order matters here. SDL reads SDL_VIDEODRIVER when its video part starts, so the
    // variable is set before Open. The place file is written before the window opens, and the
    // screen size is read after. The seed and size go into the recording first and from there into
    // the session, so that the replay starts from the same values.
    WindowRoundTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
        RegisterRoundScene();
        // A small window draws its frames sooner.
        EXPECT_TRUE((WindowPlace{0, 0, 270, 480}.Write(Paths::DataDir() / "window")));
        sdl = SdlSystem::Open(SdlSystem::Use::Window);
        window = SdlWindow::Open();
        recording.seed = 8;
        recording.screenWidth = Screen::Width();
        recording.screenHeight = Screen::Height();
        session.emplace(recording.scene, recording.seed, recording.screenWidth,
                        recording.screenHeight, recording.frameTime, window.get());
    }
    // The session was given a bare pointer to the window, so it goes first, while the window still
    // exists.
    ~WindowRoundTest() override { session.reset(); }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }

    // Steps the recorded round until it ends; `act` comes before each frame.
    template <class Act>
    RoundWatcher::Result PlayRound(Act act) {
        // The recorder lives only as long as this call, so it is gone by the time the recording is
        // saved.
        PointerRecorder recorder(recording);
        RoundWatcher watcher(session->GetGame());
        while (session->Frames() < MAX_FRAMES) {
            act();
            session->Step();
            if (std::optional<RoundWatcher::Result> result = watcher.Observe(session->Time())) {
                recording.frames = session->Frames();
                return *result;
            }
        }
        ADD_FAILURE() << "the round did not end in " << MAX_FRAMES << " frames";
        // ADD_FAILURE does not stop the test, so the caller goes on with this empty result and its
        // own checks run against default values.
        return {};
    }

    // The recording played again headless, from fresh data, prints this round.
    void ExpectReplayPrints(const RoundWatcher::Result& result) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the call
        // belongs at the end of a test.
        std::filesystem::path file = Paths::DataDir() / "window.json";
        recording.Save(file);
        ProgramResult replayed = RunProgram({"--replay", file.string(), "--fast"});
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        std::vector<std::string> lines = Lines(replayed.out);
        ASSERT_EQ(lines.size(), 2u) << replayed.out;
        EXPECT_EQ(lines[0], result.ToJsonText());
    }

    // Members are destroyed in reverse order, so the window goes before the SDL system it was
    // opened on.
    std::unique_ptr<SdlSystem> sdl;
    std::unique_ptr<SdlWindow> window;
    InputRecording recording;
    std::optional<GameSession> session;
};

Uint8 PadButton(int key) {
    switch (key) {
        case Input::LEFT_KEY:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case Input::RIGHT_KEY:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case Input::UP_KEY:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case Input::DOWN_KEY:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        default:
            // Every key other than the four directions becomes the A button.
            return SDL_CONTROLLER_BUTTON_A;
    }
}

TEST_F(WindowRoundTest, ARoundPlayedWithTheGamePadsButtonsAloneReplaysToTheSameScore) {
    int padEvents = 0;
    KeyPlayer player(session->GetGame(), [&padEvents](int key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = PadButton(key);
        Push(event);
        ++padEvents;
    });
    RoundWatcher::Result result = PlayRound([&] { player.Act(); });
    // Presses and releases are both counted, so 200 events stand for about a hundred key presses.
    EXPECT_GT(padEvents, 200);
    EXPECT_GE(result.turns, 20);
    EXPECT_GT(result.score, 0);
    ExpectReplayPrints(result);
}

// A player at the mouse: the planner's move as a press, a drag over two
// frames and a release on the board, and a click on a dialog's "Close" or
// "Continue"; at a death nothing, so the round ends at the first.
class MousePlayer {
public:
    explicit MousePlayer(Game& game) : _game(game) {}

    // Sends at most one event a frame and plans again only when the queue is empty, so a gesture
    // is never cut short by a new one. A move takes four frames: press, halfway, target, release.
    // The first event of a new plan goes out in the frame that planned it.
    void Act() {
        if (_queue.empty()) {
            Plan();
        }
        if (!_queue.empty()) {
            Push(_queue.front());
            _queue.pop_front();
        }
    }
    // Counts releases, so a drag on the board and a click on a dialog each add one.
    int Clicks() const { return _clicks; }

private:
    struct Press {
        Uint32 type;
        Vec2 point;
    };

    void Plan() {
        if (_game.GetNode()->GetComponent<BoardKeys>()->TakesKeys()) {
            // While the board takes keys, dialogs are not looked at, even if the planner finds no
            // move; the queue then stays empty and the next frame plans again.
            if (auto move = Planner::Best(_game.grids->gridStateContainer)) {
                Vec2 from = ScreenOf(move->from);
                Vec2 to = ScreenOf(move->to);
                _queue = {{SDL_MOUSEBUTTONDOWN, from},
                          {SDL_MOUSEMOTION, Vec2::Lerp(from, to, 0.5f)},
                          {SDL_MOUSEMOTION, to},
                          {SDL_MOUSEBUTTONUP, to}};
            }
            return;
        }
        if (_game.GetGameState() == GameState::Death) {
            return;
        }
        for (Node* root : Engine::Current().Roots()) {
            for (Button* button : root->GetComponentsInChildren<Button>()) {
                const std::string& name = button->GetNode()->Name();
                Vec2 point = Camera::Main().WorldToScreenPoint(button->GetNode()->Position());
                // A button is clicked only if a ray through its position hits the button itself or
                // something inside it. One that lies under another object is passed over, since
                // the click would land on that object instead.
                Node* hit = EventSystem::Raycast(point);
                if ((name == "Close" || name == "Continue") && hit != nullptr &&
                    (hit == button->GetNode() || hit->IsChildOf(button->GetNode()))) {
                    _queue = {{SDL_MOUSEBUTTONDOWN, point}, {SDL_MOUSEBUTTONUP, point}};
                    return;
                }
            }
        }
    }

    Vec2 ScreenOf(Coord cell) const {
        // Goes from the cell to a position local to the grids, then to world space, then to screen
        // pixels.
        Vec2 local = _game.grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(_game.grids->GetNode()->TransformPoint(local));
    }

    // The window's pixels run down from its top; the screen's run up.
    void Push(const Press& press) {
        SDL_Event event{};
        event.type = press.type;
        int x = static_cast<int>(press.point.x);
        // Fractions are cut off before the flip: on a screen 480 high, a point at y 100.7 becomes
        // 100 and is sent as 380.
        int y = Screen::Height() - static_cast<int>(press.point.y);
        if (press.type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            _clicks += press.type == SDL_MOUSEBUTTONUP ? 1 : 0;
        }
        SDL_PushEvent(&event);
    }

    Game& _game;
    std::deque<Press> _queue;
    int _clicks = 0;
};

TEST_F(WindowRoundTest, ARoundPlayedWithTheMouseInTheWindowIsRecordedAndReplaysToTheSameScore) {
    MousePlayer player(session->GetGame());
    RoundWatcher::Result result = PlayRound([&] { player.Act(); });
    EXPECT_GE(player.Clicks(), 20);
    EXPECT_GE(result.turns, 20);
    EXPECT_GT(result.score, 0);
    // The window's own events, and no more, are in the recording.
    ASSERT_FALSE(recording.events.empty());
    // Both of the player's gestures open with a button press, so any other type in front would be
    // an event the player did not send.
    EXPECT_EQ(recording.events.front().type, InputRecording::Type::Down);
    ExpectReplayPrints(result);
}

}  // namespace
}  // namespace tabby::test
