/*
 * Runs the account dialog from its opening to a single login result. Show passes its arguments by
 * position to OnUIShowArgs, which sets up the view and calls ShowPanel. The buttons check the
 * input and send requests through KLPassLogin; answers to login, registration and quick login
 * return through WaitForAnswer to ReqCallback, which closes the dialog or asks for identity
 * verification first. DoClose and GiveUp both empty OnLogin before calling it, so whichever runs
 * first gives the opener its one answer.
 */
#include "ui/dialogs/KLPassUI.h"

#include <any>
#include <string_view>
#include <utility>

#include "client/Client.h"
#include "client/KLPassLogin.h"
#include "client/NativeModule.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "json/JObject.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "platform/SystemBrowser.h"
#include "ui/dialogs/QRCodeDialog.h"
#include "ui/dialogs/SettingDialog.h"
#include "ui/views/ModMenu.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/WaitTip.h"

namespace tabby {

namespace {

// Both patterns are applied only when registering; login sends any non-empty name and password.
const Regex USER_NAME("^[a-zA-Z0-9_]{6,16}$");
const Regex PASSWORD("^[A-Za-z0-9+=-_.,<>?]{6,16}$");

// The client's configuration; a dialog shown without the client services (on
// its own, to look at) reads this build's defaults.
const ClientConfig& Config() {
    if (Client* client = Client::Ins()) {
        return client->Config;
    }
    // Static, so that the returned reference stays valid; built once, on the first call without a
    // client.
    static const ClientConfig defaults = [] {
        ClientConfig config;
        config.Version = TABBY_VERSION;
        return config;
    }();
    return defaults;
}

// The maker's own builds, not the store build, offer the password reset by QR
// code and the agreement note.
bool MakersBuild(const ClientConfig& config) {
    // Both tests must hold: a type name "base_tv" passes, while "base_google" and "google" do not.
    std::string_view type = config.TypeName;
    return type.find("base") != std::string_view::npos &&
           type.find("google") == std::string_view::npos;
}

bool ChineseShown() {
    return Localization::Language() == LanguageEnum::zh;
}

void Tip(const char* key) {
    CommonTip::Show(LocalizedUtil::ToLocalized(key));
}

void OpenInWebView(const std::string& url) {
    Client* client = Client::Ins();
    if (client == nullptr || client->Native == nullptr) {
        Log::Error("[KLPass] No platform side to open a page in");
        return;
    }
    client->Native->OpenNativeView(url);
}

void SetActive(const std::vector<Node*>& nodes, bool active) {
    for (Node* node : nodes) {
        node->SetActive(active);
    }
}

}  // namespace

// An 18-character number (with its check character) or an old 15-character one:
// region, a two-digit year, month, day and a three-digit sequence.
const Regex& KLPassUI::regCard() {
    static const Regex pattern(
        R"(^[1-9]\d{5}(18|19|([23]\d))\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\d{3}[0-9Xx]$)"
        R"(|^[1-9]\d{5}\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\d{3}$)");
    return pattern;
}

const Regex& KLPassUI::regName() {
    static const Regex pattern(R"(^[\x{4E00}-\x{9FA5}\x{F900}-\x{FA2D}·s]{2,20}$)");
    return pattern;
}

void KLPassUI::Show(const std::string& appID, LoginCallback onLogin, KLPassUIType type,
                    ShownCallback onCallBack) {
    KLPassLogin::SetAppID(appID);
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Log::Error(
            "[KLPass] The account dialog needs the main view stack, which is not in the "
            "scene: no login");
        // An opener may pass an empty callback, and calling an empty std::function throws.
        if (onLogin) {
            onLogin(nullptr);
        }
        return;
    }
    // OnUIShowArgs reads these by index and exact type, so a changed order or type here makes its
    // any_cast throw.
    menu->Overlay({VIEW}, {appID, std::move(onLogin), type, std::move(onCallBack)});
}

