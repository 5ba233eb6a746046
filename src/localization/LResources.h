/*
 * Puts the current language's folder in front of a path and hands the request on to UResources,
 * keeping no state of its own. The folder is looked up anew on each call, so the language has to
 * be set before the first load; while it is unkonwn, paths go through unchanged.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "localization/Localization.h"
#include "localization/UResources.h"

namespace tabby {

// Resources of the current language: UResources on the path under the
// language's folder ("ScriptText" is read as "fr/ScriptText"). Main thread only.
class LResources {
public:
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return UResources::Load<T>(Localization::ConvertAssetPath(path));
    }
    // `check` returns what is wrong with an override's asset, or an empty string to accept it.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path,
                                         const std::function<std::string(const T&)>& check) {
        return UResources::Load<T>(Localization::ConvertAssetPath(path), check);
    }
    static std::shared_ptr<const Asset> Load(std::string_view path, AssetType type) {
        return UResources::Load(Localization::ConvertAssetPath(path), type);
    }
    // The path is settled during this call: a language set before `onDone` runs does not redirect
    // the load.
    static void LoadAsync(std::string_view path, AssetType type, ResManager::AssetCallback onDone) {
        UResources::LoadAsync(Localization::ConvertAssetPath(path), type, std::move(onDone));
    }
    static HttpResult LoadStreamingAsset(std::string_view path) {
        return UResources::LoadStreamingAsset(Localization::ConvertAssetPath(path));
    }
    static void LoadStreamingAssetAsync(std::string_view path,
                                        ResManager::DownloadCallback onDone) {
        UResources::LoadStreamingAssetAsync(Localization::ConvertAssetPath(path),
                                            std::move(onDone));
    }
};

}  // namespace tabby
