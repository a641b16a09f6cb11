/*
 * Builds a walkable grid over the static colliders of a physics world and answers path,
 * nearest-floor and straight-line queries on it. Build probes the cells from above, makes a node
 * of a floor with room for the agent and links nodes whose heights differ by no more than a step.
 * CalculatePath snaps its ends to nodes with Nearest, runs a weighted A* over the links and leaves
 * a parent chain that PullString shortens with Walk. The search arrays are sized by Build and
 * reused by later path queries, so CalculatePath writes to the mesh while the const queries just
 * read the nodes.
 */
#include "engine/navigation/NavMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kestrow::engine::navigation {

namespace {

// East first, counter-clockwise; odd entries are the diagonals.
constexpr std::array<int, 8> kNavDx = {1, 1, 0, -1, -1, -1, 0, 1};
// Paired with kNavDx by index, so entry 3 is (-1, 1). The index is also the slot in a node's
// links, and both the build passes and the step costs tell diagonals by odd parity, so the order
// cannot change alone.
constexpr std::array<int, 8> kNavDz = {0, 1, 1, 1, 0, -1, -1, -1};
// A map larger than this many cells is gridded coarser rather than left without a mesh.
constexpr long kNavMaxCells = 4'000'000;

// The queries turn positions into cell numbers by casting to int, which is undefined for NaN or
// infinity, so they turn such points away first.
bool NavFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A hit whose collider handle gives null counts as not static, so it never becomes a floor.
bool NavIsStatic(const physics::RaycastHit& hit) {
    const physics::Collider* collider = hit.collider.Get();
    return collider != nullptr && collider->gameObject().GetComponent<physics::Rigidbody>() == nullptr;
}

}  // namespace

// Once kMaxCorners are held, the path stays as it is and the answer is false, which PullString
// takes as its sign to stop.
bool NavMeshPath::Add(const Vector3& corner) {
    if (m_count >= kMaxCorners) {
        return false;
    }
    m_corners[static_cast<std::size_t>(m_count++)] = corner;
    return true;
}

NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(physics::PhysicsWorld& world, const NavMeshBuildSettings& settings) {
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->m_settings = settings;
    NavMeshBuildSettings& s = mesh->m_settings;
    // The order matters, as later limits use values already corrected. A radius of 0.5 with a
    // height of 0.8 raises the height to 1.01 and caps the step at 0.51, so the clamp's upper
    // bound stays positive and the body shape below never gets a negative length.
    s.cellSize = std::max(s.cellSize, 0.05f);
    s.agentRadius = std::max(s.agentRadius, 0.0f);
    s.agentHeight = std::max(s.agentHeight, 2.0f * s.agentRadius + 0.01f);
    s.stepHeight = std::clamp(s.stepHeight, 0.0f, s.agentHeight - s.agentRadius);
    s.maxFloorsPerCell = std::clamp(s.maxFloorsPerCell, 1, 16);

    // Nothing moves during the build: one sync serves its three queries per cell.
    const physics::PhysicsWorld::HeldStill still(world);
    Vector3 low;
    Vector3 high;
    // Without static bounds the node list stays empty; the mesh is still returned, and Nearest
    // answers -1 on it.
    if (world.StaticBounds(s.layerMask, low, high)) {
        float cell = s.cellSize;
        const float spanX = high.x - low.x;
        const float spanZ = high.z - low.z;
        // Doubling the cell divides the count by about four: 300 m by 300 m at 0.1 gives 9 million
        // cells, and at 0.2 it gives 2.25 million, which fits.
        while (static_cast<long>(std::ceil(spanX / cell)) * static_cast<long>(std::ceil(spanZ / cell)) >
               kNavMaxCells) {
            cell *= 2.0f;
        }
        // The queries compute cells from the stored settings, so the size really used has to go
        // back there.
        s.cellSize = cell;
        mesh->m_origin = low;
        mesh->m_width = std::max(1, static_cast<int>(std::ceil(spanX / cell)));
        mesh->m_depth = std::max(1, static_cast<int>(std::ceil(spanZ / cell)));
        const int cells = mesh->m_width * mesh->m_depth;
        mesh->m_cellFirst.assign(static_cast<std::size_t>(cells), 0);
        mesh->m_cellFloors.assign(static_cast<std::size_t>(cells), 0);

        // The ray starts 1 m above the highest bound and ends 1 m below the lowest, so surfaces
        // lying exactly on the bounds are still crossed.
        const float top = high.y + 1.0f;
        const float reach = top - low.y + 1.0f;
        // The slope limit becomes the least upward part of a surface normal: 45 degrees gives
        // about 0.707. The small allowance lets a slope exactly at the limit pass despite
        // rounding.
        const float minUp = std::cos(s.maxSlope * Mathf::Deg2Rad) - 1e-4f;
        // The agent's body above a floor, from just over the step limit to its full height.
        const float bottom = s.stepHeight + s.agentRadius;
        // With radius 0.5, height 2 and step 0.4, the sphere centres lie at 0.9 and 1.5 above the
        // floor. The capsule then covers 0.4 to 2.0, so a ledge low enough to step on does not
        // block it.
        const float topCentre = std::max(bottom, s.agentHeight - s.agentRadius);
        btCapsuleShape body(std::max(s.agentRadius, 0.01f), topCentre - bottom);
        const float middle = (bottom + topCentre) * 0.5f;
        // A thin column from just over the floor to the body: a floor inside another collider (the
        // ground under a step) is no floor.
        constexpr float kAboveFloor = 0.05f;
        // In the same example the half height is 0.425, and centred 0.475 above the floor the
        // column covers 0.05 to 0.9. Starting just above the floor keeps it from touching the
        // floor it tests.
        const float columnHalf = std::max((bottom - kAboveFloor) * 0.5f, 0.01f);
        btBoxShape column(btVector3(0.01f, columnHalf, 0.01f));
        // Colliders on an object with a Rigidbody do not block, matching NavIsStatic: things that
        // can move neither carry floors nor cut holes in the mesh.
        auto blocked = [&](btCollisionShape& shape, const Vector3& at) {
            const auto inside = world.Overlap(shape, at, Quaternion::identity(), s.layerMask,
                                              physics::QueryTriggerInteraction::Ignore, false);
            return std::any_of(inside.begin(), inside.end(), [](const physics::Collider* c) {
                return c->gameObject().GetComponent<physics::Rigidbody>() == nullptr;
            });
        };

        std::vector<physics::RaycastHit> hits;  // one buffer for every cell's probe
        for (int cz = 0; cz < mesh->m_depth; ++cz) {
            for (int cx = 0; cx < mesh->m_width; ++cx) {
                const float x = low.x + (static_cast<float>(cx) + 0.5f) * cell;
                const float z = low.z + (static_cast<float>(cz) + 0.5f) * cell;
                const int index = mesh->CellIndex(cx, cz);
                // Nodes are appended cell by cell, so a cell's floors lie side by side, and this
                // first index plus the count stored below finds them. Sorting or removing nodes
                // afterwards would break that as well as the links.
                mesh->m_cellFirst[static_cast<std::size_t>(index)] =
                    static_cast<std::int32_t>(mesh->m_nodes.size());
                world.RaycastAll(Vector3(x, top, z), Vector3::down(), reach, s.layerMask,
                                 physics::QueryTriggerInteraction::Ignore, hits);
                int floors = 0;
                for (const physics::RaycastHit& hit : hits) {
                    // Rejected hits do not use up the limit, since the count moves on just for
                    // floors that were kept. The limit is at most 16, so it fits the byte stored
                    // per cell.
                    if (floors >= s.maxFloorsPerCell) {
                        break;
                    }
                    if (!NavIsStatic(hit) || hit.normal.y < minUp) {
                        continue;
                    }
                    if (blocked(body, Vector3(x, hit.point.y + middle, z)) ||
                        blocked(column, Vector3(x, hit.point.y + kAboveFloor + columnHalf, z))) {
                        continue;
                    }
                    Node node;
                    // Heights in 1/1024 m: the ray's float noise (1e-7 over a flat floor) is dropped.
                    node.height = std::round(hit.point.y * 1024.0f) / 1024.0f;
                    node.cell = index;
                    node.point = Vector3(x, node.height, z);
                    // -1 means no way in that direction; the search and Walk both rely on it.
                    node.links.fill(-1);
                    mesh->m_nodes.push_back(node);
                    ++floors;
                }
                mesh->m_cellFloors[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(floors);
                // Counts cells with at least one floor, not floors, so a two-storey cell adds one.
                mesh->m_walkable += floors > 0 ? 1 : 0;
            }
        }
        // Straight neighbours first: a diagonal joins only where both straight ways around it do.
        for (int pass = 0; pass < 2; ++pass) {
            // Links hold node indices, so this waits until the nodes of the whole grid exist. Pass
            // 0 fills the even directions and pass 1 the odd ones.
            for (std::size_t n = 0; n < mesh->m_nodes.size(); ++n) {
                Node& node = mesh->m_nodes[n];
                const int cx = node.cell % mesh->m_width;
                const int cz = node.cell / mesh->m_width;
                for (int d = pass; d < 8; d += 2) {
                    const int other = mesh->FloorNear(cx + kNavDx[static_cast<std::size_t>(d)],
                                                      cz + kNavDz[static_cast<std::size_t>(d)], node.height);
                    if (other < 0) {
                        continue;
                    }
                    // The two neighbours in the circle are this node's own straight links:
                    // direction 1 needs 0 and 2, and direction 7 needs 6 and (7 + 1) % 8 = 0.
                    // Without this an agent would cut across the corner of a wall.
                    if (pass == 1 && (node.links[static_cast<std::size_t>(d - 1)] < 0 ||
                                      node.links[static_cast<std::size_t>((d + 1) % 8)] < 0)) {
                        continue;
                    }
                    node.links[static_cast<std::size_t>(d)] = other;
                }
            }
        }
    }
    const std::size_t nodes = mesh->m_nodes.size();
    // Stamp 0 reads as unvisited because the first query uses 1 and 2. A node enters the heap at
    // most once per query and the trail at most once, so the reserved room suffices and path
    // queries need not grow either list.
    mesh->m_cost.assign(nodes, 0.0f);
    mesh->m_estimate.assign(nodes, 0.0f);
    mesh->m_parent.assign(nodes, -1);
    mesh->m_stamp.assign(nodes, 0);
    mesh->m_heapIndex.assign(nodes, -1);
    mesh->m_heap.reserve(nodes);
    mesh->m_trail.reserve(nodes);
    mesh->m_buildMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
    return mesh;
}

std::string NavMesh::Summary() const {
    return fmt::format("navigation: {} walkable cells of {}, built in {} ms", m_walkable, cellCount(),
                       std::lround(m_buildMs));
}

// The far edges are excluded, as a point exactly on them would belong to a column or row past the
// last. Height plays no part.
bool NavMesh::InBounds(float x, float z) const {
    const float cell = m_settings.cellSize;
    return x >= m_origin.x && z >= m_origin.z && x < m_origin.x + static_cast<float>(m_width) * cell &&
           z < m_origin.z + static_cast<float>(m_depth) * cell;
}

Vector3 NavMesh::NodePoint(int node) const {
    return m_nodes[static_cast<std::size_t>(node)].point;
}

// Gives the floor of a cell closest in height to the one asked for, or -1 outside the grid or when
// none is within a step. With a step of 0.4 and a height of 1.0, floors at 3.0, 1.3 and 0.9 give
// the one at 0.9. The small allowance admits a rise exactly equal to the step.
int NavMesh::FloorNear(int cx, int cz, float height) const {
    if (cx < 0 || cz < 0 || cx >= m_width || cz >= m_depth) {
        return -1;
    }
    const int cell = CellIndex(cx, cz);
    const int first = m_cellFirst[static_cast<std::size_t>(cell)];
    const int count = m_cellFloors[static_cast<std::size_t>(cell)];
    int best = -1;
    float bestRise = m_settings.stepHeight + 1e-4f;
    for (int i = first; i < first + count; ++i) {
        const float rise = std::fabs(m_nodes[static_cast<std::size_t>(i)].height - height);
        if (rise <= bestRise) {
            best = i;
            bestRise = rise;
        }
    }
    return best;
}

// Searches square rings of cells outwards from the point's own cell and gives the index of the
// closest node, or -1. Distance is measured in three dimensions to the nearest spot of the cell's
// square at the node's height, not to its centre, so a point standing anywhere on a flat cell is
// at distance 0. The negated comparison also turns away a NaN radius.
int NavMesh::Nearest(const Vector3& point, float maxDistance) const {
    if (m_nodes.empty() || !NavFinite(point) || !(maxDistance >= 0.0f)) {
        return -1;
    }
    const float cell = m_settings.cellSize;
    const int pcx = static_cast<int>(std::floor((point.x - m_origin.x) / cell));
    const int pcz = static_cast<int>(std::floor((point.z - m_origin.z) / cell));
    // The radius is capped before the cast so that a huge or infinite one cannot overflow an int.
    // A radius of 2 with cells of 0.25 gives 8 + 1 = 9 rings.
    const int rings =
        std::min(static_cast<int>(std::ceil(std::min(maxDistance, 1e6f) / cell)) + 1, m_width + m_depth);
    int best = -1;
    float bestDistance = maxDistance;
    for (int r = 0; r <= rings; ++r) {
        // Nothing on this ring or past it can be nearer than what was found.
        if (best >= 0 && static_cast<float>(r - 1) * cell > bestDistance) {
            break;
        }
        for (int cz = pcz - r; cz <= pcz + r; ++cz) {
            if (cz < 0 || cz >= m_depth) {
                continue;
            }
            const bool edgeRow = cz == pcz - r || cz == pcz + r;
            // Just the ring's outline is visited: the top and bottom rows in full, the rows
            // between at their two ends. Ring 2 takes 5 + 5 + 3 * 2 = 16 cells. On ring 0 the row
            // is an edge row, so the step is 1 and not 0.
            for (int cx = pcx - r; cx <= pcx + r; cx += edgeRow ? 1 : 2 * r) {
                if (cx >= 0 && cx < m_width) {
                    const int index = CellIndex(cx, cz);
                    const int first = m_cellFirst[static_cast<std::size_t>(index)];
                    const float minX = m_origin.x + static_cast<float>(cx) * cell;
                    const float minZ = m_origin.z + static_cast<float>(cz) * cell;
                    const Vector3 onCell(std::clamp(point.x, minX, minX + cell), 0.0f,
                                         std::clamp(point.z, minZ, minZ + cell));
                    for (int i = first; i < first + m_cellFloors[static_cast<std::size_t>(index)]; ++i) {
                        const Vector3 candidate(onCell.x, m_nodes[static_cast<std::size_t>(i)].height,
                                                onCell.z);
                        const float distance = Vector3::Distance(candidate, point);
                        // Starting from maxDistance with an inclusive test lets a floor exactly at
                        // the limit count; on a tie the later node wins.
                        if (distance <= bestDistance) {
                            best = i;
                            bestDistance = distance;
                        }
                    }
                }
                if (r == 0) {
                    break;
                }
            }
        }
    }
    return best;
}

// Follows a straight line from the centre of a node by way of links and returns the last node
// reached; clear tells whether the line was walked to its end. Because height comes from the
// links, the walk stays on connected floors and does not jump to another storey of the same cell.
int NavMesh::Walk(int from, float toX, float toZ, bool& clear) const {
    const float cell = m_settings.cellSize;
    const Vector3 start = NodePoint(from);
    const float dx = toX - start.x;
    const float dz = toZ - start.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Steps of at most half a cell move by no more than one column and one row, so the next cell
    // is the current one or one of its eight neighbours. A length of 3 with cells of 0.5 takes 12
    // steps.
    const int steps = static_cast<int>(std::ceil(length / (cell * 0.5f)));
    int node = from;
    clear = true;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int cx = static_cast<int>(std::floor((start.x + dx * t - m_origin.x) / cell));
        const int cz = static_cast<int>(std::floor((start.z + dz * t - m_origin.z) / cell));
        const Node& here = m_nodes[static_cast<std::size_t>(node)];
        const int hx = here.cell % m_width;
        const int hz = here.cell / m_width;
        if (cx == hx && cz == hz) {
            continue;
        }
        int next = -1;
        for (std::size_t d = 0; d < 8; ++d) {
            if (hx + kNavDx[d] == cx && hz + kNavDz[d] == cz) {
                next = here.links[d];
                break;
            }
        }
        // Leaving the grid ends here too, since the build gives no link past its edge.
        if (next < 0) {
            clear = false;
            return node;
        }
        node = next;
    }
    return node;
}

