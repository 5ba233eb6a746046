#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "engine/TestHttpServer.h"
#include "engine/base/Paths.h"
#include "engine/net/Http.h"
#include "engine/scene/Engine.h"

namespace tabby {
namespace {

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = _server.server();
        // Echoes two decoded fields and the content type, so the answer shows how the form was
        // sent.
        s.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_param_value("name") + "|" +
                                     request.get_param_value("score") + "|" +
                                     request.get_header_value("Content-Type"),
                                 "text/plain");
        });
        s.Post("/raw", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("X-Sign") + "|" + request.body,
                                 "text/plain");
        });
        s.Get("/picture", [](const httplib::Request&, httplib::Response& response) {
            // The length is given because the bytes include a zero, at which a plain C string
            // would end after four.
            response.set_content(std::string("\x89PNG\0\x01\x02", 7), "image/png");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // Longer than the 0.2 second limits the tests set and shorter than the 5 second one.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            response.set_content("late", "text/plain");
        });
        s.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(_server.Url("/picture"));
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(2000, 'b'), "application/octet-stream");
        });
        s.Get("/big-unsized", [](const httplib::Request&, httplib::Response& response) {
            // Sends 500 bytes at a time up to 4000 and announces no length, so the client learns
            // the size only as the data arrives.
            response.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                    if (offset < 4000) {
                        sink.write(std::string(500, 'c').data(), 500);
                    } else {
                        sink.done();
                    }
                    return true;
                });
        });
        // Leads back to itself, so only the client's own limit ends the chain.
        s.Get("/loop", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(_server.Url("/loop"));
        });
        // Redirects of a post: to the same address's /raw, or to the other server.
        s.Post("/again", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(_server.Url("/raw"), 307);
        });
        // The status comes from the path: /elsewhere/307 redirects with 307.
        s.Post(R"(/elsewhere/(\d+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   response.set_redirect(_other.Url("/echo"), std::stoi(request.matches[1]));
               });
        // Answers with [X-Sign|method|body], so a test sees what crossed to the other server. The
        // hit counter also reveals requests that the client reports as failed.
        auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            ++_otherHits;
            std::string seen = "[";
            seen.append(request.get_header_value("X-Sign")).append("|").append(request.method);
            seen.append("|").append(request.body).append("]");
            response.set_content(seen, "text/plain");
        };
        _other.server().Get("/echo", echo);
        _other.server().Post("/echo", echo);
        // Started once the routes are in place. The handlers ask for Url only when a request comes
        // in, by which time both servers have been started.
        _server.Start();
        _other.Start();
        _http = Http::Create();
    }

    // Polls until every transfer has completed.
    void PollUntilIdle() {
        // Bounds the wait, so a transfer that hangs fails the test instead of blocking the run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (_http->Pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            _http->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper, not its caller, which is why SendAndWait checks
        // done as well.
        ASSERT_EQ(_http->Pending(), 0u);
    }

    // Turns the callback interface into a plain call. The callback writes to locals of this
    // function, so the waiting has to come before the return.
    HttpResult SendAndWait(HttpRequest request) {
        HttpResult result;
        bool done = false;
        _http->Send(std::move(request), [&](HttpResult r) {
            result = std::move(r);
            done = true;
        });
        PollUntilIdle();
        EXPECT_TRUE(done);
        return result;
    }

    TestHttpServer _server;
    // Another host as far as redirects go: another port.
    TestHttpServer _other;
    // Atomic because the server's handlers run on other threads than the test that reads it.
    std::atomic<int> _otherHits = 0;
    // Declared last, so it is destroyed before the servers its transfers talk to.
    std::unique_ptr<Http> _http;
};

TEST_F(HttpTest, FormPostSendsUrlEncodedFields) {
    // The name holds a space, & and =, which would split or change the field if they were sent as
    // they are.
    HttpResult result = SendAndWait({.url = _server.Url("/form"),
                                     .method = HttpMethod::Post,
                                     .form = {{"name", "猫 & co=1"}, {"score", "42"}}});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "猫 & co=1|42|application/x-www-form-urlencoded");
}

TEST_F(HttpTest, RawPostSendsBodyAndHeaders) {
    // The zero byte in the middle must survive: the 4 bytes of "abc|" and the 3 of the body make
    // the 7 compared below.
    HttpResult result = SendAndWait({.url = _server.Url("/raw"),
                                     .method = HttpMethod::Post,
                                     .headers = {{"X-Sign", "abc"}},
                                     .body = std::string("\x01\x00\x02", 3)});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.body, std::string("abc|\x01\x00\x02", 7));
}

