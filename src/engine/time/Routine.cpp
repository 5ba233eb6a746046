/*
 * Connects coroutines to the task that drives them. Awaiting a routine hands the task down to the
 * child and makes it the leaf; when the child ends, the leaf moves back to the parent. A wait
 * records on the task which coroutine to resume and under what condition.
 */
#include "engine/time/Routine.h"

#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace tabby {

namespace {

void Suspend(Routine::Handle h, WakeKind wake, double until) {
    RoutineTask* task = h.promise().task;
    if (task == nullptr) {
        return;  // not started by a scheduler: it stays suspended until destroyed
    }
    task->leaf = h;
    task->wake = wake;
    task->until = until;
    // Records the frame of suspension, so that a wait can be told from one begun in an earlier
    // frame.
    task->suspendedFrame = Time::FrameCount();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    promise.task = parent.promise().task;
    promise.parent = parent;
    if (promise.task != nullptr) {
        promise.task->leaf = child;
    }
    // Returning the handle transfers control directly, so the child starts without a nested resume
    // call.
    return child;
}

void Routine::Awaiter::await_resume() const {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.parent) {
        if (promise.task != nullptr) {
            promise.task->leaf = promise.parent;
        }
        return promise.parent;
    }
    // A routine without a parent returns control to whoever resumed it.
    return std::noop_coroutine();
}

void Wait::await_suspend(Routine::Handle h) const {
    // The target is an absolute time, fixed when the wait begins.
    Suspend(h, WakeKind::Scaled, Time::Seconds() + seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, WakeKind::Unscaled, Time::UnscaledSeconds() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WakeKind::NextFrame, 0);
}

void InputPoll::await_suspend(Routine::Handle h) const {
    Suspend(h, WakeKind::InputPoll, 0);
}

}  // namespace tabby
