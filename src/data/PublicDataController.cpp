/*
 * Keeps the player's profile in step with the save store. The statistics are one record held in
 * _stats, which RecordRound and RecordGems change in memory first and then write whole. The merge
 * count belongs to the UTC day of lastMergeTime, so both reading and adding test that day before
 * they use the count.
 */
#include "data/PublicDataController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/store/StoreError.h"
#include "engine/time/TimeUtil.h"

namespace tabby {

namespace {

constexpr const char* STATS_KEY = "play_stats";

}  // namespace

const ESData<int>* PublicDataController::ToolCount(ToolType type) const {
    switch (type) {
        case ToolType::Tool1:
            return &tool1Count;
        case ToolType::Tool2:
            return &tool2Count;
        case ToolType::Tool3:
            return &tool3Count;
        case ToolType::Gem:
            break;
    }
    return nullptr;
}

void PublicDataController::AddTools(ToolType type, int count) {
    if (ESData<int>* tools = ToolCount(type)) {
        tools->Add(count);
    }
}

bool PublicDataController::IsSameUtcDayAsLastMerge(std::int64_t now) const {
    return TimeUtil::UtcDay(lastMergeTime.Value()) == TimeUtil::UtcDay(now);
}

void PublicDataController::AddTodayMergeCount(int count) {
    std::int64_t now = TimeUtil::Timestamp();
    // Tested before lastMergeTime moves to now: afterwards the days would match on every call and
    // the old count would never be reset.
    if (!IsSameUtcDayAsLastMerge(now)) {
        todayMergeCount.SetValue(0);
    }
    lastMergeTime.SetValue(now);
    todayMergeCount.Add(count);
}

int PublicDataController::GetTodayMergeCount() const {
    return IsSameUtcDayAsLastMerge(TimeUtil::Timestamp()) ? todayMergeCount.Value() : 0;
}

PlayStats PublicDataController::LoadStats() {
    SaveStore& store = SaveStore::Default();
    if (!store.KeyExists(STATS_KEY)) {
        return {};
    }
    std::string fault;
    try {
        if (std::optional<PlayStats> stats = PlayStats::FromText(store.LoadRecord(STATS_KEY))) {
            return *stats;
        }
        fault = "its numbers are not the statistics' own";
    } catch (const StoreError& e) {
        fault = e.what();
    }
    // Set aside before the empty statistics are returned, since the next SaveStats writes to the
    // same key.
    std::string kept = store.SetAside(STATS_KEY);
    Log::Error(std::string("[Profile] \"") + STATS_KEY + "\" is damaged (" + fault +
               "); kept it as \"" + kept + "\" and started the statistics again");
    return {};
}

void PublicDataController::SaveStats() {
    try {
        SaveStore::Default().StoreRecord(STATS_KEY, _stats.ToText());
    } catch (const StoreError& e) {
        // _stats still holds the change, and each write carries the whole record, so the next one
        // that succeeds makes up for this one.
        Log::Exception(e, "the statistics are kept and written with the next change");
    }
}

void PublicDataController::RecordRound(const RoundRecord& round) {
    _stats.AddRound(round);
    SaveStats();
}

void PublicDataController::RecordGems(int earned, int spent) {
    // A negative amount counts as 0: (5, -3) adds 5 earned and nothing spent.
    _stats.gemsEarned += std::max(earned, 0);
    _stats.gemsSpent += std::max(spent, 0);
    SaveStats();
}

}  // namespace tabby
