/*
 * Every function here only writes a line to the log: no request is sent, no file is touched and no
 * listener is called, so a caller that waits for OnFindMainUpdate or OnFindPatchUpdate before
 * going on never hears one.
 */
#include "localization/UpdateManager.h"

#include "engine/base/Log.h"
#include "engine/net/Http.h"

namespace tabby {

void UpdateManager::Init(int versionCode, bool enable) {
    Log::Info("[UpdateManager] version " + std::to_string(versionCode) +
              (enable ? ", updating on" : ", updating off"));
}

void UpdateManager::CheckUpdate(const std::string& url, const JObject& /*args*/,
                                UpdateListener& /*listener*/) {
    Log::Info("[UpdateManager] update check skipped: '" + Http::LoggedAddress(url) + "'");
}

void UpdateManager::GoToMainUpdate() {
    Log::Info("[UpdateManager] no main-package update in this build");
}

void UpdateManager::DownloadPatch() {
    Log::Info("[UpdateManager] no patch download in this build");
}

}  // namespace tabby
