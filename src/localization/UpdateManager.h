#pragma once

#include <memory>
#include <string>

#include "json/JObject.h"
#include "localization/UpdateListener.h"

namespace tabby {

// The resource updater. The game starts it switched off: a check returns at
// once and reports nothing, so no patch is ever installed and the override
// directory is only read. Main thread only.
class UpdateManager {
public:
    // The local patch version; -1: none.
    static constexpr int PatchVersionCode = -1;

    // This build has no update service: switched on or off, checks report nothing.
    static void Init(int versionCode, bool enable);
    // Asks `url` whether an update is due for the installation `args` describes
    // and reports to `listener`; here it only logs the request.
    static void CheckUpdate(const std::string& url, const JObject& args, UpdateListener& listener);
    // After OnFindMainUpdate: the player goes to the new main package.
    static void GoToMainUpdate();
    // After OnFindPatchUpdate: the patch is fetched.
    static void DownloadPatch();
};

}  // namespace tabby
