/*
 * Defines the shared event kinds and sends them: Trigger passes the event to the analytics
 * module's gem counting first, even when there is no client, and then to the client's own module
 * if it has one.
 */
#include "client/StatEvent.h"

#include <array>

#include "client/AnalytcsModule.h"
#include "client/Client.h"

namespace tabby {

const StatEvent StatEvent::到达关卡("到达关卡");
const StatEvent StatEvent::开始一局("开始一局");
const StatEvent StatEvent::结束一局("结束一局");
const StatEvent StatEvent::广告领取道具("广告领取道具");
const StatEvent StatEvent::广告领取宝石("广告领取宝石");
const StatEvent StatEvent::复活("复活");
const StatEvent StatEvent::获取宝石("获取宝石");
const StatEvent StatEvent::消耗宝石("消耗宝石");

void StatEvent::Trigger(const NativeModule::Parameters* param) const {
    AnalytcsModule::CountGems(_id, param);
    if (Client* client = Client::Ins(); client != nullptr && client->Analytcs != nullptr) {
        client->Analytcs->Event(_id, "", param);
    }
}

const StatEvent* StatEvent::Find(const std::string& id) {
    // A new kind must be added here too, with the size raised to match; a slot without an entry
    // would be a null pointer read below.
    static const std::array<const StatEvent*, 8> all = {
        &到达关卡, &开始一局, &结束一局, &广告领取道具, &广告领取宝石, &复活, &获取宝石, &消耗宝石};
    for (const StatEvent* kind : all) {
        if (kind->_id == id) {
            return kind;
        }
    }
    return nullptr;
}

}  // namespace tabby
