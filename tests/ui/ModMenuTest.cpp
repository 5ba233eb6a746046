/*
 * Checks the start-up module: its choice of language, the texts and client it brings up, and its
 * handling of update checks and patches. Starting the menu sets the language and creates the
 * client at once, but the client is ready only after the next frame, so tests that need it step
 * the runner first. Update state lives in static fields that outlast a menu, which is how a patch
 * survives until the restart. The tests observe the work through log counts, recorded platform
 * calls and the number of scene loads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/NotificationModule.h"
#include "data/PlayerPrefsAES.h"
#include "engine/base/LogWatch.h"
#include "engine/base/Paths.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/time/TimeUtil.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"
#include "localization/LocalizedUtil.h"
#include "platform/DesktopPlatformSide.h"
#include "ui/views/ModMenu.h"

namespace tabby {
namespace {

// Cleared before each test so the machine's own locale cannot leak in; the language cases then set
// LANG alone.
constexpr const char* LOCALE_VARIABLES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The desktop's platform side, noting which operations the game called.
class WatchedDesktop : public DesktopPlatformSide {
public:
    // `calls` is not owned and must outlive this side.
    explicit WatchedDesktop(std::vector<std::string>* calls)
        : DesktopPlatformSide(Paths::DataDir()), _calls(calls) {}
    // Notes the call, then lets the real desktop side answer it, so the client still starts
    // normally.
    PlatformResult Call(std::string_view method, PlatformArgs args) override {
        _calls->emplace_back(method);
        return DesktopPlatformSide::Call(method, std::move(args));
    }

private:
    std::vector<std::string>* _calls;
};

// A fresh start: no stored language, a system locale of the test's choosing,
// the shipped texts and client configuration.
class ModMenuTest : public ::testing::Test {
protected:
    // The stored language, the update fields and the platform side are shared by the whole
    // program, so each test begins by resetting them.
    ModMenuTest() {
        for (const char* variable : LOCALE_VARIABLES) {
            unsetenv(variable);
        }
        PlayerPrefsAES::DeleteKey("lang");
        ModMenu::passUpdateTime = 0;
        ModMenu::hasPatch = 0;
        _previousSide = PlatformSide::Install(std::make_unique<WatchedDesktop>(&platformCalls));
        engine.SetFrontEnd(&frontEnd);
    }
    ~ModMenuTest() override {
        // `frontEnd` is declared after `engine` and so is destroyed first; detaching it keeps the
        // engine from holding a dead pointer.
        engine.SetFrontEnd(nullptr);
        // Putting the old side back releases the watched one while `platformCalls` still exists.
        PlatformSide::Install(std::move(_previousSide));
        ModMenu::SetRunLanguage(std::nullopt);
        Localization::Init(LanguageEnum::unkonwn);
    }

    // The start-up module, as the first scene makes it.
    ModMenu* StartMenu() {
        menuNode = engine.CreateRoot("ModMenu");
        return menuNode->AddComponent<ModMenu>();
    }

    int Logged(const std::string& text) const { return _log.Count(text); }

    // The log line that an update check leaves here; counting it counts the checks.
    static constexpr const char* UPDATE_CHECK = "[UpdateManager] update check skipped";

    std::vector<std::string> platformCalls;
    Engine engine;
    HeadlessFrontEnd frontEnd;
    // Declared after `engine`, which it refers to.
    HeadlessRunner runner{engine};
    Node* menuNode = nullptr;

private:
    std::unique_ptr<PlatformSide> _previousSide;
    LogWatch _log;
};

TEST_F(ModMenuTest, TheStoredChoiceElseAStartLanguageOfTheSystemElseEnglish) {
    struct Case {
        std::optional<std::string> stored;
        const char* locale;
        LanguageEnum expected;
    };
    // Letter case in a stored value does not matter. A stored "fr" wins over a Japanese system,
    // while a French system with nothing stored starts in English.
    const std::vector<Case> cases{
        {"EN", "de_DE.UTF-8", LanguageEnum::en},
        {"zh", "en_US.UTF-8", LanguageEnum::zh},
        {"ZH", "en_US.UTF-8", LanguageEnum::zh},
        // A stored choice may be any language, not only those a start offers.
        {"fr", "ja_JP.UTF-8", LanguageEnum::fr},
        {std::nullopt, "fr_FR.UTF-8", LanguageEnum::en},
        {std::nullopt, "ru_RU.UTF-8", LanguageEnum::en},
        {std::nullopt, "ja_JP.UTF-8", LanguageEnum::jp},
        {std::nullopt, "ko_KR.UTF-8", LanguageEnum::kr},
        {std::nullopt, "zh_TW.UTF-8", LanguageEnum::zht},
        {std::nullopt, "C", LanguageEnum::en},
        // A stored value that names no language leaves it to the system.
        {"klingon", "zh_CN.UTF-8", LanguageEnum::zh},
        {"unkonwn", "ko_KR.UTF-8", LanguageEnum::kr},
    };
    for (const Case& c : cases) {
        setenv("LANG", c.locale, 1);
        if (c.stored) {
            PlayerPrefsAES::SetString("lang", *c.stored);
        } else {
            PlayerPrefsAES::DeleteKey("lang");
        }
        EXPECT_EQ(ModMenu::ChooseLanguage(), c.expected)
            << c.stored.value_or("(none)") << " on " << c.locale;
    }
    // The command line's language stands in for the stored one.
    PlayerPrefsAES::SetString("lang", "en");
    // Thai wins over the stored "en". The setting is static, so the destructor clears it for later
    // tests.
    ModMenu::SetRunLanguage(LanguageEnum::th);
    EXPECT_EQ(ModMenu::ChooseLanguage(), LanguageEnum::th);
}

TEST_F(ModMenuTest, TheStartSetsTheLanguageLoadsTheTablesAndStartsTheServices) {
    PlayerPrefsAES::SetString("lang", "fr");
    StartMenu();
    EXPECT_EQ(ModMenu::Ins(), menuNode->GetComponent<ModMenu>());
    EXPECT_EQ(Localization::Language(), LanguageEnum::fr);
    // One text from each table.
    EXPECT_EQ(LocalizedUtil::T(LString::KLPass_Login_Title), "Connexion");
    EXPECT_EQ(LocalizedUtil::T(LString::need_more_gem), "Pas assez de gemmes");
    EXPECT_EQ(LocalizedUtil::T(LString::MainBoard_Button_Text), "Jouer");
    ASSERT_NE(Client::Ins(), nullptr);
    EXPECT_FALSE(Client::IsInited());
    // The check waits for the client, so none has been made yet.
    EXPECT_EQ(Logged(UPDATE_CHECK), 0);

    // The platform answers "init" in the next frame; the client's modules then finish.
    runner.Step();
    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(std::count(platformCalls.begin(), platformCalls.end(), "initLeaderboard"), 1);
    EXPECT_EQ(Logged(UPDATE_CHECK), 1);
    const auto& reminders = Client::Ins()->Notification->RepeatDayMessage;
    // One daily reminder, at 20:00:00, with its message in the language chosen above.
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0]->Title, "");
    EXPECT_EQ(reminders[0]->Message, LocalizedUtil::T(LString::push_2));
    EXPECT_EQ(reminders[0]->Message,
              "Les chats s'ennuient de toi ! Reviens pour une petite partie.");
    EXPECT_EQ(reminders[0]->Time.Hour, 20);
    EXPECT_EQ(reminders[0]->Time.Minute, 0);
    EXPECT_EQ(reminders[0]->Time.Second, 0);

    // The texts go with the module.
    engine.Destroy(menuNode);
    EXPECT_TRUE(LocalizedDict::Ins().Dict.empty());
}

TEST_F(ModMenuTest, ASceneLoadedAgainKeepsTheClientItHas) {
    Scenes::Register("Menu", [this] { StartMenu(); });
    Scenes::Load("Menu");
    runner.Step();
    Client* client = Client::Ins();
    ASSERT_TRUE(Client::IsInited());
    Scenes::Load("Menu");
    runner.Step();
    // The second load makes a new menu module, but the client stays the same object and is not
    // initialised twice.
    EXPECT_EQ(Client::Ins(), client);
    EXPECT_EQ(std::count(platformCalls.begin(), platformCalls.end(), "initLeaderboard"), 1);
    // The new module loaded the texts again.
    EXPECT_FALSE(LocalizedDict::Ins().Dict.empty());
}

TEST_F(ModMenuTest, UpdatesAreCheckedOnlyThreeHoursAfterTheLastPass) {
    ModMenu* menu = StartMenu();
    runner.Step();
    ASSERT_TRUE(Client::IsInited());
    int before = Logged(UPDATE_CHECK);
    std::int64_t now = TimeUtil::Timestamp();
    // The clock is fixed so that a passing second cannot tip the boundary below.
    TimeUtil::SetNowForTest(now);
    // Exactly 10800 seconds, three hours, since the last pass is not yet enough; one second later
    // the gap is 10801 and the check runs.
    ModMenu::passUpdateTime = now - 10800;
    menu->CheckUpdateIfNeed();
    EXPECT_EQ(Logged(UPDATE_CHECK), before);
    TimeUtil::SetNowForTest(now + 1);
    menu->CheckUpdateIfNeed();
    EXPECT_EQ(Logged(UPDATE_CHECK), before + 1);

    // Coming back to the game checks again once an update check has passed.
    ModMenu::passUpdateTime = 1;
    engine.RaisePause(true);
    // Going into the background checks nothing; only the return does.
    EXPECT_EQ(Logged(UPDATE_CHECK), before + 1);
    engine.RaisePause(false);
    EXPECT_EQ(Logged(UPDATE_CHECK), before + 2);
    // Never before one has.
    ModMenu::passUpdateTime = 0;
    // On a return, 0 means that no check has passed yet. Taken as a plain time it would look long
    // overdue, so it needs its own case.
    engine.RaisePause(false);
    EXPECT_EQ(Logged(UPDATE_CHECK), before + 2);
}

TEST_F(ModMenuTest, APatchFoundThenPassedRestartsTheGameOnce) {
    int menuLoads = 0;
    Scenes::Register("Menu", [this, &menuLoads] {
        ++menuLoads;
        StartMenu();
    });
    Scenes::Load("Menu");
    runner.Step();
    ModMenu* menu = ModMenu::Ins();
    Client* first = Client::Ins();

    // A pass with no patch pending restarts nothing.
    menu->OnPassUpdate();
    EXPECT_EQ(menuLoads, 1);
    // The second may turn between the pass and this line, hence the allowance of 1.
    EXPECT_GE(ModMenu::passUpdateTime, TimeUtil::Timestamp() - 1);

    menu->OnFindPatchUpdate("patch_3", 1.5f);
    EXPECT_EQ(ModMenu::hasPatch, 1);
    EXPECT_EQ(Logged("Find patch: patch_3, 1.5"), 1);
    // A patch is now pending, but the pass made before it was found does not count, so nothing
    // restarts yet.
    menu->RestartIfUpdate();
    EXPECT_EQ(menuLoads, 1);

    menu->OnPassUpdate();
    // The scene is loaded within the call itself, without another frame.
    EXPECT_EQ(menuLoads, 2);
    EXPECT_EQ(ModMenu::hasPatch, 0);
    // The whole game started again, with a new client.
    EXPECT_NE(ModMenu::Ins(), menu);
    // The restart replaced both objects, so the old pointers are only compared and must not be
    // used.
    EXPECT_NE(Client::Ins(), first);
    runner.Step();
    // The restart cleared the pending patch, so another pass cannot start the game over again and
    // again.
    ModMenu::Ins()->OnPassUpdate();
    ModMenu::Ins()->RestartIfUpdate();
    EXPECT_EQ(menuLoads, 2);
}

TEST_F(ModMenuTest, UpdateErrorsAreOnlyLogged) {
    ModMenu* menu = StartMenu();
    menu->OnError("index unreadable");
    menu->OnPatchDownloadFail("disk full");
    menu->OnVerifyFail();
    EXPECT_EQ(Logged("热更新出错: index unreadable"), 1);
    // Neither field has moved from the fixture's reset: an error counts neither as a found patch
    // nor as a passed check.
    EXPECT_EQ(ModMenu::hasPatch, 0);
    EXPECT_EQ(ModMenu::passUpdateTime, 0);
}

}  // namespace
}  // namespace tabby
