// The local player's packets through the players' proxy: the move frame with every field written,
// the fire reports that ride right behind it, and the skill, resource, rescue, execution and
// revive-stop requests.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "CSP_CancelSkill.pb.h"
#include "CSP_ExecutePlayer.pb.h"
#include "CSP_ReviveStop.pb.h"
#include "CSP_SavePlayer.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "framework/pool/RecycleObjectPool.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::battle::testing {
namespace {

namespace senderIds = protocol::ids;

// A body that fails to parse is recorded as a failure but does not stop the test, so the field
// checks after it still run on whatever was read.
template <class M>
M DecodeSent(const kestrow::testing::FakeConnection::Sent& sent) {
    M msg;
    EXPECT_TRUE(msg.ParseFromString(sent.body));
    return msg;
}

// Reduces the recording to its message types, so that one comparison checks both the count and the
// order. The tests assert on this list, or on the size, before they index into the messages.
std::vector<int> SentIds(const std::vector<kestrow::testing::FakeConnection::Sent>& sent) {
    std::vector<int> idsSent;
    for (const auto& s : sent) {
        idsSent.push_back(s.msgType);
    }
    return idsSent;
}

// Only the kind, the target id and the world point vary between hits. Normal, part and damage stay
// fixed, which is why a check on the part can expect Head.
THitInfo HitOn(data::HitTypeEnum type, int id, engine::Vector3 at) {
    THitInfo hit;
    hit.objectType = type;
    hit.hitObjectId = id;
    hit.hitPos = at;
    hit.hitNormal = {0, 1, 0};
    hit.hitPart = data::EHitPart::Head;
    hit.damage = 99;
    return hit;
}

class MainPlayerSendersTest : public ::testing::Test {
protected:
    // Gun 101 is loaded here because JoinSenderRoom gives that weapon to both players. Joining the
    // room is left to each test, since the plain move frame is sent without one.
    void SetUp() override {
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 101})");
        f.players.SetMainPlayerFromHall(9001, "Me");
    }
    // The local player 7 and player 8 in the room, both with slot 1.
    void JoinSenderRoom() {
        // The steps are ordered: the join reply is fed as a network message, a frame runs, the
        // scene is marked as loaded, and only then is player 8 announced. The tests that aim at
        // player 8 assert right afterwards that it exists in the world.
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(7);
        reply.set_result(true);
        for (int id : {7, 8}) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_playername(std::string("P").append(std::to_string(id)));
            {
                auto* weapon = info.add_weaponlist();
                weapon->set_weaponid(101);
                weapon->set_firerate(10);
            }
            info.set_useweaponid(101);
            info.add_slotinfo()->set_slotid(1);
        }
        f.Feed(senderIds::SCP_PlayerJoinRoom, reply);
        f.Frame();
        f.proxy->SetSceneLoaded();
        // This message is handed straight to the proxy instead of going through Feed. It repeats
        // the weapon and its fire rate from the join reply, so both descriptions of player 8
        // agree.
        message::SCP_PlayerJoinOther other;
        other.set_playerid(8);
        other.set_playename("P8");
        {
            auto* weapon = other.add_weaponinfo();
            weapon->set_weaponid(101);
            weapon->set_firerate(10);
        }
        other.set_useweaponid(101);
        f.proxy->OnNetPlayerJoined(other);
    }
    // Sends one move frame from a fixed sample; only the frame id, aim and rotation can be chosen.
    // The literals here are the ones the move frame test expects back, so a change to one has to
    // be made in both places.
    void Move(std::int64_t frameId, float aim = 0, engine::Quaternion rotation = {}) {
        f.proxy->SyncMove(frameId, LocalMoveSample{.position = {1, 2, 3},
                                                   .offset = {0.1f, 0, 0.2f},
                                                   .rotation = rotation,
                                                   .aimDirection = aim,
                                                   .actionMark = 0x800,
                                                   .skillID = 31,
                                                   .slotID = 2,
                                                   .lastMoveSpeed = 4.5f,
                                                   .nextMoveDirection = 1,
                                                   .blink = true});
    }

    PlayersFixture f;
};

