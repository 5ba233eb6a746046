#pragma once

#include <functional>
#include <string>

namespace tabby {

// The rewarded videos that the gem screens and the relive offer show. The music
// is muted while a video plays; the reward is the caller's, given only when the
// video reports that it was watched to the end.
class RewardedVideo {
public:
    // Whether the round's time stands still while the video plays.
    enum class RoundTime { Runs, Stops };

    // Shows the video for `placement` when one is ready, and tells the player
    // "video_not_ready" otherwise. `onWatched` runs after the video has ended
    // watched; a skipped or failed video gives nothing.
    static void Offer(const std::string& placement, std::function<void()> onWatched,
                      RoundTime roundTime = RoundTime::Runs);

private:
    static bool IsReady();
    static void SetMusicMuted(bool muted);
};

}  // namespace tabby
