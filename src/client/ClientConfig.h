#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

// The configuration of the client services, in two layers:
//  - fixed values shipped in the encrypted resource "ClientConfig" (Version down
//    to OrbitAppID), set once by Load;
//  - three sections filled while the game runs: NativeConfig from the platform
//    side's answer to its start, ServerConfig from the game service, ThirdConfig
//    from the platform's "Config.Update" events. A key is looked up in
//    ThirdConfig, then ServerConfig, then NativeConfig, and after every section
//    update the fields from SupportFeedback on are read again.
class ClientConfig {
public:
    static constexpr const char* RESOURCE = "ClientConfig";
    static constexpr const char* KEY_RESOURCE = "DESKey";

    // From the resource.
    std::string Version;
    int VersionCode = 0;
    bool TVMode = false;
    bool Log = false;
    bool ShowFPS = false;
    std::string OrbitAppID;

    // From the sections.
    bool SupportFeedback = true;
    bool SupportUserCenter = true;
    bool SupportCDKey = false;
    bool SupportQRCode = false;
    bool SupportShare = true;
    bool SupportLeaderboard = false;
    bool SupportSNS = false;
    bool SupportMoreGame = false;
    bool SupportScan = false;
    std::optional<std::string> CheckUpdateURL;
    std::optional<std::string> FeedbackURL;
    std::string ShareURL;
    std::string TypeName = "test";
    bool CanAutoLogin = false;
    bool SupportQuit = false;
    bool SupportReview = false;
    bool UseKelo = false;
    std::string KeloAppID;
    bool IsVeriduze = false;
    bool IsConnectSNS = false;
    bool show_store_ad = false;
    // An interstitial after every n-th level-up; -1 after every one, 0 never.
    int ShowInterTimes = 2;
    // Null when no section has it.
    std::shared_ptr<JArray> AdHideTime;

    // Raised after every section update, also one without an object.
    Event<> OnChange;

    std::shared_ptr<JObject> NativeConfig = std::make_shared<JObject>();
    std::shared_ptr<JObject> ServerConfig = std::make_shared<JObject>();
    std::shared_ptr<JObject> ThirdConfig = std::make_shared<JObject>();

    // Reads the resource "ClientConfig": Base64 text of the DES-CBC (PKCS#7)
    // encryption of a JSON object, key and IV from the key resource "DESKey".
    // Throws SetupError naming the resource and what failed when it is missing,
    // not Base64, does not decrypt with the key, or is not a JSON object: the
    // client services cannot start without it.
    static ClientConfig Load();

    // Takes the resource fields from the decrypted object.
    void Set(const JObject& data);

    // The key from the first section where it is present and not null; a none
    // token when no section has it.
    JTokenPtr operator[](std::string_view name) const;

    // Merge `config` (when given) into the section and read the fields again;
    // OnChange is raised in every case.
    void UpdateNativeConfig(const std::shared_ptr<JObject>& config);
    void UpdateServerConfig(const std::shared_ptr<JObject>& config);
    void UpdateThirdConfig(const std::shared_ptr<JObject>& config);

    // Reads the section fields again; a field keeps its value when no section
    // has its key, except AdHideTime, which then becomes null.
    void Update();

    // "TVMode", "Log", "ShowFPS" and "OrbitAppID".
    std::shared_ptr<JObject> ToJson() const;

private:
    void UpdateSection(JObject& section, const std::shared_ptr<JObject>& config);
    bool ReadBool(std::string_view name, bool current) const;
    std::string ReadString(std::string_view name, std::string_view current) const;
};

}  // namespace tabby
