/*
 * Declares the callbacks through which an updater reports its progress and outcome. All but the
 * destructor are pure virtual, so a listener has to implement even the events it ignores. Strings
 * arrive by value, so an implementation may keep or move them.
 */
#pragma once

#include <string>

namespace tabby {

// What the resource updater reports while it checks, fetches and verifies.
class UpdateListener {
public:
    virtual ~UpdateListener() = default;

    virtual void OnPassUpdate() = 0;
    virtual void OnFindMainUpdate(std::string info) = 0;
    virtual void OnFindPatchUpdate(std::string info, float size) = 0;
    virtual void OnPatchDownloadProgress(std::string patchName, float currentProgress,
                                         int currentPatch, int totalPatch) = 0;
    virtual void OnPatchDownloadFail(std::string error) = 0;
    virtual void OnPatchDownloadFinish() = 0;
    virtual void OnVerifyStart() = 0;
    virtual void OnVerifyFail() = 0;
    virtual void OnVerifySuccess() = 0;
    virtual void OnError(std::string error) = 0;
};

}  // namespace tabby
