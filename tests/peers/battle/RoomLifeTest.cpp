// The room's life and death beyond a plain kill: who goes down, a rescue and an execution, the
// downed left alone, and the room's timed packets (frame records, protection ends, the robot's
// turn) and its answers to the hero-change screen.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <string>
#include <utility>
#include <vector>

#include "CSP_ExecutePlayer.pb.h"
#include "CSP_ReviveStop.pb.h"
#include "CSP_SavePlayer.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeState.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "SCP_ReviveStop.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomLife.h"

namespace kestrow::testing {
namespace {

namespace life_ids = ::kestrow::protocol::ids;

struct LifeSink final : RoomPacketSink {
    std::vector<std::pair<int, std::string>> sent;
    void Send(int msgType, const google::protobuf::Message& body) override {
        sent.emplace_back(msgType, body.SerializeAsString());
    }
    int Count(int id) const {
        int n = 0;
        for (const auto& [type, body] : sent) {
            n += type == id ? 1 : 0;
        }
        return n;
    }
    template <class M>
    M Last(int id) const {
        M message;
        for (const auto& [type, body] : sent) {
            if (type == id) {
                message.ParseFromString(body);
            }
        }
        return message;
    }
};

// The own player at the origin; a mate and an enemy 5 m from it, an enemy 60 m away.
std::vector<RoomLife::Body> LifeBodies() {
    return {{BattleScript::kOwnPlayerId, 1, {0, 0, 0}, true},
            {2, 1, {5, 0, 0}, true},
            {3, 2, {0, 0, 5}, true},
            {4, 2, {0, 0, 60}, true}};
}

template <class M>
std::string LifeBody(const M& message) {
    return message.SerializeAsString();
}

std::span<const std::uint8_t> Bytes(const std::string& body) {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

TEST(RoomLife, OnlyOnePlayerNearTheOwnOneGoesDownAtATimeAndNotTheOwnOne) {
    RoomLife life(nullptr);
    life.Start(0);
    const auto bodies = LifeBodies();
    const RoomLife::Body& own = bodies[0];
    EXPECT_FALSE(life.TakesDown(own, 3, own, 1)) << "the own player dies";
    EXPECT_FALSE(life.TakesDown(bodies[3], 1, own, 1)) << "too far from the own player";
    RoomLife::Body deadOwn = own;
    deadOwn.alive = false;
    EXPECT_FALSE(life.TakesDown(bodies[1], 3, deadOwn, 1)) << "nobody left to come";
    EXPECT_TRUE(life.TakesDown(bodies[1], 3, own, 1));
    EXPECT_TRUE(life.Down(2));
    EXPECT_FALSE(life.TakesDown(bodies[2], 1, own, 1)) << "one at a time";
    life.Gone(2, 2);
    EXPECT_FALSE(life.Down(2));
    EXPECT_FALSE(life.TakesDown(bodies[2], 1, own, 2 + RoomLife::kDownPause / 2)) << "within the pause";
    EXPECT_TRUE(life.TakesDown(bodies[2], 1, own, 2 + RoomLife::kDownPause));
}

TEST(RoomLife, AMateIsRescuedAnEnemyExecutedAndTheDownedLeftAloneDieByTheirShooter) {
    const auto bodies = LifeBodies();
    LifeSink out;
    // A rescue of the downed mate stands it up once the saving time has run; an enemy is not
    // rescued, a mate not executed.
    {
        RoomLife life(nullptr);
        life.Start(0);
        ASSERT_TRUE(life.TakesDown(bodies[1], 3, bodies[0], 1));
        ::message::CSP_SavePlayer save;
        save.set_targetplayerid(2);
        ::message::CSP_ExecutePlayer execute;
        execute.set_targetplayerid(2);
        EXPECT_TRUE(life.OnClient(life_ids::CSP_ExecutePlayer, Bytes(LifeBody(execute)), 2, bodies, out));
        EXPECT_TRUE(life.OnClient(life_ids::CSP_SavePlayer, Bytes(LifeBody(save)), 2, bodies, out));
        EXPECT_TRUE(life.BeingSaved(2));
        EXPECT_TRUE(life.Step(2 + RoomLife::kSaveSeconds / 2, bodies, out).rescued.empty());
        const RoomLife::Outcome& done = life.Step(2 + RoomLife::kSaveSeconds, bodies, out);
        EXPECT_EQ(done.rescued, std::vector<std::int32_t>{2});
        EXPECT_TRUE(done.died.empty());
        EXPECT_FALSE(life.Down(2));
        EXPECT_EQ(life.rescues(), 1);
        EXPECT_EQ(life.executions(), 0);
    }
    // The downed enemy executed dies at once, credited to the own player; rescuing it is refused.
    {
        RoomLife life(nullptr);
        life.Start(0);
        ASSERT_TRUE(life.TakesDown(bodies[2], 2, bodies[0], 1));
        ::message::CSP_SavePlayer save;
        save.set_targetplayerid(3);
        life.OnClient(life_ids::CSP_SavePlayer, Bytes(LifeBody(save)), 2, bodies, out);
        EXPECT_FALSE(life.BeingSaved(3));
        ::message::CSP_ExecutePlayer execute;
        execute.set_targetplayerid(3);
        life.OnClient(life_ids::CSP_ExecutePlayer, Bytes(LifeBody(execute)), 2, bodies, out);
        const RoomLife::Outcome& done = life.Step(2.1f, bodies, out);
        EXPECT_EQ(done.died,
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, BattleScript::kOwnPlayerId}}));
        EXPECT_EQ(life.executions(), 1);
    }
    // Left alone, the downed dies when its time is up, by the one who took it down.
    {
        RoomLife life(nullptr);
        life.Start(0);
        ASSERT_TRUE(life.TakesDown(bodies[1], 3, bodies[0], 1));
        EXPECT_TRUE(life.Step(1 + RoomLife::kDownSeconds - 0.1f, bodies, out).died.empty());
        EXPECT_EQ(life.Step(1 + RoomLife::kDownSeconds, bodies, out).died,
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 3}}));
    }
}