void KLPassUI::OnUIShowArgs(const UIArgs& args) {
    OnLogin = std::any_cast<LoginCallback>(args.at(1));
    // A result left from an earlier opening must not reach the new opener.
    loginData = nullptr;
    uiType = std::any_cast<KLPassUIType>(args.at(2));
    // Runs before the panels are set up. A panel it selects with ShowPanel is kept, because the
    // last line of this method reads uiType again.
    if (auto onCallBack = std::any_cast<ShownCallback>(args.at(3))) {
        onCallBack(this);
    }
    for (Node* panel : {goLogin, goRegister, goFindPassword, goAbout}) {
        panel->SetActive(false);
    }
    const ClientConfig& config = Config();
    goFindPasswordButton->SetActive(config.SupportQRCode && MakersBuild(config));
    goFeedBackBtn->SetActive(config.FeedbackURL.has_value());
    txtTip->GetNode()->SetActive(config.TVMode);
    txtTip->SetContent(KLPassLogin::LoginTip);
    SetActive(goCNs, ChineseShown());
    SetActive(goENs, !ChineseShown());
    inpLoginUserName->SetContent(KLPassLogin::Username());
    inpLoginPassword->SetContent(KLPassLogin::Password());
    txtVersion->SetContent(SettingDialog::VersionLine(config.Version));
    ShowPanel(uiType);
}

void KLPassUI::ShowPanel(KLPassUIType type) {
    uiType = type;
    bool agreed = KLPassLogin::UserAgree();
    // Both checkboxes return to the stored answer at each change of panel, so a tick that was not
    // stored yet is lost.
    togLoginCheck->SetIsOnWithoutNotify(agreed);
    togRegiserCheck->SetIsOnWithoutNotify(agreed);
    goLogin->SetActive(type == KLPassUIType::Login);
    goRegister->SetActive(type == KLPassUIType::Register);
    goFindPassword->SetActive(type == KLPassUIType::FindPassword);
    goBindCard->SetActive(type == KLPassUIType::BindCard);
    goAbout->SetActive(type == KLPassUIType::About);
    if (type == KLPassUIType::Register) {
        goArgeementTip->SetActive(MakersBuild(Config()));
    }
    if (type == KLPassUIType::FindPassword) {
        QRCodeDialog::Draw(*imgQRCode, KLPassLogin::FindPassword());
    }
}

// The handler is built as an argument of the request, so the indicator is up before the request
// starts. It holds the dialog weakly, as the answer may come after the dialog is destroyed.
KLPassUI::LoginCallback KLPassUI::WaitForAnswer() {
    WaitTip::Show();
    return [self = Weak<KLPassUI>(this)](std::shared_ptr<JObject> data) {
        if (KLPassUI* dialog = self.Get()) {
            dialog->ReqCallback(std::move(data));
        } else {
            // Without the dialog no ReqCallback runs, so the indicator is taken down here.
            WaitTip::Hide();
        }
    };
}

void KLPassUI::DoQuickLogin() {
    KLPassLogin::QuickLogin(WaitForAnswer());
}

void KLPassUI::DoLogin() {
    const std::string& name = inpLoginUserName->Content();
    const std::string& secret = inpLoginPassword->Content();
    // The first check that fails picks the one tip shown, and no request is sent.
    if (!togLoginCheck->IsOn()) {
        Tip("UI_KLPASSUI_DOCHECK");
    } else if (name.empty()) {
        Tip("UI_KLPASSUI_DOLOGIN");
    } else if (secret.empty()) {
        Tip("UI_KLPASSUI_DOLOGIN_1");
    } else {
        KLPassLogin::Login(name, secret, WaitForAnswer());
    }
}

