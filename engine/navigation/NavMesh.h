#pragma once
// The walkable surface of a loaded map and the path queries over it. The surface is a grid of
// square cells laid over the map's static colliders once, at load: a cell is walkable where a
// floor no steeper than the slope limit leaves room for the agent (its radius around, its height
// above, what rises less than the step limit is stepped over), up to a few floors per cell (a
// bridge over a road). Neighbouring cells join when their floors differ by no more than the step
// limit. Paths are A* over the joined cells, then pulled straight between the corners that the
// grid forces; queries allocate nothing (all scratch is sized when the grid is built).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace kestrow::engine::physics {
class PhysicsWorld;
}

namespace kestrow::engine::navigation {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// One query's answer: its status and its corners, start first, in a fixed-capacity buffer.
class NavMeshPath {
public:
    static constexpr int kMaxCorners = 256;

    NavMeshPathStatus status() const { return m_status; }
    std::span<const Vector3> corners() const { return {m_corners.data(), static_cast<std::size_t>(m_count)}; }
    int cornerCount() const { return m_count; }
    void ClearCorners() {
        m_count = 0;
        m_status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    // False when full: the corner is dropped.
    bool Add(const Vector3& corner);

    std::array<Vector3, kMaxCorners> m_corners{};
    int m_count = 0;
    NavMeshPathStatus m_status = NavMeshPathStatus::PathInvalid;
};

// A point on the surface: where a sample or a ray ended.
struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

struct NavMeshBuildSettings {
    float cellSize = 0.25f;
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    // The highest rise walked up without a jump, and the steepest floor walked on (degrees).
    float stepHeight = 0.4f;
    float maxSlope = 45.0f;
    // The layers whose static colliders make floors and walls.
    int layerMask = ~0;
    // Floors kept per cell, highest first.
    int maxFloorsPerCell = 4;
    // How far a query's start or end is looked for on the surface (start snapping).
    float snapDistance = 1.0f;
};

class NavMesh {
public:
    // Builds the grid over the static colliders of `world` (colliders on an object with a rigid
    // body are not static); an empty world gives an empty mesh on which every query is invalid.
    static std::unique_ptr<NavMesh> Build(physics::PhysicsWorld& world, const NavMeshBuildSettings& settings);

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // Complete when `end` is reached, partial to the reachable point nearest `end` when it is not,
    // invalid for a non-finite or off-map point or a start with no surface within reach.
    bool CalculatePath(const Vector3& start, const Vector3& end, NavMeshPath& path);
    // The nearest surface point within `maxDistance` of `point`.
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) const;
    // The nearest surface point, looked for within `startDistance` first and then within twice
    // the distance each time until one is found or the distance spans the whole grid.
    bool SampleNearest(const Vector3& point, float startDistance, NavMeshHit& hit) const;
    // Walks the surface straight from `from` towards `to`: true when an edge stops the walk,
    // `hit` at the last walkable point either way.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const;

    int walkableCells() const { return m_walkable; }
    int cellCount() const { return m_width * m_depth; }
    float buildMilliseconds() const { return m_buildMs; }
    const NavMeshBuildSettings& settings() const { return m_settings; }
    // "navigation: <w> walkable cells of <n>, built in <ms> ms"
    std::string Summary() const;

private:
    NavMesh() = default;
    struct Node {
        // The cell's centre on this floor.
        Vector3 point;
        float height = 0.0f;
        // Neighbour nodes in the eight directions (−1: not joined), east first, counter-clockwise.
        std::array<std::int32_t, 8> links{};
        std::int32_t cell = 0;
    };

    bool InBounds(float x, float z) const;
    int CellIndex(int cx, int cz) const { return cz * m_width + cx; }
    Vector3 NodePoint(int node) const;
    // The node nearest `point` within `maxDistance`, or −1.
    int Nearest(const Vector3& point, float maxDistance) const;
    // The node of cell (cx, cz) whose floor is within the step limit of `height`, or −1.
    int FloorNear(int cx, int cz, float height) const;
    // Walks the grid line from node `from` towards (x, z); the last node reached, and whether the
    // line ended there unblocked.
    int Walk(int from, float toX, float toZ, bool& clear) const;
    void PullString(int goal, NavMeshPath& path, const Vector3& start, const Vector3& end, bool reached);

    NavMeshBuildSettings m_settings;
    Vector3 m_origin;  // the grid's minimum corner
    int m_width = 0;
    int m_depth = 0;
    int m_walkable = 0;
    float m_buildMs = 0.0f;
    // Per cell: its first node and how many floors it has.
    std::vector<std::int32_t> m_cellFirst;
    std::vector<std::uint8_t> m_cellFloors;
    std::vector<Node> m_nodes;

    // The query scratch, one slot per node.
    std::vector<float> m_cost;
    std::vector<float> m_estimate;
    std::vector<std::int32_t> m_parent;
    std::vector<std::uint32_t> m_stamp;
    std::vector<std::int32_t> m_heapIndex;
    std::vector<std::int32_t> m_heap;
    std::vector<std::int32_t> m_trail;
    std::uint32_t m_query = 0;
};

}  // namespace kestrow::engine::navigation
