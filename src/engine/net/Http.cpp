#include "engine/net/Http.h"

#include <curl/curl.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace tabby {

// Polls the shared instance once per frame.
class HttpPump : public Component {
public:
    // An answer may arrive at any frame while transfers run.
    bool IsMoving() const override { return Http::Shared().Pending() > 0; }

protected:
    void Update() override { Http::Shared().Poll(); }
};

struct Http::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postData;
    HttpResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback done;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* sink) {
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string result = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return result;
}

bool StartLibrary(std::string& error) {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        error = std::string("libcurl cannot start: ") + curl_easy_strerror(code);
        return false;
    }
    return true;
}

}  // namespace

std::string Http::Configure(const HttpRequest& request, Transfer& transfer) {
    if (request.method == HttpMethod::Get && (!request.form.empty() || !request.body.empty())) {
        return "a GET request carries no body";
    }
    transfer.easy = curl_easy_init();
    if (transfer.easy == nullptr) {
        return "cannot create a transfer";
    }
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                     request.networkOnly ? "http,https" : "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.result.body);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(transfer.id));
    if (request.timeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(request.timeoutSeconds * 1000.0f));
    }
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
                transfer.postData += Escape(easy, name) + "=" + Escape(easy, value);
            }
            transfer.headers = curl_slist_append(transfer.headers,
                                                 "Content-Type: application/x-www-form-urlencoded");
        } else {
            transfer.postData = request.body;
        }
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postData.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.postData.size()));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return {};
}

void Http::Conclude(Transfer& transfer, int code) {
    HttpResult& result = transfer.result;
    if (code != CURLE_OK) {
        result.error = transfer.errorBuffer[0] != '\0'
                           ? transfer.errorBuffer
                           : curl_easy_strerror(static_cast<CURLcode>(code));
        return;
    }
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (result.status >= 400) {
        result.error = "HTTP error " + std::to_string(result.status);
    }
}

std::unique_ptr<Http> Http::Create(std::string& error) {
    if (!StartLibrary(error)) {
        return nullptr;
    }
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) {
        error = "libcurl cannot create a transfer group";
        return nullptr;
    }
    return std::unique_ptr<Http>(new Http(multi));
}

Http& Http::Shared() {
    static std::unique_ptr<Http> shared;
    if (shared == nullptr) {
        std::string error;
        shared = Create(error);
        if (shared == nullptr) {
            throw std::runtime_error(error);
        }
    }
    if (!shared->_pump && Engine::Exists()) {
        Node* root = Engine::Current().CreateRoot("Http(AUTO)");
        Engine::Current().DontDestroyOnLoad(root);
        shared->_pump = root->AddComponent<HttpPump>();
    }
    return *shared;
}

Http::Http(void* multi) : _multi(multi) {}

Http::~Http() {
    for (auto& [id, transfer] : _transfers) {
        curl_multi_remove_handle(_multi, transfer->easy);
    }
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

Http::RequestId Http::Send(HttpRequest request, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++_lastId;
    transfer->done = std::move(done);
    std::string problem = Configure(request, *transfer);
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
    if (std::string problem = Configure(request, transfer); !problem.empty()) {
        return {.status = 0, .body = {}, .error = problem};
    }
    Conclude(transfer, curl_easy_perform(transfer.easy));
    return std::move(transfer.result);
}

std::string Http::FileUrl(const std::filesystem::path& file) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 0xf];
        }
    }
    return url;
}

void Http::Remove(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        curl_multi_remove_handle(_multi, transfer.easy);
    }
}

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
        Conclude(*it->second, message->data.result);
        Remove(*it->second);
        finished.push_back(std::move(it->second));
        _transfers.erase(it);
    }
    // Completions may send new requests or cancel others: run them last.
    for (auto& transfer : finished) {
        if (!transfer->done) {
            continue;
        }
        try {
            transfer->done(std::move(transfer->result));
        } catch (const std::exception& error) {
            Log::Exception(error, "HTTP completion of " + std::to_string(transfer->id));
        }
    }
}

}  // namespace tabby
