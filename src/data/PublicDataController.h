#pragma once

#include <cstdint>
#include <utility>

#include "data/ESData.h"
#include "data/PlayStats.h"
#include "data/RoundRecord.h"
#include "data/ToolType.h"
#include "engine/scene/Singleton.h"

namespace tabby {

// The player's profile: one persisted value per entry, loaded (or defaulted and
// written) when the component is created, written through on every change.
// A stored value outside its range is damaged: it is kept aside and the entry
// starts from its default (see ESData); counts change through Add, which
// bounds them.
class PublicDataController : public Singleton<PublicDataController> {
public:
    // Counts run from 0; times are Unix seconds from 1970 to the end of year 9999.
    static constexpr int MAX_COUNT = INT32_MAX;
    static constexpr std::int64_t MAX_TIME = 253402300799;

    ESData<int> exp{"exp", 0, 0, MAX_COUNT};
    ESData<int> upgradeTimes{"upgrade_times", 0, 0, MAX_COUNT};
    ESData<int> bestScore{"best_score", 0, 0, MAX_COUNT};
    ESData<int> lastScore{"lastScore", 0, 0, MAX_COUNT};
    ESData<int> tool1Count{"tool1_count", 1, 0, MAX_COUNT};
    ESData<int> tool2Count{"tool2_count", 0, 0, MAX_COUNT};
    ESData<int> tool3Count{"tool3_count", 0, 0, MAX_COUNT};
    ESData<int> gemCount{"gem_count", 60, 0, MAX_COUNT};
    ESData<bool> isFinishGame{"is_finish_game", false};
    ESData<std::int64_t> lastAdGemTime{"last_ad_gem_time", 0, 0, MAX_TIME};
    ESData<bool> isFinishTutorial{"is_finish_tutorial", false};
    ESData<std::int64_t> lastShowLockTime{"last_show_lock_time", 0, 0, MAX_TIME};
    ESData<int> finishGameTimes{"finish_game_times", 0, 0, MAX_COUNT};
    ESData<bool> isClickRateUs{"is_click_rate_us", false};
    ESData<std::int64_t> lastMergeTime{"last_merge_time", 0, 0, MAX_TIME};
    ESData<int> todayMergeCount{"today_merge_count", 0, 0, MAX_COUNT};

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

    // The statistics of every round played, kept under "play_stats".
    const PlayStats& Stats() const { return _stats; }
    // A finished round: every count it changes goes to the store in one write.
    void RecordRound(const RoundRecord& round);
    // Gems the player won or paid, in or out of a round.
    void RecordGems(int earned, int spent);

private:
    static PlayStats LoadStats();
    void SaveStats();

    PlayStats _stats = LoadStats();
    bool IsSameUtcDayAsLastMerge(std::int64_t now) const;
};

}  // namespace tabby
