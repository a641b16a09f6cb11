/*
 * Stores placement relative to the parent and works out the world placement on demand. Local
 * setters mark the object and its subtree dirty, and a later read refreshes the dirty part of the
 * parent chain, so even const reads may write the cache. World setters convert their argument
 * through the parent and end in the local setters. Changes of parent go through the world that the
 * game object belongs to, while sibling order is edited here in the lists themselves.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/detail/World.h"

namespace kestrow::engine {

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::PlacementChanged() {
    if (m_worldDirty) {
        return;  // everything below is dirty already
    }
    m_worldDirty = true;
    // Repeated moves between two reads walk the subtree once; the later ones stop at the flag set
    // above.
    for (Transform* child : m_children) {
        child->PlacementChanged();
    }
}

void Transform::SetLocalPosition(const Vector3& p) {
    m_localPosition = p;
    m_hasChanged = true;
    PlacementChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Products of rotations, as Rotate makes them, gather rounding error; normalizing at each
    // store keeps it from piling up.
    m_localRotation = Quaternion::Normalize(q);
    m_hasChanged = true;
    PlacementChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    m_localScale = s;
    m_hasChanged = true;
    PlacementChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetLocalPosition(p);
    SetLocalRotation(q);
}

void Transform::RefreshWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent != nullptr) {
        // The parent must be clean before this object is marked clean. Otherwise a later change
        // higher up would stop at the dirty parent in PlacementChanged and leave this matrix
        // stale.
        if (m_parent->m_worldDirty) {
            m_parent->RefreshWorld();
        }
        m_worldMatrix = m_parent->m_worldMatrix * local;
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
        // Multiplied axis by axis, with rotation left out: (2, 1, 1) over (3, 1, 1) gives (6, 1,
        // 1).
        m_worldScale = Vector3::Scale(m_parent->m_worldScale, m_localScale);
    } else {
        m_worldMatrix = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_worldDirty = false;
    // Counts refreshes, not moves: three moves followed by one refresh add one.
    ++m_worldRevision;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        RefreshWorld();
    }
    return m_worldMatrix;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

// Needs only the parent's matrix, so it leaves this object's own cache and worldRevision
// untouched; rotation(), lossyScale() and localToWorldMatrix() refresh them.
Vector3 Transform::position() const {
    return m_parent != nullptr ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (m_worldDirty) {
        RefreshWorld();
    }
    return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted rotation.
    SetLocalRotation(m_parent != nullptr ? Quaternion::Inverse(m_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    if (m_worldDirty) {
        RefreshWorld();
    }
    return m_worldScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo each level from the root down: translation, rotation, then scale.
    const Vector3 inParent = m_parent != nullptr ? m_parent->InverseTransformPoint(p) : p;
    // With an unrotated root at (10, 0, 0) and scale 2, the world point (14, 0, 0) becomes (4, 0,
    // 0) here and (2, 0, 0) after the division.
    const Vector3 unrotated = Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN, which
    // SetPosition would otherwise store.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {divide(unrotated.x, m_localScale.x), divide(unrotated.y, m_localScale.y),
            divide(unrotated.z, m_localScale.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    // Same walk as for a point, but no position is subtracted, since a vector has no origin.
    const Vector3 inParent = m_parent != nullptr ? m_parent->InverseTransformVector(v) : v;
    const Vector3 unrotated = Quaternion::Inverse(m_localRotation) * inParent;
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {divide(unrotated.x, m_localScale.x), divide(unrotated.y, m_localScale.y),
            divide(unrotated.z, m_localScale.z)};
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        // Rotated but not scaled, so one unit moves the object one world unit whatever its scale.
        SetPosition(position() + TransformDirection(translation));
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left, as below, about
        // the world's.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(m_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: a half turn about the y axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0). The same turn is then applied to the orientation.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 forward = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (forward.sqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(forward, worldUp));
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().m_world->Reparent(*this, parent, worldPositionStays);
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (t->m_parent != nullptr) {
        t = t->m_parent;
    }
    return const_cast<Transform&>(*t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Empty segments are skipped, so "/a//b" equals "a/b", and an empty path returns this object. The
// first sibling with a matching name is taken with no backtracking: if only a second "a" holds
// "b", "a/b" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    // Reparenting takes the child out of m_children, which ends the loop; a range loop would walk
    // a vector while it changes.
    while (!m_children.empty()) {
        m_children.back()->SetParent(nullptr, true);
    }
}

int Transform::GetSiblingIndex() const {
    GameObject& go = gameObject();
    if (m_parent != nullptr) {
        const auto& list = m_parent->m_children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    // Roots have no parent list; the world keeps theirs, and it holds game objects, not
    // transforms.
    auto& roots = go.m_world->SiblingsOfRoot(go);
    return static_cast<int>(std::find(roots.begin(), roots.end(), &go) - roots.begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    // Clamped after the removal, so index is the final position: moving a to 1 in [a, b, c] gives
    // [b, a, c]. An index past the end appends, which SetAsLastSibling relies on.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(clamped), item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    gameObject().m_world->StructureChanged();
    if (m_parent != nullptr) {
        MoveTo(m_parent->m_children, this, index);
    } else {
        GameObject& go = gameObject();
        MoveTo(go.m_world->SiblingsOfRoot(go), &go, index);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace kestrow::engine
