/*
 * Runs HTTP transfers on libcurl, many at once through a multi handle or one at a time in
 * SendBlocking. Send configures a Transfer and stores it in _transfers under its id; Poll moves
 * the transfers on, and Conclude judges each one that ended: it either sets up a redirect's next
 * hop in the same Transfer or leaves the final result. Completions run from Poll alone, which
 * HttpPump calls once per frame for the shared instance while an Engine exists.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/SetupError.h"
#include "engine/scene/AutoSingleton.h"
#include "engine/scene/Engine.h"

namespace tabby {

// Polls the shared instance once per frame.
class HttpPump : public AutoSingleton<HttpPump> {
public:
    static constexpr const char* AUTO_OBJECT_NAME = "Http(AUTO)";

    // An answer may arrive at any frame while transfers run.
    double StillFor() const override {
        return Http::Shared().Pending() > 0 ? 0 : Component::StillFor();
    }

protected:
    void Update() override { Http::Shared().Poll(); }
};

// One request over all its hops. While a hop runs, libcurl holds pointers to this object, its
// error buffer, post data and headers, so it must not move: _transfers keeps it behind a
// unique_ptr, and copying is deleted.
struct Http::Transfer {
    RequestId id = 0;
    // The hop being sent: the caller's request, or where a redirect led.
    HttpRequest request;
    // Counts over all hops; Release leaves it alone, or a redirect loop would never reach the
    // limit.
    int redirects = 0;
    // Null before Configure and after a failed start; Poll takes null as the sign that the
    // transfer is over.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postData;
    HttpResult result;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback done;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { Release(); }

    // libcurl's write callback: keeps the answer within maxBodyBytes.
    static size_t AppendBody(char* data, size_t size, size_t count, void* sink) {
        auto& transfer = *static_cast<Transfer*>(sink);
        std::string& body = transfer.result.body;
        // Written as a subtraction, which cannot wrap because the body never outgrows the limit.
        // With a limit of 10 and 8 bytes kept, 2 more fit and 3 are refused.
        if (size * count > transfer.maxBodyBytes - body.size()) {
            // Answers without a length are cut here; taking less ends the transfer.
            transfer.bodyTooLarge = true;
            return 0;
        }
        body.append(data, size * count);
        return size * count;
    }

    // Frees the handle and what it was sent with, for the next hop.
    void Release() {
        curl_slist_free_all(headers);
        headers = nullptr;
        curl_easy_cleanup(easy);
        easy = nullptr;
        postData.clear();
        // The redirect's own body must go, or the next answer would be appended to it.
        result = {};
        bodyTooLarge = false;
        errorBuffer[0] = '\0';
    }
};

namespace {

std::string Escape(CURL* easy, const std::string& text) {
    // A length of 0 makes libcurl measure the text up to its closing NUL, which data() has, so
    // empty text stays empty.
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string result = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return result;
}

// Once per process; throws SetupError when libcurl cannot start.
void StartLibrary() {
    // The static keeps the first outcome, so after a failed start each later call throws again
    // without another try.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        throw SetupError(std::string("libcurl cannot start: ") + curl_easy_strerror(code) +
                         "; check that libcurl and its TLS library are installed");
    }
}

// Scheme, host and port of an address; empty parts when it cannot be read.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;

    friend bool operator==(const Origin&, const Origin&) = default;
};

Origin OriginOf(const std::string& url) {
    Origin origin;
    CURLU* parsed = curl_url();
    if (parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto part = [parsed](CURLUPart which, std::string& into) {
            char* text = nullptr;
            // The flag fills in the scheme's usual port, so an https address without a port equals
            // one that names 443.
            if (curl_url_get(parsed, which, &text, CURLU_DEFAULT_PORT) == CURLUE_OK) {
                into = text;
            }
            curl_free(text);
        };
        part(CURLUPART_SCHEME, origin.scheme);
        part(CURLUPART_HOST, origin.host);
        part(CURLUPART_PORT, origin.port);
        for (char& c : origin.host) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    curl_url_cleanup(parsed);
    return origin;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Sets up a handle for transfer.request and returns an empty string, or returns the problem with
// easy left null. It expects a fresh or released Transfer, since it overwrites easy and adds to
// headers and postData.
std::string Http::Configure(Transfer& transfer) const {
    const HttpRequest& request = transfer.request;
    if (request.method == HttpMethod::Get && (!request.form.empty() || !request.body.empty())) {
        return "a GET request carries no body";
    }
    transfer.easy = curl_easy_init();
    if (transfer.easy == nullptr) {
        return "cannot create a transfer";
    }
    transfer.maxBodyBytes = _settings.maxBodyBytes;
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                     request.networkOnly ? "http,https" : "http,https,file");
    // Redirects are followed here, hop by hop, so that each is checked.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Ends a transfer whose announced length is too great before its body comes; AppendBody
    // handles the others.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(_settings.maxBodyBytes));
    // Poll reads this id back to find the transfer in _transfers.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(transfer.id));
    // The request's own timeout wins when positive: 2.5 seconds become 2500 ms. It is set anew for
    // each hop, so a redirected request may take longer in total.
    float timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : _settings.timeoutSeconds;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0f));
    bool isForm = !request.form.empty();
    for (const auto& [name, value] : request.headers) {
        transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    }
    if (request.method == HttpMethod::Post) {
        if (isForm) {
            for (const auto& [name, value] : request.form) {
                if (!transfer.postData.empty()) {
                    transfer.postData += '&';
                }
                // A field a with "1 2" followed by a field b with "&" becomes a=1%202&b=%26.
                transfer.postData += Escape(easy, name) + "=" + Escape(easy, value);
            }
            transfer.headers = curl_slist_append(transfer.headers,
                                                 "Content-Type: application/x-www-form-urlencoded");
        } else {
            transfer.postData = request.body;
        }
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the data, so postData must be complete by now
        // and stay untouched until the hop ends. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postData.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.postData.size()));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return {};
}

// Builds the next hop's request from the current one, or returns nullopt with the reason in error.
// An address that cannot be parsed has an empty scheme and fails the first check.
std::optional<HttpRequest> Http::RedirectedRequest(const HttpRequest& request, long status,
                                                   const std::string& location,
                                                   std::string& error) {
    Origin from = OriginOf(request.url);
    Origin to = OriginOf(location);
    if (to.scheme != "http" && to.scheme != "https") {
        error = "redirected to " + LoggedAddress(location) + ", which is no http or https address";
        return std::nullopt;
    }
    if (from.scheme == "https" && to.scheme != "https") {
        error = "redirected from https to " + LoggedAddress(location) +
                ", which would not be encrypted";
        return std::nullopt;
    }
    // Scheme and port count too: going from http to https on one host is already a different
    // origin.
    if (request.sameHostRedirectsOnly && to != from) {
        error = "redirected to another host (" + to.host + ":" + to.port +
                "), whose answer is not the service's";
        return std::nullopt;
    }
    HttpRequest next = request;
    next.url = location;
    // 303 turns any method into GET, 301 and 302 only POST; 307 and 308 keep method and body.
    if (status == 303 || ((status == 301 || status == 302) && next.method == HttpMethod::Post)) {
        next.method = HttpMethod::Get;
        next.form.clear();
        next.body.clear();
    }
    // Headers may hold credentials meant for the first origin, so they are dropped. The body test
    // comes after the change to GET: a POST answered with 303 may go elsewhere, one answered with
    // 307 only if it has no body.
    if (to != from) {
        next.headers.clear();
        if (!next.form.empty() || !next.body.empty()) {
            error = "redirected to another host (" + to.host + ":" + to.port +
                    "), which the request's body is not sent to";
            return std::nullopt;
        }
    }
    return next;
}

// Returns true when a redirect took over the transfer, false when the result is final. After true,
// easy may be null: the next hop could not be set up, and result.error says why.
bool Http::Conclude(Transfer& transfer, int code) const {
    HttpResult& result = transfer.result;
    // Tested first, as a body cut by AppendBody also comes back as a libcurl write error, which
    // would hide the cause.
    if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error =
            "the answer is longer than " + std::to_string(_settings.maxBodyBytes) + " bytes";
        return false;
    }
    if (code != CURLE_OK) {
        result.error = transfer.errorBuffer[0] != '\0'
                           ? transfer.errorBuffer
                           : curl_easy_strerror(static_cast<CURLcode>(code));
        return false;
    }
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    // location belongs to the easy handle and dies with it in Release; RedirectedRequest copies it
    // into the next request before that. A redirect status without a location is treated as an
    // ordinary answer.
    if (IsRedirect(result.status) && location != nullptr) {
        std::string error;
        std::optional<HttpRequest> next;
        // With a limit of 3, three redirects are followed and the fourth is an error.
        if (transfer.redirects >= _settings.maxRedirects) {
            error = "more than " + std::to_string(_settings.maxRedirects) + " redirects";
        } else {
            next = RedirectedRequest(transfer.request, result.status, location, error);
        }
        if (!next) {
            result.error = error;
            return false;
        }
        ++transfer.redirects;
        transfer.request = std::move(*next);
        transfer.Release();
        if (std::string problem = Configure(transfer); !problem.empty()) {
            transfer.result.error = problem;
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        return true;
    }
    if (result.status >= 400) {
        result.error = "HTTP error " + std::to_string(result.status);
    }
    return false;
}

std::unique_ptr<Http> Http::Create(HttpSettings settings) {
    StartLibrary();
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) {
        throw SetupError("libcurl cannot create a transfer group: the process is out of memory");
    }
    return std::unique_ptr<Http>(new Http(multi, settings));
}

Http& Http::Shared() {
    static std::unique_ptr<Http> shared;
    if (shared == nullptr) {
        shared = Create();
    }
    // Asked on each call, because the Engine may come into being after the instance.
    if (Engine::Exists()) {
        HttpPump::Ins();
    }
    return *shared;
}

Http::Http(void* multi, HttpSettings settings) : _multi(multi), _settings(settings) {}

// Transfers still open end here without their completions being called. Handles leave the group
// before they are cleaned up, and the group goes last.
Http::~Http() {
    for (auto& [id, transfer] : _transfers) {
        curl_multi_remove_handle(_multi, transfer->easy);
    }
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

// Never calls done itself, even on failure, so the caller has the id before the completion comes.
Http::RequestId Http::Send(HttpRequest request, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++_lastId;
    transfer->done = std::move(done);
    transfer->request = std::move(request);
    std::string problem = Configure(*transfer);
    if (problem.empty() && curl_multi_add_handle(_multi, transfer->easy) != CURLM_OK) {
        problem = "cannot start the transfer";
    }
    if (!problem.empty()) {
        // Reported from the next Poll, like every other completion.
        transfer->result.error = problem;
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
    }
    RequestId id = transfer->id;
    _transfers.emplace(id, std::move(transfer));
    return id;
}

HttpResult Http::SendBlocking(const HttpRequest& request) {
    Transfer transfer;
    transfer.request = request;
    if (std::string problem = Configure(transfer); !problem.empty()) {
        return {.status = 0, .body = {}, .error = problem};
    }
    // Runs one hop per round and stops at the final result or when the next hop has no handle.
    while (transfer.easy != nullptr && Conclude(transfer, curl_easy_perform(transfer.easy))) {
    }
    return std::move(transfer.result);
}

std::string Http::FileUrl(const std::filesystem::path& file) {
    return "file://" + PercentEncode(std::filesystem::absolute(file).string(), "/");
}

// Strips what may be secret before an address goes into a message: query, fragment and user part.
// For example, user:pw@host/a?k=1 gives host/a.
std::string Http::LoggedAddress(std::string_view url) {
    std::string_view kept = url.substr(0, url.find_first_of("?#"));
    size_t scheme = kept.find("://");
    size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    size_t hostEnd = std::min(kept.find('/', hostStart), kept.size());
    // Searching only up to the host's end leaves an @ in the path alone; the last one counts, as a
    // password may hold another.
    size_t at = kept.substr(0, hostEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart) {
        return std::string(kept);
    }
    return std::string(kept.substr(0, hostStart)) + std::string(kept.substr(at + 1));
}

std::string Http::PercentEncode(std::string_view text, std::string_view alsoKeep) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned, so that bytes above 127 give valid indexes into HEX: é, which is C3 A9 in UTF-8,
    // becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' ||
            alsoKeep.find(static_cast<char>(c)) != std::string_view::npos) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += HEX[c >> 4];
            encoded += HEX[c & 0xf];
        }
    }
    return encoded;
}

void Http::Remove(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        curl_multi_remove_handle(_multi, transfer.easy);
    }
}

// Drops the transfer without calling its completion; an unknown id is ignored. One that the
// running Poll has already collected is no longer in _transfers, so its completion still runs.
void Http::Cancel(RequestId id) {
    auto it = _transfers.find(id);
    if (it != _transfers.end()) {
        Remove(*it->second);
        _transfers.erase(it);
    }
}

void Http::Poll() {
    if (_transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(_multi, &running);
    std::vector<std::unique_ptr<Transfer>> finished;
    // Transfers that could not start end here too.
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        if (it->second->easy == nullptr) {
            finished.push_back(std::move(it->second));
            it = _transfers.erase(it);
        } else {
            ++it;
        }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        void* idPtr = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &idPtr);
        auto it = _transfers.find(reinterpret_cast<RequestId>(idPtr));
        if (it == _transfers.end()) {
            continue;
        }
        Transfer& transfer = *it->second;
        // The handle leaves the group before Conclude may replace it for a redirect.
        CURL* hop = transfer.easy;
        curl_multi_remove_handle(_multi, hop);
        if (Conclude(transfer, message->data.result)) {
            // The next hop runs in the same Transfer under the same id, so Cancel still works
            // after a redirect.
            if (transfer.easy != nullptr &&
                curl_multi_add_handle(_multi, transfer.easy) != CURLM_OK) {
                transfer.result.error = "cannot start the transfer";
                curl_easy_cleanup(transfer.easy);
                transfer.easy = nullptr;
            }
            // A redirect that could not be prepared ends at the next Poll.
            continue;
        }
        finished.push_back(std::move(it->second));
        _transfers.erase(it);
    }
    // Completions may send new requests or cancel others: run them last.
    for (auto& transfer : finished) {
        if (!transfer->done) {
            continue;
        }
        // A standard exception from one completion is logged, so that the others still run.
        try {
            transfer->done(std::move(transfer->result));
        } catch (const std::exception& error) {
            Log::Exception(error, "HTTP completion of " + std::to_string(transfer->id));
        }
    }
}

}  // namespace tabby
