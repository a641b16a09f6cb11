#pragma once
// The developer viewer of the server-driven robots: keeps the latest robot-debug snapshot of the
// battle server (robots and the waypoint graph they walk) for inspection while a battle runs. It
// draws nothing; its switches are for development tools. Developer builds only.
//
// A snapshot is bounded: at most kMaxWaypoints waypoints, kMaxRobots robots and kMaxLinks links
// per waypoint are kept (the rest are dropped, counted), and an entry whose position is not finite
// is dropped, as is any entry with id -1.

#if KESTROW_DEVELOPER_TOOLS

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "SCP_SendRobotDebugInfo.pb.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::diagnostics {

class RobotInfoDebugger final : public engine::Cloneable<RobotInfoDebugger> {
public:
    static constexpr std::size_t kMaxWaypoints = 4096;
    static constexpr std::size_t kMaxRobots = 256;
    static constexpr std::size_t kMaxLinks = 64;
    static constexpr std::int32_t kIgnoredId = -1;

    struct WaypointInfo {
        std::int32_t id = 0;
        engine::Vector3 position;
        std::map<std::string, float> values;
        std::vector<std::int32_t> connectedIDs;
        float arriveRadius = 0.0f;
    };
    struct RobotInfo {
        std::int32_t id = 0;
        std::int32_t targetId = 0;
        engine::Vector3 targetPosition;
        std::string behaviour;
        std::int32_t currentId = 0;
    };

    // Switches read by development tools.
    bool isShowWayPointInfo = true;
    bool isShowRobotInfo = false;
    bool isShowWayPointSphere = true;
    bool isShowCurrentWayPoint = false;

    // Replaces the snapshot with the packet's.
    void UpdateDebugInfo(const message::SCP_SendRobotDebugInfo& msg);
    // The first waypoint of the list with that id, or null.
    const WaypointInfo* GetWayPointWithID(std::int32_t id) const;

    const std::vector<WaypointInfo>& waypointInfos() const { return m_waypointInfos; }
    const std::unordered_map<std::int32_t, std::size_t>& wayPointDic() const { return m_wayPointDic; }
    const std::vector<RobotInfo>& robotInfos() const { return m_robotInfos; }
    // Entries of the last snapshot left out for the bounds or for a non-finite position.
    std::size_t droppedCount() const { return m_dropped; }
    bool started() const { return m_started; }

protected:
    void Start() override { m_started = true; }

private:
    std::vector<WaypointInfo> m_waypointInfos;
    std::unordered_map<std::int32_t, std::size_t> m_wayPointDic;  // id -> index into the list
    std::vector<RobotInfo> m_robotInfos;
    std::size_t m_dropped = 0;
    bool m_started = false;
};

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
