/*
 * Adds up frame time and ends through Finish, reached from Update when a video's time is up or
 * from the close button. _finished keeps a second ending from being reported.
 */
#include "platform/TestAdOverlay.h"

#include <cmath>
#include <utility>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void TestAdOverlay::Start() {
    closeButton->SetActive(kind == Kind::RewardedVideo);
    ShowRemaining();
}

void TestAdOverlay::Update() {
    if (_finished) {
        return;
    }
    _elapsed += Time::UnscaledDeltaTime();
    if (kind == Kind::RewardedVideo && _elapsed >= VIDEO_SECONDS) {
        Finish(true);
        return;
    }
    if (kind == Kind::Interstitial && _elapsed >= CLOSABLE_AFTER) {
        closeButton->SetActive(true);
    }
    ShowRemaining();
}

// Closing counts as watched for an interstitial, but not for a rewarded video, whose full watch is
// reported by Update.
void TestAdOverlay::Close() {
    if (!_finished) {
        Finish(kind == Kind::Interstitial);
    }
}

void TestAdOverlay::ShowRemaining() {
    float total = kind == Kind::RewardedVideo ? VIDEO_SECONDS : CLOSABLE_AFTER;
    // Rounded up, so 1.2 seconds left reads 2 and the interstitial's thanks appear only once its
    // time is up.
    int seconds = static_cast<int>(std::ceil(total - _elapsed));
    if (kind == Kind::RewardedVideo) {
        countdown->SetContent(LocalizedUtil::T("desktop_reward_in", seconds));
    } else {
        countdown->SetContent(seconds > 0 ? LocalizedUtil::T("desktop_close_in", seconds)
                                          : LocalizedUtil::T("desktop_thanks"));
    }
}

void TestAdOverlay::Finish(bool watched) {
    _finished = true;
    // Taken out of the component before Destroy, so that the call below does not depend on a
    // member of a destroyed object.
    auto done = std::move(onClosed);
    Destroy(GetNode());
    if (done) {
        done(watched);
    }
}

}  // namespace tabby