TEST_F(MainPlayerSendersTest, TheMoveFrameWritesEveryFieldItSends) {
    // The sample passed to SyncMove carries no time. The 12.5 expected in the message has to come
    // from this clock.
    f.serverTime = 12.5f;
    struct Case {
        float aim;
        engine::Quaternion rotation;
        std::int32_t wantAim;
        float wantYaw;
    };
    // The aim is cut toward zero when it becomes an integer. -12.7 must give -12, where rounding
    // down would give -13, and 3.9 must give 3, where rounding to nearest would give 4. The
    // rotation goes out as a yaw in degrees, so facing -z is 180.
    const Case cases[] = {
        {-12.7f, engine::Quaternion::LookRotation({0, 0, -1}), -12, 180},
        {3.9f, engine::Quaternion::Euler(0, 90, 0), 3, 90},
    };
    for (const Case& c : cases) {
        // A new frame hands out the same arena message as its last user left it.
        framework::RecycleObjectPoolUtility::Reset();
        // The id is 4294967301, one that does not fit 32 bits. Cutting off the high part leaves
        // the 5 that is checked below.
        Move((std::int64_t{1} << 32) + 5, c.aim, c.rotation);
    }
    const auto sent = f.Sent();
    ASSERT_EQ(SentIds(sent), (std::vector<int>{senderIds::CSP_MoveSync, senderIds::CSP_MoveSync}));
    // Each case sent exactly one frame, so the message at index i belongs to case i.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto move = DecodeSent<message::CSP_MoveSync>(sent[i]);
        EXPECT_EQ(move.aimdirectionforanimation(), cases[i].wantAim);
        // The yaw is worked out from a quaternion in floating point, hence a tolerance instead of
        // an exact match.
        EXPECT_NEAR(move.rotation(), cases[i].wantYaw, 1e-3);
        EXPECT_EQ(move.clientframeid(), 5u) << "sent as unsigned 32 bits";
        EXPECT_EQ(move.actmark(), 0x800);
        EXPECT_FLOAT_EQ(move.position().z(), 3);
        EXPECT_FLOAT_EQ(move.offset().z(), 0.2f);
        EXPECT_FLOAT_EQ(move.cliientservertime(), 12.5f);
        EXPECT_EQ(move.currentusingskillid(), 31);
        EXPECT_EQ(move.currentusingslotid(), 2);
        EXPECT_TRUE(move.isblink());
        // The sample sets no such position, so the field must be absent and not merely zero.
        EXPECT_FALSE(move.has_battleitemposition());
    }
}

TEST_F(MainPlayerSendersTest, FireReportsRideBehindTheNextMoveFrameInCallOrder) {
    JoinSenderRoom();
    ASSERT_NE(f.world->GetPlayer(8), nullptr);
    // Moving player 8 to x = 10 makes local and world positions differ. The world hit {10, 1, 0}
    // must be reported as local {0, 1, 0}; if the player stood at the origin, a world position
    // sent by mistake would pass.
    f.world->GetPlayer(8)->transform().SetPosition({10, 0, 0});
    f.SetMainPlayerAimMode(true);
    // One hit of each sort: on a player in the room, on player id 55 that nobody in the room has,
    // and on nothing. Only the first can be given a local position.
    const std::array<THitInfo, 3> hits{HitOn(data::HitTypeEnum::player, 8, {10, 1, 0}),
                                       HitOn(data::HitTypeEnum::player, 55, {0, 1, 0}),
                                       HitOn(data::HitTypeEnum::hitNone, 0, {0, 0, 9})};
    // The three shots pass the same three hits and differ in the count: 3 is exact, 0 sends an
    // empty report, and 9 is limited to the 3 hits there are. The gun ids differ so that the
    // reports can be told apart by order.
    f.proxy->SendFire(101, hits, 3, {0, 1.5f, 0}, 0);
    f.proxy->SendFire(102, hits, 0, {0, 1.5f, 0}, 0);
    f.proxy->SendFire(103, hits, 9, {0, 1.5f, 0}, 0);
    EXPECT_TRUE(f.Sent().empty()) << "nothing goes before a move frame";
    // The first move frame must carry all three waiting reports behind it. The second must go
    // alone, which shows that a report is sent once and then leaves the queue.
    Move(1);
    Move(2);

    const auto sent = f.Sent();
    ASSERT_EQ(SentIds(sent),
              (std::vector<int>{senderIds::CSP_MoveSync, senderIds::CSP_FireSync, senderIds::CSP_FireSync,
                                senderIds::CSP_FireSync, senderIds::CSP_MoveSync}));
    EXPECT_EQ(f.proxy->queuedFireCount(), 0u);
    const auto first = DecodeSent<message::CSP_FireSync>(sent[1]);
    EXPECT_EQ(first.gunid(), 101);
    ASSERT_EQ(first.hitinfolist_size(), 3);
    const auto& onPlayer = first.hitinfolist(0);
    EXPECT_TRUE(onPlayer.ishit());
    EXPECT_TRUE(onPlayer.isaimmode());
    EXPECT_EQ(onPlayer.part(), static_cast<int>(data::EHitPart::Head));
    // Presence is asserted first because reading an unset message field gives zeros, and the x
    // check expects zero anyway.
    ASSERT_TRUE(onPlayer.has_localpos());
    EXPECT_FLOAT_EQ(onPlayer.localpos().x(), 0);
    EXPECT_FLOAT_EQ(onPlayer.localpos().y(), 1);
    EXPECT_FALSE(first.hitinfolist(1).has_localpos()) << "the hit player's entity is gone";
    EXPECT_FALSE(first.hitinfolist(2).ishit());
    EXPECT_FALSE(first.hitinfolist(2).has_localpos());
    EXPECT_EQ(DecodeSent<message::CSP_FireSync>(sent[2]).hitinfolist_size(), 0) << "count 0: an empty report";
    EXPECT_EQ(DecodeSent<message::CSP_FireSync>(sent[3]).hitinfolist_size(), 3) << "a count past the hits";
}

