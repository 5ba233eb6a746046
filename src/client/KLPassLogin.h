#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/Http.h"

namespace tabby {

class JObject;

// The client of the maker's account service: visitor login, login, register
// and identity verification through KLPassRequests, the credentials kept in the
// encrypted preferences, and the account's web pages. All static; main thread
// only. Log lines never carry a password, a token or an identity card number.
class KLPassLogin {
public:
    // Receives the login result, or nullptr when the login failed (the reason
    // was shown in the common tip).
    using LoginCallback = std::function<void(std::shared_ptr<JObject>)>;
    using BindCallback = std::function<void(bool)>;

    static constexpr const char* KLPASS_NAME = "kelo";
    static constexpr const char* KLPASS_VERSION = "1000000";
    static constexpr const char* KLPASS_USERNAME = "KLPass_Username";
    static constexpr const char* KLPASS_PASSWORD = "KLPass_Password";
    static constexpr const char* KLPASS_USERAGREE = "KLPass_UserAgree";
    static constexpr const char* TERMS_URL = "/ucenter/user/license.html";
    static constexpr const char* PRIVACY_URL = "/ucenter/user/privacy.html";
    static constexpr const char* RESET_PASSWORD_URL = "/ucenter/user/reset_password.html";
    static constexpr const char* USER_CENTER_URL = "/user/my.html?data=";
    static constexpr const char* LoginTip = "本游戏适合年满6周岁以上的用户使用，请合理控制游戏时间";

    static inline std::string AppID;
    static inline std::string OpenID;
    static inline std::string Token;
    static inline bool isBindCard = false;

    static void SetAppID(std::string appID) { AppID = std::move(appID); }

    // The credentials stored on the device; empty when none (or unreadable).
    static std::string Username();
    static std::string Password();
    // Whether the player accepted the terms; false when never stored.
    static bool UserAgree();
    static void SetUserAgree(bool agree);

    static void QuickLogin(LoginCallback cb);
    // Logs in with the stored credentials; without them `cb` hears nullptr at
    // once and nothing is sent.
    static void AutoLogin(LoginCallback cb);
    static void Login(const std::string& username, const std::string& password, LoginCallback cb);
    static void Register(const std::string& username, const std::string& password,
                         LoginCallback cb);
    // `cb` hears whether the service verified the identity.
    static void BindCard(const std::string& cardName, const std::string& cardID, BindCallback cb);

    // Addresses of the account's web pages.
    static std::string FindPassword();
    static std::string UserAgreement();
    static std::string Privacy();
    // The account page of the logged-in player, its data percent-encoded so that
    // nothing in it can change the address.
    static std::string UserCenterAddress();
    // Opens UserCenterAddress() in the system browser; on a television, which
    // has none, shows it as a QR code for the player's phone.
    static void OpenUserCenter();

private:
    static void RequestCallback(const std::optional<std::string>& error, const HttpResult& response,
                                const LoginCallback& cb);
    // Login and register: the same form to their own paths.
    static void SendAccount(const std::string& path, const std::string& what,
                            const std::string& username, const std::string& password,
                            LoginCallback cb);
    static void SendLogin(const std::string& path, const std::string& logLine,
                          std::vector<HttpField> form, LoginCallback cb);
};

}  // namespace tabby
