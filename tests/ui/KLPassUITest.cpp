/*
 * Drives the account dialog, the QR code dialog and the patterns for names and card numbers
 * against a fake server. A test opens the dialog on one of its panels, fills in fields by typing
 * or by setting them directly, and watches the tip shown, the requests that reached the server and
 * what the opener's callback was given. Bad input has to stop at a tip without a request. Good
 * input goes to the server, whose answer closes the dialog or moves it on to the identity panel.
 * Answers and configuration must be in place before the action that uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/AccountFixture.h"
#include "engine/draw/QRCode.h"
#include "engine/draw/Texture.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/KLPassUI.h"
#include "ui/dialogs/QRCodeDialog.h"
#include "ui/scenes/AccountDialogs.h"
#include "ui/scenes/ViewLayers.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIGroup.h"

namespace tabby {
namespace {

// The account dialog over the main view stack, filled in and pressed as a
// player would: taps through the event system, text through the input.
class KLPassUITest : public AccountFixture {
protected:
    // Screen, event system and input are global and outlive a test, so they are put into a known
    // state first. The templates and the view stack have to exist before a dialog is shown.
    KLPassUITest() {
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
        Input::Reset();
        RegisterAccountDialogTemplates();
        BuildViewLayers();
    }

    // What the opener of the dialog heard. Shared with the dialog's callback,
    // which a dialog still open when the test ends runs as it is destroyed.
    struct Opener {
        // Counted because a null result alone could mean that the opener was told of no login or
        // that it has not been called yet.
        int answers = 0;
        std::shared_ptr<JObject> result;
    };

    // Opens the dialog on `type`; what the opener hears goes into `opener`.
    KLPassUI* Open(KLPassUIType type) {
        // A local captured by reference below, so the dialog has to appear during the half second,
        // before this function returns.
        KLPassUI* shown = nullptr;
        KLPassUI::Show(
            "app-7",
            [opener = opener](std::shared_ptr<JObject> result) {
                ++opener->answers;
                opener->result = std::move(result);
            },
            type, [&](KLPassUI* dialog) { shown = dialog; });
        runner.RunFor(0.5);
        // The fatal ASSERT_NE does not compile in a function that returns a value, so after a
        // failure the caller receives null.
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    // Sends press and release through the event system at the node's position, so it fails when
    // something else covers the node. A hit on a child counts, since a button's content may lie on
    // top of it. A failed check leaves only this helper; the test body goes on.
    void Tap(const Node* node) {
        Vec2 point = Camera::Main().WorldToScreenPoint(node->Position());
        Node* hit = EventSystem::Raycast(point);
        ASSERT_TRUE(hit != nullptr && (hit == node || hit->IsChildOf(node)))
            << node->Name() << " is not on top";
        EventSystem::PointerDown(point);
        runner.Step();
        EventSystem::PointerUp(point);
        runner.Step();
    }
    // The tap gives the field the focus, because TypeText itself names no field.
    void Type(InputField* field, const std::string& text) {
        Tap(field->GetNode());
        Input::TypeText(text);
        runner.Step();
    }
    void Press(KLPassUI* dialog, const char* path) {
        Node* button = dialog->GetNode()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        Tap(button);
    }
    // True while any group is on the main view stack, whichever dialog it holds.
    static bool Open() { return ModMenu::Ins()->TopGroup() != nullptr; }

    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
};

TEST_F(KLPassUITest, AShortUserNameAtRegistrationIsRefusedWithoutARequest) {
    KLPassUI* dialog = Open(KLPassUIType::Register);
    // Without the tick, the tip about the agreement would come in place of the one about the name.
    Tap(dialog->togRegiserCheck->GetNode());
    ASSERT_TRUE(dialog->togRegiserCheck->IsOn());
    Type(dialog->inpRegisterUserName, "abc");
    Type(dialog->inpRegisterPassword, "secret1");
    Type(dialog->inpRegisterCheck, "secret1");
    Press(dialog, "KLPass/Register/RegisterButton");
    EXPECT_EQ(Tip(), LocalizedUtil::ToLocalized("UI_KLPASSUI_DOREGISTER_1"));
    // Gives a request sent by mistake time to reach the server before the count is read.
    runner.RunFor(0.5);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(Open());
}

TEST_F(KLPassUITest, RegisterChecksItsFieldsInOrderBeforeSending) {
    struct Case {
        bool agreed;
        const char* name;
        const char* password;
        const char* check;
        const char* tip;
    };
    // Two kinds of row show the order. An empty name gets the tip for a missing name and not the
    // one for a malformed name, and an empty repeat gets its own tip although it also differs from
    // the password. A name may hold an underscore but no space, hyphen or Chinese characters. The
    // password "short" fails with its five characters, "has space" for its space.
    const Case cases[] = {
        {false, "tabby_cat", "secret1", "secret1", "UI_KLPASSUI_DOCHECK"},
        {true, "", "secret1", "secret1", "UI_KLPASSUI_DOLOGIN"},
        {true, "tabby_cat", "", "secret1", "UI_KLPASSUI_DOLOGIN_1"},
        {true, "tabby_cat", "secret1", "", "UI_KLPASSUI_DOREGISTER"},
        {true, "tabby cat", "secret1", "secret1", "UI_KLPASSUI_DOREGISTER_1"},
        {true, "tabby-cat", "secret1", "secret1", "UI_KLPASSUI_DOREGISTER_1"},
        {true, "虎斑猫虎斑猫", "secret1", "secret1", "UI_KLPASSUI_DOREGISTER_1"},
        {true, "tabby_cat", "short", "short", "UI_KLPASSUI_DOREGISTER_2"},
        {true, "tabby_cat", "has space", "has space", "UI_KLPASSUI_DOREGISTER_2"},
        {true, "tabby_cat", "secret1", "secret2", "UI_KLPASSUI_DOREGISTER_3"},
    };
    KLPassUI* dialog = Open(KLPassUIType::Register);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        dialog->togRegiserCheck->SetIsOn(c.agreed);
        dialog->inpRegisterUserName->SetContent(c.name);
        dialog->inpRegisterPassword->SetContent(c.password);
        dialog->inpRegisterCheck->SetContent(c.check);
        // The test above covers the way through the button, so the handler is called directly
        // here.
        dialog->DoRegister();
        EXPECT_EQ(Tip(), LocalizedUtil::ToLocalized(c.tip));
    }
    runner.RunFor(0.5);
    EXPECT_EQ(server.Requests(), 0);

    server.Answer(REGISTER, R"({"code":0,"data":{"token":"t","id_card":true}})");
    dialog->inpRegisterUserName->SetContent("tabby_cat");
    // The characters =, > and ? need encoding in a form, so this checks that the password reaches
    // the server unchanged.
    dialog->inpRegisterPassword->SetContent("p=a>s?s");
    dialog->inpRegisterCheck->SetContent("p=a>s?s");
    dialog->DoRegister();
    RunUntil([&] { return opener->answers > 0; });
    EXPECT_EQ(server.FormOf(REGISTER)["username"], "tabby_cat");
    EXPECT_EQ(server.FormOf(REGISTER)["pwd"], "p=a>s?s");
    ASSERT_NE(opener->result, nullptr);
}

TEST_F(KLPassUITest, LoginChecksTheAgreementAndBothFields) {
    struct Case {
        bool agreed;
        const char* name;
        const char* password;
        const char* tip;
    };
    KLPassUI* dialog = Open(KLPassUIType::Login);
    // Each row breaks a single rule, so the tip tells which check stopped the login.
    for (const Case& c : {Case{false, "tabby", "pw", "UI_KLPASSUI_DOCHECK"},
                          Case{true, "", "pw", "UI_KLPASSUI_DOLOGIN"},
                          Case{true, "tabby", "", "UI_KLPASSUI_DOLOGIN_1"}}) {
        SCOPED_TRACE(c.tip);
        dialog->togLoginCheck->SetIsOn(c.agreed);
        dialog->inpLoginUserName->SetContent(c.name);
        dialog->inpLoginPassword->SetContent(c.password);
        dialog->DoLogin();
        EXPECT_EQ(Tip(), LocalizedUtil::ToLocalized(c.tip));
    }
    runner.RunFor(0.5);
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(KLPassUITest, AVerifiedLoginClosesTheDialogWithTheResult) {
    server.Answer(LOGIN, R"({"code":0,"data":{"open_id":"o-1","token":"t-1","id_card":true}})");
    KLPassUI* dialog = Open(KLPassUIType::Login);
    EXPECT_FALSE(dialog->togLoginCheck->IsOn()) << "the terms were never accepted";
    Tap(dialog->togLoginCheck->GetNode());
    Type(dialog->inpLoginUserName, "tabby");
    Type(dialog->inpLoginPassword, "secret");
    // One star for each of the six letters of "secret"; anything after them is not compared. The
    // form sent must still carry the plain password.
    EXPECT_EQ(dialog->inpLoginPassword->textComponent->Content().substr(0, 6), "******");
    Press(dialog, "KLPass/Login/LoginButton");
    RunUntil([&] { return opener->answers > 0; });
    ASSERT_EQ(opener->answers, 1);
    ASSERT_NE(opener->result, nullptr);
    // The server calls the field open_id, while the result handed to the opener calls it openid.
    EXPECT_EQ(opener->result->At("openid")->OptString(), "o-1");
    EXPECT_EQ(server.FormOf(LOGIN)["pwd"], "secret");
    EXPECT_TRUE(KLPassLogin::UserAgree()) << "an answered login stores the agreement";
    // The wait ended as soon as the opener was answered, so one more step lets the stack drop the
    // dialog.
    runner.Step();
    EXPECT_FALSE(Open());
}

TEST_F(KLPassUITest, AnUnverifiedLoginAsksForTheIdentityAndBackHandsNothing) {
    // With id_card false the login has succeeded, but the dialog moves to the identity panel and
    // holds the result back.
    server.Answer(VISITOR, R"({"code":0,"data":{"open_id":"o-2","token":"t-2","id_card":false}})");
    KLPassUI* dialog = Open(KLPassUIType::Login);
    Press(dialog, "KLPass/Login/QuickLogin");
    RunUntil([&] { return dialog->UIType() == KLPassUIType::BindCard; });
    EXPECT_TRUE(dialog->goBindCard->ActiveSelf());
    EXPECT_FALSE(dialog->goLogin->ActiveSelf());
    EXPECT_EQ(opener->answers, 0) << "the result waits for the dialog to close";

    // Back counts as giving up: the opener gets null although a login was received.
    Input::KeyDown(Input::BACK_KEY);
    runner.Step();
    Input::KeyUp(Input::BACK_KEY);
    runner.Step();
    EXPECT_FALSE(Open());
    EXPECT_EQ(opener->answers, 1);
    EXPECT_EQ(opener->result, nullptr);
}

TEST_F(KLPassUITest, TheCloseButtonHandsOverTheLoginOfTheDialog) {
    server.Answer(VISITOR, R"({"code":0,"data":{"open_id":"o-3","id_card":false}})");
    KLPassUI* dialog = Open(KLPassUIType::Login);
    dialog->DoQuickLogin();
    RunUntil([&] { return dialog->UIType() == KLPassUIType::BindCard; });
    // Unlike Back, the button hands over the login from the identity panel, even though no
    // identity was bound.
    Press(dialog, "KLPass/Close");
    EXPECT_FALSE(Open());
    ASSERT_EQ(opener->answers, 1);
    ASSERT_NE(opener->result, nullptr);
    EXPECT_EQ(opener->result->At("openid")->OptString(), "o-3");
}

TEST_F(KLPassUITest, ADialogDestroyedWithItsLayerHandsNothing) {
    Open(KLPassUIType::Login);
    // The dialog goes down with the stack, and the opener still has to be answered, once and with
    // null, or it would wait forever.
    Destroy(ModMenu::Ins()->GetNode());
    runner.Step();
    EXPECT_EQ(opener->answers, 1);
    EXPECT_EQ(opener->result, nullptr);
}

TEST_F(KLPassUITest, TheIdentityIsCheckedBeforeItIsSentAndAVerifiedOneCloses) {
    struct Case {
        const char* name;
        const char* number;
        const char* tip;
    };
    // A name of one character or in Latin letters fails. The numbers fail for having 17 digits,
    // for month 13 in 19901307 and for a leading 0.
    const Case cases[] = {
        {"", "110101199003071234", "请输入姓名"},
        {"张", "110101199003071234", "您输入的姓名不正确"},
        {"Zhang San", "110101199003071234", "您输入的姓名不正确"},
        {"张三", "", "请输入身份证号"},
        {"张三", "11010119900307123", "您输入的身份证号不正确"},
        {"张三", "110101199013071234", "您输入的身份证号不正确"},
        {"张三", "010101199003071234", "您输入的身份证号不正确"},
    };
    KLPassUI* dialog = Open(KLPassUIType::BindCard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        dialog->inpCardName->SetContent(c.name);
        dialog->inpCardID->SetContent(c.number);
        dialog->DoBindCard();
        // These tips are fixed Chinese text and not localization keys, so they are compared as
        // they stand.
        EXPECT_EQ(Tip(), c.tip);
    }
    runner.RunFor(0.5);
    EXPECT_EQ(server.Requests(), 0);

    // No login runs in this test, so the token that the request must carry is set by hand.
    KLPassLogin::Token = "t-9";
    server.Answer(BIND, R"({"code":0})");
    // Removes what the last row left, so that the fields hold only the typed text.
    dialog->inpCardName->SetContent("");
    dialog->inpCardID->SetContent("");
    Type(dialog->inpCardName, "欧阳娜娜");
    Type(dialog->inpCardID, "11010119900307123X");
    Press(dialog, "KLPass/BindCard/BindButton");
    RunUntil([&] { return !Open(); });
    EXPECT_FALSE(Open());
    EXPECT_EQ(Tip(), "实名注册成功");
    EXPECT_EQ(server.FormOf(BIND)["cardname"], "欧阳娜娜");
    EXPECT_EQ(server.FormOf(BIND)["cardid"], "11010119900307123X");
    EXPECT_EQ(server.FormOf(BIND)["token"], "t-9");
}

TEST_F(KLPassUITest, TheNamePatternCountsChineseCharactersNotBytes) {
    struct Case {
        std::string name;
        bool valid;
    };
    std::string twenty;
    // Twenty characters make the longest valid name. Each takes three bytes in UTF-8, 60 in all,
    // so counting bytes would put the limit in the wrong place.
    for (int i = 0; i < 20; ++i) {
        twenty += "猫";
    }
    // Names of 2 to 20 characters pass, with a middle dot allowed but no space. The last entry
    // holds the first two of the three bytes of 张, and such a broken character must not match.
    const Case cases[] = {
        {"张三", true},   {"欧阳·娜娜", true},    {"豈更", true},  // compatibility ideographs
        {twenty, true},   {twenty + "猫", false}, {"张", false},       {"张 三", false},
        {"Zhang", false}, {"张三😺", false},      {"\xE5\xBC", false},  // cut in half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KLPassUI::regName().Matches(c.name), c.valid) << c.name;
    }
    struct Card {
        const char* number;
        bool valid;
    };
    // The long form is 6 digits, a date and 4 more characters, as in 110101 19900307 123X; a final
    // X may be in either case, but A fails, and so does day 32. The short form has 15 digits and a
    // two-digit year, as in 110101 900307 123, and month 13 fails there too. Lengths of 14 and 19
    // fail.
    for (const Card& c : {Card{"11010119900307123X", true}, Card{"110101200012311234", true},
                          Card{"11010119900307123x", true}, Card{"110101199003321234", false},
                          Card{"11010119900307123A", false}, Card{"1101011990030712345", false},
                          Card{"110101900307123", true}, Card{"11010190030712", false},
                          Card{"110101901307123", false}}) {
        EXPECT_EQ(KLPassUI::regCard().Matches(c.number), c.valid) << c.number;
    }
}

TEST_F(KLPassUITest, WhenShownItFillsInTheStoredAccountAndTheBuildsOptions) {
    // Account and options are stored before Open, because the dialog reads them when it is shown.
    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERNAME, "tabby");
    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_PASSWORD, "secret");
    KLPassLogin::SetUserAgree(true);
    client->Config.Version = "2.3.4";
    client->Config.TypeName = "cn_base";
    client->Config.SupportQRCode = true;
    client->Config.TVMode = true;
    KLPassUI* dialog = Open(KLPassUIType::Register);
    EXPECT_TRUE(dialog->goRegister->ActiveSelf());
    EXPECT_FALSE(dialog->goLogin->ActiveSelf());
    EXPECT_TRUE(dialog->goArgeementTip->ActiveSelf());
    EXPECT_TRUE(dialog->togRegiserCheck->IsOn());
    // The login fields are filled in even though the dialog opened on the registration panel.
    EXPECT_EQ(dialog->inpLoginUserName->Content(), "tabby");
    EXPECT_EQ(dialog->inpLoginPassword->Content(), "secret");
    // Seven characters cover v2.3.4 and the line break; the rest of the text is left unchecked.
    EXPECT_EQ(dialog->txtVersion->Content().substr(0, 7), "v2.3.4\n");
    EXPECT_TRUE(dialog->txtTip->GetNode()->ActiveSelf());
    EXPECT_EQ(dialog->txtTip->Content(), KLPassLogin::LoginTip);
    EXPECT_TRUE(dialog->goFindPasswordButton->ActiveSelf());
    EXPECT_FALSE(dialog->goFeedBackBtn->ActiveSelf()) << "no feedback address";

    dialog->DoFindPassword();
    EXPECT_EQ(dialog->UIType(), KLPassUIType::FindPassword) << "in TV mode the panel shows";
    EXPECT_TRUE(dialog->goFindPassword->ActiveSelf());
    EXPECT_FALSE(dialog->goRegister->ActiveSelf());
    dialog->DoClose();
    runner.Step();

    // Only the build type changes between the two openings. It alone hides the agreement tip and
    // the password button, as QR code support and TV mode stay on.
    client->Config.TypeName = "cn_base_google";
    KLPassUI* store = Open(KLPassUIType::Register);
    EXPECT_FALSE(store->goArgeementTip->ActiveSelf());
    EXPECT_FALSE(store->goFindPasswordButton->ActiveSelf());
}

// The QR code in `image` reads as `text`: it is the picture of its code.
void ExpectCodeOf(const RawImage* image, const std::string& text) {
    ASSERT_NE(image->GetTexture(), nullptr);
    // Encoding the text again and comparing pictures avoids the need for a decoder. The texture
    // has to be at the code's own size; a scaled one would fail.
    std::optional<QRCode> code = QRCode::Encode(text);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(image->GetTexture()->Width(), code->PixelSize());
    EXPECT_EQ(image->GetTexture()->Pixels(), code->Pixels());
}

TEST_F(KLPassUITest, ThePasswordResetPanelShowsTheResetPageAsAQRCode) {
    // Opening directly on this panel has to draw the code too, without a call to DoFindPassword.
    KLPassUI* dialog = Open(KLPassUIType::FindPassword);
    EXPECT_TRUE(dialog->goFindPassword->ActiveSelf());
    ExpectCodeOf(dialog->imgQRCode, "https://account.test/ucenter/user/reset_password.html");
}

TEST_F(KLPassUITest, OnATelevisionTheAccountPageOpensAsAQRCodeThatTheBackKeyCloses) {
    client->Config.TVMode = true;
    KLPassLogin::OpenID = "o-1";
    KLPassLogin::OpenUserCenter();
    runner.RunFor(0.5);
    UIGroup* top = ModMenu::Ins()->TopGroup();
    ASSERT_NE(top, nullptr);
    // Fatal, because both items are indexed below: the shade comes first and the dialog second.
    ASSERT_EQ(top->Items().size(), 2u);
    EXPECT_EQ(top->Items()[0].Instance.Get()->Name(), "AlphaBg");
    auto* dialog = top->Items()[1].Instance.Get()->GetComponent<QRCodeDialog>();
    ASSERT_NE(dialog, nullptr);
    ExpectCodeOf(dialog->imgQRCode, KLPassLogin::UserCenterAddress());

    // A single press of Back has to remove both items, since they belong to one group.
    Input::KeyDown(Input::BACK_KEY);
    runner.Step();
    Input::KeyUp(Input::BACK_KEY);
    runner.Step();
    EXPECT_FALSE(Open()) << "the shade closes with the code";
}

TEST_F(KLPassUITest, ChineseShowsItsOwnNotice) {
    struct Case {
        LanguageEnum language;
        bool chinese;
    };
    // Only zh counts as Chinese here; zht is expected to show the other notice.
    for (const Case& c : {Case{LanguageEnum::zh, true}, Case{LanguageEnum::en, false},
                          Case{LanguageEnum::zht, false}}) {
        SCOPED_TRACE(LanguageName(c.language));
        Localization::Init(c.language);
        KLPassUI* dialog = Open(KLPassUIType::Login);
        EXPECT_EQ(dialog->goCNs.at(0)->ActiveSelf(), c.chinese);
        EXPECT_EQ(dialog->goENs.at(0)->ActiveSelf(), !c.chinese);
        // Closing in each round makes the next language start with a newly opened dialog.
        dialog->DoClose();
        runner.Step();
    }
    // The language is global, so it is set to English again for the tests that follow.
    Localization::Init(LanguageEnum::en);
}

TEST_F(KLPassUITest, ThePagesOpenInThePlatformsWebView) {
    // Set before opening, because the feedback button stays hidden without an address.
    client->Config.FeedbackURL = "https://feedback.test/form";
    KLPassUI* dialog = Open(KLPassUIType::About);
    EXPECT_TRUE(dialog->goAbout->ActiveSelf());
    Press(dialog, "KLPass/About/Terms");
    Press(dialog, "KLPass/About/Privacy");
    Press(dialog, "KLPass/About/Feedback");
    std::vector<std::string> opened;
    // Comparing the whole list checks the three addresses, their order and that no page was opened
    // twice.
    for (const auto& call : side->CallsOf(NativeModule::getFunc("openWebView"))) {
        opened.push_back(std::get<std::string>(call.args.at(0)));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://account.test/ucenter/user/license.html",
                                                "https://account.test/ucenter/user/privacy.html",
                                                "https://feedback.test/form"}));
}

TEST_F(KLPassUITest, WithoutAViewStackTheLoginFailsAtOnce) {
    Destroy(ModMenu::Ins()->GetNode());
    runner.Step();
    bool called = false;
    // Nothing runs between this call and the check below, so Show has to answer with null before
    // it returns.
    KLPassUI::Show(
        "app-7",
        [&](std::shared_ptr<JObject> result) {
            called = true;
            EXPECT_EQ(result, nullptr);
        },
        KLPassUIType::Login);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace tabby
