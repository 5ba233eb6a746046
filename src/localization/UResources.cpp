/*
 * Forwards the remote-picture calls unchanged to RemotePictureCache. Loading does not store
 * anything: a caller that wants the picture kept passes the download to SaveAsset, with the same
 * `dir` and `url`, as both form the file name.
 */
#include "localization/UResources.h"

#include "localization/RemotePictureCache.h"

namespace tabby {

HttpResult UResources::LoadAsset(std::string_view dir, std::string_view url) {
    return RemotePictureCache::Load(dir, url);
}

void UResources::LoadAssetAsync(std::string_view dir, std::string_view url,
                                ResManager::DownloadCallback onDone) {
    RemotePictureCache::LoadAsync(dir, url, std::move(onDone));
}

void UResources::SaveAsset(std::string_view dir, std::string_view url, const HttpResult& download) {
    RemotePictureCache::Save(dir, url, download);
}

bool UResources::RemoveAsset(std::string_view dir, std::string_view url) {
    return RemotePictureCache::Remove(dir, url);
}

}  // namespace tabby
