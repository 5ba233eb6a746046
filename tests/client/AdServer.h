/*
 * Stands in for the ad service in tests: handlers on a local HTTP server note each request, then
 * answer as the current mode says. A test sets answers, pictures and mode, starts the client and
 * reads back forms and counts. Tests and handlers share all of this state, so every access holds
 * the one mutex. Stalled requests wait on a condition variable until Release, which the destructor
 * calls as well.
 */
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "engine/TestHttpServer.h"

namespace tabby {

// A house-ad service on the loopback: answers the ad and reward requests with a
// set body (or, on demand, an empty body, garbage, no answer until released or
// a redirect),
// serves pictures under "/pictures/", and keeps the form of the last request to
// each path.
class AdServer {
public:
    using Form = std::map<std::string, std::string>;

    static constexpr const char* GET_AD = "/api/Adv/get_adv";
    static constexpr const char* GET_REWARD = "/api/Adv/get_adv_reward";

    // Applies to both POST paths; pictures are served the same in every mode.
    enum class Mode { Answer, Empty, Garbage, Stall, Redirect };

    // A 1 x 1 PNG picture of one red pixel.
    static std::string Png() {
        static const unsigned char bytes[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
            0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
            0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92,
            0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        // The length is passed because the data contains zero bytes, and a string built from the
        // pointer alone would end at the first one.
        return {reinterpret_cast<const char*>(bytes), sizeof(bytes)};
    }
    // The service's answer to a fetch: the ad {"id", "type", "url", "img"}.
    static std::string AdAnswer(int id, int type, const std::string& url, const std::string& img) {
        // The texts are inserted without escaping, so url and img must not contain quotes or
        // backslashes. An empty img gives "img":"".
        return R"({"code":1,"msg":"","data":{"id":)" + std::to_string(id) + R"(,"type":)" +
               std::to_string(type) + R"(,"url":")" + url + R"(","img":")" + img + R"("}})";
    }

    AdServer() {
        for (const char* path : {GET_AD, GET_REWARD}) {
            // The handler captures the pointer, not the text. That holds because both paths are
            // string literals, which outlive the server.
            _http.server().Post(
                path, [this, path](const httplib::Request& req, httplib::Response& res) {
                    // A unique_lock, since the wait below has to release the mutex while it
                    // sleeps.
                    std::unique_lock lock(_mutex);
                    Form form;
                    for (const auto& [name, value] : req.params) {
                        // If a name is sent twice, the later value replaces the earlier one.
                        form[name] = value;
                    }
                    // Noted before any stall, so a test can see that a request has arrived while
                    // its answer is still held back.
                    _forms[path] = form;
                    ++_requests[path];
                    if (_mode == Mode::Stall) {
                        // Waiting frees the mutex, so the test can still read counts or call
                        // Release. The condition is checked first, so a Release that came earlier
                        // is not missed.
                        _released.wait(lock, [this] { return _release; });
                    }
                    switch (_mode) {
                        case Mode::Empty:
                            res.set_content("", "application/json");
                            break;
                        case Mode::Garbage:
                            res.set_content("<html>502 Bad Gateway</html>", "text/html");
                            break;
                        case Mode::Redirect:
                            res.set_redirect(_redirect, 302);
                            break;
                        // Also reached by a stalled request once it is released: it gets the
                        // normal answer. A path without a set answer gets an empty body.
                        default:
                            res.set_content(_answers[path], "application/json");
                    }
                });
        }
        _http.server().Get("/pictures/(.+)",
                           [this](const httplib::Request& req, httplib::Response& res) {
                               std::lock_guard lock(_mutex);
                               // Counted before the lookup, so requests for unknown pictures count
                               // too.
                               ++_pictureRequests;
                               auto found = _pictures.find(req.matches[1]);
                               if (found == _pictures.end()) {
                                   res.status = 404;
                                   return;
                               }
                               res.set_content(found->second, "image/png");
                           });
        _http.Start();
    }
    // Wakes stalled handlers, which would otherwise wait forever. The server is the last member
    // and so is destroyed first, while the mutex and maps its handlers use still exist.
    ~AdServer() { Release(); }

    std::string Url() const { return _http.Url(""); }
    std::string PictureUrl(const std::string& name) const { return _http.Url("/pictures/" + name); }

    void Answer(const std::string& path, std::string body) {
        std::lock_guard lock(_mutex);
        _answers[path] = std::move(body);
    }
    void Serve(Mode mode) {
        std::lock_guard lock(_mutex);
        _mode = mode;
    }
    // Every request is answered with a 302 to `location`.
    void RedirectTo(std::string location) {
        // Mode and target change under one lock, so no handler can see the new mode with the old
        // target.
        std::lock_guard lock(_mutex);
        _mode = Mode::Redirect;
        _redirect = std::move(location);
    }
    void AddPicture(const std::string& name, std::string bytes) {
        std::lock_guard lock(_mutex);
        _pictures[name] = std::move(bytes);
    }
    // Answers the stalled requests, and from now on every request at once.
    void Release() {
        std::lock_guard lock(_mutex);
        // Never set back to false: after this, Stall behaves like Answer.
        _release = true;
        _released.notify_all();
    }

    Form FormOf(const std::string& path) {
        std::lock_guard lock(_mutex);
        // Returns a copy, so the caller can read it without the lock. A path that was never
        // requested gives an empty form, just as Requests gives 0.
        return _forms[path];
    }
    int Requests(const std::string& path) {
        std::lock_guard lock(_mutex);
        return _requests[path];
    }
    int PictureRequests() {
        std::lock_guard lock(_mutex);
        return _pictureRequests;
    }

private:
    std::mutex _mutex;
    std::condition_variable _released;
    bool _release = false;
    Mode _mode = Mode::Answer;
    std::string _redirect;
    std::map<std::string, std::string> _answers;
    std::map<std::string, std::string> _pictures;
    std::map<std::string, Form> _forms;
    std::map<std::string, int> _requests;
    int _pictureRequests = 0;
    TestHttpServer _http;
};

}  // namespace tabby
