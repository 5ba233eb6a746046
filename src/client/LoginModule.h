#pragma once

#include <functional>
#include <memory>

#include "client/BaseModule.h"

namespace tabby {

class JObject;

// The game's one login entry, with two back ends: the platform side's own login
// through the native bridge, or the maker's account service (KLPassLogin). The
// account service is in use when the client configuration asks for it or when
// an earlier run stored an account name on the device; with it, the client's
// start waits for the automatic login with the stored credentials, and then
// asks a player whose identity is not verified yet to enter it.
class LoginModule : public BaseModule {
public:
    // Receives the login result, or nullptr when there is none.
    using LoginCallback = std::function<void(std::shared_ptr<JObject>)>;

    void Init(Done cb) override;
    void Ready() override {}
    void Destroy() override {}

    // The platform's login with the device id; `isAuto` lets it log in a visitor
    // without asking. The account service logs in through its dialog, and `cb`
    // hears the result when the dialog closes.
    void Login(bool isAuto, LoginCallback cb);
    void Logout();
    // The account's page: the platform's, or the account service's web page.
    void OpenUserCenter();

    // The current login result: from the platform's start answer, or from the
    // automatic login of the account service. Nullptr when there is none.
    std::shared_ptr<JObject> LoginData;
};

}  // namespace tabby
