// The game service's answers, as every request reads them: the envelope with
// its error or payload, here the feedback check's flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/OrbitCenter.h"
#include "fuzz/FuzzHome.h"
#include "fuzz/FuzzService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabby;
    fuzz::FuzzHome::Get();
    static fuzz::FuzzService service;
    static const bool pointed = [] {
        return setenv(OrbitCenter::URL_VARIABLE, service.Url().c_str(), 1) == 0;
    }();
    if (!pointed) {
        std::abort();
    }
    service.Answer(std::string_view(reinterpret_cast<const char*>(data), size));
    bool answered = false;
    OrbitCenter::CheckFeedbackRedPoint("uid", [&answered](bool) { answered = true; });
    fuzz::FuzzService::PollUntil([&answered] { return answered; });
    return 0;
}
