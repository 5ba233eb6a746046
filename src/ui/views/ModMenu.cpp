/*
 * Drives start-up and resource updates from the menu scene. Awake fixes the language, loads the
 * texts and starts the client, whose ready callback asks for the first update check. The updater
 * answers through the listener methods: a found patch moves hasPatch from 0 to 1, a later pass
 * report moves it to 2, and that restarts the game. The patch state and the time of the last pass
 * are static, so they outlast a single menu instance.
 */
#include "ui/views/ModMenu.h"

#include <memory>

#include "client/Client.h"
#include "client/NativeModule.h"
#include "client/NotificationModule.h"
#include "data/PlayerPrefsAES.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/text/Format.h"
#include "engine/time/TimeUtil.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"
#include "localization/LocalizedUtil.h"
#include "localization/UpdateManager.h"
#include "platform/DesktopPlatformSide.h"
#include "ui/round/GameController.h"

namespace tabby {

namespace {

constexpr const char* LANGUAGE_KEY = "lang";

// The languages a first start may take from the system; the others only when
// the player chose them.
bool StartsIn(LanguageEnum language) {
    switch (language) {
        case LanguageEnum::zh:
        case LanguageEnum::zht:
        case LanguageEnum::en:
        case LanguageEnum::kr:
        case LanguageEnum::jp:
            return true;
        default:
            return false;
    }
}

}  // namespace

LanguageEnum ModMenu::ChooseLanguage() {
    if (_runLanguage) {
        return *_runLanguage;
    }
    // Text that does not parse becomes unkonwn and counts as no choice, so the system's language
    // is tried next.
    LanguageEnum stored =
        ParseLanguage(PlayerPrefsAES::GetString(LANGUAGE_KEY)).value_or(LanguageEnum::unkonwn);
    if (stored != LanguageEnum::unkonwn) {
        return stored;
    }
    LanguageEnum system = Localization::SystemLang();
    return StartsIn(system) ? system : LanguageEnum::en;
}

void ModMenu::Awake() {
    UIMod<ModMenu>::Awake();
    // The language and the tables come before the client, because OnClientInited already turns a
    // text into its localized form.
    Localization::Init(ChooseLanguage());
    LString::LoadTables();
    StartClient();
}

// The services run on the desktop's platform side unless another one is
// installed. The client lives across scene loads: a scene loaded again without
// a restart keeps the one it has, already started.
void ModMenu::StartClient() {
    if (Client::Ins() != nullptr) {
        return;
    }
    if (PlatformSide::Current() == nullptr) {
        auto side = std::make_unique<DesktopPlatformSide>(Paths::DataDir());
        // The controller is looked up at each call, since the installed side can outlive the scene
        // that holds it.
        side->quitNote = [] {
            GameController* game = GameController::Ins();
            return game != nullptr ? game->LeaveNote() : LocalizedUtil::T("desktop_quit_kept");
        };
        PlatformSide::Install(std::move(side));
    }
    Client* client = Client::Create();
    // Needs the client's config, so it follows Create; it precedes Init because OnClientInited can
    // already ask for a check.
    UpdateManager::Init(client->Config.VersionCode, false);
    client->Init(OnClientInited);
}

void ModMenu::OnClientInited() {
    Client* client = Client::Ins();
    client->Native->InitLeaderboard();
    // The callback is static and not tied to an instance, so the menu may be gone when it runs.
    if (ModMenu* menu = Ins()) {
        menu->CheckUpdateIfNeed();
    }
    auto reminder = std::make_shared<NotificationInfo>();
    reminder->Message = LocalizedUtil::ToLocalized(LString::push_2);
    reminder->Time = {.Hour = REMINDER_HOUR, .Minute = 0, .Second = 0};
    client->Notification->AddRepeat(std::move(reminder));
}

void ModMenu::OnDestroy() {
    UIMod<ModMenu>::OnDestroy();
    LocalizedDict::Ins().UnLoad();
}

void ModMenu::OnApplicationPause(bool paused) {
    if (!paused && passUpdateTime != 0 && Client::IsInited()) {
        CheckUpdateIfNeed();
    }
}

void ModMenu::CheckUpdateIfNeed() {
    // Counted from the last pass, not from the last request: 10800 seconds after it is still too
    // early, 10801 is not. While the time is 0 the check goes through.
    if (TimeUtil::Timestamp() - passUpdateTime <= UPDATE_INTERVAL) {
        return;
    }
    Client* client = Client::Ins();
    JObject args;
    args.Set("appId", client->Config.OrbitAppID);
    args.Set("pkgType", client->Native->GetPkgType());
    args.Set("udid", client->Native->GetDeviceID());
    UpdateManager::CheckUpdate(client->Config.CheckUpdateURL.value_or(""), args, *this);
}

void ModMenu::OnPassUpdate() {
    // Stamped before a possible restart, so that a menu created within the interval skips its
    // check.
    passUpdateTime = TimeUtil::Timestamp();
    if (hasPatch == 1) {
        hasPatch = 2;
    }
    RestartIfUpdate();
}

void ModMenu::RestartIfUpdate() {
    if (hasPatch == 2) {
        // The restart destroys this module; the flag is cleared first so that the
        // new start does not restart again.
        hasPatch = 0;
        Client::Ins()->RestartGame();
    }
}

void ModMenu::OnFindMainUpdate(std::string /*info*/) {
    UpdateManager::GoToMainUpdate();
}

void ModMenu::OnFindPatchUpdate(std::string info, float size) {
    Log::Info(Format("Find patch: {0}, {1}", info, size));
    // Set before the download begins, so a pass report that follows finds 1 and moves it to 2.
    hasPatch = 1;
    UpdateManager::DownloadPatch();
}

void ModMenu::OnError(std::string error) {
    Log::Error("热更新出错: " + error);
}

}  // namespace tabby
