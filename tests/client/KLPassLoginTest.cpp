/*
 * Drives the KLPassLogin calls against a test server with prepared answers and checks both ends of
 * each exchange. A test sets an answer for a path, starts the call, lets frames run until the
 * callback has come, then looks at the object handed back, the stored credentials, the tip shown
 * to the player and the form the server received. Login state is static (Token, OpenID,
 * isBindCard) or kept in PlayerPrefsAES, so cases set what they depend on before calling.
 * Timeouts, a missing service address, log contents and the user center address are covered too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "client/AccountFixture.h"
#include "client/KLPassRequests.h"
#include "engine/base/Log.h"

namespace tabby {
namespace {

class KLPassLoginTest : public AccountFixture {
protected:
    // The tip layer has to exist before a call fails, because the tests read the failure message
    // back through Tip.
    KLPassLoginTest() { AddTipLayer(); }
};

TEST_F(KLPassLoginTest, ALoginSendsItsFormAndKeepsWhatTheServiceAnswers) {
    server.Answer(LOGIN, R"({"code":0,"data":{"username":"tabby","password":"new-pw",)"
                         R"("open_id":"o-1","token":"t-1","id_card":true}})");
    // The password sent is "pw" while the answer carries "new-pw"; the stored one must be the
    // service's. The type and appid checked in the result are not part of the answer, so the
    // client adds them.
    auto result = Result([](auto cb) { KLPassLogin::Login("tabby", "pw", cb); });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->At("type")->OptString(), "kelo");
    EXPECT_EQ(result->At("appid")->OptString(), "app-7");
    EXPECT_EQ(result->At("openid")->OptString(), "o-1");
    EXPECT_EQ(result->At("token")->OptString(), "t-1");
    EXPECT_TRUE(KLPassLogin::isBindCard);
    EXPECT_EQ(KLPassLogin::Username(), "tabby");
    EXPECT_EQ(KLPassLogin::Password(), "new-pw");

    Form form = server.FormOf(LOGIN);
    EXPECT_EQ(form["username"], "tabby");
    EXPECT_EQ(form["pwd"], "pw");
    EXPECT_EQ(form["appid"], "app-7");
    EXPECT_EQ(form["version"], "1000000");
    EXPECT_EQ(form["device"], client->Native->GetDeviceID());
    // Equality alone would also hold for two empty ids.
    EXPECT_FALSE(form["device"].empty());
}

TEST_F(KLPassLoginTest, AnAnswerKeepsTheStoredValuesItDoesNotCarry) {
    struct Case {
        const char* name;
        const char* body;
    };
    // All four answers have code 0, so each login succeeds and gives a result. What differs is how
    // the stored values are missing: an absent key, no data, an array for data, or a number and a
    // null where texts belong.
    const Case cases[] = {
        {"no password", R"({"code":0,"data":{"username":"tabby","open_id":"o"}})"},
        {"no data", R"({"code":0})"},
        {"data of another kind", R"({"code":0,"data":[1,2]})"},
        {"values of another kind", R"({"code":0,"data":{"username":5,"password":null}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew for each case, so a value lost in one case cannot affect the next.
        PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERNAME, "tabby");
        PlayerPrefsAES::SetString(KLPassLogin::KLPASS_PASSWORD, "secret");
        server.Answer(LOGIN, c.body);
        auto result = Result([](auto cb) { KLPassLogin::Login("tabby", "secret", cb); });
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(KLPassLogin::Username(), "tabby");
        EXPECT_EQ(KLPassLogin::Password(), "secret");
        // None of the answers carries id_card, which counts as not bound.
        EXPECT_FALSE(KLPassLogin::isBindCard);
    }
}

TEST_F(KLPassLoginTest, FailuresShowWhyAndGiveNothing) {
    struct Case {
        const char* name;
        const char* body;
        int status;
        const char* tip;
    };
    // The code decides when the request went through: the service's own msg is shown if there is
    // one, otherwise a general text, which also covers a body that is not JSON. The last row says
    // code 0 but has status 500, so the status wins and the text ending in _1 appears.
    const Case cases[] = {
        {"refused with a message", R"({"code":3,"msg":"Wrong password"})", 200, "Wrong password"},
        {"refused without one", R"({"code":3})", 200, "GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK"},
        {"no JSON", "<html>", 200, "GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK"},
        {"server error", R"({"code":0})", 500, "GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer(LOGIN, c.body, c.status);
        EXPECT_EQ(Result([](auto cb) { KLPassLogin::Login("tabby", "pw", cb); }), nullptr);
        EXPECT_EQ(Tip(), c.tip);
    }
}

TEST_F(KLPassLoginTest, WithoutAServiceAddressALoginFailsAtOnce) {
    unsetenv("TABBY_ACCOUNT_SERVICE_URL");
    EXPECT_EQ(Result([](auto cb) { KLPassLogin::Login("tabby", "pw", cb); }), nullptr);
    EXPECT_EQ(Tip(), "GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK_1");
    EXPECT_EQ(server.Requests(), 0);

    // The player sees only the general failure text; posting directly shows the precise reason
    // that the request layer gives, which names both places where the address can be set.
    std::optional<std::string> error;
    KLPassRequests::Ins()->Post("/ucenter/user/login", {},
                                [&](std::optional<std::string> e, HttpResult) { error = e; });
    runner.Step();
    EXPECT_EQ(error,
              "the account service has no address: set \"AccountServiceURL\" in "
              "assets/deploy.json or the variable TABBY_ACCOUNT_SERVICE_URL");
}

TEST_F(KLPassLoginTest, ARequestWithoutAnAnswerIsGivenUpAfterTwentySeconds) {
    std::optional<std::string> error;
    KLPassRequests::Ins()->Post(
        "/ucenter/user/slow", {},
        [&](std::optional<std::string> e, HttpResult) { error = e.value_or("(none)"); });
    // Stops one second short of the limit, where the callback must not have run yet, then goes 0.1
    // seconds past it.
    runner.RunFor(KLPassRequests::TIMEOUT_SECONDS - 1);
    EXPECT_FALSE(error.has_value());
    runner.RunFor(1.1);
    EXPECT_EQ(error, "TimeOut");
    server.Release();
}

TEST_F(KLPassLoginTest, AutoLoginUsesTheStoredCredentialsOrSendsNothing) {
    bool called = false;
    // The callback runs inside AutoLogin itself, before any frame is stepped, so callers must be
    // ready to be answered during the call.
    KLPassLogin::AutoLogin([&](std::shared_ptr<JObject> result) {
        called = true;
        EXPECT_EQ(result, nullptr);
    });
    EXPECT_TRUE(called) << "without credentials the answer comes at once";
    // Frames are run before counting, since a request sent by mistake might reach the server only
    // later.
    runner.Run(3);
    EXPECT_EQ(server.Requests(), 0);

    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERNAME, "tabby");
    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_PASSWORD, "secret");
    server.Answer(LOGIN, R"({"code":0,"data":{"token":"t"}})");
    // The same call now posts to the login path, with the stored name and password as its form.
    EXPECT_NE(Result([](auto cb) { KLPassLogin::AutoLogin(cb); }), nullptr);
    EXPECT_EQ(server.FormOf(LOGIN)["username"], "tabby");
    EXPECT_EQ(server.FormOf(LOGIN)["pwd"], "secret");
}

TEST_F(KLPassLoginTest, VisitorLoginAndRegisterPostTheirForms) {
    server.Answer(VISITOR, R"({"code":0,"data":{"username":"visitor1","password":"v"}})");
    server.Answer(REGISTER, R"({"code":0,"data":{}})");
    EXPECT_NE(Result([](auto cb) { KLPassLogin::QuickLogin(cb); }), nullptr);
    EXPECT_EQ(KLPassLogin::Username(), "visitor1");
    Form visitor = server.FormOf(VISITOR);
    // The exact size keeps extra fields out: a visitor has no name or password to send, and gets
    // both from the answer.
    EXPECT_EQ(visitor.size(), 3u);
    EXPECT_EQ(visitor["appid"], "app-7");
    EXPECT_EQ(visitor["version"], "1000000");

    // An empty data object is still a success, so the result is an object and not null.
    EXPECT_NE(Result([](auto cb) { KLPassLogin::Register("newcat", "pass12", cb); }), nullptr);
    Form registered = server.FormOf(REGISTER);
    EXPECT_EQ(registered["username"], "newcat");
    EXPECT_EQ(registered["pwd"], "pass12");
}

TEST_F(KLPassLoginTest, BindCardSendsTheTokenAndReportsTheVerdict) {
    struct Case {
        const char* name;
        const char* body;
        bool bound;
        const char* tip;
    };
    // The verified case runs first, so the refusals after it also show isBindCard going back from
    // true to false. The fixed text stands in whenever the answer offers no message, whether it is
    // a bare code or no JSON at all.
    const Case cases[] = {
        {"verified", R"({"code":0})", true, ""},
        {"refused", R"({"code":2,"msg":"No such person"})", false, "No such person"},
        {"refused without a message", R"({"code":2})", false, "实名认证失败"},
        {"no JSON", "oops", false, "实名认证失败"},
    };
    // Set directly, as no login runs in this test; the form checked at the end must carry it.
    KLPassLogin::Token = "t-9";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer(BIND, c.body);
        // Empty until the callback comes, so a verdict of false is not mistaken for no answer yet.
        std::optional<bool> bound;
        KLPassLogin::BindCard("张三", "110101199003071234", [&](bool ok) { bound = ok; });
        RunUntil([&] { return bound.has_value(); });
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(KLPassLogin::isBindCard, c.bound);
        EXPECT_EQ(Tip(), c.tip);
    }
    Form form = server.FormOf(BIND);
    EXPECT_EQ(form["cardname"], "张三");
    EXPECT_EQ(form["cardid"], "110101199003071234");
    EXPECT_EQ(form["token"], "t-9");
}

TEST_F(KLPassLoginTest, TheLogNeverCarriesAPasswordATokenOrACardNumber) {
    client->Config.Log = true;
    // The secrets differ from call to call, so one found in the log points to the call that wrote
    // it. The refusal for BindCard repeats the card number in its msg, which means that the
    // service's messages cannot be logged as they come either.
    server.Answer(LOGIN, R"({"code":0,"data":{"password":"pw-from-server","token":"tok-XYZ"}})");
    server.Answer(REGISTER, R"({"code":0,"data":{"password":"reg-pw-answer","token":"tok-REG"}})");
    server.Answer(VISITOR, R"({"code":0,"data":{"password":"visitor-pw","token":"tok-VIS"}})");
    server.Answer(BIND, R"({"code":1,"msg":"110101199003071234 refused"})");
    Result([](auto cb) { KLPassLogin::Login("tabby", "hunter2-secret", cb); });
    Result([](auto cb) { KLPassLogin::Register("newcat", "register-secret", cb); });
    Result([](auto cb) { KLPassLogin::QuickLogin(cb); });
    // Starts as true because the prepared answer is a refusal: the change to false is the sign
    // that the callback has run.
    bool bound = true;
    KLPassLogin::BindCard("张三", "110101199003071234", [&](bool ok) { bound = ok; });
    RunUntil([&] { return !bound; });

    std::ifstream in(Log::FilePath());
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The expected lines are looked for first. Without them, an empty or unwritten log would pass
    // the search for secrets below.
    for (const char* line :
         {"[KLPass] Login: Username=tabby", "[KLPass] Register: Username=newcat",
          "[KLPass] QuickLogin: AppID=app-7", "[KLPass] BindCard: ", "[KLPass] OnLogin: "}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    for (const char* secret :
         {"hunter2-secret", "pw-from-server", "tok-XYZ", "register-secret", "reg-pw-answer",
          "tok-REG", "visitor-pw", "tok-VIS", "110101199003071234"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

TEST_F(KLPassLoginTest, TheTermsCountAsAcceptedOnlyWhenStoredSo) {
    EXPECT_FALSE(KLPassLogin::UserAgree()) << "never stored";
    KLPassLogin::SetUserAgree(true);
    EXPECT_TRUE(KLPassLogin::UserAgree());
    KLPassLogin::SetUserAgree(false);
    EXPECT_FALSE(KLPassLogin::UserAgree());
    struct Case {
        const char* stored;
        bool agreed;
    };
    // The stored text is compared without regard to case but otherwise exactly: "TRUE" counts,
    // while "True " with its trailing space does not. Anything else, the empty text included,
    // means not accepted.
    for (const Case& c : {Case{"true", true}, Case{"TRUE", true}, Case{"yes", false},
                          Case{"", false}, Case{"True ", false}}) {
        PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERAGREE, c.stored);
        EXPECT_EQ(KLPassLogin::UserAgree(), c.agreed) << c.stored;
    }
}

// Percent-decoding, to read the address back.
std::string Decode(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the sign: in "%41" the index 0 + 2 is below the size 3, so
        // 0x41 becomes 'A' and the loop moves on by three. A cut-off "%4" is copied as it stands.
        // Digits that are not hex can make stoi throw, which fails the test.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

TEST_F(KLPassLoginTest, TheUserCenterAddressCarriesItsDataEscaped) {
    // The name holds characters that mean something in an address: unescaped, & would start
    // another parameter and # would end the query.
    PlayerPrefsAES::SetString(KLPassLogin::KLPASS_USERNAME, "cat&next=https://evil.test#x y");
    KLPassLogin::OpenID = "o/1?";
    KLPassLogin::Token = "t+1=";
    std::string address = KLPassLogin::UserCenterAddress();
    const std::string prefix = "https://account.test/user/my.html?data=";
    // Fatal on purpose: with an address shorter than the prefix, the substr below would throw.
    ASSERT_EQ(address.substr(0, prefix.size()), prefix);
    std::string data = address.substr(prefix.size());
    // Allows only the unreserved characters of a URL and the percent sign. A bare + from the token
    // would be caught here, which matters because many form decoders read it as a space.
    EXPECT_EQ(data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-_.~%"),
              std::string::npos)
        << data;
    auto json = JObject::Parse(Decode(data));
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->At("username")->OptString(), "cat&next=https://evil.test#x y");
    EXPECT_EQ(json->At("openid")->OptString(), "o/1?");
    EXPECT_EQ(json->At("token")->OptString(), "t+1=");
    EXPECT_EQ(json->At("appid")->OptString(), "app-7");
    EXPECT_EQ(json->At("device")->OptString(), client->Native->GetDeviceID());
    // The fallback is true, so a missing redirect fails as well; the key must be there and hold
    // false.
    EXPECT_FALSE(json->At("redirect")->OptBool(true));
}

}  // namespace
}  // namespace tabby
