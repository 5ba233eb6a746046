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

#include "engine/net/Http.h"
#include "engine/resources/Asset.h"
#include "engine/scene/AutoSingleton.h"
#include "localization/ZipAssetSource.h"

namespace tabby {

// The one manager behind UResources: lets override files in the data directory's
// "/Update/" folder take precedence over the built-in resources, and caches what
// it loaded from them until the next scene load. Main thread only.
class ResManager : public AutoSingleton<ResManager> {
public:
    static constexpr const char* AUTO_OBJECT_NAME = "ResManager(AUTO)";
    static constexpr const char* DOWNLOAD_DIR_NAME = "/Update/";
    static constexpr const char* DIR_SPLIT = "_!_";
    // The longest override file read: twice the largest entry taken from one.
    static constexpr std::uintmax_t MAX_OVERRIDE_BYTES = 2 * ZipAssetSource::MAX_ENTRY_BYTES;

    using AssetCallback = std::function<void(std::shared_ptr<const Asset>)>;
    using DownloadCallback = std::function<void(HttpResult)>;

    // What makes an override's asset unusable to its caller (a text that is no
    // JSON object); empty when it is usable. Must not throw.
    using AssetCheck = std::function<std::string(const Asset&)>;

    // The resource at `path` ("Audio/comboMerge"), or nullptr when there is none.
    // An override file that cannot be used (no zip archive, without the asset,
    // or an asset that `check` finds unusable) is set aside: renamed in its
    // folder to "<name>.broken-<UTC time>", with one line logged naming it and
    // the fault; the built-in resource is loaded instead.
    std::shared_ptr<const Asset> Load(std::string_view path, AssetType type,
                                      const AssetCheck& check = {});
    // The same, delivered to `onDone` in a later frame (at once when cached).
    // Requests for a path already loading join that load; their callbacks run in
    // request order with the same result.
    void LoadAsync(std::string_view path, AssetType type, AssetCallback onDone);

    // Reads a streaming asset by file name ("language.txt"), blocking until done.
    HttpResult LoadStreamingAsset(std::string_view path);
    void LoadStreamingAssetAsync(std::string_view path, DownloadCallback onDone);
    // Where streaming assets are read from: the assets' "StreamingAssets" folder,
    // or an address ("http://host/dir") for deployments that serve them.
    void SetStreamingAssetsLocation(std::string location) {
        _streamingLocation = std::move(location);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using CacheKey = std::pair<std::string, AssetType>;

    // The asset, or nullptr with `fault` set.
    static std::shared_ptr<const Asset> LoadOverride(const std::filesystem::path& file,
                                                     std::string_view path, AssetType type,
                                                     std::string& fault);
    static void SetAside(const std::filesystem::path& file, const std::string& fault);
    Routine RunAsyncLoad(CacheKey key);
    Routine EmptyCachesNextFrame();
    std::string StreamingAddress(std::string_view path) const;

    // Override file name to its full path.
    std::map<std::string, std::filesystem::path> _downloadedFiles;
    std::map<CacheKey, std::shared_ptr<const Asset>> _cachedObjects;
    std::map<CacheKey, std::vector<AssetCallback>> _asyncLoadingQueue;
    std::string _streamingLocation;
    int _sceneLoadedToken = 0;
};

}  // namespace tabby
