#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/net/Http.h"

namespace tabby {

// Pictures fetched from the network, each kept as one file on the device. The
// file of a URL is `dir` followed directly by the hash text of the URL, so `dir`
// ends with a path separator. All operations run on the main thread.
class RemotePictureCache {
public:
    // The decimal text of a stable 32-bit hash of the URL (negative values carry
    // a leading "-").
    static std::string HashText(std::string_view url);
    static std::string CachedPath(std::string_view dir, std::string_view url);

    // The cached copy when there is one, else the URL fetched; blocks until done.
    static HttpResult Load(std::string_view dir, std::string_view url);
    // The same without blocking; `onDone` (when set) gets the download later.
    static void LoadAsync(std::string_view dir, std::string_view url,
                          std::function<void(HttpResult)> onDone);
    // Keeps the bytes of a successful download as the cached copy of the URL.
    // An existing copy is never overwritten; errors are logged, not raised.
    static void Save(std::string_view dir, std::string_view url, const HttpResult& download);
    // Deletes the cached copy if there is one.
    static bool Remove(std::string_view dir, std::string_view url);
};

}  // namespace tabby
