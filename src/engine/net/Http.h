#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // Limit for each hop of the transfer; 0 takes the facility's default, so
    // that no request waits for ever.
    float timeoutSeconds = 0;
    // Only "http" and "https": for addresses that come from outside, which must
    // not read local files.
    bool networkOnly = false;
    // Redirects are followed only within the first address's scheme, host and
    // port: for the game's services, whose answers count only from the
    // service itself.
    bool sameHostRedirectsOnly = false;
};

// What every transfer of one Http facility keeps to.
struct HttpSettings {
    // For requests that set no time-out of their own.
    float timeoutSeconds = 30;
    // A longer answer ends the transfer with an error instead of filling memory.
    std::size_t maxBodyBytes = 32 * 1024 * 1024;
    int maxRedirects = 10;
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

// The HTTP facility: transfers run concurrently on libcurl's multi interface and
// are advanced by Poll() on the main thread, which also runs their completions.
// The shared instance is polled once per frame, during the component updates.
class Http {
public:
    using Callback = std::function<void(HttpResult)>;
    using RequestId = std::uint64_t;

    // Throws SetupError when libcurl cannot start.
    static std::unique_ptr<Http> Create(HttpSettings settings = {});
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
    // Every byte but letters, digits, "-_.~" and those of `alsoKeep` as %XX, so
    // that the text cannot change the address it is put into.
    // The address as a log may show it: scheme, host and path only. Its query
    // and fragment (which may carry a session token, an account's name) and
    // any user name and password before the host are left out.
    static std::string LoggedAddress(std::string_view url);
    static std::string PercentEncode(std::string_view text, std::string_view alsoKeep = {});

    // The request a redirect leads to, or nullopt with `error` set when it may
    // not be followed. Redirects keep to https once there; 303, and 301 and 302
    // after a post, go on as a GET without body. The caller's headers and body
    // were meant for the first host only: they are never sent on to another
    // (scheme, host and port), so a body that would have to go there is refused,
    // and so is every redirect there of a request with sameHostRedirectsOnly.
    static std::optional<HttpRequest> RedirectedRequest(const HttpRequest& request, long status,
                                                        const std::string& location,
                                                        std::string& error);

    // Ends a transfer without running its completion.
    void Cancel(RequestId id);
    // Advances every transfer and runs the completions of those that finished.
    void Poll();
    size_t Pending() const { return _transfers.size(); }

private:
    struct Transfer;
    Http(void* multi, HttpSettings settings);
    // Prepares the handle for the transfer's current request; returns why it
    // cannot be sent, or "".
    std::string Configure(Transfer& transfer) const;
    // Fills in status and error once a hop ended with libcurl's `code`; true
    // when the transfer goes on to a redirect's target, prepared by Configure
    // again (a problem there is its result).
    bool Conclude(Transfer& transfer, int code) const;
    void Remove(Transfer& transfer);

    void* _multi;
    HttpSettings _settings;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    RequestId _lastId = 0;
};

}  // namespace tabby