void KLPassUI::DoRegister() {
    const std::string& name = inpRegisterUserName->Content();
    const std::string& secret = inpRegisterPassword->Content();
    const std::string& check = inpRegisterCheck->Content();
    // Empty fields are reported before malformed ones, and the repeated password is compared last.
    // With all fields filled, the name "ab_12" has 5 characters and stops at the name tip, even if
    // the two passwords differ.
    if (!togRegiserCheck->IsOn()) {
        Tip("UI_KLPASSUI_DOCHECK");
    } else if (name.empty()) {
        Tip("UI_KLPASSUI_DOLOGIN");
    } else if (secret.empty()) {
        Tip("UI_KLPASSUI_DOLOGIN_1");
    } else if (check.empty()) {
        Tip("UI_KLPASSUI_DOREGISTER");
    } else if (!USER_NAME.Matches(name)) {
        Tip("UI_KLPASSUI_DOREGISTER_1");
    } else if (!PASSWORD.Matches(secret)) {
        Tip("UI_KLPASSUI_DOREGISTER_2");
    } else if (check != secret) {
        Tip("UI_KLPASSUI_DOREGISTER_3");
    } else {
        KLPassLogin::Register(name, secret, WaitForAnswer());
    }
}

void KLPassUI::DoFindPassword() {
    // In TV mode the address is drawn as a QR code on the dialog's own panel instead of being
    // opened in a browser.
    if (Config().TVMode) {
        ShowPanel(KLPassUIType::FindPassword);
    } else {
        SystemBrowser::Open(KLPassLogin::FindPassword());
    }
}

void KLPassUI::DoBindCard() {
    const std::string& name = inpCardName->Content();
    const std::string& number = inpCardID->Content();
    if (name.empty()) {
        CommonTip::Show("请输入姓名");
    } else if (!regName().Matches(name)) {
        CommonTip::Show("您输入的姓名不正确");
    } else if (number.empty()) {
        CommonTip::Show("请输入身份证号");
    } else if (!regCard().Matches(number)) {
        CommonTip::Show("您输入的身份证号不正确");
    } else {
        // A failed verification leaves the panel open for another try. A success closes through
        // DoClose, which hands over the login that ReqCallback kept.
        KLPassLogin::BindCard(name, number, [self = Weak<KLPassUI>(this)](bool verified) {
            if (!verified) {
                return;
            }
            CommonTip::Show("实名注册成功");
            if (KLPassUI* dialog = self.Get()) {
                dialog->DoClose();
            }
        });
    }
}

void KLPassUI::DoFeedback() const {
    if (const auto& url = Config().FeedbackURL) {
        OpenInWebView(*url);
    }
}

void KLPassUI::DoTerms() const {
    OpenInWebView(KLPassLogin::UserAgreement());
}

void KLPassUI::DoPrivacy() const {
    OpenInWebView(KLPassLogin::Privacy());
}

void KLPassUI::ReqCallback(std::shared_ptr<JObject> data) {
    WaitTip::Hide();
    KLPassLogin::SetUserAgree(true);
    // A failed request leaves the current panel and OnLogin as they are, so the player can try
    // again.
    if (data == nullptr) {
        return;
    }
    // Kept until DoClose, because an account without a bound card goes to the verification panel
    // before the opener hears of the login.
    loginData = std::move(data);
    if (KLPassLogin::isBindCard) {
        DoClose();
    } else {
        ShowPanel(KLPassUIType::BindCard);
    }
}

void KLPassUI::DoClose() {
    // Taken out before the call, so when the view closes afterwards GiveUp finds OnLogin empty and
    // sends no second answer.
    if (LoginCallback onLogin = std::exchange(OnLogin, nullptr)) {
        onLogin(loginData);
    }
    if (ModMenu* menu = ModMenu::Ins()) {
        menu->Back(true);
    }
}

void KLPassUI::OnUIClose() {
    GiveUp();
}

void KLPassUI::OnDestroy() {
    GiveUp();
}

void KLPassUI::GiveUp() {
    // Closing and destruction both come here; the second finds OnLogin empty and does nothing.
    if (LoginCallback onLogin = std::exchange(OnLogin, nullptr)) {
        onLogin(nullptr);
    }
}

}  // namespace tabby
