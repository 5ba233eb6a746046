/*
 * Fetches house ads over HTTP and decides whether they may be shown now. A fetch runs from GetAd
 * through Post, which adds the base address, to RequestAPI, which sends the form and unpacks the
 * answer; the callbacks then carry the outcome back up to AdInfo. Failures travel the same way as
 * an error text, so a caller handles a missing address, a network fault and a refusal alike. The
 * Client must exist first, since the form and IsShow read its configuration.
 */
#include "client/KeloAds.h"

#include <utility>

#include "client/Client.h"
#include "client/Deployment.h"
#include "client/KeloAdInfo.h"
#include "client/NativeModule.h"
#include "engine/base/Log.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

namespace {

struct Answer {
    bool ok = false;
    JTokenPtr data{};
    std::string error{};
};

// The service's answer envelope.
Answer ReadAnswer(const std::string& body) {
    std::shared_ptr<JObject> answer = JObject::OptParse(body, nullptr);
    if (answer == nullptr) {
        return {.error = KeloAds::EMPTY_ANSWER};
    }
    // A missing "code" reads as 0 and so counts as a refusal, with "msg" as its text.
    if (answer->At("code")->OptInt(0) == 1) {
        return {.ok = true, .data = answer->At("data")};
    }
    return {.error = answer->At("msg")->OptString()};
}

}  // namespace

std::string KeloAds::BASE_URL() {
    return Deployment::Setting(URL_SETTING, URL_VARIABLE);
}

std::vector<HttpField> KeloAds::Form() {
    Client* client = Client::Ins();
    return {{"app_id", client->Config.KeloAppID}, {"udid", client->Native->GetDeviceID()}};
}

void KeloAds::Init() {
    GetAd(nullptr);
}

void KeloAds::GetAd(AdDone onDone) {
    // The request can outlive this object, so the callback holds only a weak pointer; once the
    // object is gone, onDone is not called either.
    std::weak_ptr<KeloAds> weak = weak_from_this();
    Post(GET_AD_PATH, Form(),
         [weak, onDone = std::move(onDone)](bool ok, JTokenPtr data, std::string error) {
             std::shared_ptr<KeloAds> self = weak.lock();
             if (self == nullptr) {
                 return;
             }
             std::shared_ptr<KeloAdInfo> info;
             if (ok) {
                 // An accepted request can still bring an unusable ad: FromJson then returns
                 // nullptr and puts its reason into `error`, so both kinds of failure end in the
                 // branch below.
                 info = KeloAdInfo::FromJson(*data, error);
             }
             if (info == nullptr) {
                 Log::Error("[AdModule] No house ad: " + error);
                 if (onDone) {
                     onDone(false, nullptr, error);
                 }
                 return;
             }
             self->AdInfo = info;
             if (onDone) {
                 onDone(true, info, "");
             }
         });
}

bool KeloAds::IsShow() {
    std::shared_ptr<JArray> window = Client::Ins()->Config.AdHideTime;
    if (window == nullptr) {
        // Drops the window of an earlier call, so that ShowTime matches the configuration just
        // read.
        ShowTime.reset();
        return true;
    }
    ShowTime = AdShowTime::From(*window);
    // When AdShowTime::From gives no window, the ads are shown.
    return !ShowTime || ShowTime->IsShow();
}

void KeloAds::Post(const char* path, std::vector<HttpField> form, ApiDone onDone) {
    std::string base = BASE_URL();
    if (base.empty()) {
        onDone(false, nullptr,
               Deployment::NoAddress("the house-ad service", URL_SETTING, URL_VARIABLE));
        return;
    }
    RequestAPI(std::move(form), base + path, std::move(onDone));
}

void KeloAds::RequestAPI(std::vector<HttpField> form, const std::string& url, ApiDone onDone) {
    HttpRequest request{.url = url,
                        .method = HttpMethod::Post,
                        .form = std::move(form),
                        .timeoutSeconds = TIMEOUT_SECONDS,
                        .networkOnly = true,
                        .sameHostRedirectsOnly = true};
    Http::Shared().Send(std::move(request), [onDone = std::move(onDone)](HttpResult result) {
        if (!result.Ok()) {
            Log::Error("[AdModule] " + result.error);
            onDone(false, nullptr, result.error);
            return;
        }
        Answer answer = ReadAnswer(result.body);
        onDone(answer.ok, answer.data, answer.error);
    });
}

}  // namespace tabby
