#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/Http.h"
#include "engine/resources/Asset.h"
#include "localization/ResManager.h"

namespace tabby {

// The one door through which the game loads its resources, streaming assets and
// cached remote pictures. Main thread only; needs a running engine.
//
//   auto config = UResources::Load<TextAsset>("ClientConfig");
//   auto clip = UResources::Load<AudioClipAsset>("Audio/comboMerge");
class UResources {
public:
    // nullptr when the resource exists neither as an override nor built in.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(Load(path, T::TYPE));
    }
    static std::shared_ptr<const Asset> Load(std::string_view path, AssetType type) {
        return ResManager::Ins()->Load(path, type);
    }
    // The same, with an override that `check` finds unusable set aside for the
    // built-in resource; `check` tells what is wrong, or nothing (see ResManager).
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path,
                                         const std::function<std::string(const T&)>& check) {
        return std::dynamic_pointer_cast<const T>(
            ResManager::Ins()->Load(path, T::TYPE, [&check](const Asset& asset) {
                const T* typed = dynamic_cast<const T*>(&asset);
                return typed != nullptr ? check(*typed) : std::string("it is of another type");
            }));
    }

    template <class T>
    static void LoadAsync(std::string_view path,
                          std::function<void(std::shared_ptr<const T>)> onDone) {
        LoadAsync(path, T::TYPE, [onDone = std::move(onDone)](std::shared_ptr<const Asset> asset) {
            onDone(std::dynamic_pointer_cast<const T>(std::move(asset)));
        });
    }
    static void LoadAsync(std::string_view path, AssetType type, ResManager::AssetCallback onDone) {
        ResManager::Ins()->LoadAsync(path, type, std::move(onDone));
    }

    // A streaming asset by file name; the result carries its bytes or its error.
    static HttpResult LoadStreamingAsset(std::string_view path) {
        return ResManager::Ins()->LoadStreamingAsset(path);
    }
    static void LoadStreamingAssetAsync(std::string_view path,
                                        ResManager::DownloadCallback onDone) {
        ResManager::Ins()->LoadStreamingAssetAsync(path, std::move(onDone));
    }

    // The remote-picture cache; see RemotePictureCache.
    static HttpResult LoadAsset(std::string_view dir, std::string_view url);
    static void LoadAssetAsync(std::string_view dir, std::string_view url,
                               ResManager::DownloadCallback onDone);
    static void SaveAsset(std::string_view dir, std::string_view url, const HttpResult& download);
    static bool RemoveAsset(std::string_view dir, std::string_view url);
};

}  // namespace tabby
