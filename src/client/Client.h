#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientConfig.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace tabby {

class AdsModule;
class AnalytcsModule;
class EventModule;
class LoginModule;
class NativeModule;
class NotificationModule;
class WordFilterModule;

// The root of the client services: one component on a node "Client" of its own,
// kept across scene loads. It owns the client configuration and the service
// modules, and starts the modules one after another. The rest of the game
// reaches the services through Client::Ins() and the module fields.
//
// Lifecycle: Create (configuration loaded, no modules), Init (modules added and
// initialised in order, each may finish later), initialised (every Ready called,
// completion called, Inited() true), destroyed (every module's Destroy called,
// Ins() cleared). A client is never initialised twice: RestartGame destroys it
// and the "Menu" scene creates a new one.
class Client : public Component {
public:
    static constexpr const char* NODE_NAME = "Client";
    static constexpr const char* FIRST_SCENE = "Menu";

    using Action = std::function<void()>;

    explicit Client(ClientConfig config) : Config(std::move(config)) {}

    // Loads the client configuration and makes the client on a new root "Client"
    // that survives scene loads; it becomes Ins(). Throws SetupError when the
    // configuration cannot be loaded, and then makes nothing.
    static Client* Create();
    // The client made by the last Create while it lives, else nullptr.
    static Client* Ins();
    // Ins() exists and is initialised.
    static bool IsInited();

    bool Inited() const { return _inited; }
    const std::vector<BaseModule*>& ModList() const { return _modList; }

    // Adds the modules, initialises them one after another (a module's Init
    // starts when the previous one finished), then calls Ready on each, then
    // `cb` (may be empty), and only then becomes Inited(): the completion still
    // sees IsInited() false. Modules that all finish at once complete this call
    // before it returns; a module that never finishes leaves the client
    // initialising.
    void Init(Action cb);

    // Makes a module of type `Made` (by default the field's own type), stores it
    // in `field` and appends it to the module list. A module that is a component
    // goes on the client's node; any other is made with its default constructor
    // and owned by the client.
    template <class Made = void, class Field>
    void AddModule(Field*& field);
    // The service modules in their fixed order, which is also the order of
    // their Init, Ready and Destroy. Called by Init.
    void AddModules();

    // Destroys every root of the loaded scenes, then the client, then loads the
    // "Menu" scene, which makes a new client: the whole game starts again.
    void RestartGame();
    // Destroys the client's node, and with it the client.
    void Destroy();

    // Runs `action` in the next frame, after this frame's updates: platform
    // answers reach the game this way. Nothing runs if the client is destroyed
    // first.
    void RunNextFrame(Action action);

    ClientConfig Config;
    // The bridge to the platform side.
    NativeModule* Native = nullptr;
    // Statistic events and the Orbit service.
    AnalytcsModule* Analytcs = nullptr;
    // The client's own event hub.
    EventModule* Event = nullptr;
    // Platform ads, and the house ads in TV mode.
    AdsModule* Ads = nullptr;
    // The login entry.
    LoginModule* Login = nullptr;
    // Reminders scheduled while the game is in the background.
    NotificationModule* Notification = nullptr;
    // Masks forbidden words in texts.
    WordFilterModule* WordFilter = nullptr;

protected:
    void OnDestroy() override;
    // Once initialised: pausing schedules the daily reminders, resuming cancels
    // them, so that they are only pending while the game is in the background.
    void OnApplicationPause(bool paused) override;

private:
    void Finish(const Action& cb);

    bool _inited = false;
    std::vector<BaseModule*> _modList;
    // The modules that are not components.
    std::vector<std::unique_ptr<BaseModule>> _ownedModules;
};

template <class Made, class Field>
void Client::AddModule(Field*& field) {
    using Module = std::conditional_t<std::is_void_v<Made>, Field, Made>;
    static_assert(std::is_base_of_v<BaseModule, Module> && std::is_base_of_v<Field, Module>);
    Module* module = nullptr;
    if constexpr (std::is_base_of_v<Component, Module>) {
        module = GetNode()->AddComponent<Module>();
    } else {
        auto owned = std::make_unique<Module>();
        module = owned.get();
        _ownedModules.push_back(std::move(owned));
    }
    field = module;
    _modList.push_back(module);
}

}  // namespace tabby
