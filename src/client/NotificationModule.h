#pragma once

#include "client/BaseModule.h"

namespace tabby {

// What the client asks of the reminders module when the game goes to the
// background and comes back. The module itself hands its reminders to the
// platform side through the native bridge.
class NotificationModule : public BaseModule {
public:
    // Schedules the daily reminders on the platform side.
    virtual void Register() = 0;
    // Cancels every scheduled reminder.
    virtual void Clean() = 0;
};

}  // namespace tabby
