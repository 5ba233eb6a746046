#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "client/AccountServer.h"
#include "client/KLPassLogin.h"
#include "client/LoginModule.h"
#include "client/NativeFixture.h"
#include "client/NativeModule.h"
#include "data/PlayerPrefsAES.h"
#include "engine/scene/Screen.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "json/JObject.h"
#include "ui/dialogs/KLPassUI.h"
#include "ui/scenes/AccountDialogs.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/ViewLayers.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIGroup.h"

namespace tabby {
namespace {

// Operation 11 of the platform, under the name the recording side files it by.
constexpr const char* PLATFORM_LOGIN = "m11";

// A client started through its Init on the recording side, with an account
// service on the loopback.
class LoginModuleTest : public NativeFixture {
protected:
    LoginModuleTest() {
        // The address has to be in the environment before a test starts the client. `server` is a
        // member, so it already exists when this body runs.
        setenv("TABBY_ACCOUNT_SERVICE_URL", server.Url().c_str(), 1);
        // The stored account and the static flag outlive a client, so they are cleared for each
        // test; a name left behind would turn the account service on.
        PlayerPrefsAES::DeleteKey(KLPassLogin::KLPASS_USERNAME);
        PlayerPrefsAES::DeleteKey(KLPassLogin::KLPASS_PASSWORD);
        KLPassLogin::isBindCard = false;
    }
    ~LoginModuleTest() override { unsetenv("TABBY_ACCOUNT_SERVICE_URL"); }

    std::shared_ptr<PlatformDelegate> Delegate() const {
        // Init hands its delegate to the platform as the first argument of m1. Before Init there
        // is no such call, and the result is nullptr.
        auto calls = side->CallsOf("m1");
        return calls.empty() ? nullptr
                             : std::get<std::shared_ptr<PlatformDelegate>>(calls[0].args[0]);
    }
    // Starts the client and answers the platform's init with `answer`.
    void Start(const std::string& answer = "{}") {
        client->Init(nullptr);
        ASSERT_NE(Delegate(), nullptr);
        // Init waits for the platform under callback id 1. The answer is only taken up in the next
        // frame, hence the step after it.
        Delegate()->onCallback(1, answer);
        runner.Step();
    }
    // Steps frames until `done` or about five seconds of real time.
    template <class Done>
    void RunUntil(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            runner.Step();
            // The service answers in real time from outside the frame loop. Without the pause, all
            // 5000 frames could be over before the answer arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void RunUntilInited() {
        RunUntil([] { return Client::IsInited(); });
    }

    // The main view stack and the account dialog, as the game's scenes have them.
    static void BuildViews() {
        Screen::SetSize(1080, 1920);
        RegisterDialogTemplates();
        RegisterAccountDialogTemplates();
        BuildViewLayers();
    }
    // The account dialog on top of the main view stack, or nullptr.
    static KLPassUI* TopDialog() {
        UIGroup* top = ModMenu::Ins()->TopGroup();
        if (top == nullptr || top->Items().empty()) {
            return nullptr;
        }
        // Only the lowest view of the top group is looked at. A view of another kind also gives
        // nullptr, so nullptr means "no account dialog", not "no view".
        Node* view = top->Items().at(0).Instance.Get();
        return view != nullptr ? view->GetComponent<KLPassUI>() : nullptr;
    }
    // Call before Start. UseKelo is deliberately not set: the stored name alone has to switch the
    // account service on.
    void StoreAccount() {
        PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERNAME, "tabby");
        PlayerPrefsAES::SetString(KLPassLogin::KLPASS_PASSWORD, "secret");
        client->Config.KeloAppID = "kelo-app";
    }

