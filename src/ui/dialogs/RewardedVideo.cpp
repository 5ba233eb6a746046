/*
 * Wraps the ad client's video call. Offer checks that a video is ready, then hands over two
 * callbacks: the first mutes the music and may freeze time, the second undoes both and pays out if
 * the result says the video was watched.
 */
#include "ui/dialogs/RewardedVideo.h"

#include <memory>

#include "client/AdsModule.h"
#include "client/Client.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "json/JObject.h"
#include "localization/LocalizedUtil.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

bool RewardedVideo::IsReady() {
    Client* client = Client::Ins();
    // The null checks here let Offer use the client and its ads module without checking again.
    return client != nullptr && client->Ads != nullptr && client->Ads->IsVideoReady("");
}

void RewardedVideo::SetMusicMuted(bool muted) {
    AudioManager* audio = AudioManager::Ins();
    if (audio != nullptr && audio->MusicPlayer != nullptr &&
        audio->MusicPlayer->Source() != nullptr) {
        audio->MusicPlayer->Source()->SetMute(muted);
    }
}

void RewardedVideo::Offer(const std::string& placement, std::function<void()> onWatched,
                          RoundTime roundTime) {
    if (!IsReady()) {
        CommonTip::Show(LocalizedUtil::ToLocalized("video_not_ready"));
        return;
    }
    bool stopsTime = roundTime == RoundTime::Stops;
    Client::Ins()->Ads->ShowVideo(
        placement,
        [stopsTime](const std::shared_ptr<JObject>&) {
            SetMusicMuted(true);
            if (stopsTime) {
                Time::SetTimeScale(0);
            }
        },
        [stopsTime, onWatched = std::move(onWatched)](const std::shared_ptr<JObject>& result) {
            // Sound and time come back before the reward runs, and whether or not the video was
            // watched.
            SetMusicMuted(false);
            if (stopsTime) {
                Time::SetTimeScale(1);
            }
            // No result counts as not watched.
            bool watched = result != nullptr && result->At("Status")->OptBool(false);
            if (watched && onWatched) {
                onWatched();
            }
        });
}

}  // namespace tabby
