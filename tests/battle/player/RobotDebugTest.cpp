// The battle server's robot view: the players' proxy hands each packet to the developer viewer of
// the current room, which keeps a bounded, finite copy; with no viewer the packet is dropped.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include <cmath>
#include <limits>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "diagnostics/RobotDebugModule.h"
#include "tests/battle/player/PlayersFixture.h"

namespace kestrow::battle {
namespace {

namespace ids = ::kestrow::protocol::ids;
using diagnostics::RobotDebugModule;
using diagnostics::RobotInfoDebugger;

// Builds a waypoint on the x axis: only x is set, so y and z read as protobuf's default of 0. The
// links are added in the order given, and a point made without any has an empty connectedid.
message::WayPointInfo RobotDebugPoint(int id, float x, std::initializer_list<int> links = {}) {
    message::WayPointInfo point;
    point.set_id(id);
    point.mutable_position()->set_x(x);
    point.set_arriveradius(1.5f);
    for (int link : links) {
        point.add_connectedid(link);
    }
    return point;
}

// PlayersFixture supplies the facade, the client, Feed and Frame; this class adds the viewer
// module on top. No viewer exists at first, so a test that wants its packets kept calls EnterRoom
// before Feed.
class RobotDebugTest : public ::testing::Test, protected testing::PlayersFixture {
protected:
    RobotDebugTest() {
        module = std::make_shared<RobotDebugModule>();
        facade->RegisterLogicController("RobotDebug", module, 0);
    }
    // The body runs before the members and the PlayersFixture base are destroyed, so the facade is
    // still there to be called. It unregisters by name, so the name has to be registered when a
    // test ends.
    ~RobotDebugTest() override { facade->UnRegisterLogicController("RobotDebug"); }

    void EnterRoom() {
        facade->SendEventT<bool>(app::event::names::Battle::Login::ENTER_GAMEPLAY, true);
        client.engine().Frame();  // the viewer starts
    }
    RobotInfoDebugger& Viewer() {
        // A function that returns a value cannot use ASSERT_NE, which returns without one, so the
        // null check is an EXPECT. Call this only after EnterRoom.
        RobotInfoDebugger* viewer = module->viewer();
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }

