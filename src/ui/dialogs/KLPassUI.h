#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/Regex.h"
#include "ui/dialogs/KLPassUIType.h"
#include "ui/views/IUIShowArgs.h"
#include "ui/views/UIBehaviour.h"

namespace tabby {

class InputField;
class JObject;
class Node;
class RawImage;
class Text;
class Toggle;

// The account service's dialog, the view "UI/KLPass" of the main view stack:
// login, register, password reset, identity verification and about panels.
// Whoever opened it hears the login result once, when it closes: the result,
// or nullptr when the player closed it without logging in.
class KLPassUI : public UIBehaviour, public IUIShowArgs {
public:
    static constexpr const char* VIEW = "UI/KLPass";

    using LoginCallback = std::function<void(std::shared_ptr<JObject>)>;
    using ShownCallback = std::function<void(KLPassUI*)>;

    // --- Scene-assigned ----------------------------------------------------
    Node* goLogin = nullptr;
    Node* goRegister = nullptr;
    Node* goFindPassword = nullptr;
    Node* goBindCard = nullptr;
    Node* goAbout = nullptr;
    Node* goFindPasswordButton = nullptr;
    Node* goArgeementTip = nullptr;
    Node* goFeedBackBtn = nullptr;
    InputField* inpLoginUserName = nullptr;
    InputField* inpLoginPassword = nullptr;
    InputField* inpRegisterUserName = nullptr;
    InputField* inpRegisterPassword = nullptr;
    InputField* inpRegisterCheck = nullptr;
    InputField* inpCardName = nullptr;
    InputField* inpCardID = nullptr;
    RawImage* imgQRCode = nullptr;
    Text* txtTip = nullptr;
    Text* txtVersion = nullptr;
    Toggle* togLoginCheck = nullptr;
    Toggle* togRegiserCheck = nullptr;
    // Shown for Chinese, and for every other language.
    std::vector<Node*> goCNs;
    std::vector<Node*> goENs;

    // An 18- or 15-character identity card number, and a name of 2 to 20
    // Chinese characters.
    static const Regex& regCard();
    static const Regex& regName();

    // Sets the account service's app id and opens the dialog on `type` over the
    // main view stack; `onCallBack` hears the dialog once it is shown. Without
    // a main view stack nothing opens: the error is logged and `onLogin` hears
    // nullptr at once.
    static void Show(const std::string& appID, LoginCallback onLogin, KLPassUIType type,
                     ShownCallback onCallBack = nullptr);

    KLPassUIType UIType() const { return uiType; }
    // Shows exactly the panel of `type`, the agreement toggles as stored.
    void ShowPanel(KLPassUIType type);

    // The buttons.
    void DoQuickLogin();
    void DoLogin();
    void DoRegister();
    void DoFindPassword();
    void DoBindCard();
    void DoFeedback() const;
    void DoTerms() const;
    void DoPrivacy() const;
    // Hands the login result to whoever opened the dialog and closes it.
    void DoClose();

    void OnUIShowArgs(const UIArgs& args) override;
    void OnUIClose() override;

protected:
    // A scene load may destroy the dialog without closing it.
    void OnDestroy() override;

private:
    // A login, visitor login or register answered (nullptr: it failed).
    void ReqCallback(std::shared_ptr<JObject> data);
    // Shows the wait indicator; the answer handler for the request about to go out.
    LoginCallback WaitForAnswer();
    // Tells whoever opened the dialog, once, that there is no login (nullptr).
    void GiveUp();

    LoginCallback OnLogin;
    std::shared_ptr<JObject> loginData;
    KLPassUIType uiType = KLPassUIType::Login;
};

}  // namespace tabby
