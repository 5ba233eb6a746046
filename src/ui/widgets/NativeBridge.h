#pragma once

#include "client/Client.h"

namespace tabby {

class NativeModule;

// The client's bridge to the platform side; nullptr while there is no
// initialised client (a scene of a test or a tool), where calls to the phone
// are left out.
inline NativeModule* NativeBridge() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Native : nullptr;
}

}  // namespace tabby