TEST(RoomLife, TheRoomsTimedPacketsAndItsAnswerToTheHeroChangeScreen) {
    RoomLife life(nullptr);
    const auto bodies = LifeBodies();
    LifeSink out;
    life.Start(0);
    life.Revived(3, 0.5f);
    for (float t = 0; t <= RoomLife::kRobotUntil + 0.05f; t += 0.1f) {
        life.Step(t, bodies, out);
        if (t < 0.5f + RoomLife::kProtectSeconds - 0.05f) {
            EXPECT_EQ(out.Count(life_ids::SCP_PlayerBornProtectStop), 0) << t;
        }
    }
    EXPECT_EQ(out.Count(life_ids::SCP_PlayerBornProtectStop), 1);
    const int frames = out.Count(life_ids::SCP_FrameSync);
    EXPECT_GE(frames, static_cast<int>(RoomLife::kRobotUntil / RoomLife::kFrameSyncSeconds) - 1);
    EXPECT_LE(frames, static_cast<int>(RoomLife::kRobotUntil / RoomLife::kFrameSyncSeconds) + 1);
    // The last of the others to the robot and back, once.
    EXPECT_EQ(out.Count(life_ids::SCP_ChangeState), 2);
    const auto back = out.Last<::message::SCP_ChangeState>(life_ids::SCP_ChangeState);
    EXPECT_EQ(back.playeruid(), 4);
    EXPECT_EQ(back.playerstate(), 0);

    ::message::CSP_ReviveStop stop;
    stop.set_clienttime(3);
    EXPECT_TRUE(life.OnClient(life_ids::CSP_ReviveStop, Bytes(LifeBody(stop)), 30, bodies, out));
    EXPECT_EQ(out.Last<::message::SCP_ReviveStop>(life_ids::SCP_ReviveStop).result(), 1);
    EXPECT_FALSE(life.OnClient(life_ids::CSP_MoveSync, {}, 30, bodies, out)) << "not the life part's";

    // A second kill in a row brings the multi-kill item after the kill's.
    life.OwnKill(2, out);
    const auto score = out.Last<::message::SCP_PlayerScoreUpdate>(life_ids::SCP_PlayerScoreUpdate);
    ASSERT_EQ(score.battlescore_size(), 2);
    EXPECT_EQ(score.battlescore(0).scorekey(), RoomLife::kKillScoreKey);
    EXPECT_EQ(score.battlescore(1).scorekey(), RoomLife::kMultiKillScoreKey);
}

}  // namespace
}  // namespace kestrow::testing
