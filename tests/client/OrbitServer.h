#pragma once

#include <zlib.h>

#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/TestHttpServer.h"
#include "json/JObject.h"

namespace tabby {

// A loopback Orbit service. It inflates the raw DEFLATE request bodies, records
// every call, and answers with the payload it is given; on demand it fails
// calls with an HTTP error, answers with a service error, or holds its answer
// until released.
class OrbitServer {
public:
    struct Call {
        std::string path;
        std::string contentEncoding;
        // The request's "P"; null when the body did not inflate to a JSON object.
        std::shared_ptr<JObject> p;
        bool delivered = false;
    };

    OrbitServer() {
        // The service takes raw DEFLATE under "deflate", which the HTTP library
        // would try to read as zlib data: the handler inflates it instead.
        _http.server().set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
            auto& request = const_cast<httplib::Request&>(req);
            if (auto it = request.headers.find("Content-Encoding"); it != request.headers.end()) {
                request.headers.emplace("X-Sent-Encoding", it->second);
                request.headers.erase(it);
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        _http.server().Post(R"(/api/.*)", [this](const httplib::Request& req,
                                                 httplib::Response& res) { Serve(req, res); });
        _http.Start();
    }

    ~OrbitServer() { Release(); }
    OrbitServer(const OrbitServer&) = delete;
    OrbitServer& operator=(const OrbitServer&) = delete;

    std::string Url() const { return _http.Url(""); }

    // The answer's payload ("P") from now on.
    void SetPayload(const std::string& json) {
        std::lock_guard lock(_mutex);
        _payload = json;
    }
    // The next `count` calls fail with HTTP 500.
    void FailNext(int count) {
        std::lock_guard lock(_mutex);
        _failures = count;
    }
    // The next call is answered with this service error.
    void ErrorNext(const std::string& error) {
        std::lock_guard lock(_mutex);
        _error = error;
    }
    void AnswerNext(const std::string& body) {
        std::lock_guard lock(_mutex);
        _rawAnswer = body;
    }
    // Calls from now on wait for Release before they are answered.
    void Stall() {
        std::lock_guard lock(_mutex);
        _stallFrom = _arrived + 1;
    }
    // The `call`-th call (the first is 1) and every later one wait for Release.
    void StallFrom(int call) {
        std::lock_guard lock(_mutex);
        _stallFrom = call;
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _stallFrom = NO_STALL;
        }
        _released.notify_all();
    }
    // Calls that came in, also those still waiting to be answered.
    int Arrived() const {
        std::lock_guard lock(_mutex);
        return _arrived;
    }

    std::vector<Call> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    int CallCount() const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(_calls.size());
    }

    static std::string Inflate(const std::string& body) {
        z_stream stream{};
        if (inflateInit2(&stream, -15) != Z_OK) {
            return {};
        }
        std::string out;
        char buffer[4096];
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
        stream.avail_in = static_cast<uInt>(body.size());
        int result = Z_OK;
        while (result == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            result = inflate(&stream, Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        }
        inflateEnd(&stream);
        return result == Z_STREAM_END ? out : std::string();
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::shared_ptr<JObject> body = JObject::OptParse(Inflate(req.body), nullptr);
        std::unique_lock lock(_mutex);
        int arrival = ++_arrived;
        _released.wait(lock, [this, arrival] { return arrival < _stallFrom; });
        Call call{req.path, req.get_header_value("X-Sent-Encoding"),
                  body != nullptr ? body->At("P")->OptObject(nullptr) : nullptr};
        if (_failures > 0) {
            --_failures;
            res.status = 500;
            _calls.push_back(call);
            return;
        }
        call.delivered = call.p != nullptr;
        _calls.push_back(call);
        std::string answer = R"({"P":)" + _payload + "}";
        if (!_error.empty()) {
            answer = R"({"E":")" + _error + "\"}";
            _error.clear();
        }
        if (!_rawAnswer.empty()) {
            answer = _rawAnswer;
            _rawAnswer.clear();
        }
        res.set_content(answer, "application/json");
    }

    mutable std::mutex _mutex;
    std::condition_variable _released;
    std::vector<Call> _calls;
    std::string _payload = "null";
    std::string _error;
    std::string _rawAnswer;
    int _failures = 0;
    static constexpr int NO_STALL = INT_MAX;
    int _arrived = 0;
    int _stallFrom = NO_STALL;
    // Last, so that it stops serving before the state its handler uses goes.
    TestHttpServer _http;
};

}  // namespace tabby
