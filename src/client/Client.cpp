/*
 * Creates the client on its own node, leads its modules through Init, Ready and Destroy, and tears
 * the game down for a restart. Init fills the module list and walks it asynchronously, each
 * module's callback starting the next, and Finish closes the walk. The rest of the program finds
 * the client through a static weak reference that Create sets.
 */
#include "client/Client.h"

#include "client/AdsModule.h"
#include "client/AnalytcsModule.h"
#include "client/AsyncExt.h"
#include "client/EventModule.h"
#include "client/LoginModule.h"
#include "client/NativeModule.h"
#include "client/NotificationModule.h"
#include "client/WordFilterModule.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"

namespace tabby {

namespace {

// Reads empty once that client is destroyed; destroying another client leaves
// it alone.
Weak<Client>& Instance() {
    static Weak<Client> instance;
    return instance;
}

// The action is copied into the routine's frame, which lives until it ran or
// the client was destroyed.
Routine CallNextFrame(Client::Action action) {
    co_await NextFrame();
    action();
}

}  // namespace

Client* Client::Create() {
    // Must stay ahead of CreateRoot: if loading throws, no half-made node is left behind.
    ClientConfig config = ClientConfig::Load();
    Engine& engine = Engine::Current();
    Node* node = engine.CreateRoot(NODE_NAME);
    engine.DontDestroyOnLoad(node);
    Client* client = node->AddComponent<Client>(std::move(config));
    Instance() = client;
    return client;
}

Client* Client::Ins() {
    return Instance().Get();
}

bool Client::IsInited() {
    return Ins() != nullptr && Ins()->Inited();
}

void Client::Init(Action cb) {
    Log::Info("客户端开始初始化");
    AddModules();
    AsyncExt::ForEachAsync<BaseModule*>(
        _modList, [](BaseModule* mod, AsyncExt::Next fin) { mod->Init(std::move(fin)); },
        [this, cb = std::move(cb)] { Finish(cb); });
}

void Client::Finish(const Action& cb) {
    // Runs after every Init has finished, so a module's Ready may rely on any other module being
    // initialised.
    for (BaseModule* mod : _modList) {
        mod->Ready();
    }
    Log::Info("客户端初始化结束");
    if (cb) {
        cb();
    }
    // Until this is set, OnApplicationPause returns early, so a pause during the start or the
    // completion schedules no reminders.
    _inited = true;
}

void Client::AddModules() {
    // The native bridge comes first: every later module may call the platform.
    AddModule(Native);
    AddModule(Event);
    AddModule(Ads);
    AddModule(Analytcs);
    AddModule(Login);
    AddModule(Notification);
    AddModule(WordFilter);
}

void Client::RestartGame() {
    Engine& engine = Engine::Current();
    for (Node* root : engine.Roots()) {
        // The client's own root survives scene loads, so this loop passes over it and Destroy
        // below removes it.
        if (!engine.SurvivesSceneLoad(root)) {
            engine.Destroy(root);
        }
    }
    Destroy();
    Scenes::Load(FIRST_SCENE);
}

void Client::Destroy() {
    Engine::Current().Destroy(GetNode());
}

void Client::RunNextFrame(Action action) {
    StartRoutine(CallNextFrame(std::move(action)));
}

void Client::OnDestroy() {
    // Goes in the order of Init, not in reverse, so the native bridge gets its Destroy before the
    // modules that use it.
    for (BaseModule* mod : _modList) {
        mod->Destroy();
    }
}

void Client::OnApplicationPause(bool paused) {
    if (!IsInited() || Notification == nullptr) {
        return;
    }
    if (paused) {
        Notification->Register();
    } else {
        Notification->Clean();
    }
}

}  // namespace tabby
