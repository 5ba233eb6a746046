/*
 * Loads the encrypted client configuration and later combines it with settings that arrive from
 * the native, server and third sections. Load obtains the key, picks a resource that decrypts, and
 * fills the fixed fields through Set. Each later section update merges into its own JSON object,
 * recomputes the derived fields from all the sections together and then tells the listeners.
 * Failures while loading end in a SetupError that names the resource, whereas settings absent from
 * the sections mostly leave the fields as they were.
 */
#include "client/ClientConfig.h"

#include <stdexcept>
#include <string>

#include "client/OrbitCenter.h"
#include "data/KeyResource.h"
#include "engine/base/Crypto.h"
#include "engine/base/Paths.h"
#include "engine/base/SetupError.h"
#include "engine/resources/DirectoryAssetSource.h"
#include "engine/resources/Resources.h"
#include "json/JToken.h"
#include "localization/UResources.h"

namespace tabby {

namespace {

// Marked noreturn so that LoadKey may end in its catch block without returning a key.
[[noreturn]] void FailLoad(std::string_view what) {
    throw SetupError("cannot load the client configuration \"" +
                     std::string(ClientConfig::RESOURCE) + "\": " + std::string(what));
}

// Returns a view into the given text, which must outlive it. For two spaces, "abc" and a newline,
// first is 2 and the last kept index is 4, so the length is 3. A text of nothing but white space
// gives an empty view.
std::string_view TrimmedText(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

CipherKey LoadKey() {
    try {
        // Key errors are caught as runtime_error and raised again as SetupError, the type that
        // Client::Create promises its callers.
        return KeyResource::Load(ClientConfig::KEY_RESOURCE, Crypto::DES_BLOCK);
    } catch (const std::runtime_error& error) {
        FailLoad(error.what());
    }
}

// The configuration object of the resource's text, or nullptr with `fault` set.
std::shared_ptr<JObject> Decrypt(std::string_view text, const CipherKey& key, std::string& fault) {
    // Each stage has its own message, and `fault` is written only on failure. Load's check of an
    // override relies on this: an untouched `fault` means that the text was accepted.
    auto cipher = Crypto::Base64Decode(TrimmedText(text));
    if (!cipher) {
        fault = "its text is not Base64";
        return nullptr;
    }
    auto plain = Crypto::DesCbcDecrypt(*cipher, key.key, key.iv);
    if (!plain) {
        fault = std::string("it does not decrypt with the key resource \"") +
                ClientConfig::KEY_RESOURCE + "\"; encrypt it again with that key";
        return nullptr;
    }
    std::shared_ptr<JObject> data = JObject::OptParse(*plain, nullptr);
    if (data == nullptr) {
        fault = "its decrypted text is not a JSON object";
    }
    return data;
}

}  // namespace

ClientConfig ClientConfig::Load() {
    // The key comes first because the check passed to UResources::Load already decrypts with it.
    // Without a key, loading fails before any resource is looked for.
    CipherKey key = LoadKey();
    // An override that cannot be read is set aside for the shipped configuration.
    auto resource = UResources::Load<TextAsset>(RESOURCE, [&key](const TextAsset& text) {
        std::string fault;
        Decrypt(text.Text(), key, fault);
        return fault;
    });
    if (resource == nullptr) {
        // The build encrypts the shipped configuration into its generated files.
        resource = std::dynamic_pointer_cast<const TextAsset>(Resources::LoadFrom(
            DirectoryAssetSource(Paths::GeneratedDir()), RESOURCE, AssetType::Text));
    }
    if (resource == nullptr) {
        FailLoad("the resource is missing; the build makes it from assets/ClientConfig.plain.json");
    }
    std::string fault;
    // Decrypts again even if the check above accepted the text: that check hands back only the
    // fault, and a resource from the generated directory has not passed through it.
    std::shared_ptr<JObject> data = Decrypt(resource->Text(), key, fault);
    if (data == nullptr) {
        FailLoad(fault);
    }
    ClientConfig config;
    config.Set(*data);
    return config;
}

// These fields come from the shipped or overriding resource alone. Update does not assign them, so
// a section that names "TVMode" leaves the field unchanged.
void ClientConfig::Set(const JObject& data) {
    Version = data["Version"]->OptString();
    VersionCode = data["VersionCode"]->OptInt(0);
    TVMode = data["TVMode"]->OptBool(false);
    Log = data["Log"]->OptBool(false);
    ShowFPS = data["ShowFPS"]->OptBool(false);
    OrbitAppID = data["OrbitAppID"]->OptString();
}

JTokenPtr ClientConfig::operator[](std::string_view name) const {
    // The third section wins over the server section, and that over the native one. A name valid
    // in both server and native therefore yields the server's value.
    if (JTokenPtr third = ThirdConfig->At(name); third->IsValid()) {
        return third;
    }
    if (JTokenPtr server = ServerConfig->At(name); server->IsValid()) {
        return server;
    }
    // Returned without a validity test, so callers cover an absent name with the default they give
    // to the Opt readers.
    return NativeConfig->At(name);
}

void ClientConfig::UpdateNativeConfig(const std::shared_ptr<JObject>& config) {
    UpdateSection(*NativeConfig, config);
}

void ClientConfig::UpdateServerConfig(const std::shared_ptr<JObject>& config) {
    UpdateSection(*ServerConfig, config);
}

void ClientConfig::UpdateThirdConfig(const std::shared_ptr<JObject>& config) {
    UpdateSection(*ThirdConfig, config);
}

void ClientConfig::UpdateSection(JObject& section, const std::shared_ptr<JObject>& config) {
    if (config != nullptr) {
        section.Merge(*config);
        // Runs after the merge and before OnChange, so listeners see fields that match the new
        // section.
        Update();
    }
    // Listeners are called for a null configuration too, although no field was recomputed then.
    OnChange.Invoke();
}

bool ClientConfig::ReadBool(std::string_view name, bool current) const {
    // The field's present value serves as the default, so a setting found in no section keeps what
    // it had.
    return (*this)[name]->OptBool(current);
}

std::string ClientConfig::ReadString(std::string_view name, std::string_view current) const {
    return (*this)[name]->OptString(current);
}

// Reads through the lookup over all the sections, not just the one that changed. If the server
// said SupportShare true and the native side now says false, the field stays true.
void ClientConfig::Update() {
    TypeName = ReadString("TypeName", TypeName);
    CanAutoLogin = ReadBool("CanAutoLogin", CanAutoLogin);
    SupportQuit = ReadBool("SupportQuit", SupportQuit);
    SupportReview = ReadBool("SupportReview", SupportReview);
    UseKelo = ReadBool("UseKelo", UseKelo);
    KeloAppID = ReadString("KeloAppID", KeloAppID);
    IsVeriduze = ReadBool("IsVeriduze", IsVeriduze);
    IsConnectSNS = ReadBool("IsConnectSNS", IsConnectSNS);
    SupportFeedback = ReadBool("SupportFeedback", SupportFeedback);
    SupportUserCenter = ReadBool("SupportUserCenter", SupportUserCenter);
    SupportCDKey = ReadBool("SupportCDKey", SupportCDKey);
    SupportQRCode = ReadBool("SupportQRCode", SupportQRCode);
    SupportShare = ReadBool("SupportShare", SupportShare);
    SupportLeaderboard = ReadBool("SupportLeaderboard", SupportLeaderboard);
    SupportSNS = ReadBool("SupportSNS", SupportSNS);
    SupportMoreGame = ReadBool("SupportMoreGame", SupportMoreGame);
    SupportScan = ReadBool("SupportScan", SupportScan);
    // Without a service address there are no pages to open.
    if (!OrbitCenter::BaseURL().empty()) {
        CheckUpdateURL = OrbitCenter::CheckUpdateURL();
        FeedbackURL = OrbitCenter::FeedBackURL();
    }
    ShareURL = ReadString("share_url", ShareURL);
    // Unlike its neighbours this one does not fall back on its present value: without an array in
    // the sections it becomes null.
    AdHideTime = (*this)["AdHideTime"]->OptArray(nullptr);
    show_store_ad = ReadBool("show_store_ad", show_store_ad);
    ShowInterTimes = (*this)["ShowInterTimes"]->OptInt(ShowInterTimes);
}

// Writes four of the six values that Set reads, as plain JSON. Version and VersionCode are not
// among them, and neither are the sections or the fields derived from them.
std::shared_ptr<JObject> ClientConfig::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Set("TVMode", TVMode);
    json->Set("Log", Log);
    json->Set("ShowFPS", ShowFPS);
    json->Set("OrbitAppID", OrbitAppID);
    return json;
}

}  // namespace tabby
