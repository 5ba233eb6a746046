/*
 * Covers nodes and their components: the order of lifecycle calls, destruction, placement of
 * rectangles, reparenting and sibling order. Lifecycle tests attach Traced components, which
 * append each call to one shared list, then step frames and compare the list with the expected
 * sequence. Placement tests read world positions straight after a change, with no frame between.
 * The last large test compares world transforms that were read before a change with those of a
 * tree that was changed before its first read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"

namespace tabby {
namespace {

// Shared by every Traced component in this file, so calls from different components appear in the
// order they really happened.
std::vector<std::string> g_trace;

// Records each lifecycle call as its own name, a dot and the step, for example c.Awake. The name
// tells several components apart in one trace.
class Traced : public Component {
public:
    explicit Traced(std::string name) : _name(std::move(name)) {}

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "Pause" : "Resume"); }

private:
    void Log(const char* step) { g_trace.push_back(_name + "." + step); }
    std::string _name;
};

class NodeTest : public EngineFixture {
protected:
    // The list is global and outlives a test, so entries of an earlier one have to go before the
    // next begins.
    NodeTest() { g_trace.clear(); }
};

using Trace = std::vector<std::string>;

TEST_F(NodeTest, LifecycleRunsInItsDocumentedOrder) {
    Node* node = engine.CreateRoot("n");
    node->AddComponent<Traced>("c");
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes
    // just before the first Update.
    EXPECT_EQ(g_trace, (Trace{"c.Awake", "c.OnEnable"}));
    runner.Run(2);
    EXPECT_EQ(g_trace, (Trace{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.Update"}));
    g_trace.clear();
    // The frame stepped while the node is inactive adds no Update. Becoming active again repeats
    // OnEnable but not Awake, and Destroy calls OnDisable and OnDestroy before it returns.
    node->SetActive(false);
    runner.Step();
    node->SetActive(true);
    Destroy(node);
    EXPECT_EQ(g_trace, (Trace{"c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(NodeTest, ComponentOnAnInactiveNodeAwakesWhenTheNodeFirstBecomesActive) {
    Node* parent = engine.CreateRoot("parent");
    // The child itself is never switched off; its parent's state is enough to hold back even
    // Awake. Once the parent is active, the whole sequence runs from the beginning.
    parent->SetActive(false);
    Node* child = parent->AddChild("child");
    child->AddComponent<Traced>("c");
    runner.Step();
    EXPECT_TRUE(g_trace.empty());
    parent->SetActive(true);
    runner.Step();
    EXPECT_EQ(g_trace, (Trace{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(NodeTest, DisabledComponentGetsNoUpdateAndNoStartUntilEnabled) {
    auto* c = engine.CreateRoot("n")->AddComponent<Traced>("c");
    // The component was enabled when added, so Awake and OnEnable have already run. Disabling it
    // before the first frame holds back Start, which then runs in the same frame as the first
    // Update after it is enabled again.
    c->SetEnabled(false);
    runner.Step();
    EXPECT_EQ(g_trace, (Trace{"c.Awake", "c.OnEnable", "c.OnDisable"}));
    c->SetEnabled(true);
    runner.Step();
    EXPECT_EQ(g_trace.back(), "c.Update");
    EXPECT_EQ(g_trace[g_trace.size() - 2], "c.Start");
}

TEST_F(NodeTest, ComponentNeverAwokenIsNotDestroyedEither) {
    Node* n = engine.CreateRoot("n");
    // Inactive from before the component is added, so Awake never runs; OnDisable and OnDestroy
    // are then left out too, and the trace stays empty.
    n->SetActive(false);
    n->AddComponent<Traced>("c");
    Destroy(n);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(NodeTest, DestroyDetachesAtOnceAndWeakHandlesReadEmpty) {
    Node* parent = engine.CreateRoot("parent");
    Node* a = parent->AddChild("a");
    Node* b = parent->AddChild("b");
    // The component sits one level below the destroyed node, to show that destruction reaches
    // everything underneath.
    auto* c = a->AddChild("grandchild")->AddComponent<Traced>("c");
    Weak<Node> weakA(a);
    Weak<Traced> weakC(c);
    Destroy(a);
    // Both handles read empty before any frame has passed, although the memory is freed only in
    // the step below. The parent's child list and Find leave the node out just as early.
    EXPECT_FALSE(weakA);
    EXPECT_FALSE(weakC);
    EXPECT_EQ(parent->ChildCount(), 1u);
    EXPECT_EQ(parent->Child(0), b);
    EXPECT_EQ(parent->Find("a"), nullptr);
    EXPECT_EQ(g_trace, (Trace{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    runner.Step();  // frees it; the handles stay empty
    EXPECT_EQ(weakA.Get(), nullptr);
}

TEST_F(NodeTest, DestroyingAComponentDuringUpdatesIsSafe) {
    // Destroys a component that has yet to update in the same frame, and then itself from inside
    // its own Update, so the object must stay in memory until that method returns.
    class Killer : public Component {
    public:
        Component* victim = nullptr;

    protected:
        void Update() override {
            Destroy(victim);
            Destroy(this);
        }
    };
    Node* n = engine.CreateRoot("n");
    auto* killer = n->AddComponent<Killer>();
    // The victim is added after the killer and so would update after it; being destroyed first, it
    // never gets an Update. The second and third frames run with no components left.
    killer->victim = n->AddComponent<Traced>("v");
    runner.Run(3);
    EXPECT_EQ(n->Components().size(), 0u);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "v.Update"), 0);
}

TEST_F(NodeTest, StartsAndUpdatesKeepCreationOrderAroundComponentsWithoutAnUpdate) {
    // Destroys its victim when it starts and adds a traced component on its
    // first update, which starts only in the next frame.
    class Meddler : public Component {
    public:
        Component* victim = nullptr;

    protected:
        void Start() override { Destroy(victim); }
        void Update() override {
            // Keeps the addition to the first update; otherwise each frame would add another
            // component to the trace.
            if (!_added) {
                _added = true;
                GetNode()->AddComponent<Traced>("late");
            }
        }

    private:
        bool _added = false;
    };
    // Overrides nothing. Placed between the others, it shows that components without an Update do
    // not disturb the order of those that have one.
    class Still : public Component {};
    Node* n = engine.CreateRoot("n");
    n->AddComponent<Still>();
    n->AddComponent<Traced>("a");
    auto* meddler = n->AddComponent<Meddler>();
    n->AddComponent<Still>();
    meddler->victim = n->AddComponent<Traced>("victim");
    n->AddComponent<Traced>("b");
    g_trace.clear();
    // In the first frame a starts, the meddler's Start destroys the victim before its turn, and b
    // starts. During the updates late is added and gets Awake and OnEnable at once, but its Start
    // and first Update come in the second frame, after which it updates last.
    runner.Run(3);
    EXPECT_EQ(g_trace,
              (Trace{"a.Start", "victim.OnDisable", "victim.OnDestroy", "b.Start", "a.Update",
                     "late.Awake", "late.OnEnable", "b.Update", "late.Start", "a.Update",
                     "b.Update", "late.Update", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(NodeTest, ComponentsUpdateInCreationOrderWhateverOrderTheyStartIn) {
    // Enables its target when it starts, after the target's turn to start
    // went by while it was disabled.
    class Enabler : public Component {
    public:
        Component* target = nullptr;

    protected:
        void Start() override { target->SetEnabled(true); }
    };
    Node* late = engine.CreateRoot("late");
    // The component called first is created before the others but can neither awake nor start yet.
    late->SetActive(false);
    late->AddComponent<Traced>("first");
    auto* waiting = engine.CreateRoot("n")->AddComponent<Traced>("second");
    // Disabled when its turn to start comes, then enabled by the Start of a component created
    // after it, so it has to wait for the next frame.
    waiting->SetEnabled(false);
    auto* enabler = engine.CreateRoot("e")->AddComponent<Enabler>();
    enabler->target = waiting;
    engine.CreateRoot("m")->AddComponent<Traced>("third");
    runner.Step();
    late->SetActive(true);
    g_trace.clear();
    // The starts come as second, then first, because second was enabled a frame earlier. The
    // updates still go by creation: first, second, third.
    runner.Run(2);
    EXPECT_EQ(g_trace, (Trace{"second.Start", "first.Start", "first.Update", "second.Update",
                              "third.Update", "first.Update", "second.Update", "third.Update"}));
}

TEST_F(NodeTest, ApplicationPauseReachesLiveComponents) {
    engine.CreateRoot("a")->AddComponent<Traced>("a");
    Node* off = engine.CreateRoot("b");
    off->AddComponent<Traced>("b");
    // Switched off after it awoke: it exists and has been enabled once, yet it must receive
    // neither call.
    off->SetActive(false);
    g_trace.clear();
    engine.RaisePause(true);
    engine.RaisePause(false);
    EXPECT_EQ(g_trace, (Trace{"a.Pause", "a.Resume"}));
}

TEST_F(NodeTest, RectTransformPlacesChildrenByAnchorsPivotAndScale) {
    Node* parent = engine.CreateRoot("parent");
    parent->SetSizeDelta({200, 100});
    parent->SetAnchoredPosition({500, 500});
    Node* child = parent->AddChild("child");
    // Anchors and pivot at the lower-left make the child's position count from the parent's
    // lower-left corner: (400, 450) + (5, 5) = (405, 455).
    child->SetAnchors({0, 0}, {0, 0});
    child->SetPivot({0, 0});
    child->SetSizeDelta({20, 10});
    child->SetAnchoredPosition({5, 5});
    // The parent's lower-left corner is (400, 450).
    EXPECT_EQ(child->Position(), (Vec2{405, 455}));
    auto corners = child->WorldCorners();
    // Corner 0 is the lower-left and corner 2 the upper-right, which is the size of (20, 10)
    // further on.
    EXPECT_EQ(corners[0], (Vec2{405, 455}));
    EXPECT_EQ(corners[2], (Vec2{425, 465}));

    Node* stretched = parent->AddChild("stretched");
    stretched->Stretch();
    EXPECT_EQ(stretched->Size(), (Vec2{200, 100}));
    EXPECT_EQ(stretched->Position(), (Vec2{500, 500}));

    // The parent grows around its centre, so its lower-left corner moves to (500 - 200, 500 - 100)
    // = (300, 400). The child's offset of 5 doubles to 10, which gives (310, 410).
    parent->SetLocalScale({2, 2});
    EXPECT_EQ(child->Position(), (Vec2{310, 410}));
    // Sets a world position under a scaled parent, so the local one has to be worked back through
    // that scale. The next check carries a point out and back through the same transform.
    child->SetPosition({0, 0});
    EXPECT_EQ(child->Position(), (Vec2{0, 0}));
    EXPECT_EQ(child->InverseTransformPoint(child->TransformPoint({3, 4})), (Vec2{3, 4}));
}

TEST_F(NodeTest, RotationTurnsTheChildrenAroundThePivot) {
    Node* parent = engine.CreateRoot("parent");
    parent->SetAnchoredPosition({100, 100});
    // A quarter turn carries the child's offset from (10, 0) to (0, 10), so it ends at (100, 110).
    // The tolerance covers rounding in the sine and cosine.
    parent->SetLocalRotation(90);
    Node* child = parent->AddChild("child");
    child->SetAnchoredPosition({10, 0});
    Vec2 p = child->Position();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 110, 1e-4);
}

TEST_F(NodeTest, ReparentingCanKeepTheWorldPlace) {
    Node* a = engine.CreateRoot("a");
    a->SetAnchoredPosition({100, 100});
    Node* b = engine.CreateRoot("b");
    b->SetAnchoredPosition({300, 300});
    b->SetLocalScale({2, 2});
    Node* n = a->AddChild("n");
    n->SetAnchoredPosition({10, 10});
    // The node stood at (100 + 10, 100 + 10) and must stay there under a parent placed elsewhere
    // with scale 2; its own scale has to become a half for the world scale to remain 1.
    n->SetParent(b, KeepWorld::Yes);
    EXPECT_EQ(n->Parent(), b);
    EXPECT_EQ(n->Position(), (Vec2{110, 110}));
    EXPECT_EQ(n->LossyScale(), (Vec2{1, 1}));
    // The node is now a child of b, so putting b under it would close a loop.
    EXPECT_THROW(b->SetParent(n), std::logic_error);
}

// Three nodes deep, the leaf at its parent's top-right corner, and another
// root, turned and scaled, to move it to.
struct Tree {
    Node* root;
    Node* mid;
    Node* leaf;
    Node* other;

    // Each call builds the same layout with the same numbers, so two trees given the same change
    // can be compared exactly. The engine owns the nodes; the struct only points at them, and its
    // user has to destroy them.
    explicit Tree(Engine& engine) {
        root = engine.CreateRoot("root");
        root->SetSizeDelta({400, 300});
        root->SetAnchoredPosition({500, 600});
        mid = root->AddChild("mid");
        mid->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
        mid->SetLocalRotation(10);
        leaf = mid->AddChild("leaf");
        leaf->SetAnchors({1, 1}, {1, 1});
        leaf->SetSizeDelta({30, 20});
        leaf->SetAnchoredPosition({-5, -5});
        other = engine.CreateRoot("other");
        other->SetAnchoredPosition({100, 50});
        other->SetLocalRotation(-30);
        other->SetLocalScale({1.5f, 0.5f});
    }
};

// Compares all six numbers without a tolerance, which holds because both trees go through the same
// arithmetic. Putting them in vectors makes a failure print both transforms whole.
void ExpectSame(const Affine& a, const Affine& b) {
    EXPECT_EQ(std::vector<float>({a.a, a.b, a.c, a.d, a.tx, a.ty}),
              std::vector<float>({b.a, b.b, b.c, b.d, b.tx, b.ty}));
}

// The world transform kept from an earlier call is the one a tree that never
// kept one computes, after any change to the node or one of its parents.
TEST_F(NodeTest, AKeptWorldTransformFollowsEveryChangeToTheNodeOrItsParents) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> make;
        // False for the one change that keeps the leaf's world place, where the check below is
        // that its pivot stays put.
        bool moves = true;
    };
    const std::vector<Case> cases{
        {"the root's place", [](Tree& t) { t.root->SetAnchoredPosition({520, 610}); }},
        {"the root's size", [](Tree& t) { t.root->SetSizeDelta({420, 300}); }},
        {"the root's size set", [](Tree& t) { t.root->SetSize({400, 320}); }},
        {"the root's scale", [](Tree& t) { t.root->SetLocalScale({2, 2}); }},
        {"the middle's rotation", [](Tree& t) { t.mid->SetLocalRotation(25); }},
        {"the middle's pivot", [](Tree& t) { t.mid->SetPivot({0, 1}); }},
        {"the middle's anchors", [](Tree& t) { t.mid->SetAnchors({0, 0}, {0.5f, 1}); }},
        {"the middle's upper anchor",
         [](Tree& t) { t.mid->SetAnchors({0.25f, 0.25f}, {0.75f, 1}); }},
        {"the middle stretched", [](Tree& t) { t.mid->Stretch(); }},
        {"the leaf's local place", [](Tree& t) { t.leaf->SetLocalPosition({3, 4}); }},
        {"the leaf's world place", [](Tree& t) { t.leaf->SetPosition({10, 20}); }},
        {"the leaf's scale", [](Tree& t) { t.leaf->SetLocalScale({0.5f, 1}); }},
        {"the leaf under another parent", [](Tree& t) { t.leaf->SetParent(t.other); }},
        {"the leaf under another parent, in place",
         [](Tree& t) { t.leaf->SetParent(t.other, KeepWorld::Yes); }, false},
        {"the middle under another parent", [](Tree& t) { t.mid->SetParent(t.other); }},
        {"the middle to the roots", [](Tree& t) { t.mid->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The fresh tree first: making it would put every kept transform out
        // of date.
        Tree fresh(engine);
        c.make(fresh);
        Affine freshLeaf = fresh.leaf->LocalToWorld();
        Affine freshMid = fresh.mid->LocalToWorld();
        Tree kept(engine);
        // These three reads come before the change so that every node of the path has a transform
        // to keep; without them the tree would compute everything anew, and a missed update could
        // not show.
        Affine before = kept.leaf->LocalToWorld();
        kept.mid->LocalToWorld();
        kept.root->LocalToWorld();
        c.make(kept);
        ExpectSame(kept.leaf->LocalToWorld(), freshLeaf);
        ExpectSame(kept.mid->LocalToWorld(), freshMid);
        // The corners are checked as well, since they depend on the node's size and pivot and not
        // on its transform alone.
        EXPECT_EQ(kept.leaf->WorldCorners(), fresh.leaf->WorldCorners());
        // A corner moves; the pivot stays where the world place is kept.
        Vec2 at = c.moves ? Vec2{10, 7} : Vec2{0, 0};
        // Sends the same local point through the transforms from before and after. The point is
        // off the pivot because a change of the leaf's own scale leaves the pivot where it was:
        // with scale (0.5, 1) the point (10, 7) lands where (5, 7) did.
        Vec2 moved = kept.leaf->LocalToWorld().Apply(at) - before.Apply(at);
        if (c.moves) {
            EXPECT_GT(std::abs(moved.x) + std::abs(moved.y), 0.1f);
        } else {
            EXPECT_LT(std::abs(moved.x) + std::abs(moved.y), 1e-3f);
        }
        // The middle node is listed by itself because one change makes it a root, and then
        // destroying the old root no longer reaches it. Otherwise it has already gone with its
        // parent and Destroy is called on it again.
        for (Node* root : {kept.root, kept.other, fresh.root, fresh.other, kept.mid, fresh.mid}) {
            Destroy(root);
        }
    }
}

TEST_F(NodeTest, SiblingOrderCanBeChanged) {
    Node* p = engine.CreateRoot("p");
    Node* a = p->AddChild("a");
    Node* b = p->AddChild("b");
    Node* c = p->AddChild("c");
    // The order a, b, c becomes b, c, a. Moving c to the front then gives c, b, a, so its index is
    // 0.
    a->SetAsLastSibling();
    EXPECT_EQ(p->Child(0), b);
    EXPECT_EQ(p->Child(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->SiblingIndex(), 0);
    EXPECT_EQ(p->Find("b"), b);
}

}  // namespace
}  // namespace tabby
