#include "client/KLPassRequests.h"

#include <memory>
#include <utility>

#include "client/Deployment.h"
#include "engine/time/Time.h"

namespace tabby {

namespace {

constexpr const char* SERVICE_SETTING = "AccountServiceURL";
constexpr const char* SERVICE_VARIABLE = "TABBY_ACCOUNT_SERVICE_URL";

}  // namespace

void KLPassRequests::Post(const std::string& path, std::vector<HttpField> form, Callback cb) {
    auto pending = std::make_shared<Pending>();
    pending->sentAt = Time::UnscaledSeconds();
    pending->cb = std::move(cb);
    _pending.push_back(pending);
    std::string base = Deployment::Setting(SERVICE_SETTING, SERVICE_VARIABLE);
    if (base.empty()) {
        pending->result = HttpResult{.error = Deployment::NoAddress(
                                         "the account service", SERVICE_SETTING, SERVICE_VARIABLE)};
        return;
    }
    HttpRequest request{.url = base + path,
                        .method = HttpMethod::Post,
                        .form = std::move(form),
                        .timeoutSeconds = TIMEOUT_SECONDS,
                        .networkOnly = true,
                        .sameHostRedirectsOnly = true};
    std::weak_ptr<Pending> weak = pending;
    pending->id = Http::Shared().Send(std::move(request), [weak](HttpResult result) {
        if (auto waiting = weak.lock()) {
            waiting->result = std::move(result);
        }
    });
}

void KLPassRequests::Update() {
    double now = Time::UnscaledSeconds();
    // Callbacks may post new requests: take out this frame's answers first.
    std::vector<std::shared_ptr<Pending>> done;
    std::erase_if(_pending, [&](const std::shared_ptr<Pending>& pending) {
        // An entry sent at second 100 expires in the first update at or after second 120. A result
        // that is already there wins over the expiry, since the loop below looks at the result
        // first.
        bool finished = pending->result.has_value() || now - pending->sentAt >= TIMEOUT_SECONDS;
        if (finished) {
            done.push_back(pending);
        }
        return finished;
    });
    for (const std::shared_ptr<Pending>& pending : done) {
        if (!pending->result) {
            Http::Shared().Cancel(pending->id);
            pending->cb(std::string(TIMEOUT_ERROR), HttpResult{});
        } else if (!pending->result->Ok()) {
            pending->cb(pending->result->error, *pending->result);
        } else {
            pending->cb(std::nullopt, *pending->result);
        }
    }
}

// Cancels what is still under way and drops all entries without calling their callbacks.
void KLPassRequests::OnDestroy() {
    for (const std::shared_ptr<Pending>& pending : _pending) {
        if (!pending->result) {
            Http::Shared().Cancel(pending->id);
        }
    }
    _pending.clear();
}

}  // namespace tabby
