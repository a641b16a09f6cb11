// Byte-exact encodings of the battle records and packets.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KestrowAllMessages.pb.h"
#include "protocol/MessageContract.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::battle {
namespace {

using google::protobuf::Message;
using hall::testing::FromHex;
using hall::testing::ToHex;
using hall::testing::Wire;

struct WireCase {
    const char* name;
    std::function<std::unique_ptr<Message>()> build;
    const char* hex;
};

template <typename T>
std::unique_ptr<Message> Make(const std::function<void(T&)>& fill) {
    auto message = std::make_unique<T>();
    fill(*message);
    return message;
}

const std::vector<WireCase>& Vectors() {
    static const std::vector<WireCase> cases{
        {"a zero vector set into a field is a present record of length 0",
         [] { return Make<message::MotionInfo>([](auto& m) { m.mutable_startposition(); }); }, "2a 00"},
        {"a present life change of zeros",
         [] { return Make<message::SCP_PlayerStatusUpdate>([](auto& m) { m.mutable_changelifeinfo(); }); },
         "22 00"},
        {"the score panel's counts have two-byte tags",
         [] {
             return Make<message::PlayerScorePanel>([](auto& m) {
                 m.set_playeridinroom(3);
                 m.set_killcount(2);
             });
         },
         "18 03 90 03 02"},
        {"the multi-kill count is field 7",
         [] { return Make<message::SCP_MultiKill>([](auto& m) { m.set_multnum(5); }); }, "38 05"},
        {"an assault end against a wall holds its time alone",
         [] { return Make<message::CSP_AssaultEnd>([](auto& m) { m.set_servertime(1.0f); }); },
         "0d 00 00 80 3f"},
        {"lock lists are packed under tags 18 and 34",
         [] {
             return Make<message::CSP_SkillLock>([](auto& m) {
                 m.add_lockid(1);
                 m.add_lockid(2);
                 m.set_locktype(message::CustomEnum::visor_lock);
                 m.add_unlockid(3);
             });
         },
         "12 02 01 02 18 01 22 01 03"},
        {"teaching command numbers are packed floats",
         [] {
             return Make<message::TeachCommandInfo>([](auto& m) {
                 m.set_type(1);
                 m.add_info(1.0f);
             });
         },
         "08 01 12 04 00 00 80 3f"},
        {"a waypoint's map entry and packed links",
         [] {
             return Make<message::WayPointInfo>([](auto& m) {
                 (*m.mutable_values())["a"] = 1.0f;
                 m.add_connectedid(5);
             });
         },
         "1a 08 0a 01 61 15 00 00 80 3f 22 01 05"},
        {"a teaching command with two numbers",
         [] {
             return Make<message::TeachCommandInfo>([](auto& m) {
                 m.set_type(1);
                 m.add_info(2.0f);
                 m.add_info(0.5f);
             });
         },
         "08 01 12 08 00 00 00 40 00 00 00 3f"},
        {"a waypoint value under a three-letter key",
         [] { return Make<message::WayPointInfo>([](auto& m) { (*m.mutable_values())["abc"] = 1.5f; }); },
         "1a 0a 0a 03 61 62 63 15 00 00 c0 3f"},
        {"waypoint links past 127 take two varint bytes",
         [] {
             return Make<message::WayPointInfo>([](auto& m) {
                 m.add_connectedid(3);
                 m.add_connectedid(300);
             });
         },
         "22 03 03 ac 02"},
        {"a negative id takes ten bytes",
         [] { return Make<message::RobotInfo>([](auto& m) { m.set_id(-1); }); },
         "10 ff ff ff ff ff ff ff ff ff 01"},
        {"move sample fields past 7 keep their own numbers",
         [] {
             return Make<message::MoveInfo>([](auto& m) {
                 m.set_clientservertime(1.0f);
                 m.set_isblink(true);
             });
         },
         "45 00 00 80 3f 70 01"},
        {"the move frame's blink is field 13",
         [] { return Make<message::CSP_MoveSync>([](auto& m) { m.set_isblink(true); }); }, "68 01"},
        {"the resource points are field 24",
         [] { return Make<message::SCP_PlayerResourcePointUpdate>([](auto& m) { m.add_resourcepoint(); }); },
         "c2 01 00"},
        {"one player's carried resource points",
         [] {
             return Make<message::SCP_PlayerResourcePointUpdate>([](auto& m) {
                 auto* point = m.add_resourcepoint();
                 point->set_playeruid(3);
                 point->set_carryresourcepoint(5);
             });
         },
         "c2 01 04 08 03 10 05"},
        {"a battle result's player counts start at 50",
         [] { return Make<message::PlayerBattleScore>([](auto& m) { m.set_killcount(1); }); }, "90 03 01"},
        // protobuf C++ writes a negative zero (its bits differ from 0).
        {"negative zero is written",
         [] { return Make<message::Vector3Msg>([](auto& m) { m.set_x(-0.0f); }); }, "0d 00 00 00 80"},
    };
    return cases;
}

TEST(BattleWireVectors, RecordsAndPacketsEncodeByteForByte) {
    for (const WireCase& c : Vectors()) {
        SCOPED_TRACE(c.name);
        const auto message = c.build();
        EXPECT_EQ(Wire(*message), c.hex);
        std::unique_ptr<Message> back(message->New());
        ASSERT_TRUE(back->ParseFromString(FromHex(c.hex)));
        EXPECT_TRUE(BitwiseEquals(*back, *message));
    }
}

TEST(BattleWireVectors, PacketsWithoutFieldsAreEmpty) {
    const std::vector<std::unique_ptr<Message>> empty = [] {
        std::vector<std::unique_ptr<Message>> v;
        v.push_back(std::make_unique<message::CSP_ReloadWeapon>());
        v.push_back(std::make_unique<message::SCP_BulletAdd>());
        v.push_back(std::make_unique<message::CSP_ReviveNow>());
        v.push_back(std::make_unique<message::CSP_RecoveryResource>());
        v.push_back(std::make_unique<message::CSP_CancelRecoveryResource>());
        v.push_back(std::make_unique<message::CSP_PlayerExitRequest>());
        v.push_back(std::make_unique<message::SCP_PlayerExitReply>());
        return v;
    }();
    for (const auto& m : empty) {
        EXPECT_EQ(m->SerializeAsString(), "") << m->GetTypeName();
    }
}

// The unpacked forms a peer may send read as the packed ones.
TEST(BattleWireVectors, RepeatedScalarsReadTheUnpackedForm) {
    const struct {
        std::function<std::unique_ptr<Message>()> make;
        const char* packed;
        const char* unpacked;
    } cases[] = {
        {[] { return std::make_unique<message::CSP_SkillLock>(); }, "12 02 01 02 18 01 22 01 03",
         "10 01 18 01 10 02 20 03"},
        {[] { return std::make_unique<message::TeachCommandInfo>(); }, "12 08 00 00 80 3f 00 00 00 40",
         "15 00 00 80 3f 15 00 00 00 40"},
        {[] { return std::make_unique<message::WayPointInfo>(); }, "22 02 05 06", "20 05 20 06"},
        {[] { return std::make_unique<message::SCP_PlayerJoinOther>(); }, "8a 01 02 07 08",
         "88 01 07 88 01 08"},
    };
    for (const auto& c : cases) {
        auto packed = c.make();
        auto unpacked = c.make();
        ASSERT_TRUE(packed->ParseFromString(FromHex(c.packed)));
        ASSERT_TRUE(unpacked->ParseFromString(FromHex(c.unpacked)));
        EXPECT_TRUE(BitwiseEquals(*packed, *unpacked)) << c.packed;
    }
}

// What the client does not know travels through unchanged: enum numbers without a name, and
// fields this schema does not define, which are written again after the known ones.
TEST(BattleWireVectors, UnknownNumbersAndFieldsAreWrittenBack) {
    const struct {
        std::function<std::unique_ptr<Message>()> make;
        const char* read;
        const char* written;
    } cases[] = {
        {[] { return std::make_unique<message::SCP_ChangeWeapon>(); }, "18 09", "18 09"},
        {[] { return std::make_unique<message::SCP_BatteryRobotMoveSync>(); }, "38 09", "38 09"},
        {[] { return std::make_unique<message::SCP_Ping>(); }, "08 07 a0 06 2a", "08 07 a0 06 2a"},
        {[] { return std::make_unique<message::MoveInfo>(); }, "08 01 30 05 70 01", "08 01 70 01 30 05"},
    };
    for (const auto& c : cases) {
        auto m = c.make();
        ASSERT_TRUE(m->ParseFromString(FromHex(c.read)));
        EXPECT_EQ(Wire(*m), c.written);
        EXPECT_EQ(m->ByteSizeLong(), FromHex(c.written).size());
    }
    message::SCP_BatteryRobotMoveSync drone;
    ASSERT_TRUE(drone.ParseFromString(FromHex("38 09")));
    EXPECT_EQ(drone.summonedtype(), 9);
}

TEST(BattleWireVectors, ARecordListSplitOverTheInputKeepsEveryEntry) {
    message::SCP_MoveSync packet;
    ASSERT_TRUE(packet.ParseFromString(FromHex("1a 02 08 01 1a 02 08 02")));
    ASSERT_EQ(packet.moveinfolist_size(), 2);
    EXPECT_EQ(packet.moveinfolist(0).playerid(), 1);
    EXPECT_EQ(packet.moveinfolist(1).playerid(), 2);

    // Merging copies the entries: the source stays as it was.
    message::SCP_MoveSync merged;
    merged.MergeFrom(packet);
    merged.mutable_moveinfolist(0)->set_playerid(9);
    EXPECT_EQ(packet.moveinfolist(0).playerid(), 1);
    EXPECT_EQ(merged.moveinfolist_size(), 2);
}

TEST(BattleWireVectors, IdentityRotationIsTheScalarAlone) {
    message::QuaternionMsg identity;
    identity.set_w(1.0f);
    EXPECT_EQ(Wire(identity), "25 00 00 80 3f");

    message::QuaternionMsg zero;
    ASSERT_TRUE(zero.ParseFromString(""));
    EXPECT_EQ(zero.x(), 0.0f);
    EXPECT_EQ(zero.w(), 0.0f);
}

// Not-a-number keeps its exact bits through a round trip; equality of components is by bits.
TEST(BattleWireVectors, VectorComponentsKeepTheirBits) {
    message::Vector3Msg v;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    v.set_x(nan);
    v.set_y(-2.5f);
    message::Vector3Msg back;
    ASSERT_TRUE(back.ParseFromString(v.SerializeAsString()));
    EXPECT_TRUE(BitwiseEquals(v, back));
    EXPECT_TRUE(std::isnan(back.x()));

    // Bit equality tells negative zero from zero.
    message::Vector3Msg negativeZero;
    negativeZero.set_x(-0.0f);
    EXPECT_FALSE(BitwiseEquals(negativeZero, message::Vector3Msg{}));
}

TEST(BattleWireVectors, PingAndClockPackets) {
    message::CSP_Ping probe;
    probe.set_frame(300);
    EXPECT_EQ(Wire(probe), "10 ac 02");
    message::CSP_Ping report;
    report.set_ping(39);
    EXPECT_EQ(Wire(report), "08 27");

    message::SCP_Ping echo;
    ASSERT_TRUE(echo.ParseFromString(FromHex("08 07 10 32 18 ac 02")));
    EXPECT_EQ(echo.playeruid(), 7);
    EXPECT_EQ(echo.ping(), 50);
    EXPECT_EQ(echo.frame(), 300);

    message::SCP_SyncTime answer;
    ASSERT_TRUE(answer.ParseFromString(FromHex("0d 00 00 c8 42 15 00 00 20 41 1d 9a 99 99 3f")));
    EXPECT_EQ(answer.clienttime(), 100.0f);
    EXPECT_EQ(answer.servertime(), 10.0f);
    EXPECT_EQ(answer.delaytime(), 1.2f);
}

}  // namespace
}  // namespace kestrow::protocol::battle