// A report taken again from the pool rewrites its old hit records: nothing of the last shot stays.
TEST_F(MainPlayerSendersTest, AReusedFireReportKeepsNothingOfTheLastShot) {
    JoinSenderRoom();
    ASSERT_NE(f.world->GetPlayer(8), nullptr);
    f.SetMainPlayerAimMode(true);
    const std::array<THitInfo, 2> onPlayer{HitOn(data::HitTypeEnum::player, 8, {10, 1, 0}),
                                           HitOn(data::HitTypeEnum::player, 8, {10, 2, 0})};
    // This shot fills the records with the opposite of what the next one needs: a hit, aim mode
    // on, object id 8 and a local position. Anything the second report fails to rewrite would show
    // up in the checks below.
    f.proxy->SendFire(101, onPlayer, 2, {0, 1.5f, 0}, 0);
    Move(1);
    f.SetMainPlayerAimMode(false);
    // One hit after two, so the second record of the earlier shot must also stay out of the new
    // report.
    const std::array<THitInfo, 1> missed{HitOn(data::HitTypeEnum::hitNone, 0, {0, 0, 9})};
    f.proxy->SendFire(101, missed, 1, {0, 1.5f, 0}, 0);
    Move(2);

    const auto sent = f.Sent();
    // Two pairs of move frame and report, so index 3 is the report of the second shot.
    ASSERT_EQ(sent.size(), 4u);
    const auto second = DecodeSent<message::CSP_FireSync>(sent[3]);
    ASSERT_EQ(second.hitinfolist_size(), 1);
    const auto& hit = second.hitinfolist(0);
    EXPECT_FALSE(hit.ishit());
    EXPECT_FALSE(hit.isaimmode());
    EXPECT_EQ(hit.objectuid(), 0);
    EXPECT_FALSE(hit.has_localpos());
    EXPECT_FLOAT_EQ(hit.worldpos().z(), 9);
}

// Steady fire as the client sends it: a shotgun's eight hits on a player queued from the report
// pool, then the move frame with the report behind it. Once the pool, the hit records and the
// send queue are warm, a frame's sending allocates nothing.
TEST_F(MainPlayerSendersTest, SteadyFireReportsGoOutWithoutAllocating) {
    JoinSenderRoom();
    ASSERT_NE(f.world->GetPlayer(8), nullptr);
    f.world->GetPlayer(8)->transform().SetPosition({10, 0, 0});
    std::array<THitInfo, 8> hits{};
    // The eight points climb in steps of 0.1 from y = 1.0 to y = 1.7, all on player 8.
    for (std::size_t b = 0; b < hits.size(); ++b) {
        hits[b] = HitOn(data::HitTypeEnum::player, 8, {10, 1.0f + static_cast<float>(b) * 0.1f, 0});
    }
    // The counter is shared by the warm-up, the measured frames and the last checked one, so the
    // frame ids keep rising through the whole test, starting at 1.
    std::int64_t frameId = 0;
    auto frame = [&] {
        // The frame arenas rewind at each frame's start, as the client's frame does.
        framework::RecycleObjectPoolUtility::Reset();
        // The report has to be queued before Move, because it only goes out behind a move frame.
        // In the opposite order it would wait for the next frame.
        f.proxy->SendFire(101, hits, static_cast<std::int32_t>(hits.size()), {0, 1.5f, 0}, 0);
        Move(++frameId);
    };
    // Warm: the send queue carves its nodes in chunks of 64 and reuses them once sent.
    for (int i = 0; i < 80; ++i) {
        // 80 rounds of a move frame and a report make 160 messages, well past one chunk of 64. The
        // queue has therefore had to carve and reuse nodes before anything is measured.
        frame();
        f.Frame();
    }
    // The connection only takes what goes out, as a socket does: its recording is no client cost.
    f.RecordSent(false);
    std::int64_t allocations = 0;
    for (int i = 0; i < 100; ++i) {
        // A new counter for each round, read before the fixture's own Frame runs. Only the arena
        // reset, SendFire and Move are measured, and the cost of the rest of the frame is left
        // out.
        const kestrow::testing::AllocationCounter counter;
        frame();
        allocations += counter.Count();
        f.Frame();
    }
    EXPECT_EQ(allocations, 0);
    // Recording is switched back on to show that the warm path still sends the full report and did
    // not reach zero allocations by dropping hits. The last message sent is the report, since it
    // follows its move frame.
    f.RecordSent(true);
    frame();
    const auto sent = f.Sent();
    ASSERT_FALSE(sent.empty());
    const auto last = DecodeSent<message::CSP_FireSync>(sent.back());
    ASSERT_EQ(last.hitinfolist_size(), 8);
    EXPECT_TRUE(last.hitinfolist(7).has_localpos());
}

