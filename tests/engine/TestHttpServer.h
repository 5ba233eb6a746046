#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace tabby {

// A loopback HTTP server on a free port, serving from its own thread for the
// lifetime of the object. Register handlers on server() before calling Start().
class TestHttpServer {
public:
    TestHttpServer() = default;
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;
    ~TestHttpServer() {
        _server.stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    httplib::Server& server() { return _server; }

    void Start() {
        // One request per connection, so that stopping never waits for an idle one.
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

}  // namespace tabby