// Turns the parent chain left by the search into corners in three stages: collect it from the goal
// back to the start, drop the nodes on straight runs, then skip the corners that can be bypassed
// in a straight walk. It must run before another search overwrites m_parent.
void NavMesh::PullString(int goal, NavMeshPath& path, const Vector3& start, const Vector3& end,
                         bool reached) {
    m_trail.clear();
    for (int n = goal; n >= 0; n = m_parent[static_cast<std::size_t>(n)]) {
        m_trail.push_back(n);
    }
    std::reverse(m_trail.begin(), m_trail.end());
    // Only the nodes where the trail turns can be corners: the rest are dropped before the
    // sight tests, which keeps them few.
    std::size_t kept = 1;
    // The list is compacted in place; kept never passes i, so no node is overwritten before it has
    // been read.
    for (std::size_t i = 1; i + 1 < m_trail.size(); ++i) {
        const Node& a = m_nodes[static_cast<std::size_t>(m_trail[kept - 1])];
        const Node& b = m_nodes[static_cast<std::size_t>(m_trail[i])];
        const Node& c = m_nodes[static_cast<std::size_t>(m_trail[i + 1])];
        const int inX = b.cell % m_width - a.cell % m_width;
        const int inZ = b.cell / m_width - a.cell / m_width;
        const int outX = c.cell % m_width - b.cell % m_width;
        const int outZ = c.cell / m_width - b.cell / m_width;
        // The kept node before may be several cells back: compare directions, not steps.
        const bool straightOn = inX * outZ == inZ * outX && inX * outX + inZ * outZ > 0;
        // A step in of (3, 0) and out of (1, 0) has equal cross products and a positive dot
        // product, so the node goes. In (2, 0) and out (1, 1) compares 2 with 0, so it is a turn
        // and stays.
        if (!straightOn) {
            m_trail[kept++] = m_trail[i];
        }
    }
    // The loop stops short of the last node, so it is put back here; a trail of one node already
    // has it.
    if (m_trail.size() > 1) {
        m_trail[kept++] = m_trail.back();
    }
    m_trail.resize(kept);
    path.Add(start);
    std::size_t anchor = 0;
    while (anchor + 1 < m_trail.size()) {
        // The farthest trail node seen straight from the anchor becomes the next corner.
        std::size_t next = anchor + 1;
        // Node anchor + 1 needs no test, because a straight run of links joins two kept
        // neighbours. The search stops at the first node not seen, even if a later one would be.
        for (std::size_t j = anchor + 2; j < m_trail.size(); ++j) {
            const Vector3 target = NodePoint(m_trail[j]);
            bool clear = false;
            const int reachedNode = Walk(m_trail[anchor], target.x, target.z, clear);
            // A clear walk can still end on a different floor of the target's cell, so the node
            // itself is compared as well.
            if (!clear || reachedNode != m_trail[j]) {
                break;
            }
            next = j;
        }
        anchor = next;
        // The last trail node is not added here, because the final corner below stands for it.
        if (anchor + 1 < m_trail.size() && !path.Add(NodePoint(m_trail[anchor]))) {
            return;
        }
    }
    path.Add(reached ? end : NodePoint(goal));
}