// Shots whose hits change kind and count reuse the pooled report: twelve pellets on a player,
// one on a wall, twelve on the player again. The wall shot's report is the one the first shot
// used, so its surplus records and the local positions it drops must stay off the wire and be
// there, not made anew, for the next shot.
TEST_F(MainPlayerSendersTest, ShotsOfChangingHitsSendOnlyTheirOwnAndAllocateNothingOnceWarm) {
    JoinSenderRoom();
    ASSERT_NE(f.world->GetPlayer(8), nullptr);
    f.world->GetPlayer(8)->transform().SetPosition({10, 0, 0});
    // The target doubles as the object id expected on the wire. The wall shot uses -1, so the id
    // must go out unchanged for hits that are not on a player too.
    struct Shot {
        data::HitTypeEnum type;
        int target;
        std::size_t pellets;
    };
    const Shot shots[] = {
        {data::HitTypeEnum::player, 8, 12},
        {data::HitTypeEnum::environment, -1, 1},
        {data::HitTypeEnum::player, 8, 12},
    };
    // Sized for the largest shot and shared by all of them. fire rewrites only the first `pellets`
    // entries, so for the wall shot entries 1 to 11 still hold the player hits of the shot before,
    // and the count of 1 alone keeps them out of the report.
    std::array<THitInfo, 12> hits{};
    std::int64_t frameId = 0;
    auto fire = [&](const Shot& shot) {
        for (std::size_t b = 0; b < shot.pellets; ++b) {
            hits[b] = HitOn(shot.type, shot.target, {10, 1.0f + static_cast<float>(b) * 0.1f, 0});
        }
        framework::RecycleObjectPoolUtility::Reset();
        f.proxy->SendFire(101, hits, static_cast<std::int32_t>(shot.pellets), {0, 1.5f, 0}, 0);
        Move(++frameId);
    };
    // Each pass sends a move frame and its report per shot, after `from` earlier messages.
    auto expectWire = [&](const char* pass, std::size_t from) {
        // The trace names the pass, and a second one in the loop names the shot. A failed ASSERT
        // in here leaves only this lambda, so the test itself goes on.
        SCOPED_TRACE(pass);
        const auto sent = f.Sent();
        ASSERT_EQ(sent.size(), from + 2 * std::size(shots));
        for (std::size_t i = 0; i < std::size(shots); ++i) {
            SCOPED_TRACE(i);
            // Messages alternate between move frame and report. With `from` at 0 the three reports
            // sit at indices 1, 3 and 5.
            const auto& fired = sent[from + 2 * i + 1];
            ASSERT_EQ(fired.msgType, senderIds::CSP_FireSync);
            const auto report = DecodeSent<message::CSP_FireSync>(fired);
            ASSERT_EQ(static_cast<std::size_t>(report.hitinfolist_size()), shots[i].pellets);
            for (int b = 0; b < report.hitinfolist_size(); ++b) {
                const auto& hit = report.hitinfolist(b);
                EXPECT_TRUE(hit.ishit());
                EXPECT_EQ(hit.objectuid(), shots[i].target);
                EXPECT_FLOAT_EQ(hit.worldpos().y(), 1.0f + static_cast<float>(b) * 0.1f);
                const bool onPlayer = shots[i].type == data::HitTypeEnum::player;
                // The wall shot must lose the local positions its records held before, and the
                // third shot must have them again.
                ASSERT_EQ(hit.has_localpos(), onPlayer) << "pellet " << b;
                if (onPlayer) {
                    // The pellet's world x of 10 less the player's x of 10 gives 0, while y is
                    // unchanged because the player stands at height 0.
                    EXPECT_FLOAT_EQ(hit.localpos().x(), 0);
                    EXPECT_FLOAT_EQ(hit.localpos().y(), 1.0f + static_cast<float>(b) * 0.1f);
                }
            }
        }
    };
    for (const Shot& shot : shots) {
        fire(shot);
        f.Frame();
    }
    // This pass warms the pool and is checked as well. Starting from 0 also requires that joining
    // the room left nothing in the recording.
    expectWire("first pass", 0);

    // The connection only takes what goes out, as a socket does: its recording is no client cost.
    f.RecordSent(false);
    std::int64_t allocations = 0;
    // The same three shots again, so the growth from one record back to twelve falls inside the
    // measurement. A local position made anew after the wall shot would be counted here.
    for (const Shot& shot : shots) {
        const kestrow::testing::AllocationCounter counter;
        fire(shot);
        allocations += counter.Count();
        f.Frame();
    }
    EXPECT_EQ(allocations, 0);

    f.RecordSent(true);
    // Counts what is already recorded, so that the third pass is checked from its own first
    // message.
    const std::size_t before = f.Sent().size();
    for (const Shot& shot : shots) {
        fire(shot);
        f.Frame();
    }
    expectWire("third pass", before);
}