TEST_F(HttpTest, DownloadsKeepEveryByteAndFollowRedirects) {
    // /moved redirects to /picture, so both paths must yield the same 7 bytes.
    for (const char* path : {"/picture", "/moved"}) {
        HttpResult result = SendAndWait({.url = _server.Url(path)});
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.body, std::string("\x89PNG\0\x01\x02", 7)) << path;
    }
}

// Failures arrive as a result with an error text, not as an exception. The fragments "imed out"
// and "onnect" leave out the first letter, so either case matches.
TEST_F(HttpTest, FailuresComeBackAsText) {
    struct Case {
        HttpRequest request;
        std::string errorPart;
    };
    const Case cases[] = {
        {{.url = _server.Url("/absent")}, "HTTP error 404"},
        {{.url = _server.Url("/slow"), .timeoutSeconds = 0.2f}, "imed out"},
        {{.url = "http://127.0.0.1:1/"}, "onnect"},
        {{.url = "file:///no/such/file"}, "file"},
        {{.url = "gopher://127.0.0.1/"}, "gopher"},
        {{.url = Http::FileUrl("/etc/hostname"), .networkOnly = true}, "file"},
        {{.url = _server.Url("/form"), .body = "x"}, "a GET request carries no body"},
    };
    for (const auto& c : cases) {
        HttpResult result = SendAndWait(c.request);
        EXPECT_FALSE(result.Ok()) << c.request.url;
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
            << c.request.url << ": " << result.error;
    }
}

TEST_F(HttpTest, FileAddressesReadLocalFiles) {
    // These characters test the escaping in FileUrl: left as they are, # would start a fragment
    // and ? a query, and the path would be cut short.
    std::filesystem::path file = Paths::DataDir() / "dir with space#1" / "a?.txt";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the request reads them.
    std::ofstream(file) << "local bytes";
    std::string url = Http::FileUrl(file);
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    HttpResult result = SendAndWait({.url = url});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.body, "local bytes");
    EXPECT_EQ(_http->SendBlocking({.url = url}).body, "local bytes");
}

TEST_F(HttpTest, CompletionsRunOnlyFromPollAndInOrderOfFinishing) {
    std::vector<std::string> order;
    // The 5 second limit leaves room for the 1.5 second answer, so this one completes, but after
    // the picture that is sent later.
    _http->Send({.url = _server.Url("/slow"), .timeoutSeconds = 5},
                [&](HttpResult r) { order.push_back("slow:" + r.body); });
    _http->Send({.url = _server.Url("/picture")}, [&](HttpResult) { order.push_back("fast"); });
    // Sending alone runs no callback; the first chance for one is the Poll in the loop below.
    EXPECT_TRUE(order.empty());
    PollUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow:late"}));
}

TEST_F(HttpTest, CancelledTransfersNeverComplete) {
    bool called = false;
    auto id = _http->Send({.url = _server.Url("/slow")}, [&](HttpResult) { called = true; });
    // One poll first gives the transfer a chance to get under way before it is cancelled.
    _http->Poll();
    _http->Cancel(id);
    PollUntilIdle();
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, BlockingFormWaitsForTheAnswer) {
    HttpResult result = _http->SendBlocking(
        {.url = _server.Url("/form"), .method = HttpMethod::Post, .form = {{"name", "n"}}});
    ASSERT_TRUE(result.Ok()) << result.error;
    // The form has no score, so nothing stands between the two bars.
    EXPECT_EQ(result.body, "n||application/x-www-form-urlencoded");
    // A time-out in the blocking call also comes back as a failed result.
    EXPECT_EQ(_http->SendBlocking({.url = _server.Url("/slow"), .timeoutSeconds = 0.2f}).Ok(),
              false);
}

TEST_F(HttpTest, TheSharedInstanceIsPolledByTheFrameLoop) {
    Engine engine;
    HttpResult result;
    bool done = false;
    // Nothing here calls Poll, so the answer can arrive only if engine.Step polls the shared
    // instance.
    Http::Shared().Send({.url = _server.Url("/picture")}, [&](HttpResult r) {
        result = std::move(r);
        done = true;
    });
    // The frame count bounds the wait: with a millisecond's sleep in each, a lost answer ends the
    // loop after some seconds.
    for (int frame = 0; frame < 5000 && !done; ++frame) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(result.body.size(), 7u);
}

