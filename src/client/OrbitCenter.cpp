/*
 * Tracks play sessions and reports them to the Orbit service, which answers with a configuration
 * and a heartbeat interval. Init must come first: it resumes or replaces the stored session and
 * makes the component whose Update drives the rest. Session changes and logins become journal
 * records; Update sends them in batches through TrySendLogs and RequestAPI, and OnUploadAnswer
 * settles the batch and takes the server's values. All of it shares the one State behind S(), and
 * the session, configuration and interval are also kept in files for the next start.
 */
#include "client/OrbitCenter.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "client/Deployment.h"
#include "client/ServerAnswer.h"
#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/net/Http.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/WholeNumber.h"
#include "engine/time/Time.h"
#include "engine/time/TimeUtil.h"
#include "json/JNone.h"

namespace tabby {

namespace fs = std::filesystem;

namespace {

// Everything the static methods share. It lives outside the component, so it is there before the
// driver is made and stays when the driver is destroyed.
struct State {
    Event<std::shared_ptr<JObject>> onConfigInited;
    // Never nullptr: it starts as an empty object, ReadValues puts an empty one in place of an
    // unreadable file, and TakeServerValues stores objects only.
    std::shared_ptr<JObject> config = std::make_shared<JObject>();
    // While this is nullptr, Init takes itself for the first one and reads the stored values.
    std::shared_ptr<const OrbitConfig> appConfig;
    // Held in memory only; empty until SetAccount names an account.
    std::string curUid;
    std::string sessionID;
    int64_t sessionStart = 0;
    int64_t sessionLast = 0;  // the last time alive that the session file holds
    // Seconds between heartbeats, set by the server; 0 sends none.
    int hbInterval = 0;
    // Made on the first Init, in the data directory of that time.
    OrbitJournal journal{fs::path()};
    Weak<OrbitCenter> driver;
    std::string lastReportFailure;
};

State& S() {
    static State state;
    return state;
}

// Uploads are tried again every few seconds: a failure that stays the same (no
// service address, no app id, the network down) is logged once, not at every try.
void ReportFailed(const std::string& message) {
    State& s = S();
    if (message != s.lastReportFailure) {
        Log::Error(message);
        s.lastReportFailure = message;
    }
}

fs::path Root() {
    return Paths::DataDir() / "orbit";
}
fs::path EventDir() {
    return Root() / "event";
}
fs::path SessionFile() {
    return Root() / "session";
}
fs::path ParamFile() {
    return Root() / "param";
}
fs::path ConfigFile() {
    return Root() / "config";
}

// A failed write is logged and not returned: callers go on with the values in memory, and only the
// next start misses them.
void WriteFile(const fs::path& file, std::string_view text) {
    if (!AtomicFile::Write(file, text)) {
        Log::Error("[OrbitCenter] Could not write " + file.string() +
                   "; check that the data directory is writable and has room");
    }
}

// Nullptr for a missing file, for text that ServerAnswer::Fault objects to and for text that is no
// JSON object; only the second case is logged.
std::shared_ptr<JObject> ReadObject(const fs::path& file) {
    std::optional<std::string> text = AtomicFile::Read(file);
    if (std::string fault = text ? ServerAnswer::Fault(*text) : ""; !fault.empty()) {
        Log::Error("[OrbitCenter] Ignored " + file.string() + ": it " + fault);
        return nullptr;
    }
    return text ? JObject::OptParse(*text, nullptr) : nullptr;
}

// 32 lowercase hexadecimal digits without dashes, each from the low four bits of one random
// number.
std::string NewGuid() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        id += HEX[device() & 0xF];
    }
    return id;
}

std::string Deflate(std::string_view text) {
    z_stream stream{};
    // The negative window size makes zlib write a raw deflate stream, without its header and
    // checksum.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    // deflateBound gives room for the worst case, so the single deflate call with Z_FINISH can
    // take the whole text; the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Anything but a finished stream gives an empty string rather than a partial body.
    return result == Z_STREAM_END ? out : std::string();
}

JTokenPtr NoPayload() {
    return std::make_shared<JNone>();
}

// Tells TrySendLogs whether a batch starts a session, in which case the upload must also describe
// the app and the device.
bool HasOpenRecord(const JArray& batch) {
    return std::any_of(batch.begin(), batch.end(), [](const JTokenPtr& record) {
        return record->At("type")->OptString() == "open";
    });
}

