#include "client/KLPassLogin.h"

#include <cctype>
#include <utility>

#include "client/Client.h"
#include "client/Deployment.h"
#include "client/KLPassRequests.h"
#include "client/NativeModule.h"
#include "data/PlayerPrefsAES.h"
#include "engine/base/Log.h"
#include "engine/text/Format.h"
#include "json/JObject.h"
#include "json/JType.h"
#include "localization/LocalizedUtil.h"
#include "platform/SystemBrowser.h"
#include "ui/dialogs/QRCodeDialog.h"
#include "ui/views/ModMenu.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/WaitTip.h"

namespace tabby {

namespace {

constexpr const char* WEB_SETTING = "AccountWebURL";
constexpr const char* WEB_VARIABLE = "TABBY_ACCOUNT_WEB_URL";

// Request lines for the developers, when the configuration asks for them.
void Debug(const std::string& line) {
    // Without a client there is no configuration to ask, so the line is dropped.
    if (Client* client = Client::Ins(); client != nullptr && client->Config.Log) {
        Log::Info(line);
    }
}

// Empty while the client or its native module does not exist; requests are then still sent, with
// an empty device field.
std::string DeviceID() {
    Client* client = Client::Ins();
    return client != nullptr && client->Native != nullptr ? client->Native->GetDeviceID()
                                                          : std::string();
}

std::string WebPage(const char* path) {
    return Deployment::Setting(WEB_SETTING, WEB_VARIABLE) + path;
}

// The text of `name` in `data` when it is a text, else none.
std::optional<std::string> TextMember(const JObject& data, std::string_view name) {
    JTokenPtr value = data.At(name);
    if (value->Type() != JType::String) {
        return std::nullopt;
    }
    return value->OptString();
}

}  // namespace

std::string KLPassLogin::Username() {
    return PlayerPrefsAES::GetString(KLPASS_USERNAME);
}

std::string KLPassLogin::Password() {
    return PlayerPrefsAES::GetString(KLPASS_PASSWORD);
}

bool KLPassLogin::UserAgree() {
    std::string stored = PlayerPrefsAES::GetString(KLPASS_USERAGREE);
    // SetUserAgree writes "True", which has to be lowered to match below. The cast to unsigned
    // char is needed because tolower is undefined for negative char values.
    for (char& c : stored) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return stored == "true";
}

void KLPassLogin::SetUserAgree(bool agree) {
    PlayerPrefsAES::SetString(KLPASS_USERAGREE, agree ? "True" : "False");
}

void KLPassLogin::QuickLogin(LoginCallback cb) {
    std::string device = DeviceID();
    // This form has no name or password; besides the app id and version, the device id is all it
    // sends.
    SendLogin("/ucenter/user/login_with_visitor",
              Format("[KLPass] QuickLogin: AppID={0} Device={1} Version={2}", AppID, device,
                     KLPASS_VERSION),
              {{"appid", AppID}, {"device", device}, {"version", KLPASS_VERSION}}, std::move(cb));
}

void KLPassLogin::AutoLogin(LoginCallback cb) {
    std::string username = Username();
    std::string password = Password();
    // One missing half is enough to give up, so an incomplete pair is not sent.
    if (username.empty() || password.empty()) {
        cb(nullptr);
        return;
    }
    Login(username, password, std::move(cb));
}

void KLPassLogin::Login(const std::string& username, const std::string& password,
                        LoginCallback cb) {
    SendAccount("/ucenter/user/login_with_username", "Login", username, password, std::move(cb));
}

void KLPassLogin::Register(const std::string& username, const std::string& password,
                           LoginCallback cb) {
    SendAccount("/ucenter/user/register_with_username", "Register", username, password,
                std::move(cb));
}

// `what` goes only into the log line, to tell a login from a registration. The password is in the
// form but stays out of that line.
void KLPassLogin::SendAccount(const std::string& path, const std::string& what,
                              const std::string& username, const std::string& password,
                              LoginCallback cb) {
    std::string device = DeviceID();
    SendLogin(path,
              Format("[KLPass] {0}: Username={1} AppID={2} Device={3} Version={4}", what, username,
                     AppID, device, KLPASS_VERSION),
              {{"username", username},
               {"pwd", password},
               {"appid", AppID},
               {"device", device},
               {"version", KLPASS_VERSION}},
              std::move(cb));
}

void KLPassLogin::SendLogin(const std::string& path, const std::string& logLine,
                            std::vector<HttpField> form, LoginCallback cb) {
    Debug(logLine);
    KLPassRequests::Ins()->Post(
        path, std::move(form),
        [cb = std::move(cb)](std::optional<std::string> error, HttpResult response) {
            // Runs from KLPassRequests::Update, not inside Post, so whatever the callback captured
            // must still be valid after the login method has returned.
            RequestCallback(error, response, cb);
        });
}

// Sorts an answer into transport error, refusal by the service or success. Each path calls `cb`
// once, and the two failing ones leave OpenID, Token and the stored credentials as they were.
void KLPassLogin::RequestCallback(const std::optional<std::string>& error,
                                  const HttpResult& response, const LoginCallback& cb) {
    if (error) {
        Debug("[KLPass] RequestCallback: " + *error);
        CommonTip::Show(LocalizedUtil::ToLocalized("GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK_1"));
        cb(nullptr);
        return;
    }
    std::shared_ptr<JObject> body = JObject::OptParse(response.body);
    // The body carries the token: the line names the answer's code only.
    int code = body->At("code")->OptInt(-1);
    Debug(Format("[KLPass] OnLogin: code={0}", code));
    // A body without a readable code gave -1 above, so a broken answer is handled like a refusal.
    if (code != 0) {
        std::optional<std::string> msg = TextMember(*body, "msg");
        CommonTip::Show(msg ? *msg
                            : LocalizedUtil::ToLocalized("GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK"));
        cb(nullptr);
        return;
    }
    // A success without "data" goes on with an empty object, so OpenID and Token become empty
    // instead of keeping values from an earlier login.
    std::shared_ptr<JObject> data = body->At("data")->OptObject(std::make_shared<JObject>());
    // Name and password are each stored only when the answer has them as text; otherwise the old
    // value stays. AutoLogin reads this pair on a later start.
    if (auto username = TextMember(*data, "username")) {
        PlayerPrefsAES::SetString(KLPASS_USERNAME, *username);
    }
    if (auto password = TextMember(*data, "password")) {
        PlayerPrefsAES::SetString(KLPASS_PASSWORD, *password);
    }
    OpenID = TextMember(*data, "open_id").value_or("");
    Token = TextMember(*data, "token").value_or("");
    isBindCard = data->At("id_card")->OptBool(false);
    auto result = std::make_shared<JObject>();
    result->Set("type", KLPASS_NAME);
    result->Set("appid", AppID);
    result->Set("openid", OpenID);
    result->Set("token", Token);
    cb(result);
}

// Sends the Token that the last successful login left behind, and no user name or device id.
void KLPassLogin::BindCard(const std::string& cardName, const std::string& cardID,
                           BindCallback cb) {
    Debug("[KLPass] BindCard: AppID=" + AppID);
    WaitTip::Show();
    KLPassRequests::Ins()->Post(
        "/ucenter/user/bind_card", {{"cardname", cardName}, {"cardid", cardID}, {"token", Token}},
        [cb = std::move(cb)](std::optional<std::string> error, HttpResult response) {
            // Comes before the outcome is examined, so that the wait display opened above closes
            // on every path.
            WaitTip::Hide();
            // isBindCard is left alone here: a request that did not get through says nothing about
            // the identity.
            if (error) {
                Debug("[KLPass] RequestCallback: " + *error);
                CommonTip::Show(*error);
                cb(false);
                return;
            }
            std::shared_ptr<JObject> body = JObject::OptParse(response.body);
            // Code 0 gives true; a refusal or an unreadable body also turns an earlier true back
            // to false.
            isBindCard = body->At("code")->OptInt(-1) == 0;
            if (!isBindCard) {
                CommonTip::Show(TextMember(*body, "msg").value_or("实名认证失败"));
            }
            cb(isBindCard);
        });
}

std::string KLPassLogin::FindPassword() {
    return WebPage(RESET_PASSWORD_URL);
}

std::string KLPassLogin::UserAgreement() {
    return WebPage(TERMS_URL);
}

std::string KLPassLogin::Privacy() {
    return WebPage(PRIVACY_URL);
}

// The page takes its input as one JSON text after "?data=", so the whole text is encoded at once;
// a double quote, for example, becomes %22. The result contains the login token, which is why
// OpenUserCenter logs only the app id and user name.
std::string KLPassLogin::UserCenterAddress() {
    JObject data;
    data.Set("appid", AppID);
    data.Set("device", DeviceID());
    data.Set("openid", OpenID);
    data.Set("token", Token);
    data.Set("username", Username());
    data.Set("redirect", false);
    return WebPage(USER_CENTER_URL) + Http::PercentEncode(data.ToString());
}

void KLPassLogin::OpenUserCenter() {
    Debug("[KLPass] OpenUserCenter: AppID=" + AppID + " Username=" + Username());
    Client* client = Client::Ins();
    // Without a client the television mode is unknown, and the browser is used.
    if (client == nullptr || !client->Config.TVMode) {
        SystemBrowser::Open(UserCenterAddress());
        return;
    }
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Log::Error(
            "[KLPass] The account page's QR code needs the main view stack, which is not "
            "in the scene");
        return;
    }
    menu->Overlay({QRCodeDialog::BACKGROUND_VIEW, QRCodeDialog::VIEW}, {UserCenterAddress()});
}

}  // namespace tabby
