#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/TestHttpServer.h"
#include "engine/net/Http.h"
#include "engine/resources/Paths.h"
#include "engine/scene/Engine.h"

namespace tabby {
namespace {

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = _server.server();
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
            response.set_content(std::string("\x89PNG\0\x01\x02", 7), "image/png");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            response.set_content("late", "text/plain");
        });
        s.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(_server.Url("/picture"));
        });
        _server.Start();
        std::string error;
        _http = Http::Create(error);
        ASSERT_NE(_http, nullptr) << error;
    }

    // Polls until every transfer has completed.
    void PollUntilIdle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (_http->Pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            _http->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(_http->Pending(), 0u);
    }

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
    std::unique_ptr<Http> _http;
};

TEST_F(HttpTest, FormPostSendsUrlEncodedFields) {
    HttpResult result = SendAndWait({.url = _server.Url("/form"),
                                     .method = HttpMethod::Post,
                                     .form = {{"name", "猫 & co=1"}, {"score", "42"}}});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "猫 & co=1|42|application/x-www-form-urlencoded");
}

TEST_F(HttpTest, RawPostSendsBodyAndHeaders) {
    HttpResult result = SendAndWait({.url = _server.Url("/raw"),
                                     .method = HttpMethod::Post,
                                     .headers = {{"X-Sign", "abc"}},
                                     .body = std::string("\x01\x00\x02", 3)});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.body, std::string("abc|\x01\x00\x02", 7));
}

TEST_F(HttpTest, DownloadsKeepEveryByteAndFollowRedirects) {
    for (const char* path : {"/picture", "/moved"}) {
        HttpResult result = SendAndWait({.url = _server.Url(path)});
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.body, std::string("\x89PNG\0\x01\x02", 7)) << path;
    }
}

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
    std::filesystem::path file = Paths::DataDir() / "dir with space#1" / "a?.txt";
    std::filesystem::create_directories(file.parent_path());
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
    _http->Send({.url = _server.Url("/slow"), .timeoutSeconds = 5},
                [&](HttpResult r) { order.push_back("slow:" + r.body); });
    _http->Send({.url = _server.Url("/picture")}, [&](HttpResult) { order.push_back("fast"); });
    EXPECT_TRUE(order.empty());
    PollUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow:late"}));
}

TEST_F(HttpTest, CancelledTransfersNeverComplete) {
    bool called = false;
    auto id = _http->Send({.url = _server.Url("/slow")}, [&](HttpResult) { called = true; });
    _http->Poll();
    _http->Cancel(id);
    PollUntilIdle();
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, BlockingFormWaitsForTheAnswer) {
    HttpResult result = _http->SendBlocking(
        {.url = _server.Url("/form"), .method = HttpMethod::Post, .form = {{"name", "n"}}});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.body, "n||application/x-www-form-urlencoded");
    EXPECT_EQ(_http->SendBlocking({.url = _server.Url("/slow"), .timeoutSeconds = 0.2f}).Ok(),
              false);
}

TEST_F(HttpTest, TheSharedInstanceIsPolledByTheFrameLoop) {
    Engine engine;
    HttpResult result;
    bool done = false;
    Http::Shared().Send({.url = _server.Url("/picture")}, [&](HttpResult r) {
        result = std::move(r);
        done = true;
    });
    for (int frame = 0; frame < 5000 && !done; ++frame) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(result.body.size(), 7u);
}

TEST_F(HttpTest, ACompletionThatThrowsDoesNotStopTheOthers) {
    bool second = false;
    _http->Send({.url = _server.Url("/picture")},
                [](HttpResult) { throw std::runtime_error("listener failed"); });
    _http->Send({.url = _server.Url("/picture")}, [&](HttpResult) { second = true; });
    PollUntilIdle();
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace tabby
