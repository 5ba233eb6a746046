// The house-ad service's answers, as a fetch reads them: the envelope, then
// the ad it carries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/KeloAdInfo.h"
#include "client/KeloAds.h"
#include "fuzz/FuzzHome.h"
#include "fuzz/FuzzService.h"
#include "json/JObject.h"
#include "json/JToken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabby;
    fuzz::FuzzHome::Get();
    // One server serves all inputs of the process; only its answer changes from run to run.
    static fuzz::FuzzService service;
    service.Answer(std::string_view(reinterpret_cast<const char*>(data), size));
    bool answered = false;
    KeloAds::RequestAPI({}, service.Url() + KeloAds::GET_AD_PATH,
                        [&answered](bool ok, JTokenPtr ad, std::string error) {
                            answered = true;
                            if (!ok) {
                                return;
                            }
                            // The ad is dereferenced only after a successful answer. An accepted
                            // one is written out again, so that odd values also pass through the
                            // writer.
                            if (auto info = KeloAdInfo::FromJson(*ad, error)) {
                                info->ToJson()->ToString();
                            }
                        });
    // The callback writes to a local of this call, so the request must end before returning.
    // Polling also stops once no transfer is pending.
    fuzz::FuzzService::PollUntil([&answered] { return answered; });
    return 0;
}
