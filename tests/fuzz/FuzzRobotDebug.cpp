// Decoded robot-debug packets through the battle players' proxy into the developer viewer of the
// room: every kept snapshot stays within its bounds, holds no ignored id and no non-finite
// position, and the map points at list entries of its own id.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/fuzz/FuzzSupport.h"

#if KESTROW_DEVELOPER_TOOLS
#include "diagnostics/RobotDebugModule.h"
#endif

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

#if KESTROW_DEVELOPER_TOOLS
using diagnostics::RobotInfoDebugger;

struct RobotRoom : battle::testing::PlayersFixture {
    RobotRoom() {
        fuzz::SilenceLogs();
        module = std::make_shared<diagnostics::RobotDebugModule>();
        // The module is registered before ENTER_GAMEPLAY is sent, so it is already in place when
        // the event goes out.
        facade->RegisterLogicController("RobotDebug", module, 0);
        facade->SendEventT<bool>(app::event::names::Battle::Login::ENTER_GAMEPLAY, true);
        client.engine().Frame();
    }

    // Takes the viewer as it stands after a packet and aborts on the first broken rule. A null
    // viewer counts as broken, so the constructor's event and frame must have led to one.
    void Check() const {
        const RobotInfoDebugger* viewer = module->viewer();
        if (viewer == nullptr) {
            std::abort();
        }
        if (viewer->waypointInfos().size() > RobotInfoDebugger::kMaxWaypoints ||
            viewer->robotInfos().size() > RobotInfoDebugger::kMaxRobots) {
            std::abort();
        }
        // A waypoint may hold exactly kMaxLinks links but not one more, and a NaN or infinity in
        // any coordinate aborts.
        for (const auto& point : viewer->waypointInfos()) {
            if (point.id == RobotInfoDebugger::kIgnoredId ||
                point.connectedIDs.size() > RobotInfoDebugger::kMaxLinks ||
                !std::isfinite(point.position.x) || !std::isfinite(point.position.y) ||
                !std::isfinite(point.position.z)) {
                std::abort();
            }
        }
        // The check runs from map to list only: a listed point without a map entry passes. The
        // bound is tested first, so with three points an index of 3 aborts before the list is
        // read.
        for (const auto& [id, index] : viewer->wayPointDic()) {
            if (index >= viewer->waypointInfos().size() || viewer->waypointInfos()[index].id != id) {
                std::abort();
            }
        }
        for (const auto& robot : viewer->robotInfos()) {
            if (robot.id == RobotInfoDebugger::kIgnoredId || !std::isfinite(robot.targetPosition.x)) {
                std::abort();
            }
        }
    }

    std::shared_ptr<diagnostics::RobotDebugModule> module;
};

// One room serves the whole run and is not reset between inputs, so Check also covers what earlier
// packets left in the viewer.
RobotRoom& TheRobotRoom() {
    static RobotRoom s_room;
    return s_room;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if KESTROW_DEVELOPER_TOOLS
    RobotRoom& room = TheRobotRoom();
    auto body = std::make_shared<message::SCP_SendRobotDebugInfo>();
    // Bytes that do not decode end the input here, before the room is touched or checked.
    if (!body->ParseFromArray(data, static_cast<int>(size))) {
        return 0;
    }
    // The packet enters already decoded, so the input holds only the message body and the type is
    // fixed here.
    net::NetworkMessage msg;
    msg.msgType = ids::SCP_SendRobotDebugInfo;
    msg.message = net::MessagePtr(body);
    room.network->HandleMsg(net::EConnection::Gameplay, msg);
    room.Check();
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
