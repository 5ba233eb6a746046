#include "localization/ResManager.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/resources/DirectoryAssetSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "localization/ZipAssetSource.h"

namespace tabby {

namespace {

Weak<ResManager>& Instance() {
    static Weak<ResManager> instance;
    return instance;
}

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

ResManager* ResManager::Ins() {
    if (ResManager* manager = Instance().Get()) {
        return manager;
    }
    Engine& engine = Engine::Current();
    Node* node = engine.CreateRoot("ResManager(AUTO)");
    engine.DontDestroyOnLoad(node);
    ResManager* manager = node->AddComponent<ResManager>();
    Instance() = manager;
    return manager;
}

void ResManager::Awake() {
    _streamingLocation = (Paths::AssetsDir() / "StreamingAssets").string();
    std::filesystem::path dir = Paths::DataDir().string() + DOWNLOAD_DIR_NAME;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec)) {
            _downloadedFiles[entry.path().filename().string()] = entry.path();
        }
    }
    _sceneLoadedToken = Scenes::SceneLoaded().Add(
        [this](const std::string&) { StartRoutine(EmptyCachesNextFrame()); });
}

void ResManager::OnDestroy() {
    Scenes::SceneLoaded().Remove(_sceneLoadedToken);
}

Routine ResManager::EmptyCachesNextFrame() {
    co_await NextFrame();
    _cachedObjects.clear();
}

std::shared_ptr<const Asset> ResManager::LoadOverride(const std::filesystem::path& file,
                                                      std::string_view path, AssetType type) {
    auto bytes = DirectoryAssetSource(file.parent_path()).Read(file.filename().string());
    if (!bytes) {
        Log::Error("cannot read override file " + file.string());
        return nullptr;
    }
    std::string error;
    auto bundle = ZipAssetSource::Open(std::move(*bytes), error);
    if (bundle == nullptr) {
        Log::Error("override file " + file.string() + " is unusable: " + error);
        return nullptr;
    }
    // The bundle holds the asset under the last element of the path.
    std::string name = std::filesystem::path(path).filename().string();
    return Resources::LoadFrom(*bundle, name, type);
}

std::shared_ptr<const Asset> ResManager::Load(std::string_view path, AssetType type) {
    CacheKey key{std::string(path), type};
    if (auto cached = _cachedObjects.find(key); cached != _cachedObjects.end()) {
        return cached->second;
    }
    if (auto file = _downloadedFiles.find(OverrideName(path)); file != _downloadedFiles.end()) {
        auto asset = LoadOverride(file->second, path, type);
        if (asset != nullptr) {
            _cachedObjects[key] = asset;
        }
        return asset;
    }
    return Resources::Load(path, type);
}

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
    if (auto file = _downloadedFiles.find(stem); file != _downloadedFiles.end()) {
        return Http::FileUrl(file->second);
    }
    std::string location = _streamingLocation + "/" + std::string(path);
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
