/*
 * Answers an agent's path requests by asking the map's NavMesh for a way from the agent's own
 * position, and holds the path it took last. SetDestination goes through CalculatePath, while
 * SetPath takes a path made elsewhere after checking where it starts. The mesh is held weakly, so
 * each request first has to find it still alive.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

namespace kestrow::engine::navigation {

void MarkCornersEmpty(std::span<Vector3> corners) {
    std::fill(corners.begin(), corners.end(), Vector3(0.0f, kEmptyCornerY, 0.0f));
}

int GetCornersNonAlloc(const NavMeshPath& path, std::span<Vector3> corners) {
    const auto source = path.corners();
    // Entries past the count keep what they held, so a caller that looks for the empty mark runs
    // MarkCornersEmpty first.
    const std::size_t count = std::min(source.size(), corners.size());
    std::copy_n(source.begin(), count, corners.begin());
    return static_cast<int>(count);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    m_destination = target;
    NavMeshPath found;
    if (!CalculatePath(target, found)) {
        m_path.ClearCorners();
        return false;
    }
    m_path = found;
    return true;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    const std::shared_ptr<NavMesh> mesh = m_mesh.lock();
    if (mesh == nullptr) {
        path.ClearCorners();
        return false;
    }
    return mesh->CalculatePath(m_position, target, path) && path.status() != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (m_mesh.expired() || path.status() == NavMeshPathStatus::PathInvalid || path.cornerCount() == 0) {
        return false;
    }
    // The agent stands on the surface: its height is the floor's, so only the ground distance
    // to the path's start counts, with the floor step allowed for.
    const Vector3& start = path.corners().front();
    const float ground = std::hypot(start.x - m_position.x, start.z - m_position.z);
    // Written as a negation so that a NaN distance is refused too.
    if (!(ground <= kPathStartTolerance)) {
        return false;
    }
    if (&path != &m_path) {
        m_path = path;
    }
    return true;
}

}  // namespace kestrow::engine::navigation
