/*
 * Follows a Client from Create through Init to Destroy and RestartGame, with small modules that
 * write what happens to them into one shared journal. Init gives each module a completion that
 * starts the next; after the last one every module gets Ready, then the caller's completion runs,
 * and only then does IsInited turn true. The journal is global, so the fixture clears it before
 * each test and also writes the valid configuration that Create needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientFixture.h"
#include "engine/base/SetupError.h"
#include "engine/scene/Scenes.h"

namespace tabby {
namespace {

// What the test modules did, in order.
std::vector<std::string> journal;

// A module that finishes Init at once, noting when its Init is entered and left.
template <char NAME>
class ImmediateModule : public BaseModule {
public:
    // "leave" is written after `cb` returns, so it shows everything that ran inside that call. The
    // letter is a template argument, which makes each module a type of its own.
    void Init(Done cb) override {
        journal.push_back(std::string("enter ") + NAME);
        cb();
        journal.push_back(std::string("leave ") + NAME);
    }
    void Ready() override { journal.push_back(std::string("ready ") + NAME); }
    void Destroy() override { journal.push_back(std::string("destroy ") + NAME); }
};

// A module that finishes when the platform answers, here when the test says so.
class WaitingModule : public BaseModule {
public:
    void Init(Done cb) override {
        journal.push_back("enter W");
        // Keeps the completion and returns without calling it, which holds up the chain.
        finish = std::move(cb);
    }
    void Ready() override { journal.push_back("ready W"); }
    void Destroy() override { journal.push_back("destroy W"); }

    // Empty until Init has run; calling it lets the chain go on from the test's own call.
    Done finish;
};

// A module that is a component of the client's node.
class ComponentModule : public Component, public BaseModule {
public:
    void Init(Done cb) override { cb(); }
    void Ready() override {}
    void Destroy() override { journal.push_back("destroy component"); }
};

// A new module of type M added to the client.
template <class M>
M* Add(Client* client) {
    M* module = nullptr;
    // AddModule takes the pointer by reference, learns from it which type to create and fills it
    // in.
    client->AddModule(module);
    return module;
}

class ClientTest : public ClientFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the assets folder into which WriteConfig writes.
        ClientFixture::SetUp();
        journal.clear();
        WriteConfig(R"({"Version": "1.2.3", "VersionCode": 12})");
    }
};

TEST_F(ClientTest, CreateMakesAClientThatOutlivesSceneLoadsWithItsConfigurationAndNoModules) {
    Client* client = Client::Create();
    ASSERT_EQ(Client::Ins(), client);
    Node* node = client->GetNode();
    EXPECT_EQ(node->Name(), "Client");
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_TRUE(engine.SurvivesSceneLoad(node));
    EXPECT_EQ(client->Config.VersionCode, 12);
    EXPECT_TRUE(client->ModList().empty());
    EXPECT_FALSE(Client::IsInited());

    // An empty scene is enough, since only the load matters; the step after it gives the engine a
    // frame before the client is looked up again.
    Scenes::Register("Round", [] {});
    Scenes::Load("Round");
    runner.Step();
    EXPECT_EQ(Client::Ins(), client);
}

TEST_F(ClientTest, ModulesThatFinishAtOnceInitialiseAsNestedCallsBeforeInitReturns) {
    Client* client = Client::Create();
    // These pointers have the base type so that they can be compared with ModList; that is why the
    // module type is named in each AddModule call.
    BaseModule* a = nullptr;
    BaseModule* b = nullptr;
    BaseModule* c = nullptr;
    client->AddModule<ImmediateModule<'A'>>(a);
    client->AddModule<ImmediateModule<'B'>>(b);
    client->AddModule<ImmediateModule<'C'>>(c);
    EXPECT_EQ(client->ModList(), (std::vector<BaseModule*>{a, b, c}));

    bool initedInCompletion = true;
    client->Init([&] {
        journal.push_back("done");
        initedInCompletion = Client::IsInited();
    });
    // C's completion runs all three Ready calls and the caller's completion before it returns, so
    // "leave C" follows "done" and the others unwind in reverse order.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter A", "enter B", "enter C", "ready A", "ready B",
                                        "ready C", "done", "leave C", "leave B", "leave A"}));
    EXPECT_FALSE(initedInCompletion);
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(ClientTest, TheChainWaitsForAModuleThatFinishesLater) {
    Client* client = Client::Create();
    Add<ImmediateModule<'A'>>(client);
    auto* waiting = Add<WaitingModule>(client);
    Add<ImmediateModule<'C'>>(client);
    int completions = 0;
    client->Init([&] { ++completions; });
    // A has already left although the chain is not finished, because W returned without
    // completing; C must not have been entered.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "enter W", "leave A"}));
    runner.Run(3);
    EXPECT_FALSE(Client::IsInited());
    EXPECT_EQ(completions, 0);

    journal.clear();
    // C is entered, and the Ready calls are made, inside this call; no frame has to pass.
    waiting->finish();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter C", "ready A", "ready W", "ready C", "leave C"}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(ClientTest, InitWithoutModulesOrCompletionFinishesAtOnce) {
    Client* client = Client::Create();
    // Both the module list and the completion are empty here, and Init must still reach its end.
    client->Init(nullptr);
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(ClientTest, DestroyTellsEveryModuleInOrderAndClearsIns) {
    Client* client = Client::Create();
    Add<ImmediateModule<'A'>>(client);
    auto* component = Add<ComponentModule>(client);
    Add<ImmediateModule<'B'>>(client);
    // A module that is also a component has to sit on the client's own node, and it still takes
    // its turn in the module order when the client is destroyed.
    EXPECT_EQ(client->GetNode()->GetComponent<ComponentModule>(), component);
    client->Init(nullptr);
    journal.clear();

    client->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy A", "destroy component", "destroy B"}));
    EXPECT_EQ(Client::Ins(), nullptr);
    EXPECT_FALSE(Client::IsInited());
    runner.Step();  // frees the node and the modules
}

TEST_F(ClientTest, DestroyingAnOlderClientLeavesTheCurrentOne) {
    Client* older = Client::Create();
    Client* current = Client::Create();
    ASSERT_EQ(Client::Ins(), current);
    // The second Create made itself the current client, so the older one may not clear Ins when it
    // goes.
    older->Destroy();
    EXPECT_EQ(Client::Ins(), current);
}

TEST_F(ClientTest, RestartGameDestroysEveryLoadedRootAndTheClientThenLoadsTheMenu) {
    // Weak pointers turn false when their target is destroyed, so the menu's builder can test them
    // without touching freed nodes.
    Weak<Node> board = engine.CreateRoot("Board");
    Weak<Node> dialogs = engine.CreateRoot("Dialogs");
    Weak<Node> kept = engine.CreateRoot("Kept");
    // Takes this root out of the restart: it alone of the three must still exist afterwards.
    engine.DontDestroyOnLoad(kept.Get());
    Client* old = Client::Create();
    Add<ImmediateModule<'A'>>(old);
    old->Init(nullptr);
    journal.clear();

    Weak<Client> oldClient = old;
    std::vector<bool> seenByMenu;
    Scenes::Register("Menu", [&] {
        journal.push_back("menu");
        // Looks at the state while the menu is being built: both roots and the old client must be
        // gone, and Ins null, before the new scene starts. The expected list is therefore false,
        // false, false, true.
        seenByMenu = {bool(board), bool(dialogs), bool(oldClient), Client::Ins() == nullptr};
        // This client is created but not initialised, so IsInited must be false after the restart.
        Client::Create();
    });
    old->RestartGame();

    EXPECT_EQ(journal, (std::vector<std::string>{"destroy A", "menu"}));
    EXPECT_EQ(seenByMenu, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(kept);
    ASSERT_NE(Client::Ins(), nullptr);
    EXPECT_NE(Client::Ins(), oldClient.Get());
    EXPECT_FALSE(Client::IsInited());
    // The earlier builder refers to local variables of this test, so it is replaced before they go
    // out of scope.
    Scenes::Register("Menu", [] {});
}

TEST_F(ClientTest, RunNextFrameCallsTheActionOnceInTheNextFrame) {
    Client* client = Client::Create();
    int calls = 0;
    client->RunNextFrame([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    runner.Step();
    EXPECT_EQ(calls, 1);
    // Three more frames show that the action is dropped after its one run and not repeated.
    runner.Run(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ClientTest, RunNextFrameCallsNothingOnceTheClientIsDestroyed) {
    Client* client = Client::Create();
    int calls = 0;
    client->RunNextFrame([&] { ++calls; });
    // The action is still waiting at this point and must be lost together with the client.
    client->Destroy();
    runner.Run(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ClientTest, CreateMakesNothingWhenTheConfigurationCannotLoad) {
    WriteAsset("ClientConfig.txt", "not base64!");
    EXPECT_THROW(Client::Create(), SetupError);
    EXPECT_EQ(Client::Ins(), nullptr);
    // The exception must not leave a half-made node behind, so the roots are searched for one by
    // name.
    for (Node* root : engine.Roots()) {
        EXPECT_NE(root->Name(), "Client");
    }
}

}  // namespace
}  // namespace tabby
