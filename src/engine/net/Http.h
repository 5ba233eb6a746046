#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace tabby {

enum class HttpMethod { Get, Post };

using HttpField = std::pair<std::string, std::string>;

// One request. A form post sends `form` URL-encoded; a raw post sends `body`
// with the given headers. "file://" addresses read local files.
struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::vector<HttpField> headers{};
    std::vector<HttpField> form{};
    std::string body{};
    // Limit for the whole transfer; 0 waits as long as it takes.
    float timeoutSeconds = 0;
    // Only "http" and "https": for addresses that come from outside, which must
    // not read local files.
    bool networkOnly = false;
};

// A finished transfer.
struct HttpResult {
    // The HTTP status; 0 for files and for transfers that failed to connect.
    long status = 0;
    // The bytes received (for an HTTP error, the error page).
    std::string body{};
    // Empty on success; otherwise what went wrong, as text ("HTTP error 404",
    // a transport error such as "Couldn't connect to server", or a time-out).
    std::string error{};

    bool Ok() const { return error.empty(); }
};

class HttpPump;

// The HTTP facility: transfers run concurrently on libcurl's multi interface and
// are advanced by Poll() on the main thread, which also runs their completions.
// The shared instance is polled once per frame, during the component updates.
class Http {
public:
    using Callback = std::function<void(HttpResult)>;
    using RequestId = std::uint64_t;

    // Returns nullptr with `error` set when libcurl cannot start.
    static std::unique_ptr<Http> Create(std::string& error);
    // The instance the game uses; created on first use, and polled by the current
    // engine's frame loop. Throws std::runtime_error when libcurl cannot start.
    static Http& Shared();

    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts the transfer; `done` runs from a later Poll(), never from Send.
    RequestId Send(HttpRequest request, Callback done);
    // Runs the transfer to its end on the calling thread, blocking it.
    HttpResult SendBlocking(const HttpRequest& request);
    // The "file://" address of a local file, with the path percent-encoded.
    static std::string FileUrl(const std::filesystem::path& file);

    // Ends a transfer without running its completion.
    void Cancel(RequestId id);
    // Advances every transfer and runs the completions of those that finished.
    void Poll();
    size_t Pending() const { return _transfers.size(); }

private:
    struct Transfer;
    explicit Http(void* multi);
    // Prepares the transfer's handle; returns why it cannot be sent, or "".
    static std::string Configure(const HttpRequest& request, Transfer& transfer);
    // Fills in status and error once the transfer ended with libcurl's `code`.
    static void Conclude(Transfer& transfer, int code);
    void Remove(Transfer& transfer);

    void* _multi;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    RequestId _lastId = 0;
    Weak<HttpPump> _pump;
};

}  // namespace tabby