// Returns false with no corners when an end is not finite or lies outside the grid, or when no
// floor is near the start. A goal that cannot be reached still gives true, with a partial path to
// the closest node found, so callers have to look at the status too.
bool NavMesh::CalculatePath(const Vector3& start, const Vector3& end, NavMeshPath& path) {
    path.ClearCorners();
    if (!NavFinite(start) || !NavFinite(end) || !InBounds(start.x, start.z) || !InBounds(end.x, end.z)) {
        return false;
    }
    const int from = Nearest(start, m_settings.snapDistance);
    if (from < 0) {
        return false;
    }
    // When the end has no floor nearby, to is -1 and matches no node: the search then runs through
    // all that can be reached and keeps the node closest to the raw end.
    const int to = Nearest(end, m_settings.snapDistance);
    const Vector3 goalPoint = to >= 0 ? NodePoint(to) : end;
    const float cell = m_settings.cellSize;
    // The snapped ends: on the floor of the node found, inside its cell.
    auto snap = [&](const Vector3& p, int node) {
        const Vector3 centre = NodePoint(node);
        const float half = cell * 0.5f;
        return Vector3(std::clamp(p.x, centre.x - half, centre.x + half), centre.y,
                       std::clamp(p.z, centre.z - half, centre.z + half));
    };

    // A stamp of 2·query marks a node closed, 2·query − 1 open; older stamps are unvisited.
    if (m_query >= std::numeric_limits<std::uint32_t>::max() / 2 - 1) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0u);
        m_query = 0;
    }
    ++m_query;
    const std::uint32_t open = m_query * 2 - 1;
    const std::uint32_t closed = m_query * 2;
    m_heap.clear();
    auto less = [&](int a, int b) {
        return m_estimate[static_cast<std::size_t>(a)] < m_estimate[static_cast<std::size_t>(b)];
    };
    // Keeps a node's recorded slot in step with the heap, which the search needs to find an open
    // node again when its cost drops.
    auto place = [&](std::size_t i, int node) {
        m_heap[i] = node;
        m_heapIndex[static_cast<std::size_t>(node)] = static_cast<std::int32_t>(i);
    };
    // Binary heap with the parent of slot i at (i - 1) / 2, so slot 4 hangs under slot 1. The
    // moving node is written once at the end, while the others shift into the gap.
    auto up = [&](std::size_t i) {
        const int node = m_heap[i];
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (!less(node, m_heap[parent])) {
                break;
            }
            place(i, m_heap[parent]);
            i = parent;
        }
        place(i, node);
    };
    auto down = [&](std::size_t i) {
        const int node = m_heap[i];
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= m_heap.size()) {
                break;
            }
            // The smaller child has to move up, or it would end below a larger sibling.
            if (child + 1 < m_heap.size() && less(m_heap[child + 1], m_heap[child])) {
                ++child;
            }
            if (!less(m_heap[child], node)) {
                break;
            }
            place(i, m_heap[child]);
            i = child;
        }
        place(i, node);
    };

    // Costs over the ground: a cell straight, √2 cells diagonally. The estimate is the octile
    // distance weighted by 1.5: the search heads for the goal instead of flooding every open
    // floor around an obstacle (a path at most 1.5 times the shortest, near it in practice, and
    // the string pulling straightens it).
    const float straight = cell;
    const float diagonal = cell * 1.41421356f;
    // For a goal 3 m away in x and 1 m in z this gives (3 + 0.414) * 1.5, about 5.12.
    auto estimate = [&](const Vector3& p) {
        const float dx = std::fabs(p.x - goalPoint.x);
        const float dz = std::fabs(p.z - goalPoint.z);
        return (std::max(dx, dz) + 0.41421356f * std::min(dx, dz)) * 1.5f;
    };
    m_cost[static_cast<std::size_t>(from)] = 0.0f;
    m_estimate[static_cast<std::size_t>(from)] = estimate(NodePoint(from));
    m_parent[static_cast<std::size_t>(from)] = -1;
    m_stamp[static_cast<std::size_t>(from)] = open;
    m_heap.push_back(from);
    m_heapIndex[static_cast<std::size_t>(from)] = 0;
    // Remembers the expanded node nearest to the goal in a straight line, which becomes the end of
    // a partial path.
    int best = from;
    float bestLeft = Vector3::Distance(NodePoint(from), goalPoint);
    bool reached = false;
    while (!m_heap.empty()) {
        const int node = m_heap.front();
        const int last = m_heap.back();
        m_heap.pop_back();
        // The last entry takes the root's place and sinks; when the popped node was the only one,
        // there is nothing to restore.
        if (!m_heap.empty()) {
            m_heap[0] = last;
            down(0);
        }
        // Closed nodes are not opened again even if a cheaper way turns up, so a node is expanded
        // at most once per query and the loop must end.
        m_stamp[static_cast<std::size_t>(node)] = closed;
        const Vector3 here = NodePoint(node);
        const float left = Vector3::Distance(here, goalPoint);
        if (left < bestLeft) {
            best = node;
            bestLeft = left;
        }
        if (node == to) {
            reached = true;
            best = node;
            break;
        }
        const auto& links = m_nodes[static_cast<std::size_t>(node)].links;
        for (std::size_t d = 0; d < links.size(); ++d) {
            const std::int32_t next = links[d];
            if (next < 0 || m_stamp[static_cast<std::size_t>(next)] == closed) {
                continue;
            }
            const float cost = m_cost[static_cast<std::size_t>(node)] + ((d & 1u) != 0 ? diagonal : straight);
            const bool seen = m_stamp[static_cast<std::size_t>(next)] == open;
            // An open node is updated just for a strictly cheaper way, which leaves its old parent
            // in place on a tie.
            if (seen && cost >= m_cost[static_cast<std::size_t>(next)]) {
                continue;
            }
            m_cost[static_cast<std::size_t>(next)] = cost;
            m_estimate[static_cast<std::size_t>(next)] = cost + estimate(NodePoint(next));
            m_parent[static_cast<std::size_t>(next)] = node;
            if (!seen) {
                m_stamp[static_cast<std::size_t>(next)] = open;
                m_heap.push_back(next);
                up(m_heap.size() - 1);
            } else {
                // Its estimate to the goal is unchanged and its cost fell, so it can only need to
                // move towards the root.
                up(static_cast<std::size_t>(m_heapIndex[static_cast<std::size_t>(next)]));
            }
        }
    }
    PullString(best, path, snap(start, from), reached ? snap(end, to) : NodePoint(best), reached);
    path.m_status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// Clamping to the cell's square gives the same spot Nearest measured to, at the height of the
