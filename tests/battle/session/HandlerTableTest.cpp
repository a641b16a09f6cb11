// A proxy's handler table over a scripted packet stream: each kind of row reaches its member,
// on its connection, at dispatch or at the packet's server time under the row's player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_FrameSync.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_RpgFire.pb.h"
#include "app/base/HandlerTable.h"
#include "battle/session/BattleSession.h"
#include "tests/battle/NetFixture.h"

namespace kestrow::battle {
namespace {

namespace ids = ::kestrow::protocol::ids;
using data::ECamp;

// Feeds one packet for each kind of table row through the network fixture and checks which handler
// hears it and when. The probe writes a string to a shared log for each handled packet, and the
// operator object, built with a reference to the probe, writes to the same log. Run moves the
// server time and plays one frame, so the log after times 4, 5 and 6 shows which rows went at once
// and which waited for the server time in their packet.
class TableProbe;

class TableProbeOp final : public net::PacketOp<message::SCP_FrameSync> {
public:
    explicit TableProbeOp(TableProbe& probe) : m_probe(probe) {}
    void ProcessMsg() override;

private:
    TableProbe& m_probe;
};

class TableProbe final : public app::Proxy {
public:
    static constexpr int kOwnId = 7;
    // The test joins a player with this uid and counts the waiting rocket under it. It differs
    // from both rocket owners, 7 and 9, so the count proves that the row's player is used, not the
    // packet's owner.
    static constexpr int kQueueUnder = 5;

    void OnInit() override {
        Proxy::OnInit();
        using Row = app::HandlerRow<TableProbe>;
        static const Row kRows[] = {
            {ids::SCP_MultiKill, &TableProbe::OnKills},
            {net::EConnection::Gateway, ids::BattleStartInfoPush, &TableProbe::OnPush},
            {ids::SCP_ItemDropped, &TableProbe::OnDropped, app::kAtServerTime},
            {ids::SCP_RpgFire, &TableProbe::OnRocket, app::kAtServerTime, &TableProbe::IsOwnRocket,
             kQueueUnder},
            Row::Operator<TableProbeOp>(ids::SCP_FrameSync),
        };
        RegisterHandlers(*this, kRows);
    }

    void OnKills(const message::SCP_MultiKill& m) { heard.push_back("kills " + std::to_string(m.multnum())); }
    void OnPush(const message::BattleStartInfoPush&) { heard.push_back("gateway push"); }
    void OnDropped(const message::SCP_ItemDropped& m) {
        heard.push_back("drop " + std::to_string(m.dropid()));
    }
    void OnRocket(const message::SCP_RpgFire& m) {
        heard.push_back("rocket of " + std::to_string(m.motioninfo().ownerplayeruid()));
    }
    // True lets the packet skip its wait: the rocket of 7 with server time 6 is heard in the frame
    // at time 4, the rocket of 9 not before 6.
    bool IsOwnRocket(const message::SCP_RpgFire& m) const {
        return m.motioninfo().ownerplayeruid() == kOwnId;
    }

    std::vector<std::string> heard;
};

void TableProbeOp::ProcessMsg() {
    m_probe.heard.push_back("frame sync operator");
}

class HandlerTableTest : public ::testing::Test, protected testing::NetFixture {
protected:
    HandlerTableTest() {
        // The session is installed before the proxy registers its rows, and the destructor undoes
        // both in reverse.
        session.Install(*network, worldShared);
        facade->RegisterProxy(std::make_shared<TableProbe>());
        probe = facade->GetProxy<TableProbe>();
    }
    ~HandlerTableTest() override {
        facade->UnRegisterProxy<TableProbe>();
        session.CleanUp();
    }
    static message::SCP_RpgFire Rocket(int owner, float time) {
        message::SCP_RpgFire m;
        m.mutable_motioninfo()->set_ownerplayeruid(owner);
        m.set_servertime(time);
        return m;
    }
    // The time is set first, so that the frame and the entity update both run at the new time.
    void Run(float time) {
        serverTime = time;
        Frame();
        world->UpdateEntities();
    }

    BattleSession session{*battle};
    TableProbe* probe = nullptr;
};

TEST_F(HandlerTableTest, EveryKindOfRowReachesItsMemberWhenItsPacketIsDue) {
    Join(TableProbe::kQueueUnder, ECamp::TeamA);
    message::SCP_MultiKill kills;
    kills.set_multnum(3);
    Feed(ids::SCP_MultiKill, kills);
    Feed(ids::BattleStartInfoPush, message::BattleStartInfoPush(), net::EConnection::Gateway);
    message::SCP_ItemDropped dropped;
    dropped.set_dropid(20);
    dropped.set_servertime(5);
    Feed(ids::SCP_ItemDropped, dropped);
    Feed(ids::SCP_RpgFire, Rocket(9, 6));
    Feed(ids::SCP_RpgFire, Rocket(TableProbe::kOwnId, 6));
    Feed(ids::SCP_FrameSync, message::SCP_FrameSync());
    Run(4);
    // Sorted, so the check does not depend on the order in which the immediate rows were heard.
    std::sort(probe->heard.begin(), probe->heard.end());
    EXPECT_EQ(probe->heard,
              (std::vector<std::string>{"frame sync operator", "gateway push", "kills 3", "rocket of 7"}))
        << "the immediate rows, the own rocket among them";
    // Three timed packets were fed, but the own rocket has already run and the drop's row names no
    // player.
    EXPECT_EQ(session.queue()->PendingCount(TableProbe::kQueueUnder), 1)
        << "the other's rocket, under the row's player";

    probe->heard.clear();
    // Due means reached, not passed: the drop stamped 5 is heard at exactly 5.
    Run(5);
    EXPECT_EQ(probe->heard, std::vector<std::string>{"drop 20"});
    probe->heard.clear();
    Run(6);
    EXPECT_EQ(probe->heard, std::vector<std::string>{"rocket of 9"});
}

}  // namespace
}  // namespace kestrow::battle
