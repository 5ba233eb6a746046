#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "client/NotificationInfo.h"
#include "client/NotificationTime.h"

namespace tabby {

// Daily reminders, handed to the platform side as local notifications while the
// game is in the background (see Client) and cancelled when it comes back.
// Needs the client's native bridge; without one the calls do nothing.
class NotificationModule : public BaseModule {
public:
    // Cancels whatever an earlier run left scheduled, then finishes.
    void Init(Done cb) override;
    void Ready() override {}
    void Destroy() override {}

    // Adds a daily reminder unless this very object is in the list already.
    void AddRepeat(std::shared_ptr<NotificationInfo> info);
    // Schedules `info` once.
    void Send(NotificationInfo& info);
    // `time` may store the defaults it used (see NotificationTime).
    void Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                  bool isRepeatDay);
    // Schedules every daily reminder, in list order.
    void Register();
    // Cancels every scheduled reminder.
    void Clean();

    // The reminders repeated every day.
    std::vector<std::shared_ptr<NotificationInfo>> RepeatDayMessage;
};

}  // namespace tabby
