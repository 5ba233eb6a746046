/*
 * Copies pointer events into a recording through the event system's watcher, which is set for as
 * long as the recorder lives.
 */
#include "app/PointerRecorder.h"

#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"

namespace tabby {

namespace {

InputRecording::Type TypeOf(EventSystem::Kind kind) {
    switch (kind) {
        case EventSystem::Kind::Down:
            return InputRecording::Type::Down;
        case EventSystem::Kind::Move:
            return InputRecording::Type::Move;
        case EventSystem::Kind::Up:
            break;
    }
    return InputRecording::Type::Up;
}

}  // namespace

PointerRecorder::PointerRecorder(InputRecording& recording) {
    // The lambda keeps a reference to the recording and needs a current Engine when an event
    // arrives.
    EventSystem::SetWatcher([&recording](EventSystem::Kind kind, Vec2 screen) {
        // The clock counts the frame being stepped.
        std::uint64_t frame = Engine::Current().GetClock().frameCount - 1;
        recording.events.push_back({frame, TypeOf(kind), screen});
    });
}

PointerRecorder::~PointerRecorder() {
    // Without this the watcher would outlive the recorder and could write to a destroyed
    // recording.
    EventSystem::SetWatcher(nullptr);
}

}  // namespace tabby