// floor. On failure the hit is left at its defaults.
bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    const int node = Nearest(point, maxDistance);
    if (node < 0) {
        return false;
    }
    const Vector3 centre = NodePoint(node);
    const float half = m_settings.cellSize * 0.5f;
    hit.position = Vector3(std::clamp(point.x, centre.x - half, centre.x + half), centre.y,
                           std::clamp(point.z, centre.z - half, centre.z + half));
    hit.distance = Vector3::Distance(hit.position, point);
    hit.hit = true;
    return true;
}

// Tries radii of 1, 2, 4 times startDistance and so on, which keeps the search small when a floor
// is close. Zero would never grow, hence the test for a positive start.
bool NavMesh::SampleNearest(const Vector3& point, float startDistance, NavMeshHit& hit) const {
    hit = {};
    if (m_nodes.empty() || !NavFinite(point) || !(startDistance > 0.0f) || !std::isfinite(startDistance)) {
        return false;
    }
    // Past the grid's diagonal plus the point's distance to it, a larger radius finds nothing new.
    const Vector3 far(m_origin.x + static_cast<float>(m_width) * m_settings.cellSize, m_origin.y,
                      m_origin.z + static_cast<float>(m_depth) * m_settings.cellSize);
    const float span = Vector3::Distance(m_origin, far) + Vector3::Distance(point, m_origin) +
                       std::abs(point.y - m_origin.y) + m_settings.cellSize;
    for (float distance = startDistance;; distance *= 2.0f) {
        if (SamplePosition(point, hit, distance)) {
            return true;
        }
        // Checked after the attempt, so one radius beyond the span has been tried before giving
        // up.
        if (distance > span) {
            return false;
        }
    }
}

// Returns true when the way is blocked, and also when a point is not finite or no floor is near
// the start; in those two cases the hit's position stays at from. Otherwise hit.hit matches the
// result, and the distance counts from the start node's centre.
bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const {
    hit = {};
    hit.position = from;
    if (!NavFinite(from) || !NavFinite(to)) {
        return true;
    }
    const int start = Nearest(from, m_settings.snapDistance);
    if (start < 0) {
        return true;
    }
    bool clear = false;
    const int last = Walk(start, to.x, to.z, clear);
    const Vector3 end = NodePoint(last);
    // The walk ignores the target's height, so a clear line ends at the height of the last floor;
    // a blocked one ends at the centre of the last node reached.
    hit.position = clear ? Vector3(to.x, end.y, to.z) : end;
    hit.distance = Vector3::Distance(NodePoint(start), hit.position);
    hit.hit = !clear;
    return !clear;
}

}  // namespace kestrow::engine::navigation