    AccountServer server;
};

TEST_F(LoginModuleTest, ThePlatformsStartAnswerCarriesTheLoginData) {
    Start(R"({"LoginData":{"uid":"7"}})");
    ASSERT_TRUE(Client::IsInited());
    ASSERT_NE(client->Login->LoginData, nullptr);
    EXPECT_EQ(client->Login->LoginData->At("uid")->OptString(), "7");
    // This login came entirely from the platform; the account service was not asked.
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(LoginModuleTest, WithoutTheAccountServiceLoginGoesToThePlatform) {
    Start();
    std::shared_ptr<JObject> heard;
    client->Login->Login(true, [&](std::shared_ptr<JObject> result) { heard = result; });
    auto calls = side->CallsOf(PLATFORM_LOGIN);
    ASSERT_EQ(calls.size(), 1u);
    // The platform gets two arguments: a JSON text with the options and the callback id to answer
    // to. autoVisitor is the first argument of Login, and the device id is added to it.
    auto ext = JObject::Parse(std::get<std::string>(calls[0].args[0]));
    ASSERT_NE(ext, nullptr);
    EXPECT_TRUE(ext->At("autoVisitor")->OptBool(false));
    EXPECT_EQ(ext->At("deviceid")->OptString(), client->Native->GetDeviceID());

    // Answers with the id that the call carried, as the platform would. A fixed number would break
    // as soon as an earlier call took an id.
    Delegate()->onCallback(std::get<int32_t>(calls[0].args[1]), R"({"openid":"p-1"})");
    runner.Step();
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->At("openid")->OptString(), "p-1");

    client->Login->Logout();
    EXPECT_EQ(side->CallsOf("m12").size(), 1u);
    client->Login->OpenUserCenter();
    EXPECT_EQ(side->CallsOf("m15").size(), 1u);
}

TEST_F(LoginModuleTest, AStoredAccountNameTurnsTheAccountServiceOnAndTheStartWaitsForItsLogin) {
    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERNAME, "tabby");
    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_PASSWORD, "secret");
    // Switched off on purpose, so that finding it on after the start can only be due to the stored
    // name.
    client->Config.UseKelo = false;
    client->Config.KeloAppID = "kelo-app";
    server.Answer(LOGIN, R"({"code":0,"data":{"open_id":"o-1","token":"t","id_card":false}})");
    Start();
    EXPECT_TRUE(client->Config.UseKelo);
    // The platform has answered by now, so the login request is the only thing still holding up
    // the start.
    EXPECT_FALSE(Client::IsInited()) << "the start waits for the automatic login";
    RunUntilInited();
    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(server.FormOf(LOGIN)["appid"], "kelo-app");
    ASSERT_NE(client->Login->LoginData, nullptr);
    // The answer is reshaped on its way: the service's open_id arrives as openid, and a type is
    // added that tells this login from a platform one.
    EXPECT_EQ(client->Login->LoginData->At("type")->OptString(), "kelo");
    EXPECT_EQ(client->Login->LoginData->At("openid")->OptString(), "o-1");
    EXPECT_FALSE(KLPassLogin::isBindCard);

    bool called = false;
    // No views were built in this test. The callback still hears null within the call, and the
    // platform is not asked in their place.
    client->Login->Login(false, [&](std::shared_ptr<JObject> result) {
        called = true;
        EXPECT_EQ(result, nullptr);
    });
    EXPECT_TRUE(called);
    EXPECT_TRUE(side->CallsOf(PLATFORM_LOGIN).empty());
}

TEST_F(LoginModuleTest, AnUnverifiedAccountIsAskedForItsIdentityAfterTheStart) {
    BuildViews();
    StoreAccount();
    // The login succeeds, but id_card is false, which is what brings up the identity panel.
    server.Answer(LOGIN, R"({"code":0,"data":{"open_id":"o-1","token":"t","id_card":false}})");
    Start();
    RunUntilInited();
    ASSERT_TRUE(Client::IsInited());
    // The start does not wait for the panel, so some frames are needed after it for the dialog to
    // appear.
    runner.RunFor(0.5);
    KLPassUI* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr) << "the identity panel opened";
    EXPECT_EQ(dialog->UIType(), KLPassUIType::BindCard);
    EXPECT_TRUE(dialog->goBindCard->ActiveInHierarchy());
    EXPECT_FALSE(dialog->goLogin->ActiveInHierarchy());
    EXPECT_EQ(KLPassLogin::AppID, "kelo-app");
}

TEST_F(LoginModuleTest, AVerifiedAccountStartsWithoutADialog) {
    BuildViews();
    StoreAccount();
    // The same login as in the test before except for id_card, so the missing dialog is due to
    // that value alone.
    server.Answer(LOGIN, R"({"code":0,"data":{"open_id":"o-1","token":"t","id_card":true}})");
    Start();
    RunUntilInited();
    runner.RunFor(0.5);
    EXPECT_NE(client->Login->LoginData, nullptr);
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(LoginModuleTest, WithTheAccountServiceLoginOpensItsDialogAndHearsItsResult) {
    BuildViews();
    client->Config.UseKelo = true;
    client->Config.KeloAppID = "kelo-app";
    Start();
    ASSERT_TRUE(Client::IsInited());
    int answers = 0;
    std::shared_ptr<JObject> heard;
    client->Login->Login(false, [&](std::shared_ptr<JObject> result) {
        ++answers;
        heard = std::move(result);
    });
    runner.RunFor(0.5);
    KLPassUI* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->UIType(), KLPassUIType::Login);
    // Opening the dialog is not yet an answer; the caller hears nothing until the player has
    // logged in.
    EXPECT_EQ(answers, 0);

    server.Answer(LOGIN, R"({"code":0,"data":{"open_id":"o-5","token":"t","id_card":true}})");
    // DoLogin takes no arguments and reads what the dialog holds, so the box and both fields have
    // to be set first.
    dialog->togLoginCheck->SetIsOn(true);
    dialog->inpLoginUserName->SetContent("tabby");
    dialog->inpLoginPassword->SetContent("secret");
    dialog->DoLogin();
    RunUntil([&] { return answers > 0; });
    // The wait ends at the first answer, and this check makes sure that the callback was not run
    // twice.
    ASSERT_EQ(answers, 1);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->At("openid")->OptString(), "o-5");
    EXPECT_EQ(server.FormOf(LOGIN)["appid"], "kelo-app");
    EXPECT_TRUE(side->CallsOf(PLATFORM_LOGIN).empty());
}

TEST_F(LoginModuleTest, TheAccountServiceWithoutStoredCredentialsStartsAtOnceLoggedOut) {
    client->Config.UseKelo = true;
    // The same platform answer as in the first test. With the account service on, its LoginData is
    // ignored, and with no stored account there is no request to wait for either.
    Start(R"({"LoginData":{"uid":"7"}})");
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(client->Login->LoginData, nullptr);
    EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace tabby
