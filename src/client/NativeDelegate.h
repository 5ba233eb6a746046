#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Event.h"

namespace tabby {

class JObject;

// The bridge's tables: callbacks waiting for the platform side's answer to one
// call, and listeners of the platform's named events. Main thread only.
class NativeDelegate {
public:
    using Action = std::function<void(const std::shared_ptr<JObject>&)>;
    using Listeners = Event<const std::shared_ptr<JObject>&>;

    // Event name to its listeners.
    std::map<std::string, Listeners> evtList;
    // Pending callbacks by id.
    std::map<int, Action> cbList;
    // The last id handed out; the first is 1.
    int cbID = 0;

    // The id to pass with a call whose answer runs `cb`; -1 (nobody waits) when
    // `cb` is empty.
    int WrapCallback(Action cb);
    // Runs the callback waiting under `id` one frame from now, on the client, with
    // the content as a JSON object (an empty one when it is none). Content for an
    // id that is not pending is logged and dropped: each callback runs at most once.
    void OnCallback(int id, const std::string& content);
    // The token removes the listener again.
    Listeners::Token RegisterEvent(const std::string& evt, Action cb);
    void RemoveEvent(const std::string& evt, Listeners::Token token);
    // Calls the event's listeners now; an event nobody listens to is dropped.
    void OnEvent(const std::string& evt, const std::string& content);
};

}  // namespace tabby
