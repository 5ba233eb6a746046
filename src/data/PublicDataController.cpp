#include "data/PublicDataController.h"

#include <chrono>

namespace tabby {

namespace {

// Days since 1970-01-01 UTC, rounding down for times before it.
std::int64_t UtcDay(std::int64_t unixSeconds) {
    using namespace std::chrono;
    return floor<days>(sys_seconds(seconds(unixSeconds))).time_since_epoch().count();
}

}  // namespace

std::int64_t PublicDataController::SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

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
        tools->SetValue(tools->Value() + count);
    }
}

bool PublicDataController::IsSameUtcDayAsLastMerge(std::int64_t now) const {
    return UtcDay(lastMergeTime.Value()) == UtcDay(now);
}

void PublicDataController::AddTodayMergeCount(int count) {
    std::int64_t now = _now();
    if (!IsSameUtcDayAsLastMerge(now)) {
        todayMergeCount.SetValue(0);
    }
    lastMergeTime.SetValue(now);
    todayMergeCount.SetValue(todayMergeCount.Value() + count);
}

int PublicDataController::GetTodayMergeCount() const {
    return IsSameUtcDayAsLastMerge(_now()) ? todayMergeCount.Value() : 0;
}

}  // namespace tabby