TEST_F(MainPlayerSendersTest, RequestsGoOutWithTheirFields) {
    JoinSenderRoom();
    // The clock is set to 40 while the cancel request is given 41. The checks below can then tell
    // that the cancel sends its argument and the revive stop reads the clock.
    f.serverTime = 40;
    message::MotionInfo motion;
    motion.set_uid(77);
    message::Vector3Msg area;
    area.set_x(5);
    // The two uses share slot 1. The first passes a motion and an area and the second passes null
    // for both, which must leave the motion field absent.
    f.proxy->SendUseSkill(39, 1, 31, &motion, &area, message::CustomEnum::skill_active, 8);
    f.proxy->SendUseSkill(39, 1, 32, nullptr, nullptr, message::CustomEnum::skill_normal, 0);
    f.proxy->SendCancleUseSkill(41, 1, 31, 77);
    f.proxy->SendRecoveryResource();
    f.proxy->SendCancleRecoveryResource();
    f.proxy->SendReviveStop();
    f.proxy->SendSavePlayer(8);
    // Player 9 is not in the room, yet the request is still sent with that id.
    f.proxy->SendExecutePlayer(9);

    const auto sent = f.Sent();
    // No move frame is sent in this test. Unlike fire reports, these requests go out at once and
    // in call order.
    ASSERT_EQ(SentIds(sent),
              (std::vector<int>{senderIds::CSP_UseSlot, senderIds::CSP_UseSlot, senderIds::CSP_CancelSkill,
                                senderIds::CSP_RecoveryResource, senderIds::CSP_CancelRecoveryResource,
                                senderIds::CSP_ReviveStop, senderIds::CSP_SavePlayer,
                                senderIds::CSP_ExecutePlayer}));
    const auto use = DecodeSent<message::CSP_UseSlot>(sent[0]);
    EXPECT_EQ(use.motioninfo().uid(), 77);
    EXPECT_FLOAT_EQ(use.targetareapoint().x(), 5);
    EXPECT_EQ(use.type(), message::CustomEnum::skill_active);
    EXPECT_EQ(use.targetplayerid(), 8);
    EXPECT_FALSE(DecodeSent<message::CSP_UseSlot>(sent[1]).has_motioninfo());
    // Read after all the calls: neither the second use without a motion nor the cancel on the same
    // slot clears the binding to 77.
    EXPECT_EQ(f.players.mainPlayerData()->GetSlotInfo(1)->bindSummoned(), 77)
        << "the slot is bound to the thrown object";
    const auto cancel = DecodeSent<message::CSP_CancelSkill>(sent[2]);
    EXPECT_EQ(cancel.motionuid(), 77);
    EXPECT_FLOAT_EQ(cancel.servertime(), 41);
    // The recovery request carries no fields, so its type is the whole message.
    EXPECT_TRUE(sent[3].body.empty());
    EXPECT_FLOAT_EQ(DecodeSent<message::CSP_ReviveStop>(sent[5]).clienttime(), 40);
    EXPECT_EQ(DecodeSent<message::CSP_SavePlayer>(sent[6]).targetplayerid(), 8);
    EXPECT_EQ(DecodeSent<message::CSP_ExecutePlayer>(sent[7]).targetplayerid(), 9);
}

}  // namespace
}  // namespace kestrow::battle::testing
