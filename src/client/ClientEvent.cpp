/*
 * Passes each operation on an event to the hub of the current client, looked up anew on every
 * call, so the listeners live in that client's hub and not in the event object.
 */
#include "client/ClientEvent.h"

#include "client/Client.h"
#include "client/EventModule.h"

namespace tabby {

int ClientEvent::EvtID = 0;

namespace {

// Null without a client and also when the client holds no event module.
EventModule* Hub() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Event : nullptr;
}

}  // namespace

ClientEvent::Token ClientEvent::Register(Listener listener) const {
    EventModule* hub = Hub();
    return hub != nullptr ? hub->Register(*this, std::move(listener)) : Token{};
}

void ClientEvent::Remove(Token token) const {
    if (EventModule* hub = Hub()) {
        hub->Remove(*this, token);
    }
}

void ClientEvent::RemoveAll() const {
    if (EventModule* hub = Hub()) {
        hub->RemoveAll(*this);
    }
}

void ClientEvent::Trigger(const Args& args) const {
    if (EventModule* hub = Hub()) {
        hub->Trigger(*this, args);
    }
}

}  // namespace tabby