TEST_F(HttpTest, ACompletionThatThrowsDoesNotStopTheOthers) {
    bool second = false;
    // Throws inside Poll, which must neither pass the exception on nor leave the other completion
    // undone.
    _http->Send({.url = _server.Url("/picture")},
                [](HttpResult) { throw std::runtime_error("listener failed"); });
    _http->Send({.url = _server.Url("/picture")}, [&](HttpResult) { second = true; });
    PollUntilIdle();
    EXPECT_TRUE(second);
}

TEST_F(HttpTest, ARequestWithoutATimeOutEndsAtTheDefault) {
    // The limit belongs to the client and applies where a request sets none of its own.
    _http = Http::Create({.timeoutSeconds = 0.2f});
    for (bool blocking : {false, true}) {
        HttpRequest request{.url = _server.Url("/slow")};
        HttpResult result = blocking ? _http->SendBlocking(request) : SendAndWait(request);
        EXPECT_NE(result.error.find("imed out"), std::string::npos) << blocking << result.error;
    }
}

TEST_F(HttpTest, AnAnswerLongerThanTheLimitIsRefused) {
    _http = Http::Create({.maxBodyBytes = 1000});
    // Both answers exceed the limit of 1000: /big has 2000 bytes and says so in its headers, while
    // /big-unsized can be stopped only during the transfer.
    for (const char* path : {"/big", "/big-unsized"}) {
        for (bool blocking : {false, true}) {
            HttpRequest request{.url = _server.Url(path)};
            HttpResult result = blocking ? _http->SendBlocking(request) : SendAndWait(request);
            EXPECT_EQ(result.error, "the answer is longer than 1000 bytes") << path << blocking;
            // Part of the answer may be left in the result, but never more than the limit.
            EXPECT_LE(result.body.size(), 1000u) << path;
        }
    }
    // The client still works after the refusals, and 7 bytes are within the limit.
    EXPECT_TRUE(SendAndWait({.url = _server.Url("/picture")}).Ok());
}

TEST_F(HttpTest, RedirectsKeepTheCallersHeadersAndBodyToTheirOwnHost) {
    // The address stays empty here and is filled in by the lambda below, so the requests differ in
    // their URL alone.
    const HttpRequest signedPost{
        .url = "", .method = HttpMethod::Post, .headers = {{"X-Sign", "abc"}}, .body = "secret"};
    auto at = [&signedPost](std::string path) {
        HttpRequest request = signedPost;
        request.url = std::move(path);
        return request;
    };
    // The same host: followed with both.
    HttpResult same = SendAndWait(at(_server.Url("/again")));
    ASSERT_TRUE(same.Ok()) << same.error;
    // A 307 keeps the method and the body, and on the same host the X-Sign header goes along too.
    EXPECT_EQ(same.body, "abc|secret");
    // Another host: a post that turns into a GET goes there without them.
    for (bool blocking : {false, true}) {
        HttpRequest request = at(_server.Url("/elsewhere/302"));
        HttpResult result = blocking ? _http->SendBlocking(request) : SendAndWait(request);
        ASSERT_TRUE(result.Ok()) << result.error;
        // The 302 makes a GET of the post; the empty places around it show that the header and the
        // body were left behind.
        EXPECT_EQ(result.body, "[|GET|]");
    }
    // A redirect that keeps the body is not followed to another host at all.
    int hits = _otherHits;
    for (int status : {307, 308}) {
        HttpResult kept = SendAndWait(at(_server.Url("/elsewhere/" + std::to_string(status))));
        EXPECT_NE(kept.error.find("another host"), std::string::npos) << status << kept.error;
    }
    EXPECT_EQ(_otherHits, hits);
}

