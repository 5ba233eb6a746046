#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/AdShowTime.h"
#include "engine/net/Http.h"
#include "json/JToken.h"

namespace tabby {

class KeloAdInfo;

// The maker's house-ad service, used in TV mode: one ad at a time, fetched over
// HTTP, and a weekly window in which house ads are hidden. Made and owned by
// AdsModule as a shared object, so that answers arriving after it is gone are
// dropped. Main thread only.
class KeloAds : public std::enable_shared_from_this<KeloAds> {
public:
    static constexpr const char* GET_AD_PATH = "/api/Adv/get_adv";
    static constexpr const char* GET_REWARD_PATH = "/api/Adv/get_adv_reward";
    // What the service's answer is reported as when it holds no JSON object.
    static constexpr const char* EMPTY_ANSWER = "返回值为空";
    static constexpr float TIMEOUT_SECONDS = 15;
    static constexpr const char* URL_SETTING = "KeloAdURL";
    static constexpr const char* URL_VARIABLE = "TABBY_KELOAD_URL";

    // Whether the service accepted the request, its "data" (none on failure),
    // and the error text (empty on success).
    using ApiDone = std::function<void(bool ok, JTokenPtr data, std::string error)>;
    using AdDone =
        std::function<void(bool ok, std::shared_ptr<KeloAdInfo> info, std::string error)>;

    // The service's base address, a deployment setting; empty when none is set.
    static std::string BASE_URL();
    // The fields that name the game and the device in every request.
    static std::vector<HttpField> Form();

    // Fetches the first ad.
    void Init();
    // Fetches an ad: on success it replaces AdInfo, on failure AdInfo stays.
    // `onDone` (may be empty) runs in a later frame, or at once when the
    // service has no address.
    void GetAd(AdDone onDone);
    // False only inside the configuration's hiding window (AdHideTime); true
    // when there is none.
    bool IsShow();

    // Posts `form` to `url` and reads the service's answer {"code", "data",
    // "msg"}: "code" 1 is success with "data"; another code fails with "msg".
    // `onDone` runs in a later frame.
    static void RequestAPI(std::vector<HttpField> form, const std::string& url, ApiDone onDone);
    // RequestAPI to the path under BASE_URL; without a base address it fails at
    // once, saying which setting to make.
    static void Post(const char* path, std::vector<HttpField> form, ApiDone onDone);

    // The last ad received; none before the first successful fetch.
    std::shared_ptr<KeloAdInfo> AdInfo;
    // The hiding window as IsShow last read it.
    std::optional<AdShowTime> ShowTime;
};

}  // namespace tabby
