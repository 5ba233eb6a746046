#include "client/KeloAdInfo.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/KeloAds.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/draw/PictureSize.h"
#include "engine/draw/QRCode.h"
#include "engine/draw/Texture.h"
#include "engine/net/Http.h"
#include "json/JObject.h"
#include "localization/RemotePictureCache.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

namespace {

// What keeps a download from being drawn as a picture; empty when nothing does.
// The size comes from the header: decoding a picture of 30000 x 30000 pixels
// would take gigabytes.
std::string PictureProblem(const HttpResult& www) {
    if (!www.Ok()) {
        return www.error;
    }
    std::string_view bytes = www.body;
    if (bytes.empty()) {
        return "the picture is empty";
    }
    std::optional<PictureSize> size = PictureSize::Read(bytes);
    if (!size) {
        return "the picture is no PNG or JPEG";
    }
    constexpr int MAX = KeloAdInfo::MAX_PICTURE_SIDE;
    if (size->width < 1 || size->height < 1 || size->width > MAX || size->height > MAX) {
        return "the picture is " + std::to_string(size->width) + " x " +
               std::to_string(size->height) + " pixels, beyond " + std::to_string(MAX) + " x " +
               std::to_string(MAX);
    }
    return {};
}

}  // namespace

std::shared_ptr<KeloAdInfo> KeloAdInfo::FromJson(const JToken& data, std::string& error) {
    auto info = std::make_shared<KeloAdInfo>();
    try {
        // One unreadable member among these four rejects the whole ad; only "rewarded" may be
        // missing and then counts as false.
        info->ID = data.At("id")->AsInt();
        info->ADType = data.At("type")->AsEnum<KeloAdType>();
        info->ADUrl = data.At("url")->AsString();
        info->ImageUrl = data.At("img")->AsString();
        info->IsRewarded = data.At("rewarded")->OptBool(false);
    } catch (const std::exception& problem) {
        error =
            std::string("the house ad ") + data.ToString() + " is not readable: " + problem.what();
        return nullptr;
    }
    // The ad's id names the picture file: id 7 gives "/ADImages/7" below the data directory.
    info->texturePath = Paths::DataDir().string() + "/ADImages/" + std::to_string(info->ID);
    return info;
}

void KeloAdInfo::GetReward(std::function<void(bool)> onDone) {
    std::vector<HttpField> form = KeloAds::Form();
    form.emplace_back("adv_id", std::to_string(ID));
    std::weak_ptr<KeloAdInfo> weak = weak_from_this();
    KeloAds::Post(KeloAds::GET_REWARD_PATH, std::move(form),
                  [weak, onDone = std::move(onDone)](bool ok, JTokenPtr data, std::string error) {
                      if (!ok) {
                          CommonTip::Show(error);
                      } else if (std::shared_ptr<KeloAdInfo> self = weak.lock()) {
                          self->IsRewarded = true;
                      }
                      bool reward = ok && data->IsObject() && data->At("reward")->OptBool(false);
                      if (onDone) {
                          onDone(reward);
                      }
                  });
}

void KeloAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
    // With a texture present or no address to load from, `onDone` runs before this method returns.
    if (ADTexture != nullptr || ImageUrl.empty()) {
        if (onDone) {
            onDone();
        }
        return;
    }
    std::weak_ptr<KeloAdInfo> weak = weak_from_this();
    RemotePictureCache::LoadAsync(texturePath, ImageUrl,
                                  [weak, onDone = std::move(onDone)](HttpResult www) {
                                      std::shared_ptr<KeloAdInfo> self = weak.lock();
                                      // Unlike in GetReward, `onDone` is not called once the ad is
                                      // gone.
                                      if (self == nullptr) {
                                          return;
                                      }
                                      self->SetPic(www);
                                      // Also runs after a failed download, so the receiver has to
                                      // check ADTexture.
                                      if (onDone) {
                                          onDone();
                                      }
                                  });
}

void KeloAdInfo::LoadADTexture() {
    if (ADTexture == nullptr && !ImageUrl.empty()) {
        SetPic(RemotePictureCache::Load(texturePath, ImageUrl));
    }
}

void KeloAdInfo::SetPic(const HttpResult& www) {
    std::string problem = PictureProblem(www);
    if (!problem.empty()) {
        Log::Error("Download Texture Fail! Error:" + problem);
        // A copy kept by an earlier version would be refused at every showing.
        RemotePictureCache::Remove(texturePath, ImageUrl);
        return;
    }
    ADTexture = Texture::FromEncoded(www.body);
    MergeQRCode();
    RemotePictureCache::Save(texturePath, ImageUrl, www);
}

void KeloAdInfo::MergeQRCode() {
    if (ADUrl.empty() || ADTexture == nullptr) {
        return;
    }
    std::optional<QRCode> code = QRCode::Encode(ADUrl);
    if (!code) {
        Log::Error("[AdModule] The ad's link is too long for a QR code: " +
                   Http::LoggedAddress(ADUrl));
        return;
    }
    QRCodeTexture = code->ToTexture();
}

// Uses the member names FromJson reads, with the type as a number; textures and the file path are
// left out.
std::shared_ptr<JObject> KeloAdInfo::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Set("id", ID);
    json->Set("type", static_cast<int>(ADType));
    json->Set("url", ADUrl);
    json->Set("img", ImageUrl);
    json->Set("rewarded", IsRewarded);
    return json;
}

}  // namespace tabby
