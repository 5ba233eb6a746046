#include "client/NativeBackPress.h"

#include "client/Client.h"
#include "client/NativeModule.h"
#include "engine/input/Input.h"

namespace tabby {

void NativeBackPress::Update() {
    // A press that closed a view was the player's way back, not out.
    if (!Input::BackKeyUp() || Input::BackKeyTaken()) {
        return;
    }
    if (Client* client = Client::Ins(); client != nullptr && client->Native != nullptr) {
        client->Native->Quit();
    }
}

}  // namespace tabby
