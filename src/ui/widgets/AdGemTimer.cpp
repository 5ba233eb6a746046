/*
 * Runs the cool-down, the claim and the gem animation of the button. Update redraws it each frame
 * from Remaining, and OnClick checks the same figure before offering a video. Claim, reached from
 * the video's callback, pays out and restarts the cool-down. The flying gems are for show: the
 * count has already changed when they start.
 */
#include "ui/widgets/AdGemTimer.h"

#include "client/StatEvent.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/animation/Tween.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tweens.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Format.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/RewardedVideo.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

namespace {

// One gem hops for 0.4 s, waits 0.1 s and flies for 0.4 s, 0.9 s in all. Four gems start 0.1 s
// apart, so the last lands about 1.2 s after the first appears.
constexpr float JUMP_HEIGHT = 10;
constexpr int JUMPS = 2;
constexpr float JUMP_SECONDS = 0.4f;
constexpr float FLIGHT_DELAY = 0.1f;
constexpr float FLIGHT_SECONDS = 0.4f;
constexpr float GEM_INTERVAL = 0.1f;

PublicDataController& Profile() {
    return Need<PublicDataController>("The free-gem button");
}

// Where each gem first hops to, around the button.
int Scatter() {
    return Random::Int(-10, 9);
}

}  // namespace

// With cd at 300 and a claim 100 seconds ago this gives 200; from 300 seconds on it is 0 or less.
// No countdown is stored, so nothing has to be ticked down.
std::int64_t AdGemTimer::Remaining() const {
    return cd - (TimeUtil::Timestamp() - Profile().lastAdGemTime.Value());
}

void AdGemTimer::Update() {
    std::int64_t remaining = Remaining();
    bool ready = remaining <= 0;
    timeText->GetNode()->SetActive(!ready);
    redPoint->SetActive(ready);
    playIcon->SetActive(ready);
    if (!ready) {
        timeText->SetContent(Clock(remaining));
    }
}

// 200 gives "03:20". Minutes do not roll over into hours: 3900 gives "65:00".
std::string AdGemTimer::Clock(std::int64_t seconds) {
    return Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

void AdGemTimer::OnClick() {
    if (std::int64_t remaining = Remaining(); remaining > 0) {
        CommonTip::Show(LocalizedUtil::ToLocalized("free_gems_in", Clock(remaining)));
        return;
    }
    // The button may be gone when the callback runs; then it does nothing and no gems are added.
    Weak<AdGemTimer> self(this);
    RewardedVideo::Offer("adGem", [self] {
        if (AdGemTimer* timer = self.Get()) {
            timer->Claim();
        }
    });
}

void AdGemTimer::Claim() {
    PublicDataController& profile = Profile();
    {
        // The gems and the time that holds the next claim back, together.
        SaveStore::Transaction claim(SaveStore::Default());
        profile.gemCount.Add(GEMS_PER_VIDEO);
        StatEvent::获取宝石.Trigger(
            {{"way", "视频广告"}, {"count", std::to_string(GEMS_PER_VIDEO)}});
        profile.lastAdGemTime.SetValue(TimeUtil::Timestamp());
    }
    StartRoutine(FlyGems());
    StatEvent::广告领取宝石.Trigger();
}

Routine AdGemTimer::FlyGems() {
    Node* self = GetNode();
    for (int i = 0; i < FLYING_GEMS; ++i) {
        Node* gem = Templates::Instantiate(gemPre, self);
        gem->SetPosition(self->Position());
        gem->SetLocalRotation(0);
        gem->SetActive(true);
        int x = Scatter();
        int y = Scatter();
        Scatter();  // the depth of a flat screen: drawn so that the hops stay as they are
        Weak<Node> weakGem(gem);
        Weak<Node> target(gemPos);
        Tweens::Jump(gem, self->Position() + Vec2{static_cast<float>(x), static_cast<float>(y)},
                     JUMP_HEIGHT, JUMPS, JUMP_SECONDS)
            .OnComplete([weakGem, target] {
                // This runs after the hop, when either node may be gone, so both are looked up
                // afresh. The end position is also read only now, so the gem heads for where the
                // target is at this moment.
                Node* flying = weakGem.Get();
                Node* end = target.Get();
                if (flying == nullptr) {
                    return;
                }
                if (end == nullptr) {
                    Destroy(flying);
                    return;
                }
                Tweens::Move(flying, end->Position(), FLIGHT_SECONDS)
                    .SetDelay(FLIGHT_DELAY)
                    .OnComplete([weakGem] { Destroy(weakGem.Get()); });
            });
        co_await Wait(GEM_INTERVAL);
    }
    co_await Wait(GEM_INTERVAL);
}

}  // namespace tabby
