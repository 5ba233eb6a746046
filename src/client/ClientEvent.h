#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Event.h"
#include "json/JVariant.h"

namespace tabby {

// A named occasion inside the client that parts of the game raise and hear
// through the client's event hub (EventModule). Each object is its own event:
// it takes a new id when made, so an event is not copied.
class ClientEvent {
public:
    using Args = std::vector<JVariant>;
    using Listeners = Event<const ClientEvent&, const Args&>;
    using Listener = Listeners::Listener;
    using Token = Listeners::Token;

    // The last id handed out; the first event takes 1.
    static int EvtID;

    ClientEvent() : ID(++EvtID) {}
    ClientEvent(const ClientEvent&) = delete;
    ClientEvent& operator=(const ClientEvent&) = delete;

    // These reach the hub of Client::Ins(); without a client they do nothing
    // (Register then hands back a token that removes nothing).
    Token Register(Listener listener) const;
    void Remove(Token token) const;
    void RemoveAll() const;
    void Trigger(const Args& args) const;

    const int ID;
};

}  // namespace tabby
