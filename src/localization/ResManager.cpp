/*
 * Serves assets by path, letting a downloaded override file win over the shipped resource. Awake
 * indexes the download folder by file name; Load tries the cache, then that index, then Resources.
 * The async variant runs the same Load a frame later and shares one run among callers waiting for
 * the same path and type. Streaming assets take only their address from the index and go through
 * Http.
 */
#include "localization/ResManager.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/resources/DirectoryAssetSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SqliteDatabase.h"
#include "localization/ZipAssetSource.h"

namespace tabby {

namespace {

// Flattens a path to one file name, because Awake lists the download folder without descending
// into subfolders.
std::string OverrideName(std::string_view path) {
    std::string name;
    for (char c : path) {
        if (c == '/') {
            name += ResManager::DIR_SPLIT;
        } else {
            name += c;
        }
    }
    return name;
}

}  // namespace

void ResManager::Awake() {
    _streamingLocation = (Paths::AssetsDir() / "StreamingAssets").string();
    std::filesystem::path dir = Paths::DataDir().string() + DOWNLOAD_DIR_NAME;
    std::error_code ec;
    // With `ec` given, a missing folder yields an empty loop, and so no overrides, instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec)) {
            _downloadedFiles[entry.path().filename().string()] = entry.path();
        }
    }
    // The handler captures `this`, so OnDestroy must remove it by this token.
    _sceneLoadedToken = Scenes::SceneLoaded().Add(
        [this](const std::string&) { StartRoutine(EmptyCachesNextFrame()); });
}

void ResManager::OnDestroy() {
    Scenes::SceneLoaded().Remove(_sceneLoadedToken);
}

Routine ResManager::EmptyCachesNextFrame() {
    co_await NextFrame();
    // Drops only the cache's references: an asset still held elsewhere lives on.
    _cachedObjects.clear();
}

// Load judges the outcome by `fault`, not by the pointer, so every path that returns null has to
// fill it; otherwise the null would be cached as the asset.
std::shared_ptr<const Asset> ResManager::LoadOverride(const std::filesystem::path& file,
                                                      std::string_view path, AssetType type,
                                                      std::string& fault) {
    // The whole file is read: one far larger than any asset is refused first.
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    // A failed size query is let through here, since the read below reports an unreadable file.
    if (!error && size > MAX_OVERRIDE_BYTES) {
        fault = "it is " + std::to_string(size) + " bytes long, more than the " +
                std::to_string(MAX_OVERRIDE_BYTES) + " allowed";
        return nullptr;
    }
    auto bytes = DirectoryAssetSource(file.parent_path()).Read(file.filename().string());
    if (!bytes) {
        fault = "it cannot be read";
        return nullptr;
    }
    auto bundle = ZipAssetSource::Open(std::move(*bytes), fault);
    if (bundle == nullptr) {
        return nullptr;
    }
    // The bundle holds the asset under the last element of the path.
    std::string name = std::filesystem::path(path).filename().string();
    auto asset = Resources::LoadFrom(*bundle, name, type);
    if (asset == nullptr) {
        fault = bundle->Fault().empty() ? "it holds no asset " + name + " of the type asked for"
                                        : bundle->Fault();
    }
    return asset;
}

void ResManager::SetAside(const std::filesystem::path& file, const std::string& fault) {
    // A file set aside earlier in the same second keeps its name.
    const std::string base = file.string() + SqliteDatabase::BrokenSuffix();
    std::filesystem::path kept = base;
    std::error_code error;
    // With the base name taken, the next tries are "-2", "-3" and so on. The search matters
    // because a rename may replace an existing file.
    for (int n = 2; std::filesystem::exists(kept, error); ++n) {
        kept = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, kept, error);
    std::string where = error ? "; it could not be moved aside (" + error.message() + ")"
                              : "; kept it as " + kept.filename().string();
    Log::Error("[ResManager] Override file " + file.string() + " is unusable: " + fault + where +
               ", and the shipped resource is used");
}

std::shared_ptr<const Asset> ResManager::Load(std::string_view path, AssetType type,
                                              const AssetCheck& check) {
    CacheKey key{std::string(path), type};
    if (auto cached = _cachedObjects.find(key); cached != _cachedObjects.end()) {
        // A hit returns without running `check`.
        return cached->second;
    }
    if (auto file = _downloadedFiles.find(OverrideName(path)); file != _downloadedFiles.end()) {
        std::string fault;
        auto asset = LoadOverride(file->second, path, type, fault);
        if (asset != nullptr && check) {
            fault = check(*asset);
        }
        if (fault.empty()) {
            _cachedObjects[key] = asset;
            return asset;
        }
        // SetAside reads the path through the index entry, so the erase comes after it. Later
        // loads then go straight to the shipped resource, even if the rename failed.
        SetAside(file->second, fault);
        _downloadedFiles.erase(file);
    }
    // Shipped resources are neither checked nor put in this cache.
    return Resources::Load(path, type);
}

// A cached asset is handed to `onDone` before this call returns; otherwise the answer comes a
// frame or more later. Callers must cope with both.
void ResManager::LoadAsync(std::string_view path, AssetType type, AssetCallback onDone) {
    CacheKey key{std::string(path), type};
    if (auto cached = _cachedObjects.find(key); cached != _cachedObjects.end()) {
        onDone(cached->second);
        return;
    }
    if (auto queue = _asyncLoadingQueue.find(key); queue != _asyncLoadingQueue.end()) {
        queue->second.push_back(std::move(onDone));
        return;
    }
    // The subscript copies `key` into the queue, so the move into the routine has to come second.
    _asyncLoadingQueue[key].push_back(std::move(onDone));
    StartRoutine(RunAsyncLoad(std::move(key)));
}

Routine ResManager::RunAsyncLoad(CacheKey key) {
    co_await NextFrame();
    std::shared_ptr<const Asset> asset;
    // The queue must be answered and removed whatever happens, or the path could
    // never load again.
    try {
        asset = Load(key.first, key.second);
    } catch (const std::exception& error) {
        Log::Exception(error, "loading " + key.first);
    }
    // The queue is taken out before the callbacks run, so one that requests the same path again
    // starts a new load instead of growing the list being walked. After a failed load they receive
    // null.
    auto callbacks = std::move(_asyncLoadingQueue[key]);
    _asyncLoadingQueue.erase(key);
    for (auto& callback : callbacks) {
        try {
            callback(asset);
        } catch (const std::exception& error) {
            Log::Exception(error, "loading " + key.first);
        }
    }
}

std::string ResManager::StreamingAddress(std::string_view path) const {
    std::string stem = std::filesystem::path(path).stem().string();
    // Looked up by bare stem, unlike OverrideName: "fr/intro.txt" is sought as "intro".
    if (auto file = _downloadedFiles.find(stem); file != _downloadedFiles.end()) {
        return Http::FileUrl(file->second);
    }
    std::string location = _streamingLocation + "/" + std::string(path);
    // A location that already has a scheme is used as it stands; a plain path becomes a file URL.
    if (location.find("://") != std::string::npos) {
        return location;
    }
    return Http::FileUrl(location);
}

HttpResult ResManager::LoadStreamingAsset(std::string_view path) {
    return Http::Shared().SendBlocking({.url = StreamingAddress(path)});
}

void ResManager::LoadStreamingAssetAsync(std::string_view path, DownloadCallback onDone) {
    Http::Shared().Send({.url = StreamingAddress(path)}, std::move(onDone));
}

}  // namespace tabby