std::shared_ptr<JObject> Record(std::string_view type) {
    auto record = std::make_shared<JObject>();
    record->Set("type", type);
    return record;
}

// Takes the session id from the state, so it must be called before NewSession replaces that id.
std::shared_ptr<JObject> CloseRecord(int64_t time) {
    std::shared_ptr<JObject> record = Record("close");
    record->Set("sid", S().sessionID);
    record->Set("time", time);
    return record;
}

}  // namespace

Event<std::shared_ptr<JObject>>& OrbitCenter::OnConfigInited() {
    return S().onConfigInited;
}
std::shared_ptr<JObject> OrbitCenter::Config() {
    return S().config;
}
const std::string& OrbitCenter::CurUid() {
    return S().curUid;
}
const std::string& OrbitCenter::SessionID() {
    return S().sessionID;
}
int OrbitCenter::HbInterval() {
    return S().hbInterval;
}
bool OrbitCenter::IsSendingLog() {
    return S().journal.Uploading();
}

// Runs at the start and again on each return from the background. The session file decides whether
// the stored session goes on, is closed and replaced, or is replaced without a close record.
void OrbitCenter::Init(std::shared_ptr<const OrbitConfig> config) {
    State& s = S();
    if (s.appConfig == nullptr) {
        ReadValues();
    }
    s.appConfig = std::move(config);
    int64_t last = 0;
    if (std::shared_ptr<JObject> session = ReadObject(SessionFile())) {
        s.sessionID = session->At("se")->OptString();
        s.sessionStart = session->At("start")->OptLong(0);
        last = session->At("last")->OptLong(0);
        s.sessionLast = last;
    }
    int64_t now = TimeUtil::Timestamp();
    // No id, a last sign of life before the start, or one in the future (the clock was set back)
    // gives no believable end time, so a new session begins without closing the old one. With
    // start 1000 and last 1500, a clock at 1400 lands here.
    if (s.sessionID.empty() || last < s.sessionStart || now < last) {
        NewSession();
    } else if (now - last > SESSION_INTERVAL) {
        // Closed at the last time alive, not now, so the time away does not count as play. With
        // last at 1500 and a return at 9000, a gap above SESSION_INTERVAL gives a close record
        // with time 1500.
        s.journal.Add(CloseRecord(last));
        NewSession();
    }
    // Later calls find the driver alive and keep it; a second one would run the upload and
    // heartbeat timers twice.
    if (s.driver.Get() == nullptr) {
        Engine& engine = Engine::Current();
        Node* node = engine.CreateRoot(NODE_NAME);
        engine.DontDestroyOnLoad(node);
        s.driver = node->AddComponent<OrbitCenter>();
    }
    // Raised on every Init, with the configuration stored on the device, so listeners need not
    // wait for a server answer and must cope with hearing it repeatedly.
    s.onConfigInited.Invoke(s.config);
}

void OrbitCenter::NewSession() {
    State& s = S();
    s.sessionID = NewGuid();
    s.sessionStart = TimeUtil::Timestamp();
    // The last time alive starts equal to the start, so a session that ends before its first alive
    // mark still passes the check in Init and closes with length zero.
    WriteSession(s.sessionStart);
    std::shared_ptr<JObject> record = Record("open");
    record->Set("sid", s.sessionID);
    record->Set("time", s.sessionStart);
    if (!s.curUid.empty()) {
        record->Set("uid", s.curUid);
    }
    s.journal.Add(record);
}

// Rewrites the whole session file. `last` is what Init later measures the absence from, and
// sessionLast remembers it so that Update can skip a write that changes nothing.
void OrbitCenter::WriteSession(int64_t last) {
    JObject session;
    session.Set("se", S().sessionID);
    session.Set("start", S().sessionStart);
    session.Set("last", last);
    WriteFile(SessionFile(), session.ToString());
    S().sessionLast = last;
}

// A repeated uid is ignored. The first account joins the running session, while a change of
// account ends it: from none to "a" adds only a login record, from "a" to "b" adds close, open and
// login.
void OrbitCenter::SetAccount(const std::string& uid, const std::string& name) {
    State& s = S();
    if (uid == s.curUid) {
        return;
    }
    if (!s.curUid.empty()) {
        s.journal.Add(CloseRecord(TimeUtil::Timestamp()));
        NewSession();
    }
    s.curUid = uid;
    std::shared_ptr<JObject> record = Record("login");
    record->Set("time", TimeUtil::Timestamp());
    record->Set("sid", s.sessionID);
    record->Set("uid", uid);
    record->Set("name", name);
    s.journal.Add(record);
}

