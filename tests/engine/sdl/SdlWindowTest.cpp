/*
 * Puts events on SDL's queue, lets the window take them in during an engine step or a direct poll,
 * and checks what reaches the input state, the screen size, a button or the list of application
 * events. One fixture opens its window at once; the other leaves that to each test, so that a kept
 * size and place can be written to disk first. In both, the video driver is chosen before SDL
 * opens, and the engine lets go of the window before the window is destroyed.
 */
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/base/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace tabby {
namespace {

// Global because the component that fills it is created by the scene while the tests compare it
// afterwards; the fixture clears it, so that no test sees another's events.
std::vector<std::string> g_events;

class AppEvents : public Component {
protected:
    void OnApplicationPause(bool paused) override {
        g_events.push_back(paused ? "pause" : "resume");
    }
    void OnApplicationQuit() override { g_events.push_back("quit"); }
};

// The window on SDL's dummy video driver: real window code, no display.
class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        g_events.clear();
        Input::Reset();
        sdl = SdlSystem::Open(SdlSystem::Use::Window);
        window = SdlWindow::Open();
        engine.SetFrontEnd(window.get());
        canvas = engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<AppEvents>();
    }
    // Members go in reverse order, so the window is destroyed before the engine; without this the
    // engine would be left holding a pointer to a dead window.
    ~SdlWindowTest() override { engine.SetFrontEnd(nullptr); }

    // SDL copies the event into its queue, so a caller may change its own and push it again.
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    static void Window(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        Push(event);
    }

    // Declared first so that it is destroyed last: SDL must still be open when the window goes.
    std::unique_ptr<SdlSystem> sdl;
    Engine engine;
    std::unique_ptr<SdlWindow> window;
    Node* canvas = nullptr;
};

TEST_F(SdlWindowTest, TheMouseIsTheFingerWithWindowPixelsFlippedOntoTheCanvas) {
    ASSERT_EQ(Screen::Width(), SdlWindow::DEFAULT_WIDTH);
    ASSERT_EQ(Screen::Height(), SdlWindow::DEFAULT_HEIGHT);
    // A button near the top-left corner of the design area: window y runs down.
    Node* node = canvas->AddChild("button");
    // Anchored to the top-left corner with y running up, a centre at (100, -100) and a size of 200
    // make the button fill the 200 units right of and below that corner.
    node->SetAnchors({0, 1}, {0, 1});
    node->SetSize({200, 200});
    node->SetAnchoredPosition({100, -100});
    node->AddComponent<Image>();
    int clicks = 0;
    node->AddComponent<Button>()->OnClick().Add([&] { ++clicks; });

    // Both clicks are queued before the single step, so one frame must handle two presses and two
    // releases; a count of 1 means one hit and one miss.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Mouse(SDL_MOUSEBUTTONUP, 50, 50);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 910);  // the bottom-left corner: nothing there
    Mouse(SDL_MOUSEBUTTONUP, 50, 910);
    engine.Step(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlWindowTest, MinimisingPausesRestoringResumesAndClosingQuits) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);  // still paused: raised once
    engine.Step(1.0f / 60);
    // Two events again, for one "resume": the step before them keeps the pause and the return in
    // separate frames.
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine.Step(1.0f / 60);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    engine.Step(1.0f / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(SdlWindowTest, TheEscapeKeyIsTheBackKeyForOneFrame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::BackKeyDown());
    // No event is pushed here, so the key being down must lapse by itself, without a release.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Input::BackKeyDown());
    key.type = SDL_KEYUP;
    Push(key);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::BackKeyUp());
}

TEST_F(SdlWindowTest, TypedTextAndEveryBackspaceReachTheNextFrameInOrder) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array; snprintf cuts to its size and ends it with a zero.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "猫a");
    Push(text);
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    Push(backspace);
    backspace.key.repeat = 1;  // held down: the key repeats
    Push(backspace);
    engine.Step(1.0f / 60);
    const auto& edits = Input::TextEdits();
    // One text event makes one edit however many characters it holds, and the two backspaces stay
    // separate: 1 + 2 = 3.
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].text, "猫a");
    EXPECT_TRUE(edits[1].Erases());
    EXPECT_TRUE(edits[2].Erases());
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::TextEdits().empty());
}

TEST_F(SdlWindowTest, AQuietFrameLeavesEventsForTheNextFrame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    EXPECT_FALSE(SdlWindow::WaitForEvent(0)) << "a wait of no time waits for nothing";
    // The wait reports the event but leaves it queued, since the key is still to be read after the
    // quiet frame.
    EXPECT_TRUE(SdlWindow::WaitForEvent(5));
    window->SetQuiet(true);
    engine.Step(2.0f);
    EXPECT_FALSE(Input::BackKeyDown());
    window->SetQuiet(false);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::BackKeyDown());
}

