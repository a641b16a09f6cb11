/*
 * Answers whether one point can be reached from another over the navigation mesh, and reshapes
 * point lists in place. A query refills the shared m_navMeshPath member and copies its corners
 * into the caller's result, so one helper handles one query at a time. Smoothing first writes
 * control points, with one extra at each end, to a stack scratch array, then samples the curve
 * from there back into the caller's vector. Re-spacing also reads from a scratch copy while it
 * rebuilds the list.
 */
#include "battle/combat/NavMeshHelper.h"

#include <algorithm>
#include <cmath>

namespace kestrow::battle {

using engine::Vector3;
using engine::navigation::NavMeshPathStatus;

NavMeshHelper* NavMeshHelper::In(const framework::RegistryBase& registry) {
    return static_cast<NavMeshHelper*>(registry.FindService(typeid(NavMeshHelper)));
}

void NavMeshHelper::SetIn(framework::RegistryBase& registry, std::shared_ptr<NavMeshHelper> helper) {
    registry.SetService(typeid(NavMeshHelper), std::move(helper));
}

void NavMeshHelper::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(NavMeshHelper)).reset();
}

void NavMeshHelper::CalculatePath(NavMeshCalculateResult& pathResult, const Vector3& startPos,
                                  const Vector3& endPos) {
    // The corners of the previous query go first: without a mesh nothing refills them, and the
    // empty list makes the query fail.
    m_navMeshPath.ClearCorners();
    if (m_mesh != nullptr) {
        m_mesh->CalculatePath(startPos, endPos, m_navMeshPath);
    }
    pathResult.canReach = false;
    pathResult.path.clear();
    const auto corners = m_navMeshPath.corners();
    const NavMeshPathStatus status = m_navMeshPath.status();
    if (corners.empty() ||
        (status != NavMeshPathStatus::PathComplete && status != NavMeshPathStatus::PathPartial)) {
        return;
    }
    // A partial path also counts as reaching when its last corner is close enough. The negated
    // comparison turns away a distance that is not a number.
    if (!(Vector3::Distance(corners.back(), endPos) < kReachDistance)) {
        return;
    }
    pathResult.canReach = true;
    pathResult.path.assign(corners.begin(), corners.end());
    pathResult.nearbyPoint = corners.back();
}

void NavMeshHelper::GetSmoothPath(std::vector<Vector3>& path, int smoothFactor) {
    // A factor of 0 or less would divide by zero: the path stays as it is.
    if (path.size() < 2 || smoothFactor <= 0) {
        return;
    }
    Scratch tmp1;
    const int length = PathControlPointGenerator(path, tmp1);
    if (length == 0) {
        return;
    }
    const int n = static_cast<int>(path.size());
    const int count = smoothFactor * n;
    // The points are already in tmp1, so the path may be overwritten. Four points with a factor of
    // 5 become 21, as both ends are sampled.
    path.resize(static_cast<std::size_t>(count) + 1);
    const std::span<const Vector3> pts(tmp1.data(), static_cast<std::size_t>(length));
    for (int i = 0; i <= count; ++i) {
        path[static_cast<std::size_t>(i)] =
            Interp(pts, static_cast<float>(i) / static_cast<float>(count), length);
    }
}

int NavMeshHelper::PathControlPointGenerator(std::span<const Vector3> path, Scratch& tmp1) {
    const std::size_t n = path.size();
    if (n < 2 || n + 2 > static_cast<std::size_t>(MAX_SMOOTH_LENGTH)) {
        return 0;
    }
    std::copy(path.begin(), path.end(), tmp1.begin() + 1);
    if (path.front() == path.back()) {
        // A closed path wraps round.
        tmp1[0] = path[n - 2];
        tmp1[n + 1] = path[1];
    } else {
        // An open end gets its neighbour mirrored through it: with x = 0 then 2, the extra point
        // is at -2.
        tmp1[0] = 2.0f * path[0] - path[1];
        tmp1[n + 1] = 2.0f * path[n - 1] - path[n - 2];
    }
    return static_cast<int>(n + 2);
}

Vector3 NavMeshHelper::Interp(std::span<const Vector3> pts, float t, int length) {
    const int sections = length - 3;
    // The cap keeps t = 1 in the last section, with u = 1. Six control points make 3 sections: t =
    // 0.5 gives k = 1 and u = 0.5, on the curve between points 2 and 3.
    const int k = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), length - 4);
    const float u = t * static_cast<float>(sections) - static_cast<float>(k);
    auto at = [&](int i) { return pts[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
    const Vector3 a = at(k);
    const Vector3 b = at(k + 1);
    const Vector3 c = at(k + 2);
    const Vector3 d = at(k + 3);
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) +
                   (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-a + c) * u + 2.0f * b);
}

void NavMeshHelper::GetEqualLengthPath(std::vector<Vector3>& path) {
    // More points than the scratch holds: left as they are rather than written past it.
    if (path.empty() || path.size() > static_cast<std::size_t>(MAX_SMOOTH_LENGTH)) {
        return;
    }
    Scratch tmp1;
    const std::size_t count = path.size();
    std::copy(path.begin(), path.end(), tmp1.begin());
    path.clear();
    path.push_back(tmp1[0]);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vector3 from = tmp1[i];
        const Vector3 to = tmp1[i + 1];
        const float length = Vector3::Distance(from, to);
        const Vector3 v = (to - from).normalized();
        // A segment of 0.5 m gives 1 and is halved. One of 1.0 m gives 3 and gets points at 0.3
        // and 0.6, so its last gap is 0.4. Below 0.3 m only the end is added.
        const int n = static_cast<int>(std::floor(length / kEqualLength));
        if (n == 1) {
            path.push_back(from + v * (length * 0.5f));
        } else if (n >= 2) {
            for (int j = 1; j < n; ++j) {
                path.push_back(from + v * (kEqualLength * static_cast<float>(j)));
            }
        }
        path.push_back(to);
    }
}

}  // namespace kestrow::battle
