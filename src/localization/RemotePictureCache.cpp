#include "localization/RemotePictureCache.h"

#include <cstdint>
#include <filesystem>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"

namespace tabby {

namespace {

// The cached copy when there is one; else the URL, which a service handed over
// and so may only reach the network.
HttpRequest RequestFor(std::string_view dir, std::string_view url) {
    std::filesystem::path cached = RemotePictureCache::CachedPath(dir, url);
    std::error_code ec;
    if (std::filesystem::is_regular_file(cached, ec)) {
        return {.url = Http::FileUrl(cached)};
    }
    return {.url = std::string(url), .networkOnly = true};
}

}  // namespace

std::string RemotePictureCache::HashText(std::string_view url) {
    // 32-bit FNV-1a over the UTF-8 bytes: the same on every run and device.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : url) {
        hash = (hash ^ c) * 16777619u;
    }
    return std::to_string(static_cast<std::int32_t>(hash));
}

std::string RemotePictureCache::CachedPath(std::string_view dir, std::string_view url) {
    return std::string(dir) + HashText(url);
}

HttpResult RemotePictureCache::Load(std::string_view dir, std::string_view url) {
    return Http::Shared().SendBlocking(RequestFor(dir, url));
}

void RemotePictureCache::LoadAsync(std::string_view dir, std::string_view url,
                                   std::function<void(HttpResult)> onDone) {
    Http::Shared().Send(RequestFor(dir, url), [onDone = std::move(onDone)](HttpResult result) {
        if (onDone) {
            onDone(std::move(result));
        }
    });
}

void RemotePictureCache::Save(std::string_view dir, std::string_view url,
                              const HttpResult& download) {
    std::filesystem::path path = CachedPath(dir, url);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        return;
    }
    if (!download.Ok()) {
        Log::Error("picture cache: not keeping a failed download of " + Http::LoggedAddress(url) +
                   ": " + download.error);
        return;
    }
    std::filesystem::create_directories(path.parent_path(), ec);
    // A crash never leaves half a picture, and a copy already there stays.
    if (!AtomicFile::Create(path, download.body) && !std::filesystem::exists(path, ec)) {
        Log::Error("picture cache: cannot keep " + path.string());
    }
}

bool RemotePictureCache::Remove(std::string_view dir, std::string_view url) {
    std::error_code ec;
    std::filesystem::remove(CachedPath(dir, url), ec);
    return true;
}

}  // namespace tabby
