#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "localization/LanguageEnum.h"
#include "localization/UpdateListener.h"
#include "ui/views/UIMod.h"

namespace tabby {

// The main view stack of the menu scene (full-screen pages and dialogs), and the
// game's start-up: when created it settles the language, loads the text tables
// and starts the client services; once they are up it sets up the leaderboard,
// asks the resource updater for a check and registers the daily reminder. It
// also reacts to what the updater finds.
class ModMenu : public UIMod<ModMenu>, public UpdateListener {
public:
    // Updates are checked at most this often while the game runs.
    static constexpr std::int64_t UPDATE_INTERVAL = 10800;
    static constexpr int REMINDER_HOUR = 20;

    // For the whole process, not stored. Unix time of the updater's last "no
    // update needed"; 0 until then.
    static inline std::int64_t passUpdateTime = 0;
    // 0: no patch pending; 1: a patch is being fetched; 2: it is in place and
    // the game must restart.
    static inline std::int32_t hasPatch = 0;

    // A language for this run that stands in for the player's stored choice
    // (the command line's --lang); set before the first scene loads. None: the
    // stored choice decides.
    static void SetRunLanguage(std::optional<LanguageEnum> language) { _runLanguage = language; }
    // The run's language: the one set for the run, else the stored choice "lang"
    // (any language, letter case ignored), else the system's language if it is
    // Chinese, English, Korean or Japanese, else English.
    static LanguageEnum ChooseLanguage();

    void CheckUpdateIfNeed();
    void RestartIfUpdate();

    void OnPassUpdate() override;
    void OnFindMainUpdate(std::string info) override;
    void OnFindPatchUpdate(std::string info, float size) override;
    void OnPatchDownloadProgress(std::string /*patchName*/, float /*currentProgress*/,
                                 int /*currentPatch*/, int /*totalPatch*/) override {}
    void OnPatchDownloadFail(std::string /*error*/) override {}
    void OnPatchDownloadFinish() override {}
    void OnVerifyStart() override {}
    void OnVerifyFail() override {}
    void OnVerifySuccess() override {}
    void OnError(std::string error) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    // Coming back to the game checks for updates again once one has passed.
    void OnApplicationPause(bool paused) override;

private:
    static void StartClient();
    static void OnClientInited();

    static inline std::optional<LanguageEnum> _runLanguage;
};

}  // namespace tabby