// The order matters: the journal gets its directory first because UpgradeOldPrefs may add an old
// log to it, and the upgrade comes before the reads because it writes the files they take.
void OrbitCenter::ReadValues() {
    State& s = S();
    std::error_code error;
    fs::create_directories(EventDir(), error);
    if (error) {
        Log::Error("[OrbitCenter] Could not make " + EventDir().string() + ": " + error.message());
    }
    s.journal = OrbitJournal(EventDir());
    UpgradeOldPrefs();
    if (std::shared_ptr<JObject> param = ReadObject(ParamFile())) {
        s.hbInterval = param->At("hbInterval")->OptInt(0);
    }
    s.config = ReadObject(ConfigFile());
    if (s.config == nullptr) {
        s.config = std::make_shared<JObject>();
    }
    s.journal.Load();
}

// Moves values from the preferences into the files used now. Each key is deleted once handled, so
// an old value does not overwrite a newer file at the next start.
void OrbitCenter::UpgradeOldPrefs() {
    PreferenceStore& prefs = PreferenceStore::Default();
    if (prefs.HasKey("O_HB_INTERVAL")) {
        JObject param;
        param.Set("hbInterval", prefs.GetInt("O_HB_INTERVAL"));
        WriteFile(ParamFile(), param.ToString());
        prefs.DeleteKey("O_HB_INTERVAL");
    }
    if (prefs.HasKey("O_CONFIG")) {
        WriteFile(ConfigFile(), prefs.GetString("O_CONFIG"));
        prefs.DeleteKey("O_CONFIG");
    }
    // Read ahead of the session below, which needs it as its last time alive; an unreadable number
    // counts as 0.
    int64_t alive = 0;
    if (prefs.HasKey(ALIVE_KEY)) {
        alive = WholeNumber::Parse(prefs.GetString(ALIVE_KEY)).value_or(0);
        prefs.DeleteKey(ALIVE_KEY);
    }
    if (prefs.HasKey("O_SESSION_NOW")) {
        std::string text = prefs.GetString("O_SESSION_NOW");
        // The old text is the id, a comma and the start time. "abc,1000" with alive 1500 becomes
        // id "abc", start 1000, last 1500; with alive 900 it is dropped, as is text without a
        // comma.
        size_t comma = text.find(',');
        if (comma != std::string::npos) {
            std::string id = text.substr(0, comma);
            int64_t start =
                WholeNumber::Parse(std::string_view(text).substr(comma + 1)).value_or(0);
            if (start > 0 && !id.empty() && start <= alive) {
                JObject session;
                session.Set("se", id);
                session.Set("start", start);
                session.Set("last", alive);
                WriteFile(SessionFile(), session.ToString());
            }
        }
        prefs.DeleteKey("O_SESSION_NOW");
    }
    if (prefs.HasKey("O_SESSION_LOG")) {
        S().journal.AddFile(prefs.GetString("O_SESSION_LOG"));
        prefs.DeleteKey("O_SESSION_LOG");
    }
}

bool OrbitCenter::SendLogs() {
    return TrySendLogs() == Upload::Started;
}

// Each batch taken from the journal is ended by one EndUpload: here when there is no app id,
// otherwise in OnUploadAnswer. The result lets Update tell an empty journal from a batch that
// could not go.
OrbitCenter::Upload OrbitCenter::TrySendLogs() {
    State& s = S();
    std::optional<OrbitJournal::Batch> batch = s.journal.BeginUpload();
    if (!batch) {
        return Upload::NoneDue;
    }
    auto upload = std::make_shared<JObject>();
    upload->Set("logs", batch->records);
    upload->Set("time", TimeUtil::Timestamp());
    if (HasOpenRecord(*batch->records)) {
        std::string appId = s.appConfig != nullptr ? s.appConfig->AppID() : std::string();
        if (appId.empty()) {
            ReportFailed("[OrbitCenter] Report failed: AppID is null");
            // Kept, so the records are still there for a try after an app id is known.
            s.journal.EndUpload(*batch, OrbitJournal::Delivery::Kept);
            return Upload::CannotStart;
        }
        // appConfig cannot be nullptr from here on, because a missing one gave an empty app id
        // above.
        upload->Set("appId", appId);
        upload->Set("pkgType", s.appConfig->PkgType());
        upload->Set("pkgVersion", s.appConfig->PkgVersion());
        upload->Set("udid", s.appConfig->UDID());
        std::shared_ptr<JObject> info = s.appConfig->DeviceInfo();
        upload->Set("info", info != nullptr ? info : std::make_shared<JObject>());
    }
    // Without a service address the callback runs inside this call, so the batch may already be
    // ended when Started is returned.
    RequestAPI("Report.Upload", upload,
               [batch = *batch](std::string netErr, std::string err, JTokenPtr ret) {
                   OnUploadAnswer(batch, netErr, err, ret);
               });
    return Upload::Started;
}

