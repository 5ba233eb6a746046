/*
 * Keeps the tree of nodes and works out where each node lies and whether it is active. A node is
 * owned by exactly one list, its parent's children or the engine's roots, and Siblings() picks
 * that list from _parent, so moves detach first, then change _parent, then insert. Layout runs
 * down from the parent: its size and the anchors give this node's size and reference point, and
 * from these come the local and world transforms. Activity changes go through RefreshSubtree,
 * which lets each component catch up.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Engine.h"

namespace tabby {

Node::Node(std::string name) : _name(std::move(name)) {}

// Defined here because destroying _components needs the full Component type, which the class body
// only declares.
Node::~Node() = default;

// Needs no Moved(): a new node's _worldAt is 0 while s_changes starts at 1, so its first
// LocalToWorld computes the matrix.
Node* Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() {
    return _parent != nullptr ? _parent->_children : Engine::Current().RootList();
}

// Hands ownership to the caller, who must store it or the node is freed. _parent is left as it
// was.
std::unique_ptr<Node> Node::DetachSelf() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& n) { return n.get() == this; });
    if (it == siblings.end()) {
        throw std::logic_error("The node " + _name +
                               " is not in the scene (destroyed, or not made by "
                               "Engine::CreateRoot or Node::AddChild): make nodes through "
                               "those, and keep a Weak<Node> to test before use");
    }
    auto self = std::move(*it);
    siblings.erase(it);
    return self;
}

void Node::SetParent(Node* parent, KeepWorld keep) {
    // Under the same parent only the order changes, and `keep` plays no part.
    if (parent == _parent) {
        SetAsLastSibling();
        return;
    }
    // A loop in the tree would make nodes own each other and the walks up _parent endless.
    // Throwing here leaves the tree untouched.
    if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
        throw std::logic_error("The node " + _name +
                               " cannot become a child of itself or of a node below it: "
                               "detach that node first, or choose a parent outside it");
    }
    // Read before the move, as all four depend on the old parent.
    Vec2 worldPosition = Position();
    Vec2 worldScale = LossyScale();
    float worldRotation = WorldRotation();
    bool wasActive = ActiveInHierarchy();

    auto self = DetachSelf();
    _parent = parent;
    Moved();
    Siblings().push_back(std::move(self));

    if (keep == KeepWorld::Yes) {
        // Turns the old world values into local ones: world scale 2 under a parent of scale 4
        // gives 0.5, and 90 degrees under a parent at 30 gives 60. A parent scale of 0 gives 0
        // instead of a division by zero.
        Vec2 parentScale = parent != nullptr ? parent->LossyScale() : Vec2{1, 1};
        float parentRotation = parent != nullptr ? parent->WorldRotation() : 0;
        SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0});
        SetLocalRotation(worldRotation - parentRotation);
        SetPosition(worldPosition);
    }
    if (wasActive != ActiveInHierarchy()) {
        RefreshSubtree();
    }
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

int Node::SiblingIndex() const {
    const auto& siblings = const_cast<Node*>(this)->Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index counts places with this node taken out: moving A to 2 in A, B, C, D gives B, C, A, D.
// Out of range values go to the nearest end.
void Node::SetSiblingIndex(int index) {
    auto self = DetachSelf();
    auto& siblings = Siblings();
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void Node::SetAsLastSibling() {
    // The size still counts this node, so the last of three asks for 3 and is clamped to 2.
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes one name per turn and goes into the first child that bears it, without trying a later
// namesake if the rest of the path fails. An empty path gives the node itself, and inactive
// children are found too.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : node->_children) {
            if (child->_name == part) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

// A destroyed node counts as inactive even if its own flag is still set.
bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (!n->_activeSelf) {
            return false;
        }
    }
    return !IsDestroyed();
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshSubtree();
}

void Node::RefreshSubtree() {
    // Components may destroy nodes or components from their callbacks: walk a
    // snapshot and skip what is gone.
    std::vector<Weak<Component>> components;
    for (const auto& c : _components) {
        components.emplace_back(c.get());
    }
    for (const auto& c : components) {
        if (Component* component = c.Get()) {
            component->Refresh();
        }
    }
    std::vector<Weak<Node>> children;
    for (const auto& child : _children) {
        children.emplace_back(child.get());
    }
    // A child switched off by its own flag was inactive before and stays so, so its subtree needs
    // no visit.
    for (const auto& child : children) {
        if (Node* node = child.Get(); node != nullptr && node->_activeSelf) {
            node->RefreshSubtree();
        }
    }
}

// The node pointer, ownership and registration are in place before any callback, so a callback can
// already find or destroy the component. If it does, `raw` stays valid until the engine frees
// retired objects.
void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_node = this;
    _components.push_back(std::move(component));
    Engine::Current().Register(raw);
    raw->OnCreated();
    raw->Refresh();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    Change(_anchorMin, min);
    Change(_anchorMax, max);
}

void Node::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

// In a parent of 800 x 600, anchors (0, 0) to (1, 0.5) with a size delta of (-20, 40) give 780 x
// 340. Equal anchors leave just the size delta.
Vec2 Node::Size() const {
    if (_parent == nullptr) {
        return _sizeDelta;
    }
    return Vec2::Scale(_parent->Size(), _anchorMax - _anchorMin) + _sizeDelta;
}

// Stores the difference only, so with anchors apart the size still follows later changes of the
// parent.
void Node::SetSize(Vec2 size) {
    Vec2 anchored =
        _parent != nullptr ? Vec2::Scale(_parent->Size(), _anchorMax - _anchorMin) : Vec2{};
    SetSizeDelta(size - anchored);
}

Rect Node::LocalRect() const {
    Vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's space from which the anchored position is measured; the pivot picks it
// between the two anchors. In a parent 800 wide with its pivot at 0.5, x starts at -400; anchors
// 0.25 and 0.75 with pivot 0 give -400 + 800 * 0.25 = -200.
Vec2 Node::AnchorReference() const {
    if (_parent == nullptr) {
        return {};
    }
    Rect parent = _parent->LocalRect();
    Vec2 anchor = _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.Min() + Vec2::Scale(parent.Size(), anchor);
}

Vec2 Node::LocalPosition() const {
    return AnchorReference() + _anchoredPosition;
}

void Node::SetLocalPosition(Vec2 p) {
    SetAnchoredPosition(p - AnchorReference());
}

Affine Node::LocalMatrix() const {
    return Affine::FromTRS(LocalPosition(), _localRotation, _localScale);
}

// The matrix is rebuilt only when s_changes has moved on, so code that alters a node's placement
// must go through Change or call Moved(), or a stale matrix is returned. Parents multiply on the
// left, so a point passes through the node's own transform first.
Affine Node::LocalToWorld() const {
    if (_worldAt != s_changes) {
        Affine m = LocalMatrix();
        for (const Node* p = _parent; p != nullptr; p = p->_parent) {
            m = p->LocalMatrix() * m;
        }
        _world = m;
        _worldAt = s_changes;
    }
    return _world;
}

// The node's own scale and rotation turn about the pivot and do not move it, so the parent's
// transform is enough.
Vec2 Node::Position() const {
    return _parent != nullptr ? _parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void Node::SetPosition(Vec2 world) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(world) : world);
}

// Multiplies axis by axis and takes no account of rotation: (2, 1) under (3, 5) gives (6, 5).
Vec2 Node::LossyScale() const {
    Vec2 scale = _localScale;
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        scale = Vec2::Scale(scale, p->_localScale);
    }
    return scale;
}

// A plain sum, not wrapped to one turn: 270 under 180 gives 450.
float Node::WorldRotation() const {
    float rotation = _localRotation;
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        rotation += p->_localRotation;
    }
    return rotation;
}

// Each corner goes through the matrix, so a rotated node gives its tilted outline, not an upright
// box around it.
std::array<Vec2, 4> Node::WorldCorners() const {
    Rect r = LocalRect();
    Affine m = LocalToWorld();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
            m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
}

}  // namespace tabby
