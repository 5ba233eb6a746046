#pragma once

#include <string>

#include "client/NotificationTime.h"

namespace tabby {

// One local notification: what it says and when it fires.
struct NotificationInfo {
    std::string Title;
    std::string Message;
    NotificationTime Time;
};

}  // namespace tabby
