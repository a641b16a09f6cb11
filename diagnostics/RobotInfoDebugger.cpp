/*
 * Turns each robot-debug packet into a bounded snapshot that replaces the one before.
 * UpdateDebugInfo filters and copies waypoints, then robots, and counts what it leaves out;
 * GetWayPointWithID and the accessors read the result.
 */
#include "diagnostics/RobotInfoDebugger.h"

#if KESTROW_DEVELOPER_TOOLS

#include <cmath>

#include "engine/Log.h"

namespace kestrow::diagnostics {

namespace {

bool RobotDebugFinite(const message::Vector3Msg& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

engine::Vector3 RobotDebugVector(const message::Vector3Msg& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

void RobotInfoDebugger::UpdateDebugInfo(const message::SCP_SendRobotDebugInfo& msg) {
    m_wayPointDic.clear();
    m_waypointInfos.clear();
    m_robotInfos.clear();
    m_dropped = 0;
    for (const message::WayPointInfo& point : msg.waypointinfos()) {
        // Entries with the ignored id are skipped before the checks, so they do not add to the
        // dropped count.
        if (point.id() == kIgnoredId) {
            continue;
        }
        if (m_waypointInfos.size() >= kMaxWaypoints || !RobotDebugFinite(point.position()) ||
            !std::isfinite(point.arriveradius())) {
            ++m_dropped;
            continue;
        }
        WaypointInfo info;
        info.id = point.id();
        info.position = RobotDebugVector(point.position());
        info.values.insert(point.values().begin(), point.values().end());
        // Too many links shorten the list but keep the waypoint: with 70 links, 64 are stored and
        // 6 are added to m_dropped, which thus counts links as well as entries.
        const int links = std::min(point.connectedid_size(), static_cast<int>(kMaxLinks));
        info.connectedIDs.assign(point.connectedid().begin(), point.connectedid().begin() + links);
        m_dropped += static_cast<std::size_t>(point.connectedid_size() - links);
        info.arriveRadius = point.arriveradius();
        // The size before push_back is the index the new element will get. If id 7 arrives at
        // indexes 0 and 2, the map gives 2 while GetWayPointWithID returns the one at 0.
        m_wayPointDic[info.id] = m_waypointInfos.size();  // a later one with the same id wins the map
        m_waypointInfos.push_back(std::move(info));
    }
    for (const message::RobotInfo& robot : msg.robotinfos()) {
        if (robot.id() == kIgnoredId) {
            continue;
        }
        if (m_robotInfos.size() >= kMaxRobots || !RobotDebugFinite(robot.targetposition())) {
            ++m_dropped;
            continue;
        }
        // Filled by position, so the order must match RobotInfo's fields; the packet's stateid
        // lands in behaviour.
        m_robotInfos.push_back({robot.id(), robot.targetid(), RobotDebugVector(robot.targetposition()),
                                robot.stateid(), robot.currentid()});
    }
    if (m_dropped > 0) {
        engine::LogWarning("RobotInfoDebugger: " + std::to_string(m_dropped) +
                           " robot-debug entries left out (bounds or non-finite values)");
    }
}

// The pointer refers into the list and is valid only until the next UpdateDebugInfo, which clears
// it.
const RobotInfoDebugger::WaypointInfo* RobotInfoDebugger::GetWayPointWithID(std::int32_t id) const {
    for (const WaypointInfo& info : m_waypointInfos) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
