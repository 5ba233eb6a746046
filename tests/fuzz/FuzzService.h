#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "engine/TestHttpServer.h"
#include "engine/net/Http.h"

namespace tabby::fuzz {

// A service on the loopback that answers every request, to any path, with the
// body it was given last: what the client reads as the service's answer.
class FuzzService {
public:
    FuzzService() {
        auto answer = [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            response.set_content(_answer, "application/json");
        };
        _http.server().Get(".*", answer);
        _http.server().Post(".*", answer);
        _http.Start();
    }

    std::string Url() const { return _http.Url(""); }
    void Answer(std::string_view body) {
        std::lock_guard lock(_mutex);
        _answer = body;
    }

    // Polls the shared HTTP facility until `done` or every transfer ended.
    template <class Done>
    static void PollUntil(Done done) {
        while (!done() && Http::Shared().Pending() > 0) {
            Http::Shared().Poll();
        }
    }

private:
    std::mutex _mutex;
    std::string _answer;
    TestHttpServer _http;
};

}  // namespace tabby::fuzz