// A window with nothing to draw sleeps for as long as nothing can move; a
// close, by the window or by a signal, still ends the sleep and the game.
TEST_F(SdlWindowTest, ALongWaitEndsWhenTheWindowIsClosedOrTheProcessSignalled) {
    struct Case {
        const char* close;
        std::function<void()> send;
    };
    // A signal's default action would end the test process, so these cases also need the window
    // code to have a handler in place.
    const std::vector<Case> cases{
        {"SIGTERM", [] { kill(getpid(), SIGTERM); }},
        {"SIGINT", [] { kill(getpid(), SIGINT); }},
        {"the window's close",
         [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
    };
    for (const Case& c : cases) {
        engine.Step(1.0f / 60);  // the window's own events first
        // Drops the "quit" of the case before, which would otherwise be counted again.
        g_events.clear();
        std::thread closer([&] {
            // The delay gives the main thread time to be inside the wait before the close is sent.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            c.send();
        });
        // Woken by the close, not by the end of the wait.
        bool woke = SdlWindow::WaitForEvent(600);
        // Joined before any check, because destroying a thread that is still joinable ends the
        // program.
        closer.join();
        EXPECT_TRUE(woke) << c.close;
        engine.Step(1.0f / 60);
        EXPECT_EQ(g_events, std::vector<std::string>{"quit"}) << c.close;
    }
}

TEST_F(SdlWindowTest, TheSoftwareRendererDoesNotCountAsWaitingForTheDisplay) {
    // It takes the vsync flag when asked, but presents at once.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The variable is set just around this opening, so windows opened later choose their renderer
    // as usual.
    auto software = SdlWindow::Open();
    unsetenv("SDL_RENDER_DRIVER");
    EXPECT_FALSE(software->HasVsync());
}

}  // namespace
}  // namespace tabby

namespace tabby {
namespace {

// A window of its own, apart from the fixture's, on the same dummy display.
class SdlWindowPlaceTest : public ::testing::Test {
protected:
    SdlWindowPlaceTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        sdl = SdlSystem::Open(SdlSystem::Use::Window);
    }
    // The first line of the kept file without its line end, or an empty string when there is no
    // file.
    static std::string Kept() {
        std::ifstream in(Paths::DataDir() / "window");
        std::string text;
        std::getline(in, text);
        return text;
    }
    std::unique_ptr<SdlSystem> sdl;
    Engine engine;
};

TEST_F(SdlWindowPlaceTest, F11SwitchesToTheFullScreenAndBack) {
    auto window = SdlWindow::Open();
    engine.SetFrontEnd(window.get());
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    // Two presses with no release between them: the first must turn full screen on, the second
    // off.
    for (bool full : {true, false}) {
        SDL_PushEvent(&f11);
        window->PollInput();
        EXPECT_EQ(window->IsFullScreen(), full);
    }
    engine.SetFrontEnd(nullptr);
}

TEST_F(SdlWindowPlaceTest, TheWindowOpensAsLargeAsItWasClosed) {
    // The numbers are x, y, width and height. The temporary stream closes at the end of the
    // statement, so the text is on disk before the window opens.
    std::ofstream(Paths::DataDir() / "window") << "10 20 600 700\n";
    auto window = SdlWindow::Open();
    engine.SetFrontEnd(window.get());
    EXPECT_EQ(Screen::Width(), 600);
    EXPECT_EQ(Screen::Height(), 700);
    window->Hide();
    EXPECT_EQ(Kept(), "10 20 600 700");
    engine.SetFrontEnd(nullptr);
}

TEST_F(SdlWindowPlaceTest, AKeptPlaceOffEveryDisplayOrDamagedOpensTheWindowCentred) {
    // A place far outside the display, a size of 60 by 70 that is refused although its place is
    // the one accepted above, and text without numbers.
    for (const char* kept : {"90000 90000 600 700", "10 20 60 70", "garbage"}) {
        SCOPED_TRACE(kept);
        std::ofstream(Paths::DataDir() / "window", std::ios::trunc) << kept;
        auto window = SdlWindow::Open();
        engine.SetFrontEnd(window.get());
        EXPECT_EQ(Screen::Width(), SdlWindow::DEFAULT_WIDTH);
        EXPECT_EQ(Screen::Height(), SdlWindow::DEFAULT_HEIGHT);
        window->Hide();
        // Hiding must have replaced the bad text; this compares the characters, as one side is a
        // std::string.
        EXPECT_NE(Kept(), kept);
        // The window ends with each pass while the engine lives on to the next.
        engine.SetFrontEnd(nullptr);
    }
}

}  // namespace
}  // namespace tabby
