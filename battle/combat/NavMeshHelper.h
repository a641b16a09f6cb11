#pragma once
// The navigation the summoned objects use: whether a point is reachable over the map's surface
// (the path-finding mine's preview and route), and the two point-list helpers of the drawn lines
// (a uniform Catmull-Rom smoothing and an even re-spacing of about 0.3 m). One helper per battle,
// holding the map's mesh once battle loading has built it; queries allocate nothing but the
// result's own list.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/navigation/NavMesh.h"
#include "framework/base/RegistryBase.h"

namespace kestrow::battle {

struct NavMeshCalculateResult {
    // A path was found that ends less than 0.3 m from the asked end.
    bool canReach = false;
    engine::Vector3 nearbyPoint;
    std::vector<engine::Vector3> path;
};

class NavMeshHelper {
public:
    static constexpr int MAX_SMOOTH_LENGTH = 256;
    // How close a path's last corner must come to the asked end, and the re-spacing step.
    static constexpr float kReachDistance = 0.3f;
    static constexpr float kEqualLength = 0.3f;

    using Scratch = std::array<engine::Vector3, MAX_SMOOTH_LENGTH>;

    // The battle's helper as a service of its registry (so the tutorial's guides find the map's
    // surface), while the battle's loading has set it.
    static NavMeshHelper* In(const framework::RegistryBase& registry);
    static void SetIn(framework::RegistryBase& registry, std::shared_ptr<NavMeshHelper> helper);
    static void RemoveFrom(framework::RegistryBase& registry);

    NavMeshHelper() = default;
    explicit NavMeshHelper(std::unique_ptr<engine::navigation::NavMesh> mesh) : m_mesh(std::move(mesh)) {}

    // The map's mesh, built at battle loading; none before it (every path query fails then).
    void SetNavMesh(std::unique_ptr<engine::navigation::NavMesh> mesh) { m_mesh = std::move(mesh); }
    engine::navigation::NavMesh* navMesh() const { return m_mesh.get(); }
    // For holders that outlive a query (the tutorial's path agents): reads empty once the mesh goes.
    std::weak_ptr<engine::navigation::NavMesh> navMeshHandle() const { return m_mesh; }

    void CalculatePath(NavMeshCalculateResult& pathResult, const engine::Vector3& startPos,
                       const engine::Vector3& endPos);

    // A curve through the points, smoothFactor × n + 1 of them from the first to the last; left
    // unchanged below two points, above 254 or for a factor of 0 or less.
    static void GetSmoothPath(std::vector<engine::Vector3>& path, int smoothFactor);
    // The control points (the path with mirrored ends, or wrapped for a closed path) into `tmp1`;
    // their count, or 0 when they do not fit.
    static int PathControlPointGenerator(std::span<const engine::Vector3> path, Scratch& tmp1);
    static engine::Vector3 Interp(std::span<const engine::Vector3> pts, float t, int length);
    // Points about 0.3 m apart along the path, every corner kept; a path of more than 256 points
    // is left unchanged.
    static void GetEqualLengthPath(std::vector<engine::Vector3>& path);

private:
    std::shared_ptr<engine::navigation::NavMesh> m_mesh;
    engine::navigation::NavMeshPath m_navMeshPath;
};

}  // namespace kestrow::battle
