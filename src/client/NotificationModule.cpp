/*
 * Passes reminders to the native bridge, which Schedule and Clean look up afresh on each call and
 * do without when there is none; single and daily reminders share Schedule, which turns the time
 * into epoch milliseconds.
 */
#include "client/NotificationModule.h"

#include <algorithm>

#include "client/Client.h"
#include "client/NativeModule.h"
#include "platform/PlatformSide.h"

namespace tabby {

namespace {

// Without a platform side there is nowhere to schedule: the game runs on without
// reminders, as the bridge does.
NativeModule* Native() {
    Client* client = Client::Ins();
    if (client == nullptr || PlatformSide::Current() == nullptr) {
        return nullptr;
    }
    return client->Native;
}

}  // namespace

void NotificationModule::Init(Done cb) {
    Clean();
    cb();
}

void NotificationModule::AddRepeat(std::shared_ptr<NotificationInfo> info) {
    if (info != nullptr && std::ranges::find(RepeatDayMessage, info) == RepeatDayMessage.end()) {
        RepeatDayMessage.push_back(std::move(info));
    }
}

void NotificationModule::Send(NotificationInfo& info) {
    Schedule(info.Title, info.Message, info.Time, false);
}

void NotificationModule::Schedule(const std::string& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
    if (NativeModule* native = Native()) {
        native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
    }
}

// The first call that reaches the bridge fixes times left at -1, because ToTimeMillis stores its
// defaults in the listed objects: a reminder with no fields set, registered at 14:37, becomes
// 14:00 and stays so in later calls.
void NotificationModule::Register() {
    for (const std::shared_ptr<NotificationInfo>& info : RepeatDayMessage) {
        Schedule(info->Title, info->Message, info->Time, true);
    }
}

void NotificationModule::Clean() {
    if (NativeModule* native = Native()) {
        native->CleanNotification();
    }
}

}  // namespace tabby
