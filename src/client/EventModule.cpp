/*
 * Keeps a list of listeners for each event id and runs it when the event is raised. An entry
 * appears with the first registration and goes when its last listener is removed, so raising an
 * event nobody hears ends at a failed lookup.
 */
#include "client/EventModule.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace tabby {

ClientEvent::Token EventModule::Register(const ClientEvent& evt, ClientEvent::Listener listener) {
    return evtMap[evt.ID].Add(std::move(listener));
}

void EventModule::Remove(const ClientEvent& evt, ClientEvent::Token token) {
    auto found = evtMap.find(evt.ID);
    if (found == evtMap.end()) {
        return;
    }
    found->second.Remove(token);
    if (found->second.Empty()) {
        evtMap.erase(found);
    }
}

void EventModule::RemoveAll(const ClientEvent& evt) {
    evtMap.erase(evt.ID);
}

// Clears the listeners of all events; a trigger already running still finishes on its own copy.
void EventModule::RemoveAll() {
    evtMap.clear();
}

void EventModule::Trigger(const ClientEvent& evt, const ClientEvent::Args& args) {
    auto found = evtMap.find(evt.ID);
    if (found == evtMap.end()) {
        return;
    }
    // A copy, so that a listener that removes the entry does not pull it away
    // under the call.
    ClientEvent::Listeners listeners = found->second;
    try {
        listeners.Invoke(evt, args);
    } catch (...) {
        Log::Exception(std::current_exception(),
                       "A listener of client event " + std::to_string(evt.ID));
    }
}

}  // namespace tabby
