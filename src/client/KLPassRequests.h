#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/scene/AutoSingleton.h"

namespace tabby {

// The account service's request queue: form posts, each given up after
// TIMEOUT_SECONDS of real time. Every frame it hands each finished request to its
// callback, and "TimeOut" to each that ran out of time. Main thread only.
class KLPassRequests : public AutoSingleton<KLPassRequests> {
public:
    static constexpr const char* AUTO_OBJECT_NAME = "KLPassRequests(AUTO)";
    static constexpr float TIMEOUT_SECONDS = 20;
    static constexpr const char* TIMEOUT_ERROR = "TimeOut";

    // The error text, or none when the request went through, and the response.
    using Callback = std::function<void(std::optional<std::string>, HttpResult)>;

    // Posts `form` to the service's base address followed by `path`; `cb` runs in
    // a later frame. Without a base address the request fails in the next frame.
    void Post(const std::string& path, std::vector<HttpField> form, Callback cb);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        Http::RequestId id = 0;
        double sentAt = 0;
        std::optional<HttpResult> result;
        Callback cb;
    };

    std::vector<std::shared_ptr<Pending>> _pending;
};

}  // namespace tabby