void OrbitCenter::OnUploadAnswer(const OrbitJournal::Batch& batch, const std::string& netErr,
                                 const std::string& err, const JTokenPtr& ret) {
    State& s = S();
    // No usable reply from the network: the batch stays in the journal for another try, and the
    // server's values are left alone.
    if (!netErr.empty()) {
        ReportFailed("[OrbitCenter] Report failed: " + netErr);
        s.journal.EndUpload(batch, OrbitJournal::Delivery::Kept);
        return;
    }
    // Forgets the last failure once the service has answered, so the same fault is logged again if
    // it comes back.
    s.lastReportFailure.clear();
    if (!err.empty()) {
        Log::Error("[OrbitCenter] Report error: " + err);
    }
    // Any answer settles the batch, even an error or one in a wrong format; keeping it would send
    // the same records again and again.
    s.journal.EndUpload(batch, OrbitJournal::Delivery::Delivered);
    if (std::shared_ptr<JObject> payload = ret->OptObject(nullptr)) {
        TakeServerValues(*payload);
    }
}

void OrbitCenter::TakeServerValues(const JObject& payload) {
    State& s = S();
    // An answer without "hbTime" reads as 0 and so stops the heartbeat.
    int hbTime = payload.At("hbTime")->OptInt(0);
    if (hbTime != s.hbInterval) {
        s.hbInterval = hbTime;
        JObject param;
        param.Set("hbInterval", hbTime);
        WriteFile(ParamFile(), param.ToString());
    }
    // Without a "config" object the previous configuration stays, and the listeners below hear
    // that one.
    if (std::shared_ptr<JObject> config = payload.At("config")->OptObject(nullptr)) {
        s.config = config;
        WriteFile(ConfigFile(), config->ToString());
    }
    s.onConfigInited.Invoke(s.config);
}

std::string OrbitCenter::BaseURL() {
    std::string base = Deployment::Setting(URL_SETTING, URL_VARIABLE);
    // Callers append paths that begin with a slash, so trailing ones are removed here. A setting
    // of slashes alone becomes empty and counts as no address.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::string OrbitCenter::CheckUpdateURL() {
    return BaseURL() + "/api/update/check";
}

std::string OrbitCenter::FeedBackURL() {
    const State& s = S();
    if (s.appConfig == nullptr) {
        return BaseURL() + "/feedback?uid=" + s.curUid;
    }
    return BaseURL() + "/feedback?appId=" + s.appConfig->AppID() + "&udid=" + s.appConfig->UDID() +
           "&uid=" + s.curUid;
}

// A request that fails brings a payload of none, which reads as false, so `cb` hears "no red
// point" and no error.
void OrbitCenter::CheckFeedbackRedPoint(const std::string& /*uid*/, std::function<void(bool)> cb) {
    const State& s = S();
    auto p = std::make_shared<JObject>();
    p->Set("appId", s.appConfig != nullptr ? s.appConfig->AppID() : std::string());
    p->Set("udid", s.appConfig != nullptr ? s.appConfig->UDID() : std::string());
    p->Set("uid", s.curUid);
    RequestAPI("Feedback.RedPoint", p,
               [cb = std::move(cb)](const std::string&, const std::string&, const JTokenPtr& ret) {
                   cb(ret->OptBool(false));
               });
}

