#pragma once

#include <string>

#include "client/NativeModule.h"

namespace tabby {

// One kind of statistic event, sent through the analytics module to the
// platform side's analytics. The eight kinds the game reports are the shared
// instances below, each named by its id.
class StatEvent {
public:
    explicit StatEvent(std::string id) : _id(std::move(id)) {}

    const std::string& Id() const { return _id; }
    // Sends the event when the client has its analytics module; `param` may be
    // null (the platform then hears an empty map).
    void Trigger(const NativeModule::Parameters* param = nullptr) const;
    void Trigger(const NativeModule::Parameters& param) const { Trigger(&param); }

    // The shared kind with this id, or nullptr.
    static const StatEvent* Find(const std::string& id);

    static const StatEvent 到达关卡;
    static const StatEvent 开始一局;
    static const StatEvent 结束一局;
    static const StatEvent 广告领取道具;
    static const StatEvent 广告领取宝石;
    static const StatEvent 复活;
    static const StatEvent 获取宝石;
    static const StatEvent 消耗宝石;

private:
    std::string _id;
};

}  // namespace tabby
