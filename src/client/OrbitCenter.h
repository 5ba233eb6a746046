#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/OrbitConfig.h"
#include "client/OrbitJournal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "json/JObject.h"

namespace tabby {

// The client of the maker's game-service platform. One per process: the state is
// static and outlives scenes and clients. It keeps a play session per run, writes
// a journal of session and login records under "orbit/" in the data directory,
// uploads it in batches, sends an optional heartbeat and receives the service's
// configuration. The component of the same name, on a node "OrbitCenter" that
// survives scene loads, drives the timers on unscaled time and sees pause and
// quit. Main thread only.
class OrbitCenter : public Component {
public:
    static constexpr int64_t SESSION_INTERVAL = 30;
    static constexpr int64_t LOG_SEND_INTERVAL = 5;
    static constexpr float ALIVE_INTERVAL = 5;
    static constexpr const char* NODE_NAME = "OrbitCenter";
    // Preference key of the time the game last went to the background.
    static constexpr const char* ALIVE_KEY = "O_ALIVE";
    static constexpr const char* URL_SETTING = "OrbitURL";
    static constexpr const char* URL_VARIABLE = "TABBY_ORBIT_URL";

    // netErr: why the service was not reached; err: the service's error. Both
    // empty on success, when `ret` is the answer's payload (else a none token).
    using ApiCallback = std::function<void(std::string netErr, std::string err, JTokenPtr ret)>;

    // Told the service configuration at every Init and after every upload answer
    // that carried a payload.
    static Event<std::shared_ptr<JObject>>& OnConfigInited();
    // The last service configuration; empty until one was received or stored.
    static std::shared_ptr<JObject> Config();
    static const std::string& CurUid();
    static const std::string& SessionID();
    static int HbInterval();
    static bool IsSendingLog();

    // Reads the stored state on the first call of the process, then decides the
    // session: one left more than SESSION_INTERVAL seconds ago is closed and a
    // new one opened. Makes the driving component when there is none.
    static void Init(std::shared_ptr<const OrbitConfig> config);
    // Records a login when the account changes; a change from one account to
    // another closes the session and opens a new one.
    static void SetAccount(const std::string& uid, const std::string& name);
    static void SetValid() {}
    // Starts an upload of the oldest journal file, at most OrbitJournal::LOG_BATCH_LIMIT
    // records; false when one is in flight, there is nothing to send, or the
    // batch opens a session and there is no app id. The driving component calls
    // it every few seconds.
    static bool SendLogs();

    // The service's base address (the deployment setting URL_SETTING, or the
    // variable URL_VARIABLE), without a trailing "/"; empty when not deployed.
    static std::string BaseURL();
    static std::string CheckUpdateURL();
    static std::string FeedBackURL();
    // `cb` hears whether the feedback page has news for the current account.
    static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);
    // Calls the service operation `a` ("Report.Upload") with the payload `p`;
    // `cb` runs on the main thread when the answer is in, or at once when the
    // service has no address.
    static void RequestAPI(std::string_view a, JTokenPtr p, ApiCallback cb);

    // Drops the process-wide state and the driving component, as the end of the
    // process does: the next Init reads the files again.
    static void ForgetState();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // What a try to upload came to: begun, nothing to send now (nothing in the
    // journal, or an upload in flight), or a batch that cannot go as it is.
    enum class Upload { Started, NoneDue, CannotStart };

    static Upload TrySendLogs();
    static void ReadValues();
    static void UpgradeOldPrefs();
    static void NewSession();
    static void OnUploadAnswer(const OrbitJournal::Batch& batch, const std::string& netErr,
                               const std::string& err, const JTokenPtr& ret);
    static void TakeServerValues(const JObject& payload);
    static void WriteSession(int64_t last);
    static void StoreAlive();

    float _heartbeatTimer = 0;
    float _checkSendLogTimer = 0;
    float _setAliveTimer = 0;
    int64_t _lastSendLog = 0;
};

}  // namespace tabby