// Posts `p` as "P" of a compressed JSON envelope and calls `cb` once with a network error, a
// service error and the payload. At most one error is filled, and with an error the payload is a
// JNone, not nullptr, so callbacks can read it unchecked. Without an address `cb` runs before this
// returns.
void OrbitCenter::RequestAPI(std::string_view a, JTokenPtr p, ApiCallback cb) {
    std::string base = BaseURL();
    if (base.empty()) {
        cb(Deployment::NoAddress("the Orbit service", URL_SETTING, URL_VARIABLE), {}, NoPayload());
        return;
    }
    std::string path(a);
    // Turns the operation's name into its path: "Report.Upload" becomes "report/upload", posted
    // under "/api/".
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) {
        return c == '.' ? '/' : static_cast<char>(std::tolower(c));
    });
    JObject envelope;
    envelope.Set("P", std::move(p));
    HttpRequest request{
        .url = base + "/api/" + path,
        .method = HttpMethod::Post,
        .headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "deflate"}},
        .body = Deflate(envelope.ToString()),
        .networkOnly = true,
        .sameHostRedirectsOnly = true,
    };
    Http::Shared().Send(std::move(request), [cb = std::move(cb)](HttpResult result) {
        if (!result.Ok()) {
            cb(result.error, {}, NoPayload());
            return;
        }
        // An unusable body is passed on as a service error, not a network one, so OnUploadAnswer
        // treats the batch as delivered.
        if (std::string fault = ServerAnswer::Fault(result.body); !fault.empty()) {
            cb({}, "Response format error: the answer " + fault, NoPayload());
            return;
        }
        std::shared_ptr<JObject> answer = JObject::OptParse(result.body, nullptr);
        if (answer == nullptr) {
            cb({}, "Response format error!", NoPayload());
            return;
        }
        // An empty or missing "E" means success; otherwise it is the error text and "P" is
        // ignored.
        std::string error = answer->At("E")->OptString();
        if (error.empty()) {
            cb({}, {}, answer->At("P"));
        } else {
            cb({}, error, NoPayload());
        }
    });
}

void OrbitCenter::ForgetState() {
    // The node is destroyed before the state is cleared, because the state holds the handle that
    // leads to it. With no engine left there is nothing to destroy it with.
    if (OrbitCenter* driver = S().driver.Get(); driver != nullptr && Engine::Exists()) {
        Engine::Current().Destroy(driver->GetNode());
    }
    S() = State();
}

// Runs three independent timers: the upload check, the heartbeat and the alive mark in the session
// file.
void OrbitCenter::Update() {
    State& s = S();
    float delta = Time::UnscaledDeltaTime();
    // A desktop is taken as always reachable: a failed upload is tried again.
    _checkSendLogTimer += delta;
    if (_checkSendLogTimer >= 1) {
        _checkSendLogTimer = 0;
        // A batch that cannot go waits as long as one that went: trying it
        // again every second would read the journal for the same refusal.
        if (TimeUtil::Timestamp() - _lastSendLog > LOG_SEND_INTERVAL &&
            TrySendLogs() != Upload::NoneDue) {
            // Not moved when nothing was due, so after a quiet spell a new record goes out at the
            // next check, about a second later.
            _lastSendLog = TimeUtil::Timestamp();
        }
    }
    if (s.hbInterval > 0) {
        _heartbeatTimer += delta;
        if (_heartbeatTimer >= static_cast<float>(s.hbInterval)) {
            // Restarts from zero instead of subtracting the interval: with an interval of 30, one
            // frame of 100 seconds sends a single heartbeat, not three.
            _heartbeatTimer = 0;
            auto p = std::make_shared<JObject>();
            p->Set("sessionId", s.sessionID);
            // The answer is ignored; a lost heartbeat is simply followed by the next one.
            RequestAPI("Report.Alive", p,
                       [](const std::string&, const std::string&, const JTokenPtr&) {});
        }
    }
    _setAliveTimer += delta;
    if (_setAliveTimer >= ALIVE_INTERVAL) {
        _setAliveTimer = 0;
        // The file holds whole seconds: when game time runs faster than the
        // clock (a fast bot run), most marks would write what it holds already.
        if (int64_t now = TimeUtil::Timestamp(); now != s.sessionLast) {
            WriteSession(now);
        }
    }
}

void OrbitCenter::StoreAlive() {
    PreferenceStore::Default().SetString(ALIVE_KEY, std::to_string(TimeUtil::Timestamp()));
}

void OrbitCenter::OnApplicationPause(bool paused) {
    if (paused) {
        StoreAlive();
    } else {
        // Coming back goes through Init with the same configuration, so a long absence starts a
        // new session and a short one continues the old.
        Init(S().appConfig);
    }
}

void OrbitCenter::OnApplicationQuit() {
    StoreAlive();
}

void OrbitCenter::OnDestroy() {
    StoreAlive();
}

}  // namespace tabby
