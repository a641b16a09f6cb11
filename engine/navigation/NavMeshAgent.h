#pragma once
// A path-finding agent on a scene object: it finds and holds paths over a map's surface but never
// moves its object (the guidance arrows only draw the way). Its position is its own, placed by
// its user; the object's transform is left alone. A held path is refused when it cannot be
// followed from where the agent stands.

#include <array>
#include <limits>
#include <memory>
#include <span>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/navigation/NavMesh.h"

namespace kestrow::engine::navigation {

// A caller's fixed array of path corners; an empty entry carries kEmptyCornerY as its height, so
// the array is reused without clearing or reallocating.
inline constexpr int kCornerCapacity = 512;
inline constexpr float kEmptyCornerY = -std::numeric_limits<float>::max();
using CornerArray = std::array<Vector3, kCornerCapacity>;

void MarkCornersEmpty(std::span<Vector3> corners);
inline bool IsEmptyCorner(const Vector3& corner) {
    return corner.y == kEmptyCornerY;
}
// The corners of `path` into `corners` from the first entry (as many as fit); their count.
int GetCornersNonAlloc(const NavMeshPath& path, std::span<Vector3> corners);

class NavMeshAgent final : public Cloneable<NavMeshAgent> {
public:
    // How far from the agent a held path may start and still be taken.
    static constexpr float kPathStartTolerance = 1.0f;

    // The surface it walks; none (or gone): every query fails and every path is refused.
    void SetNavMesh(std::weak_ptr<NavMesh> mesh) { m_mesh = std::move(mesh); }

    // The agent never drives its object's position or rotation; kept as settings only.
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;

    const Vector3& nextPosition() const { return m_position; }
    // Places the agent (not its object).
    void SetNextPosition(const Vector3& position) { m_position = position; }
    const Vector3& destination() const { return m_destination; }
    // Keeps the destination and finds a path from the agent to it; false when none is found
    // (the held path is cleared then).
    bool SetDestination(const Vector3& target);
    // A path from the agent's position to `target` into `path`; the agent keeps its own.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    // Takes `path` as its own; false, keeping its path, when `path` is invalid, has no corner,
    // starts farther than kPathStartTolerance from the agent, or there is no surface.
    bool SetPath(const NavMeshPath& path);
    const NavMeshPath& path() const { return m_path; }
    bool hasPath() const {
        return m_path.cornerCount() > 0 && m_path.status() != NavMeshPathStatus::PathInvalid;
    }
    void ResetPath() { m_path.ClearCorners(); }

private:
    std::weak_ptr<NavMesh> m_mesh;
    Vector3 m_position;
    Vector3 m_destination;
    NavMeshPath m_path;
};

}  // namespace kestrow::engine::navigation
