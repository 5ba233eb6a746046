/*
 * Sends login and the account page either to the native bridge or to KLPassLogin, as the UseKelo
 * flag says, which Init settles first because the later calls only read it.
 */
#include "client/LoginModule.h"

#include <utility>

#include "client/Client.h"
#include "client/KLPassLogin.h"
#include "client/NativeModule.h"
#include "json/JObject.h"
#include "ui/dialogs/KLPassUI.h"

namespace tabby {

namespace {

ClientConfig& Config() {
    return Client::Ins()->Config;
}

}  // namespace

void LoginModule::Init(Done cb) {
    ClientConfig& config = Config();
    if (!config.UseKelo && !KLPassLogin::Username().empty()) {
        // Written into the client's own configuration, so Login and OpenUserCenter see the choice
        // as well.
        config.UseKelo = true;
    }
    if (!config.UseKelo) {
        cb();
        return;
    }
    KLPassLogin::SetAppID(config.KeloAppID);
    KLPassLogin::AutoLogin([this, cb = std::move(cb)](std::shared_ptr<JObject> result) {
        // Stored before cb, so whatever the start goes on to run finds the result in place.
        LoginData = result;
        cb();
        // Asked after cb, so the start does not wait for this dialog; a login without a result
        // skips it.
        if (result != nullptr && !KLPassLogin::isBindCard) {
            KLPassUI::Show(KLPassLogin::AppID, nullptr, KLPassUIType::BindCard);
        }
    });
}

void LoginModule::Login(bool isAuto, LoginCallback cb) {
    Client* client = Client::Ins();
    if (client->Config.UseKelo) {
        KLPassUI::Show(client->Config.KeloAppID, std::move(cb), KLPassUIType::Login);
        return;
    }
    auto ext = std::make_shared<JObject>();
    ext->Set("autoVisitor", isAuto);
    ext->Set("deviceid", client->Native->GetDeviceID());
    client->Native->Login(ext, std::move(cb));
}

void LoginModule::Logout() {
    Client::Ins()->Native->Logout();
}

void LoginModule::OpenUserCenter() {
    ClientConfig& config = Config();
    if (!config.UseKelo) {
        Client::Ins()->Native->OpenUserCenter();
        return;
    }
    KLPassLogin::SetAppID(config.KeloAppID);
    KLPassLogin::OpenUserCenter();
}

}  // namespace tabby
