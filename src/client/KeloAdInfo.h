#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/KeloAdType.h"
#include "engine/net/Http.h"

namespace tabby {

class JObject;
class JToken;
class Texture;

// One house ad: what it promotes, its link (shown as a QR code), its picture
// and whether its one reward was claimed. Shared between the house-ad client
// and the dialog showing it; answers arriving after both let it go are dropped.
// Main thread only.
class KeloAdInfo : public std::enable_shared_from_this<KeloAdInfo> {
public:
    // The widest and highest picture taken, from its header: the dialog shows
    // it in about 900 x 900 design pixels, and 4096 x 4096 decodes to 64 MB.
    static constexpr int MAX_PICTURE_SIDE = 4096;

    // The ad in the service's "data": "id", "type", "url" and "img" must be
    // there with their kinds, "rewarded" may be. Nullptr with `error` saying
    // what is wrong otherwise.
    static std::shared_ptr<KeloAdInfo> FromJson(const JToken& data, std::string& error);

    // Claims the reward. On the service's answer the ad counts as rewarded and
    // `onDone` (may be empty) hears the answer's "reward"; a failure shows its
    // text in the common tip and `onDone` hears false.
    void GetReward(std::function<void(bool)> onDone);
    // Loads the picture, from the device's copy when there is one, without
    // blocking; `onDone` (may be empty) runs once it is there or failed, at
    // once when there is nothing to load.
    void LoadADTextureAysnc(std::function<void()> onDone);
    // The same, blocking until the picture is there.
    void LoadADTexture();
    // Takes a finished download or read of the picture: a picture becomes
    // ADTexture with its QR code, and the device keeps a copy; anything else (a
    // picture beyond MAX_PICTURE_SIDE too) is logged, leaves ADTexture as it was
    // and removes the device's copy.
    void SetPic(const HttpResult& www);
    // Makes QRCodeTexture from ADUrl once the picture is there.
    void MergeQRCode();
    std::shared_ptr<JObject> ToJson() const;

    int ID = 0;
    KeloAdType ADType = KeloAdType::Install;
    std::string ADUrl;
    std::string ImageUrl;
    bool IsRewarded = false;
    std::shared_ptr<Texture> ADTexture;
    std::shared_ptr<Texture> QRCodeTexture;
    // Where the device keeps the picture: the picture cache's folder prefix.
    std::string texturePath;
};

}  // namespace tabby
