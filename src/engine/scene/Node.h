#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Affine.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace tabby {

class Component;
class Engine;

enum class KeepWorld { No, Yes };

// A scene object: a name, an active flag, ordered children that it owns, a
// rectangle transform and components.
//
// The rectangle transform works as a UI layout does: the anchors pick a
// reference area inside the parent's rectangle, the anchored position places the
// pivot relative to that area, and the size is the anchored area's size plus
// the size delta. A node without a parent is placed directly in canvas space.
class Node final : public Object {
public:
    // Nodes are made by Engine::CreateRoot and AddChild, which own them.
    explicit Node(std::string name);
    ~Node() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // --- Hierarchy ---------------------------------------------------------
    Node* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t index) const { return _children.at(index).get(); }
    Node* AddChild(std::string name);
    // Moves this node under `parent` (nullptr: to the scene roots), as the last
    // child. With KeepWorld::Yes the world position, rotation and scale stay.
    void SetParent(Node* parent, KeepWorld keep = KeepWorld::No);
    bool IsChildOf(const Node* ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by path of names, "a/b/c"; nullptr when there is none.
    Node* Find(std::string_view path) const;

    // --- Activity ----------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- Components --------------------------------------------------------
    // Adds a component; it is created at once (Awake, then OnEnable) when the
    // node is active in the hierarchy, else when it first becomes so.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // --- Rectangle transform -----------------------------------------------
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { Change(_anchoredPosition, p); }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s) { Change(_sizeDelta, s); }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 p) { Change(_pivot, p); }
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    // Anchors spanning the parent and no size delta: the node fills its parent.
    void Stretch();
    Vec2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec2 s) { Change(_localScale, s); }
    // Degrees, counter-clockwise.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { Change(_localRotation, degrees); }

    // The rectangle's size: the anchored area plus the size delta.
    Vec2 Size() const;
    // Sets the size delta so that Size() becomes `size`.
    void SetSize(Vec2 size);
    // The rectangle in the node's own space (origin at the pivot).
    Rect LocalRect() const;
    // The pivot's position in the parent's space.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);
    // The pivot's position in canvas (world) space.
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    // Scale and rotation accumulated from the parents.
    Vec2 LossyScale() const;
    float WorldRotation() const;

    // Kept from one call to the next while no node's rectangle, scale,
    // rotation or parent changes: the draw list asks it of every node drawn,
    // several times, each frame.
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    // Bottom-left, top-left, top-right, bottom-right in world space.
    std::array<Vec2, 4> WorldCorners() const;

private:
    friend class Engine;
    friend class Component;

    // Every change to what places a node in the world (its own rectangle,
    // scale, rotation or parent, or any of its parents') moves the count of
    // changes on, which puts every kept world transform out of date.
    template <class T>
    void Change(T& field, T value) {
        if (!(field == value)) {
            field = value;
            Moved();
        }
    }
    static void Moved() { ++s_changes; }

    Vec2 AnchorReference() const;
    Affine LocalMatrix() const;
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshSubtree();
    std::unique_ptr<Node> DetachSelf();
    std::vector<std::unique_ptr<Node>>& Siblings();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;

    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _localScale{1, 1};
    float _localRotation = 0;

    static inline std::uint64_t s_changes = 1;
    mutable Affine _world;
    mutable std::uint64_t _worldAt = 0;  // the count of changes it was made at
};

}  // namespace tabby

#include "engine/scene/Component.h"

namespace tabby {

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->IsDestroyed()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    for (const auto& c : _components) {
        if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->IsDestroyed()) {
            out.push_back(found);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : _children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

}  // namespace tabby
