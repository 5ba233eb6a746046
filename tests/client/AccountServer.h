/*
 * Stands in for the account service in client tests. The HTTP handlers run on the server's threads
 * and share the answers, forms and counters with the test under one mutex. A test sets a body with
 * Answer, lets the client send its request, then reads FormOf and Requests; a request to the slow
 * path hangs until Release.
 */
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "engine/TestHttpServer.h"

namespace tabby {

using Form = std::map<std::string, std::string>;

// An account service on the loopback: answers each path with a set body and
// keeps the form of the last request to each.
class AccountServer {
public:
    AccountServer() {
        for (const char* path :
             {"/ucenter/user/login_with_visitor", "/ucenter/user/login_with_username",
              "/ucenter/user/register_with_username", "/ucenter/user/bind_card"}) {
            // Captures path by value: the loop variable is gone when a request comes, but the
            // literal it points to lives on.
            _http.server().Post(path,
                                [this, path](const httplib::Request& req, httplib::Response& res) {
                                    std::lock_guard lock(_mutex);
                                    Form form;
                                    for (const auto& [name, value] : req.params) {
                                        // If a name is sent twice, the last value stays.
                                        form[name] = value;
                                    }
                                    _forms[path] = form;
                                    ++_requests;
                                    res.status = _status;
                                    // A path without a set answer gets an empty body.
                                    res.set_content(_answers[path], "application/json");
                                });
        }
        _http.server().Post("/ucenter/user/slow",
                            [this](const httplib::Request&, httplib::Response& res) {
                                std::unique_lock lock(_mutex);
                                // The wait gives up the mutex, so other requests and the test go
                                // on meanwhile.
                                _released.wait(lock, [this] { return _release; });
                                res.set_content("{}", "application/json");
                            });
        _http.Start();
    }
    // Wakes a handler that still waits on the slow path, which could otherwise never finish.
    ~AccountServer() { Release(); }

    std::string Url() const { return _http.Url(""); }
    void Answer(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(_mutex);
        _answers[path] = std::move(body);
        // One status serves all paths, so each call sets it for the others too.
        _status = status;
    }
    Form FormOf(const std::string& path) {
        std::lock_guard lock(_mutex);
        return _forms[path];
    }
    int Requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _release = true;
        _released.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _released;
    bool _release = false;
    std::map<std::string, std::string> _answers;
    std::map<std::string, Form> _forms;
    int _status = 200;
    int _requests = 0;
    // Declared last and so destroyed first, while the mutex and maps its handlers use still exist.
    TestHttpServer _http;
};

constexpr const char* LOGIN = "/ucenter/user/login_with_username";
constexpr const char* VISITOR = "/ucenter/user/login_with_visitor";
constexpr const char* REGISTER = "/ucenter/user/register_with_username";
constexpr const char* BIND = "/ucenter/user/bind_card";

}  // namespace tabby