    std::shared_ptr<RobotDebugModule> module;
};

// Three waypoints go in with ids -1, 7 and 7. The -1 is ignored, which leaves indices 0 (x = 1)
// and 1 (x = 2). The map keeps the later index for id 7, while GetWayPointWithID returns the
// earlier point, so the two ways of finding a duplicate differ on purpose here.
TEST_F(RobotDebugTest, IgnoredAndDuplicateIdsFollowTheListAndMapRules) {
    EnterRoom();
    message::SCP_SendRobotDebugInfo msg;
    *msg.add_waypointinfos() = RobotDebugPoint(-1, 0);
    *msg.add_waypointinfos() = RobotDebugPoint(7, 1, {8});
    *msg.add_waypointinfos() = RobotDebugPoint(7, 2);
    (*msg.mutable_waypointinfos(1)->mutable_values())["cost"] = 2.5f;
    auto* robot = msg.add_robotinfos();
    robot->set_id(3);
    robot->set_stateid("Chase");
    robot->set_targetid(7);
    robot->set_currentid(8);
    robot->mutable_targetposition()->set_y(4);
    msg.add_robotinfos()->set_id(-1);
    Feed(ids::SCP_SendRobotDebugInfo, msg);
    Frame();

    const RobotInfoDebugger& viewer = Viewer();
    ASSERT_EQ(viewer.waypointInfos().size(), 2u);
    EXPECT_EQ(viewer.waypointInfos()[1].position.x, 2.0f);
    EXPECT_EQ(viewer.wayPointDic().at(7), 1u) << "the map holds the second";
    const auto* first = viewer.GetWayPointWithID(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position.x, 1.0f) << "the look-up finds the first";
    EXPECT_EQ(first->connectedIDs, std::vector<std::int32_t>{8});
    EXPECT_EQ(first->values.at("cost"), 2.5f);
    EXPECT_EQ(viewer.GetWayPointWithID(-1), nullptr);
    ASSERT_EQ(viewer.robotInfos().size(), 1u);
    EXPECT_EQ(viewer.robotInfos()[0].behaviour, "Chase");
    EXPECT_EQ(viewer.robotInfos()[0].targetPosition.y, 4.0f);

    // The next packet replaces the snapshot; one without robots leaves that list empty.
    message::SCP_SendRobotDebugInfo next;
    *next.add_waypointinfos() = RobotDebugPoint(9, 0);
    // The same viewer takes the second packet, so the reference above still serves. The pointer
    // `first` came from the earlier snapshot and is not read after this.
    Feed(ids::SCP_SendRobotDebugInfo, next);
    Frame();
    EXPECT_EQ(viewer.waypointInfos().size(), 1u);
    EXPECT_TRUE(viewer.robotInfos().empty());
    EXPECT_EQ(viewer.GetWayPointWithID(7), nullptr);
}

TEST_F(RobotDebugTest, SnapshotsAreBoundedAndFinite) {
    EnterRoom();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    message::SCP_SendRobotDebugInfo msg;
    // Ids equal indices, so a later look-up by id shows exactly which points were kept. Ten points
    // more than the limit leave a surplus even after one is rejected.
    for (std::size_t i = 0; i < RobotInfoDebugger::kMaxWaypoints + 10; ++i) {
        *msg.add_waypointinfos() = RobotDebugPoint(static_cast<int>(i), static_cast<float>(i));
    }
    msg.mutable_waypointinfos(0)->mutable_position()->set_z(nan);
    auto* linked = msg.mutable_waypointinfos(1);
    // The check below expects exactly kMaxLinks links, so this count must not fall under that
    // limit if the limit is raised.
    for (int k = 0; k < 100; ++k) {
        linked->add_connectedid(k);
    }
    for (std::size_t i = 0; i < RobotInfoDebugger::kMaxRobots + 5; ++i) {
        msg.add_robotinfos()->set_id(static_cast<int>(i));
    }
    msg.mutable_robotinfos(0)->mutable_targetposition()->set_x(inf);
    Feed(ids::SCP_SendRobotDebugInfo, msg);
    Frame();

    const RobotInfoDebugger& viewer = Viewer();
    // Point 0 is rejected and the list is still full, so the limit counts accepted points, not
    // received ones: the point with id kMaxWaypoints takes the free place. The robots follow the
    // same rule, where id 1 comes first and the list still reaches kMaxRobots.
    EXPECT_EQ(viewer.waypointInfos().size(), RobotInfoDebugger::kMaxWaypoints);
    EXPECT_EQ(viewer.GetWayPointWithID(0), nullptr) << "non-finite position";
    EXPECT_EQ(viewer.GetWayPointWithID(1)->connectedIDs.size(), RobotInfoDebugger::kMaxLinks);
    EXPECT_EQ(viewer.robotInfos().size(), RobotInfoDebugger::kMaxRobots);
    EXPECT_EQ(viewer.robotInfos()[0].id, 1) << "non-finite target";
    for (const auto& point : viewer.waypointInfos()) {
        EXPECT_TRUE(std::isfinite(point.position.x) && std::isfinite(point.position.z));
    }
}

TEST_F(RobotDebugTest, OneViewerPerRoomAndNoneMeansDropped) {
    message::SCP_SendRobotDebugInfo msg;
    *msg.add_waypointinfos() = RobotDebugPoint(1, 0);
    Feed(ids::SCP_SendRobotDebugInfo, msg);
    Frame();  // before any room: dropped
    EXPECT_EQ(module->viewer(), nullptr);

    // The event makes a viewer with false as well as with true. Unlike EnterRoom, no engine frame
    // runs before the packet is fed, which is the state this step needs.
    facade->SendEventT<bool>(app::event::names::Battle::Login::ENTER_GAMEPLAY, false);
    Feed(ids::SCP_SendRobotDebugInfo, msg);
    Frame();  // the viewer has not started yet: dropped
    ASSERT_NE(module->viewer(), nullptr);
    EXPECT_TRUE(module->viewer()->waypointInfos().empty());
    client.engine().Frame();

    // Kept for its address alone: after the second room entry it is compared but no longer
    // dereferenced.
    RobotInfoDebugger* first = module->viewer();
    EnterRoom();  // a second room entry replaces the first viewer
    RobotInfoDebugger* second = module->viewer();
    EXPECT_NE(first, second);
    Feed(ids::SCP_SendRobotDebugInfo, msg);
    Frame();
    EXPECT_EQ(second->waypointInfos().size(), 1u) << "the old viewer's end leaves the new one in place";

    facade->UnRegisterLogicController("RobotDebug");
    EXPECT_EQ(data::FindRobotDebugViewer(facade), nullptr);
    // The destructor unregisters "RobotDebug" again, so the name is filled with a fresh module,
    // which also replaces the fixture's pointer to the old one.
    facade->RegisterLogicController("RobotDebug", module = std::make_shared<RobotDebugModule>(), 0);
}

}  // namespace
}  // namespace kestrow::battle

#endif