TEST_F(HttpTest, ServiceRequestsFollowRedirectsOnlyOnTheirOwnHost) {
    auto service = [](std::string url) {
        return HttpRequest{.url = std::move(url),
                           .method = HttpMethod::Post,
                           .headers = {{"X-Sign", "abc"}},
                           .body = "secret",
                           .sameHostRedirectsOnly = true};
    };
    HttpResult same = SendAndWait(service(_server.Url("/again")));
    ASSERT_TRUE(same.Ok()) << same.error;
    EXPECT_EQ(same.body, "abc|secret");
    int hits = _otherHits;
    for (bool blocking : {false, true}) {
        for (int status : {301, 302, 303, 307}) {
            HttpRequest request = service(_server.Url("/elsewhere/" + std::to_string(status)));
            HttpResult result = blocking ? _http->SendBlocking(request) : SendAndWait(request);
            EXPECT_FALSE(result.Ok()) << status << ": " << result.body;
            EXPECT_NE(result.error.find("another host"), std::string::npos)
                << status << ": " << result.error;
            EXPECT_EQ(result.body, "") << status;
        }
    }
    EXPECT_EQ(_otherHits, hits);
    // The same server under another name is another host too.
    std::string byName = _server.Url("/moved");
    byName.replace(byName.find("127.0.0.1"), 9, "localhost");
    HttpRequest picture{.url = byName, .sameHostRedirectsOnly = true};
    EXPECT_NE(SendAndWait(picture).error.find("another host"), std::string::npos);
}

TEST_F(HttpTest, RedirectsEndAfterTheLimit) {
    HttpResult result = SendAndWait({.url = _server.Url("/loop")});
    EXPECT_EQ(result.error, "more than 10 redirects");
}

TEST(HttpAddressTest, ALoggedAddressKeepsSchemeHostAndPathOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://account.example.test/user/my.html?data=%7B%22token%22%3A%22s3cret%22%7D",
         "https://account.example.test/user/my.html"},
        {"https://example.test/help#name=player", "https://example.test/help"},
        {"https://player:pass@example.test:8443/a?b", "https://example.test:8443/a"},
        {"http://example.test", "http://example.test"},
        {"https://example.test/path@with-at?x=1", "https://example.test/path@with-at"},
        {"not an address?token=1", "not an address"},
        {"", ""},
    };
    for (const auto& [url, logged] : cases) {
        EXPECT_EQ(Http::LoggedAddress(url), logged) << url;
    }
}

TEST(HttpRedirectTest, WhereARedirectMayLeadAndWhatGoesAlong) {
    const HttpRequest post{.url = "https://api.example.org/v1/send",
                           .method = HttpMethod::Post,
                           .headers = {{"X-Sign", "abc"}},
                           .body = "secret"};
    const HttpRequest get{.url = "https://img.example.org/a.png", .headers = {{"X-Sign", "abc"}}};
    HttpRequest service = post;
    service.sameHostRedirectsOnly = true;
    struct Case {
        const char* name;
        HttpRequest request;
        long status;
        std::string location;
        // Expected: the error part, or the next method, header count and body.
        std::string errorPart;
        HttpMethod method = HttpMethod::Get;
        size_t headers = 0;
        std::string body{};
    };
    const Case cases[] = {
        {"https to http", get, 302, "http://img.example.org/a.png", "would not be encrypted"},
        {"https to file", get, 302, "file:///etc/passwd", "no http or https address"},
        {"same host", get, 302, "https://img.example.org/b.png", "", HttpMethod::Get, 1},
        {"another host", get, 301, "https://cdn.example.net/a.png", "", HttpMethod::Get, 0},
        {"another port", get, 301, "https://img.example.org:8443/a.png", "", HttpMethod::Get, 0},
        {"same host keeps the post", post, 307, "https://api.example.org/v2/send", "",
         HttpMethod::Post, 1, "secret"},
        {"see other", post, 303, "https://api.example.org/done", "", HttpMethod::Get, 1},
        {"moved post to another host", post, 302, "https://other.example.net/", "", HttpMethod::Get,
         0},
        {"kept post to another host", post, 308, "https://other.example.net/", "another host"},
        {"service to its own host", service, 302, "https://api.example.org/v2/send", "",
         HttpMethod::Get, 1},
        {"service to another host", service, 302, "https://other.example.net/", "another host"},
        {"service to another port", service, 302, "https://api.example.org:8443/", "another host"},
        {"service to plain http", service, 302, "http://api.example.org/v1/send",
         "would not be encrypted"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<HttpRequest> next =
            Http::RedirectedRequest(c.request, c.status, c.location, error);
        if (!c.errorPart.empty()) {
            EXPECT_FALSE(next) << c.name;
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
            continue;
        }
        ASSERT_TRUE(next) << c.name << ": " << error;
        EXPECT_EQ(next->url, c.location) << c.name;
        EXPECT_EQ(next->method, c.method) << c.name;
        EXPECT_EQ(next->headers.size(), c.headers) << c.name;
        EXPECT_EQ(next->body, c.body) << c.name;
    }
}

}  // namespace
}  // namespace tabby
