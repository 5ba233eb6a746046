#include "data/PublicDataController.h"

#include "engine/time/TimeUtil.h"

namespace tabby {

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
    if (!IsSameUtcDayAsLastMerge(now)) {
        todayMergeCount.SetValue(0);
    }
    lastMergeTime.SetValue(now);
    todayMergeCount.Add(count);
}

int PublicDataController::GetTodayMergeCount() const {
    return IsSameUtcDayAsLastMerge(TimeUtil::Timestamp()) ? todayMergeCount.Value() : 0;
}

}  // namespace tabby
