#pragma once

#include <map>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"

namespace tabby {

// The client's in-process event hub: listeners kept by event id. Main thread
// only. Listeners may register or remove listeners while an event is raised;
// the change applies from the next trigger.
class EventModule : public BaseModule {
public:
    void Init(Done cb) override { cb(); }
    void Ready() override {}
    void Destroy() override {}

    // The token removes this listener again.
    ClientEvent::Token Register(const ClientEvent& evt, ClientEvent::Listener listener);
    void Remove(const ClientEvent& evt, ClientEvent::Token token);
    void RemoveAll(const ClientEvent& evt);
    void RemoveAll();
    // Calls the event's listeners in the order they registered. A listener that
    // throws is logged and ends this trigger: the listeners after it are not
    // called, and the caller carries on.
    void Trigger(const ClientEvent& evt, const ClientEvent::Args& args);

    std::map<int, ClientEvent::Listeners> evtMap;
};

}  // namespace tabby
