#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace tabby {

class RoutineScheduler;
struct RoutineTask;

using RoutineId = std::uint64_t;

// A cooperative routine: a C++20 coroutine that a component starts and the
// engine resumes once per frame, after the updates and the tweens.
//
//   Routine Blink(Node* n) {
//       co_await Wait(0.5f);     // scaled time
//       co_await NextFrame();
//       co_await Other(n);       // runs another routine to its end
//   }
//
// A Routine object owns its coroutine frame until it is started or awaited; it is
// move-only. Stopping a routine destroys its frame (and the frames it awaits).
// An exception escaping a routine ends it and is logged; an awaiting parent gets
// the exception rethrown at its co_await.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it at once and resumes the awaiter when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{_handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

struct Routine::promise_type {
    RoutineTask* task = nullptr;
    Handle parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

enum class WakeKind { NextFrame, InputPoll, Scaled, Unscaled };

// Suspends the routine until the first frame whose time is at or after now +
// seconds (scaled time, affected by the time scale); at least one frame.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// As Wait, on unscaled time: runs on while the time scale is 0.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// As NextFrame, for a loop that waits frame by frame for state that only
// input changes (a move, a button), drawing nothing while it waits. It resumes
// every frame like NextFrame; it only tells a window that a frame with no
// input would change nothing on its account, so the window may sleep until
// input or another wait falls due.
struct InputPoll {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace tabby
