/*
 * Runs coroutines as tasks held in one vector, from first step to destruction. Start runs a
 * routine up to its first suspension at once; ResumeAll later steps those whose wait is over, and
 * Step hands a finished or stopped one to Finish. An empty root marks a task that has ended: its
 * entry stays in the vector until the end of ResumeAll, so that walks in progress keep their
 * indexes when routines stop one another.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/time/Clock.h"

namespace tabby {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    // Destroying a frame may stop other routines: walk by index.
    for (size_t i = 0; i < _tasks.size(); ++i) {
        if (Routine::Handle root = std::exchange(_tasks[i]->root, {})) {
            root.destroy();
        }
    }
    _tasks.clear();
}

RoutineId RoutineScheduler::Start(Weak<Component> owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = _nextId++;
    task->owner = std::move(owner);
    task->root = handle;
    task->leaf = handle;
    // The promise keeps a raw pointer to its task. Each task has its own heap allocation, so that
    // pointer, like `started` below, stays good when `_tasks` grows.
    handle.promise().task = task.get();
    RoutineTask& started = *task;
    _tasks.push_back(std::move(task));
    Step(started);
    return started.id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& task : _tasks) {
        if (task->id == id && task->root) {
            // A frame must not be destroyed while it is executing; the flag makes Step finish the
            // task once resume() returns.
            if (task->running) {
                task->stopped = true;
            } else {
                Finish(*task);
            }
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < _tasks.size(); ++i) {
        if (_tasks[i]->root && _tasks[i]->owner.Get() == owner) {
            Stop(_tasks[i]->id);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(_tasks.begin(), _tasks.end(),
                       [id](const auto& t) { return t->id == id && t->root && !t->stopped; });
}

bool RoutineScheduler::Ready(const RoutineTask& task, std::uint64_t frame, double scaledTime,
                             double unscaledTime) {
    if (frame <= task.suspendedFrame) {
        return false;
    }
    switch (task.wake) {
        case WakeKind::NextFrame:
        case WakeKind::InputPoll:
            return true;
        case WakeKind::Scaled:
            return scaledTime + TIME_EPSILON >= task.until;
        case WakeKind::Unscaled:
            return unscaledTime + TIME_EPSILON >= task.until;
    }
    return true;
}

void RoutineScheduler::ResumeAll(std::uint64_t frame, double scaledTime, double unscaledTime) {
    // Routines started during this pass are left out: Start has already run their first step.
    size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        if (!task.root) {
            continue;
        }
        if (!task.owner) {
            Finish(task);
        } else if (Ready(task, frame, scaledTime, unscaledTime)) {
            Step(task);
        }
    }
    std::erase_if(_tasks, [](const auto& t) { return !t->root; });
}

double RoutineScheduler::NextWakeAfter(const Clock& clock) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& task : _tasks) {
        if (!task->root) {
            continue;
        }
        if (!task->owner || task->stopped) {
            return 0;  // ends next frame
        }
        switch (task->wake) {
            case WakeKind::NextFrame:
                return 0;
            case WakeKind::InputPoll:
                break;
            case WakeKind::Scaled:
                if (clock.timeScale > 0) {
                    // Scaled seconds become unscaled ones: with `until` 12, time 10 and scale 0.5,
                    // the wait is 2 / 0.5 = 4 seconds.
                    soonest = std::min(
                        soonest, (task->until - clock.time) / static_cast<double>(clock.timeScale));
                }
                break;
            case WakeKind::Unscaled:
                soonest = std::min(soonest, task->until - clock.unscaledTime);
                break;
        }
    }
    // An overdue wait gives a negative number, which counts as 0.
    return std::max(soonest, 0.0);
}

void RoutineScheduler::Step(RoutineTask& task) {
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.root.done() || task.stopped) {
        Finish(task);
    }
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // The root is emptied before the frame is destroyed, so a destructor that calls Stop with this
    // id finds nothing to finish and the frame is not destroyed twice.
    Routine::Handle root = std::exchange(task.root, {});
    if (!root) {
        return;
    }
    // The error lives in the promise, inside the frame, so it is logged before destroy().
    if (root.done() && root.promise().error) {
        Log::Exception(root.promise().error, "A routine ended by an exception");
    }
    root.destroy();
}

}  // namespace tabby
