#include "client/NativeBackPress.h"

#include "client/Client.h"
#include "client/NativeModule.h"
#include "engine/input/Input.h"

namespace tabby {

void NativeBackPress::Update() {
    if (!Input::BackKeyUp()) {
        return;
    }
    if (Client* client = Client::Ins(); client != nullptr && client->Native != nullptr) {
        client->Native->Quit();
    }
}

}  // namespace tabby
