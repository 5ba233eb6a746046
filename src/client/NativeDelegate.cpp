/*
 * Matches what the platform side sends back with the game code waiting for it. WrapCallback stores
 * a callback under a new id, the id travels with the native call, and OnCallback takes the entry
 * out and queues it on the client. Named events differ: their listeners stay registered, and
 * OnEvent calls them before it returns. Both pass the content through ParsePayload, so receivers
 * get an object even when the content was malformed.
 */
#include "client/NativeDelegate.h"

#include <utility>

#include "client/Client.h"
#include "engine/base/Log.h"
#include "json/JObject.h"

namespace tabby {

namespace {

// The platform's answers are JSON objects; anything else is reported and read as
// an empty object, so that whoever waits still hears back.
std::shared_ptr<JObject> ParsePayload(const std::string& content, const std::string& what) {
    if (auto payload = JObject::OptParse(content, nullptr)) {
        return payload;
    }
    Log::Error("[Native] " + what + " came with content that is no JSON object: \"" + content +
               "\"; it is read as {}");
    return std::make_shared<JObject>();
}

}  // namespace

int NativeDelegate::WrapCallback(Action cb) {
    if (!cb) {
        return -1;
    }
    // Ids count upwards and are not handed out again, so a late answer cannot reach a newer
    // callback.
    cbList[++cbID] = std::move(cb);
    return cbID;
}

void NativeDelegate::OnCallback(int id, const std::string& content) {
    auto found = cbList.find(id);
    if (found == cbList.end() || !found->second) {
        Log::Error("[Native] An answer to callback " + std::to_string(id) +
                   ", which is not waiting (never handed out or already answered), was dropped");
        return;
    }
    // Taken out of the table before it is queued, so a second answer under the same id is dropped
    // even within the same frame.
    Action action = std::move(found->second);
    cbList.erase(found);
    std::shared_ptr<JObject> payload =
        ParsePayload(content, "The answer to callback " + std::to_string(id));
    Client* client = Client::Ins();
    if (client == nullptr) {
        Log::Error("[Native] The answer to callback " + std::to_string(id) +
                   " was dropped: there is no client to run it");
        return;
    }
    client->RunNextFrame([action = std::move(action), payload] { action(payload); });
}

NativeDelegate::Listeners::Token NativeDelegate::RegisterEvent(const std::string& evt, Action cb) {
    return evtList[evt].Add(std::move(cb));
}

void NativeDelegate::RemoveEvent(const std::string& evt, Listeners::Token token) {
    if (auto found = evtList.find(evt); found != evtList.end()) {
        found->second.Remove(token);
    }
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
    auto found = evtList.find(evt);
    // Checked before parsing, so content of an event without listeners is neither read nor
    // reported as malformed.
    if (found == evtList.end() || found->second.Empty()) {
        return;
    }
    found->second.Invoke(ParsePayload(content, "The event " + evt));
}

}  // namespace tabby
