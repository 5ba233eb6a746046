#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "data/ESData.h"
#include "data/ToolType.h"
#include "engine/scene/Singleton.h"

namespace tabby {

// The player's profile: one persisted value per entry, loaded (or defaulted and
// written) when the component is created, written through on every change.
class PublicDataController : public Singleton<PublicDataController> {
public:
    // The current time as Unix seconds, UTC.
    using NowFunction = std::function<std::int64_t()>;

    ESData<int> exp{"exp", 0};
    ESData<int> upgradeTimes{"upgrade_times", 0};
    ESData<int> bestScore{"best_score", 0};
    ESData<int> lastScore{"lastScore", 0};
    ESData<int> tool1Count{"tool1_count", 1};
    ESData<int> tool2Count{"tool2_count", 0};
    ESData<int> tool3Count{"tool3_count", 0};
    ESData<int> gemCount{"gem_count", 60};
    ESData<bool> isFinishGame{"is_finish_game", false};
    ESData<std::int64_t> lastAdGemTime{"last_ad_gem_time", 0};
    ESData<bool> isFinishTutorial{"is_finish_tutorial", false};
    ESData<std::int64_t> lastShowLockTime{"last_show_lock_time", 0};
    ESData<int> finishGameTimes{"finish_game_times", 0};
    ESData<bool> isClickRateUs{"is_click_rate_us", false};
    ESData<std::int64_t> lastMergeTime{"last_merge_time", 0};
    ESData<int> todayMergeCount{"today_merge_count", 0};

    // The count of a tool kind owned; nullptr for gems, which are not a tool.
    ESData<int>* ToolCount(ToolType type) {
        return const_cast<ESData<int>*>(std::as_const(*this).ToolCount(type));
    }
    const ESData<int>* ToolCount(ToolType type) const;
    // Adds `count` to the count of the tool kind; gems add nothing.
    void AddTools(ToolType type, int count);

    // Adds the rows of one clear step to the count of the current UTC day.
    void AddTodayMergeCount(int count);
    // The rows cleared on the current UTC day; writes nothing.
    int GetTodayMergeCount() const;

    // Replaces the clock that decides "today" (tests move it across days).
    void SetClock(NowFunction clock) { _now = std::move(clock); }

private:
    bool IsSameUtcDayAsLastMerge(std::int64_t now) const;

    NowFunction _now = SystemNow;
    static std::int64_t SystemNow();
};

}  // namespace tabby
