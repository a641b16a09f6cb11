#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent, and the
// parent/child tree with sibling order. Every scene object has exactly one Transform.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    ~Transform() override;

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // World scale as the product of the local scales up the tree (exact without skew).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& v) { SetRotation(Quaternion::LookRotation(v)); }
    void SetUp(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::up(), v)); }
    void SetRight(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::right(), v)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return m_parent; }
    // Moves this object under `parent` (nullptr: a root of its scene), last among the siblings.
    // With worldPositionStays the world position, rotation and scale are kept, else the local ones.
    // Making an object its own ancestor is refused with a logged error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform& GetChild(int index) const { return *m_children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return m_children; }
    // A descendant by path "a/b/c" of child names, inactive ones included; nullptr when none.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Index among the siblings (or among the roots of the scene for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Set by every change of placement; cleared by whoever reads it.
    bool hasChanged() const { return m_hasChanged; }
    void SetHasChanged(bool changed) { m_hasChanged = changed; }
    // Moves on each time the world placement is worked out again after a change here or above:
    // an unchanged number after a read of the placement means it is the same as at the last one.
    std::uint64_t worldRevision() const { return m_worldRevision; }

private:
    friend class detail::World;
    friend class GameObject;
    Transform();
    // Drops the cached world matrix of this object and of everything below it; the world calls it
    // whenever it changes the parent.
    void PlacementChanged();
    // Works out the world matrix, rotation and scale from the parent's, which it brings up first.
    void RefreshWorld() const;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    bool m_hasChanged = true;
    // The world matrix, worked out on first use after a change here or above: reading positions
    // is far more frequent than moving, and deep trees multiply every level. A clean matrix has
    // clean ancestors, so a dirty one has only dirty descendants. The world rotation and scale
    // ride on the same flag: the hit boxes' placement reads them for every bone at every query.
    mutable Matrix4x4 m_worldMatrix;
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_worldScale = Vector3::one();
    mutable bool m_worldDirty = true;
    mutable std::uint64_t m_worldRevision = 0;
};

}  // namespace kestrow::engine
