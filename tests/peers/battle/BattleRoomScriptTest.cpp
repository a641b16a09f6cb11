// The loopback room that fights back: its checks of the client's reports (each kind of bad report
// refused and counted, never applied; good ones applied), its score and its end at the score and
// at the time, never when endless; its players walking and fighting on the sample fight map; and
// the room's gun and rule rows against the sample content's tables; a fought mode's end and winner
// and its rule and map in the content.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CSP_ChangeWeapon.pb.h"
#include "CSP_ExecutePlayer.pb.h"
#include "CSP_FireSync.pb.h"
#include "CSP_MoveSync.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerKillInfo.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_RoomOver.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_UseSlot.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/ModeScripts.h"
#include "tests/peers/battle/RoomChecks.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::testing {
namespace {

namespace room_ids = ::kestrow::protocol::ids;

constexpr std::int32_t kOwn = BattleScript::kOwnPlayerId;
constexpr std::int32_t kRoomRifle = 101;
constexpr std::int32_t kRoomPistol = 201;
constexpr std::int32_t kRoomSniper = 301;

// --- the checks ---

// The shooter at the origin with the rifle, the target 10 m ahead; a crate at z = 20.
struct ChecksCase {
    const char* name;
    std::int32_t gun;  // the gun the shot names
    RoomPoint target;  // where the target stands
    RoomPoint muzzle;  // where the client says it fired from
    RoomPoint hit;     // where it says it hit
    float burstEvery;  // six shots this far apart, the last one's hit checked (< 0: one shot)
    RoomVerdict expected;
};

TEST(RoomChecks, EachBadReportIsRefusedAndGoodOnesPass) {
    const RoomBox crate{{-1, 0, 19}, {1, 1.5f, 21}};
    const ChecksCase cases[] = {
        {"a hit on the target's body",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 0},
         {0, 1.2f, 10},
         -1,
         RoomVerdict::Accepted},
        {"the rifle's shots on time",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 0},
         {0, 1.2f, 10},
         0.1f,
         RoomVerdict::Accepted},
        {"a target beyond the rifle's 50 m",
         kRoomRifle,
         {0, 0, 60},
         {0, 1.5f, 0},
         {0, 1.2f, 60},
         -1,
         RoomVerdict::OutOfRange},
        {"twice the rifle's fire rate",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 0},
         {0, 1.2f, 10},
         0.05f,
         RoomVerdict::FireRate},
        {"one and a half times the rifle's fire rate",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 0},
         {0, 1.2f, 10},
         0.067f,
         RoomVerdict::FireRate},
        {"a gun the shooter does not carry",
         kRoomSniper,
         {0, 0, 10},
         {0, 1.5f, 0},
         {0, 1.2f, 10},
         -1,
         RoomVerdict::UnknownGun},
        {"a hit two metres beside the target",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 0},
         {2, 1.2f, 10},
         -1,
         RoomVerdict::OffHitBox},
        {"a hit above the target's head",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 0},
         {0, 3.5f, 10},
         -1,
         RoomVerdict::OffHitBox},
        {"a shot fired from across the map",
         kRoomRifle,
         {0, 0, 10},
         {0, 1.5f, 8},
         {0, 1.2f, 10},
         -1,
         RoomVerdict::NotFromShooter},
        {"a hit through the crate",
         kRoomRifle,
         {0, 0, 25},
         {0, 1.5f, 0},
         {0, 1.0f, 25},
         -1,
         RoomVerdict::Covered},
        {"a hit over the crate",
         kRoomRifle,
         {0, 0, 25},
         {0, 1.5f, 0},
         {0, 2.0f, 25},
         -1,
         RoomVerdict::Accepted},
    };
    for (const ChecksCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoomChecks checks(std::span<const RoomBox>(&crate, 1));
        checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
        checks.Place(2, c.target, 0.0f, kRoomRifle);
        RoomVerdict verdict = checks.CheckShot(1, c.gun, 1.0f);
        for (int shot = 1; shot < 6 && verdict == RoomVerdict::Accepted && c.burstEvery >= 0; ++shot) {
            verdict = checks.CheckShot(1, c.gun, 1.0f + c.burstEvery * static_cast<float>(shot));
        }
        if (verdict == RoomVerdict::Accepted) {
            verdict = checks.CheckHit(1, 2, c.muzzle, c.hit);
        }
        checks.CountHit(verdict);
        EXPECT_EQ(RoomVerdictName(verdict), RoomVerdictName(c.expected));
        EXPECT_EQ(checks.hitsAccepted(), c.expected == RoomVerdict::Accepted ? 1 : 0);
        EXPECT_EQ(checks.hitsRefused(), c.expected == RoomVerdict::Accepted ? 0 : 1);
    }
    // A ray through the shooter's own boxes names the shooter: never a hit, wherever it lands.
    RoomChecks checks;
    checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
    EXPECT_EQ(RoomVerdictName(checks.CheckHit(1, 1, {0, 1.5f, 0}, {0, 1.2f, 0})),
              RoomVerdictName(RoomVerdict::SelfHit));
}

TEST(RoomChecks, AShotStartsAtAStandingHeadOrIsRefused) {
    struct MuzzleCase {
        const char* name;
        RoomPoint muzzle;
        RoomVerdict expected;
    };
    // The feet at 0 0 0; a standing head is about 1.8 m over them, a little before the body.
    const MuzzleCase cases[] = {
        {"the head of a standing body", {0, 1.8f, 0.15f}, RoomVerdict::Accepted},
        {"the head of a body lying on its back", {0, 0.25f, -1.1f}, RoomVerdict::NotFromHead},
        {"knee height beside the feet", {0.3f, 0.6f, 0}, RoomVerdict::NotFromHead},
        {"head height a body's length aside", {1.6f, 1.8f, 0}, RoomVerdict::NotFromHead},
        {"above any head", {0, 3.0f, 0}, RoomVerdict::NotFromHead},
        {"no number", {std::nanf(""), 1.8f, 0}, RoomVerdict::NotFromHead},
    };
    for (const MuzzleCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoomChecks checks;
        checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
        EXPECT_EQ(RoomVerdictName(checks.CheckMuzzle(1, c.muzzle)), RoomVerdictName(c.expected));
        EXPECT_EQ(checks.muzzlesRefused(), c.expected == RoomVerdict::Accepted ? 0 : 1);
    }
    // The heights seen are kept for the tally; a dead shooter's muzzle is nobody's.
    RoomChecks checks;
    checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
    checks.CheckMuzzle(1, {0, 1.8f, 0.2f});
    checks.CheckMuzzle(1, {0, 0.3f, 1.0f});
    ASSERT_TRUE(checks.muzzles().has_value());
    EXPECT_FLOAT_EQ(checks.muzzles()->low, 0.3f);
    EXPECT_FLOAT_EQ(checks.muzzles()->high, 1.8f);
    EXPECT_FLOAT_EQ(checks.muzzles()->aside, 1.0f);
    checks.SetDead(1, true);
    EXPECT_EQ(checks.CheckMuzzle(1, {0, 1.8f, 0}), RoomVerdict::UnknownPlayer);
}

TEST(RoomChecks, AHitWhereTheTargetStoodAMomentAgoPassesButNotFromBeforeItWasPlaced) {
    RoomChecks checks;
    checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
    checks.Place(2, {0, 0, 10}, 0.0f, kRoomRifle);
    // The target walks 3 m away at 5 m/s, the room stepping 30 times a second.
    for (int step = 1; step <= 18; ++step) {
        checks.MoveTo(2, {0, 0, 10 + static_cast<float>(step) / 6.0f}, static_cast<float>(step) / 30.0f);
    }
    const RoomPoint muzzle{0, 1.5f, 0};
    EXPECT_EQ(checks.CheckHit(1, 2, muzzle, {0, 1.2f, 10.2f}), RoomVerdict::Accepted);
    EXPECT_EQ(checks.CheckHit(1, 2, muzzle, {0, 1.2f, 13.0f}), RoomVerdict::Accepted);
    EXPECT_EQ(checks.CheckHit(1, 2, muzzle, {0, 1.2f, 8.0f}), RoomVerdict::OffHitBox);
    // Placed elsewhere (a revival): where it walked before counts no more.
    checks.Place(2, {0, 0, 30}, 1.0f, kRoomRifle);
    EXPECT_EQ(checks.CheckHit(1, 2, muzzle, {0, 1.2f, 10.2f}), RoomVerdict::OffHitBox);
    EXPECT_EQ(checks.CheckHit(1, 2, muzzle, {0, 1.2f, 30.0f}), RoomVerdict::Accepted);
}

TEST(RoomChecks, AMoveFasterThanTheGunLetsIsRefusedAndLeavesThePlayerWhereItWas) {
    RoomChecks checks;
    checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
    // The rifle runs 7 m/s: 0.7 m in 0.1 s passes, 5 m in 0.1 s does not.
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 0.7f}, 0.1f), RoomVerdict::Accepted);
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 5.7f}, 0.2f), RoomVerdict::TooFast);
    EXPECT_EQ(checks.movesRefused(), 1);
    EXPECT_FLOAT_EQ(checks.PositionOf(1)->z, 0.7f);
    // A frame that claims no time passed gets only the slack; a not-a-number position none.
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 3.0f}, 0.1f), RoomVerdict::TooFast);
    EXPECT_EQ(checks.CheckMove(1, {std::nanf(""), 0, 0}, 5.0f), RoomVerdict::TooFast);
    // From the last accepted place on, a second later 7 m is fine again.
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 7.5f}, 1.2f), RoomVerdict::Accepted);
    // The dead do not move until the room places them again.
    checks.SetDead(1, true);
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 7.6f}, 2.0f), RoomVerdict::UnknownPlayer);
    EXPECT_EQ(checks.CheckShot(1, kRoomRifle, 2.0f), RoomVerdict::UnknownPlayer);
    checks.Place(1, {5, 0, 5}, 3.0f, kRoomRifle);
    EXPECT_EQ(checks.CheckMove(1, {5, 0, 5.2f}, 3.1f), RoomVerdict::Accepted);
}

// Placed anew (a revival), a player's frames sent before its client learnt of the place come from
// where it was: dropped, not refused, until one comes from where the room put it.
TEST(RoomChecks, MovesFromBeforeARevivalAreDroppedNotRefused) {
    RoomChecks checks;
    checks.Place(1, {0, 0, 0}, 0.0f, kRoomRifle);
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 5.0f}, 0.1f), RoomVerdict::TooFast)
        << "the first place is no revival";
    checks.SetDead(1, true);
    checks.Place(1, {20, 0, 20}, 5.0f, kRoomRifle);
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 0.2f}, 5.03f), RoomVerdict::BeforePlacing);
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 0.3f}, 5.06f), RoomVerdict::BeforePlacing);
    EXPECT_EQ(checks.movesRefused(), 1);
    EXPECT_FLOAT_EQ(checks.PositionOf(1)->x, 20.0f);
    EXPECT_EQ(checks.CheckMove(1, {20, 0, 20.1f}, 5.1f), RoomVerdict::Accepted);
    // Heard from its place, it is held to its speed again.
    EXPECT_EQ(checks.CheckMove(1, {0, 0, 0.4f}, 5.2f), RoomVerdict::TooFast);
    EXPECT_EQ(checks.movesRefused(), 2);
    // A client that never takes its place is refused once the place had time to reach it.
    checks.Place(1, {40, 0, 40}, 10.0f, kRoomRifle);
    EXPECT_EQ(checks.CheckMove(1, {20, 0, 20.2f}, 10.5f), RoomVerdict::BeforePlacing);
    EXPECT_EQ(checks.CheckMove(1, {20, 0, 20.3f}, 10.0f + RoomChecks::kPlacingSeconds + 0.1f),
              RoomVerdict::TooFast);
}

// --- the room ---

// Packets as the room sent them, by id.
class RoomRecorder final : public RoomPacketSink {
public:
    void Send(int msgType, const google::protobuf::Message& body) override {
        m_packets[msgType].push_back(body.SerializeAsString());
    }
    int Count(int msgType) const {
        const auto it = m_packets.find(msgType);
        return it == m_packets.end() ? 0 : static_cast<int>(it->second.size());
    }
    template <class T>
    std::vector<T> All(int msgType) const {
        std::vector<T> out;
        if (const auto it = m_packets.find(msgType); it != m_packets.end()) {
            for (const std::string& bytes : it->second) {
                out.emplace_back().ParseFromString(bytes);
            }
        }
        return out;
    }

private:
    std::map<int, std::vector<std::string>> m_packets;
};

std::vector<std::uint8_t> RoomBytes(const google::protobuf::Message& message) {
    const std::string bytes = message.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

// A shot of the own player from `from` (its feet) hitting player `target` at `at`.
std::vector<std::uint8_t> OwnShot(float time, const RoomPoint& from, std::int32_t target, const RoomPoint& at,
                                  std::int32_t gun = kRoomRifle) {
    message::CSP_FireSync shot;
    shot.set_servertime(time);
    shot.set_gunid(gun);
    shot.mutable_firepos()->set_x(from.x);
    shot.mutable_firepos()->set_y(from.y + 1.5f);
    shot.mutable_firepos()->set_z(from.z);
    auto* hit = shot.add_hitinfolist();
    hit->set_type(message::CustomEnum::player);
    hit->set_objectuid(target);
    hit->set_ishit(true);
    hit->mutable_worldpos()->set_x(at.x);
    hit->mutable_worldpos()->set_y(at.y + 1.2f);
    hit->mutable_worldpos()->set_z(at.z);
    return RoomBytes(shot);
}

std::vector<std::uint8_t> OwnMove(const RoomPoint& to) {
    message::CSP_MoveSync move;
    move.mutable_position()->set_x(to.x);
    move.mutable_position()->set_y(to.y);
    move.mutable_position()->set_z(to.z);
    return RoomBytes(move);
}

// Two players 10 m apart with no way to walk: the other one stands and fires back.
RoomMap DuelMap() {
    RoomMap map;
    map.spawnsA = {{0, 0, 0}};
    map.spawnsB = {{0, 0, 10}};
    return map;
}

BattleScript::Options DuelOptions(int scoreToWin, float seconds, bool endless = false) {
    BattleScript::Options options;
    options.rule.scoreToWin = scoreToWin;
    options.rule.seconds = seconds;
    options.rule.reviveSeconds = 3;  // a duel's dead are back sooner than the quick battle's
    options.players = 2;
    options.endless = endless;
    return options;
}

// Four accepted rifle hits, 0.2 s apart from `time` on, kill the other player (25 of 100 each).
float KillTheOther(BattleScript& room, RoomRecorder& out, float time) {
    const RoomPoint own = *room.PositionOf(kOwn);
    for (int i = 0; i < 4; ++i, time += 0.2f) {
        room.OnClient(room_ids::CSP_FireSync, OwnShot(time, own, 2, *room.PositionOf(2)), time, out);
    }
    return time;
}

TEST(BattleRoomScript, GoodHitsAreAppliedAndBadOnesRefusedCountedAndNotApplied) {
    const RoomMap map = DuelMap();
    BattleScript room(map, DuelOptions(10, 60));
    RoomRecorder out;
    room.Start(0.0f);
    const RoomPoint own{0, 0, 0};
    const RoomPoint other{0, 0, 10};

    room.OnClient(room_ids::CSP_FireSync, OwnShot(1.0f, own, 2, other), 1.0f, out);
    EXPECT_EQ(room.LifeOf(2), BattleScript::kLife - 25000);
    // One shot early passes, the next as early does not; then off the body, from a gun not
    // carried, a move of 30 m in a tenth, a hit from where the refused move would have been, and a
    // good shot naming its one bullet's hit twice.
    room.OnClient(room_ids::CSP_FireSync, OwnShot(1.01f, own, 2, other), 1.01f, out);
    room.OnClient(room_ids::CSP_FireSync, OwnShot(1.02f, own, 2, other), 1.02f, out);
    room.OnClient(room_ids::CSP_FireSync, OwnShot(1.5f, own, 2, {3, 0, 10}), 1.5f, out);
    room.OnClient(room_ids::CSP_FireSync, OwnShot(2.0f, own, 2, other, kRoomSniper), 2.0f, out);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({0, 0, 30}), 2.1f, out);
    room.OnClient(room_ids::CSP_FireSync, OwnShot(2.5f, {0, 0, 30}, 2, other), 2.5f, out);
    message::CSP_FireSync twice;
    const auto once = OwnShot(3.0f, own, 2, other);
    twice.ParseFromArray(once.data(), static_cast<int>(once.size()));
    *twice.add_hitinfolist() = twice.hitinfolist(0);
    room.OnClient(room_ids::CSP_FireSync, RoomBytes(twice), 3.0f, out);

    EXPECT_EQ(room.LifeOf(2), BattleScript::kLife - 75000);
    EXPECT_EQ(room.PositionOf(kOwn)->z, 0.0f);
    EXPECT_EQ(room.shots(), 7);
    EXPECT_EQ(room.hitsAccepted(), 3);
    EXPECT_EQ(room.hitsRefused(), 5);
    EXPECT_EQ(room.checks().movesRefused(), 1);
    // The shots the gun could fire are played back with the hits they could make; the two the
    // gun could not fire are not.
    const auto played = out.All<message::SCP_FireSync>(room_ids::SCP_FireSync);
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0].hitinfolst_size(), 1);
    EXPECT_EQ(played[1].hitinfolst_size(), 1);
    EXPECT_EQ(played[2].hitinfolst_size(), 0);
    EXPECT_EQ(played[3].hitinfolst_size(), 0);
    EXPECT_EQ(played[4].hitinfolst_size(), 1);
}

// A reconnect's snapshot puts the own player back where the room holds it: the frames its client
// sent on its own course while the link was down are dropped, not refused, and those from the
// snapshot's place on are taken.
TEST(BattleRoomScript, AReconnectsSnapshotPlacesTheOwnPlayerAgain) {
    const RoomMap map = DuelMap();
    BattleScript room(map, DuelOptions(10, 60));
    RoomRecorder out;
    room.Start(0.0f);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({0, 0, 0.2f}), 0.1f, out);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({6, 0, 0.2f}), 0.2f, out);
    EXPECT_EQ(room.checks().movesRefused(), 1) << "a jump of metres without a reconnect";
    room.Rejoined(0.5f);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({6, 0, 0.2f}), 0.55f, out);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({6.2f, 0, 0.2f}), 0.6f, out);
    EXPECT_EQ(room.checks().movesRefused(), 1);
    EXPECT_FLOAT_EQ(room.PositionOf(kOwn)->x, 0.0f);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({0.1f, 0, 0.2f}), 0.7f, out);
    EXPECT_FLOAT_EQ(room.PositionOf(kOwn)->x, 0.1f);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({6.1f, 0, 0.2f}), 0.8f, out);
    EXPECT_EQ(room.checks().movesRefused(), 2) << "held to its speed again once heard from its place";
}

TEST(BattleRoomScript, AWeaponSwitchToACarriedGunIsAnsweredAndItsShotsNameIt) {
    const RoomMap map = DuelMap();
    BattleScript room(map, DuelOptions(10, 60));
    RoomRecorder out;
    room.Start(0.0f);
    const auto switchTo = [&](std::int32_t gun, float time) {
        message::CSP_ChangeWeapon change;
        change.set_weaponkey(gun);
        room.OnClient(room_ids::CSP_ChangeWeapon, RoomBytes(change), time, out);
    };
    switchTo(kRoomSniper, 0.5f);  // not carried: nothing changes
    switchTo(kRoomPistol, 1.0f);
    const auto answers = out.All<message::SCP_ChangeWeapon>(room_ids::SCP_ChangeWeapon);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].useweaponkey(), kRoomPistol);
    EXPECT_EQ(answers[0].otherweaponkey(), kRoomRifle);
    room.OnClient(room_ids::CSP_FireSync, OwnShot(1.5f, {0, 0, 0}, 2, {0, 0, 10}, kRoomRifle), 1.5f, out);
    room.OnClient(room_ids::CSP_FireSync, OwnShot(2.0f, {0, 0, 0}, 2, {0, 0, 10}, kRoomPistol), 2.0f, out);
    EXPECT_EQ(room.hitsRefused(), 1);
    EXPECT_EQ(room.hitsAccepted(), 1);
}

// Back as another hero, the own player holds the gun of its new kit, not the handed one it died
// with: the room takes that gun's shots, and refuses the old one's.
TEST(BattleRoomScript, AHeroChangeBringsTheOwnPlayerBackWithItsKitsGun) {
    const RoomMap map = DuelMap();
    BattleScript room(map, DuelOptions(10, 120, true));
    RoomRecorder out;
    room.Start(0.0f);
    room.HandOwnGun(kRoomSniper);
    float t = 0;
    for (; room.LifeOf(kOwn) > 0 && t < 90.0f; t += 1.0f / 30) {
        room.Step(t, out);
    }
    ASSERT_EQ(room.LifeOf(kOwn), 0) << "the other never killed the own player";
    message::ChangeProfessionInfo hero;
    hero.set_useweaponid(kRoomRifle);
    ASSERT_TRUE(room.ReviveOwnAs(hero, t, out));
    const RoomPoint own = *room.PositionOf(kOwn);
    const int refusedBefore = room.checks().shotsRefused();
    room.OnClient(room_ids::CSP_FireSync, OwnShot(t + 0.5f, own, 2, *room.PositionOf(2), kRoomRifle),
                  t + 0.5f, out);
    EXPECT_EQ(room.checks().shotsRefused(), refusedBefore) << "the kit's rifle";
    room.OnClient(room_ids::CSP_FireSync, OwnShot(t + 2.0f, own, 2, *room.PositionOf(2), kRoomSniper),
                  t + 2.0f, out);
    EXPECT_EQ(room.checks().shotsRefused(), refusedBefore + 1) << "the sniper went with the old hero";
}

TEST(BattleRoomScript, AKillIsScoredAndTheRoomEndsAtTheRuleScore) {
    const RoomMap map = DuelMap();
    BattleScript room(map, DuelOptions(2, 60));
    RoomRecorder out;
    room.Start(0.0f);

    float time = KillTheOther(room, out, 1.0f);
    EXPECT_EQ(room.LifeOf(2), 0);
    EXPECT_EQ(room.Score(1), 1);
    const auto kills = out.All<message::SCP_PlayerKillInfo>(room_ids::SCP_PlayerKillInfo);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].fireplayerid(), kOwn);
    EXPECT_EQ(kills[0].killedplayerid(), 2);
    // Hits on the dead are refused; it comes back at its spawn after the revive time.
    room.OnClient(room_ids::CSP_FireSync, OwnShot(time, {0, 0, 0}, 2, {0, 0, 10}), time, out);
    EXPECT_EQ(room.hitsRefused(), 1);
    room.Step(time + 3.1f, out);
    EXPECT_EQ(room.LifeOf(2), BattleScript::kLife);
    EXPECT_FALSE(room.over());

    time = KillTheOther(room, out, time + 3.2f);
    room.Step(time, out);
    EXPECT_EQ(out.Count(room_ids::SCP_RoomOver), 1);
    // The result follows a second later; the own player's last move frame in between is counted.
    EXPECT_FALSE(room.over());
    EXPECT_EQ(out.Count(room_ids::SCP_BattleResult), 0);
    room.OnClient(room_ids::CSP_MoveSync, OwnMove({0, 0, 0}), time + 0.5f, out);
    EXPECT_EQ(room.movesAfterEnd(), 1);
    room.Step(time + 1.1f, out);
    ASSERT_TRUE(room.over());
    const auto results = out.All<message::SCP_BattleResult>(room_ids::SCP_BattleResult);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].resulttype(), 2);
    EXPECT_EQ(results[0].winteam(), 1);
    const RoomEnd& end = *room.end();
    EXPECT_EQ(end.winTeam, 1);
    ASSERT_EQ(end.players.size(), 2u);
    EXPECT_EQ(end.players[0].kills, 2);
    EXPECT_EQ(end.players[1].deaths, 2);
    // Nothing more happens in an ended room.
    room.OnClient(room_ids::CSP_FireSync, OwnShot(time + 1, {0, 0, 0}, 2, {0, 0, 10}), time + 1, out);
    room.Step(time + 10, out);
    EXPECT_EQ(out.Count(room_ids::SCP_RoomOver), 1);
    EXPECT_EQ(room.shots(), 9);
}

// With downs on, the own player's killing blow near it takes the other down (near-death, no
// death yet); the execution the own player asks for then kills it, credited to the own player.
TEST(BattleRoomScript, ABlowNearTheOwnPlayerDownsAndItsExecutionKills) {
    const RoomMap map = DuelMap();
    BattleScript::Options options = DuelOptions(10, 60);
    options.downs = true;
    BattleScript room(map, options);
    RoomRecorder out;
    room.Start(0.0f);
    const float time = KillTheOther(room, out, 1.0f);
    EXPECT_GT(room.LifeOf(2), 0);
    EXPECT_EQ(out.Count(room_ids::SCP_PlayerDead), 0);
    const auto states = out.All<message::SCP_PlayerStatusUpdate>(room_ids::SCP_PlayerStatusUpdate);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().state(), message::CustomEnum::state_neardeath);
    message::CSP_ExecutePlayer execute;
    execute.set_targetplayerid(2);
    EXPECT_TRUE(room.OnClient(room_ids::CSP_ExecutePlayer, RoomBytes(execute), time, out));
    room.Step(time + 0.1f, out);
    EXPECT_EQ(room.LifeOf(2), 0);
    const auto deaths = out.All<message::SCP_PlayerDead>(room_ids::SCP_PlayerDead);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].fireplayeruuid(), kOwn);
    EXPECT_EQ(room.Score(1), 1);
    EXPECT_EQ(room.executions(), 1);
}

TEST(BattleRoomScript, ADeathLeavesASupplyThatTheFirstPlayerInReachTakes) {
    const RoomMap map = DuelMap();
    BattleScript room(map, DuelOptions(10, 60));
    RoomRecorder out;
    room.Start(0.0f);
    // The other player hurt first, then killed where it stands: its box lies at 10 m.
    const float time = KillTheOther(room, out, 1.0f);
    ASSERT_EQ(out.Count(room_ids::SCP_ItemDropped), 1);
    room.Step(time, out);
    EXPECT_EQ(out.Count(room_ids::SCP_ItemDropDelete), 0);
    // The own player walks there (7 m/s) and takes it.
    float t = time;
    for (float z = 0.5f; z <= 10.0f; z += 0.5f) {
        t += 0.1f;
        room.OnClient(room_ids::CSP_MoveSync, OwnMove({0, 0, z}), t, out);
        room.Step(t, out);
    }
    EXPECT_EQ(room.checks().movesRefused(), 0);
    const auto taken = out.All<message::SCP_ItemDropDelete>(room_ids::SCP_ItemDropDelete);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].playerid(), kOwn);
    EXPECT_EQ(room.pickups(), 1);
}

TEST(BattleRoomScript, TheRoomEndsAtTheRuleTimeButNeverWhenEndless) {
    const RoomMap map = DuelMap();
    BattleScript timed(map, DuelOptions(10, 30));
    BattleScript endless(map, DuelOptions(1, 30, true));
    RoomRecorder timedOut;
    RoomRecorder endlessOut;
    timed.Start(5.0f);
    endless.Start(5.0f);
    KillTheOther(timed, timedOut, 6.0f);
    KillTheOther(endless, endlessOut, 6.0f);
    for (float t = 5.0f; t < 34.9f; t += 0.1f) {
        timed.Step(t, timedOut);
    }
    EXPECT_FALSE(timed.over());
    for (float t = 5.0f; t < 300.0f; t += 0.1f) {
        timed.Step(t, timedOut);
        endless.Step(t, endlessOut);
    }
    ASSERT_TRUE(timed.over());
    EXPECT_NEAR(timed.end()->seconds, 30.0f, 0.2f);
    EXPECT_EQ(timedOut.Count(room_ids::SCP_RoomOver), 1);
    // Past its score and its time, still open.
    EXPECT_FALSE(endless.over());
    EXPECT_EQ(endlessOut.Count(room_ids::SCP_RoomOver), 0);
    EXPECT_GE(endless.Score(1), 1);
}

// A game mode's room: its kills leave the scores to the mode's statuses, and it ends at the mode's
// limit with the mode's winner even against the kills; with no kill limit a kill never ends it.
TEST(BattleRoomScript, AModesRoomEndsAtTheModesLimitWithTheModesWinner) {
    const RoomMap map = DuelMap();
    bool modeOver = false;
    BattleScript::Options options = DuelOptions(0, 60);
    options.modeWinTeam = [] { return 2; };
    options.modeOver = [&modeOver] { return modeOver; };
    BattleScript room(map, options);
    RoomRecorder out;
    room.Start(0.0f);
    float time = KillTheOther(room, out, 1.0f);
    room.Step(time + 3.1f, out);
    time = KillTheOther(room, out, time + 3.2f);
    room.Step(time, out);
    EXPECT_EQ(room.Score(1), 2);
    EXPECT_FALSE(room.over()) << "no kill limit";
    EXPECT_EQ(out.Count(room_ids::SCP_RoomStatusUpdate), 0) << "the mode's statuses carry the scores";
    modeOver = true;
    room.Step(time + 0.1f, out);
    room.Step(time + 1.2f, out);
    ASSERT_TRUE(room.over());
    const auto results = out.All<message::SCP_BattleResult>(room_ids::SCP_BattleResult);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].winteam(), 2);
    EXPECT_EQ(room.end()->winTeam, 2);
}

TEST(ModeScripts, AFoughtModesWinnerIsTheAttackersOnceEverySiteFellElseTheScoreThenTheKills) {
    using Camp = message::CustomEnum;
    struct Case {
        const char* what;
        std::vector<Camp::CampEnum> sites;  // none: not the attack-defence mode
        int scoreA, scoreB, killsA, killsB, winner;
    };
    const Case cases[] = {
        {"the higher score", {}, 35, 10, 2, 9, 1},
        {"the other's higher score", {}, 0, 10, 5, 0, 2},
        {"even scores: the kills", {}, 10, 10, 3, 4, 2},
        {"all even: a draw", {}, 0, 0, 3, 3, 0},
        {"a site still held: the defenders", {Camp::teamB, Camp::teamA}, 0, 50, 0, 9, 1},
        {"every site fallen: the attackers", {Camp::teamB, Camp::teamB}, 50, 0, 9, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        message::BattleModeInfo last;
        last.set_teamascore(c.scoreA);
        last.set_teambscore(c.scoreB);
        if (!c.sites.empty()) {
            last.mutable_atkdefmodeinfo()->set_defteam(Camp::teamA);
            for (const auto site : c.sites) {
                last.mutable_atkdefmodeinfo()->add_areateam(site);
            }
        }
        EXPECT_EQ(ModeWinTeam(last, c.killsA, c.killsB), c.winner);
    }
}

TEST(BattleRoomScript, ThePlayersWalkTheFightMapAndFightTheOwnPlayer) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->mapId, QuickBattleRule().mapId);
    EXPECT_FALSE(map->cover.empty());
    BattleScript room(*map, {});
    ASSERT_EQ(room.Seats().size(), static_cast<std::size_t>(QuickBattleRule().teamSize * 2));
    RoomRecorder out;
    room.Start(0.0f);
    std::map<std::int32_t, RoomPoint> spawns;
    for (const auto& seat : room.Seats()) {
        spawns[seat.playerId] = seat.spawn;
    }
    bool walked = false;
    for (float t = 0; t < 90.0f && !room.over(); t += 1.0f / 30) {
        room.Step(t, out);
        for (const auto& seat : room.Seats()) {
            walked = walked || RoomDistance(*room.PositionOf(seat.playerId), spawns[seat.playerId]) > 5.0f;
        }
    }
    EXPECT_TRUE(walked);
    // The client's hits are checked against where the room has its players now.
    for (const auto& seat : room.Seats()) {
        const auto checked = room.checks().PositionOf(seat.playerId);
        ASSERT_TRUE(checked.has_value());
        EXPECT_LT(RoomDistance(*checked, *room.PositionOf(seat.playerId)), 0.01f) << seat.name;
    }
    // The own player stood still at its spawn and was shot down; the others killed each other too,
    // and the room ended by its rule.
    const auto deaths = out.All<message::SCP_PlayerDead>(room_ids::SCP_PlayerDead);
    EXPECT_TRUE(
        std::any_of(deaths.begin(), deaths.end(), [](const auto& d) { return d.playeruuid() == kOwn; }));
    EXPECT_TRUE(
        std::any_of(deaths.begin(), deaths.end(), [](const auto& d) { return d.playeruuid() != kOwn; }));
    EXPECT_GT(out.Count(room_ids::SCP_MoveSync), 100);
    ASSERT_TRUE(room.over());
    EXPECT_EQ(out.Count(room_ids::SCP_BattleResult), 1);
}

// The client numbers the objects it summons itself from the own player's id on (the id + 1 to
// + 9999) and finds players and objects by id in one list: every id the room hands out, its
// players', its objects' and its drops', keeps out of that span, and no object takes a player's id.
TEST(BattleRoomScript, NoIdTheRoomHandsOutIsOneTheOwnClientNumbersItsObjectsWith) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    BattleScript room(*map, {});
    RoomRecorder out;
    room.Start(0.0f);
    for (float t = 0; t < 120.0f && !room.over(); t += 1.0f / 30) {
        room.Step(t, out);
    }
    const auto ownSpan = [](std::int32_t id) { return id > kOwn && id <= kOwn + 9999; };
    std::vector<std::int32_t> players;
    for (const auto& seat : room.Seats()) {
        players.push_back(seat.playerId);
    }
    std::vector<std::int32_t> objects;
    for (const auto& made : out.All<message::SCP_SummonedCreate>(room_ids::SCP_SummonedCreate)) {
        objects.push_back(made.motioninfo().uid());
    }
    for (const auto& rocket : out.All<message::SCP_RpgFire>(room_ids::SCP_RpgFire)) {
        objects.push_back(rocket.motioninfo().uid());
    }
    // The others' fire bombs come as their slot uses.
    for (const auto& use : out.All<message::SCP_UseSlot>(room_ids::SCP_UseSlot)) {
        if (use.has_motioninfo()) {
            objects.push_back(use.motioninfo().uid());
        }
    }
    std::vector<std::int32_t> drops;
    for (const auto& dropped : out.All<message::SCP_ItemDropped>(room_ids::SCP_ItemDropped)) {
        drops.push_back(dropped.dropid());
    }
    ASSERT_FALSE(objects.empty());
    ASSERT_FALSE(drops.empty());
    EXPECT_EQ(std::count(players.begin(), players.end(), kOwn), 1);
    for (const auto& [kind, ids] : {std::pair{"player", players}, {"object", objects}, {"drop", drops}}) {
        for (const std::int32_t id : ids) {
            EXPECT_FALSE(ownSpan(id)) << kind << " " << id;
            if (std::string_view(kind) != "player") {
                EXPECT_EQ(std::count(players.begin(), players.end(), id), 0) << kind << " " << id;
            }
        }
    }
}

// Every box the client's yard stands on, as its scene's templates place it (nothing in them is
// turned or scaled): where it rises above the floor, the room must have it as cover, or the room
// judges shots through walls the client's players cannot see through.
void YardBoxes(const nlohmann::json& object, RoomPoint at, std::vector<RoomBox>& boxes) {
    if (const auto place = object.find("transform");
        place != object.end() && place->contains("localPosition")) {
        const auto& p = (*place)["localPosition"];
        at = {at.x + p[0].get<float>(), at.y + p[1].get<float>(), at.z + p[2].get<float>()};
    }
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", std::string()) != "BoxCollider") {
            continue;
        }
        const auto fields = component.value("fields", nlohmann::json::object());
        const auto size = fields.value("size", nlohmann::json::array({1, 1, 1}));
        const auto centre = fields.value("center", nlohmann::json::array({0, 0, 0}));
        const RoomPoint c{at.x + centre[0].get<float>(), at.y + centre[1].get<float>(),
                          at.z + centre[2].get<float>()};
        const RoomPoint half{size[0].get<float>() / 2, size[1].get<float>() / 2, size[2].get<float>() / 2};
        boxes.push_back(
            {{c.x - half.x, c.y - half.y, c.z - half.z}, {c.x + half.x, c.y + half.y, c.z + half.z}});
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        YardBoxes(child, at, boxes);
    }
}

TEST(BattleRoomContent, TheRoomHasEveryBoxOfTheClientsYardThatRisesAboveTheFloorAsCover) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    std::ifstream scene(std::string(KESTROW_CONTENT_SOURCE_DIR) + "/Scenes/Map_Yard.json");
    ASSERT_TRUE(scene.good());
    std::vector<RoomBox> boxes;
    const auto roots = nlohmann::json::parse(scene)["roots"];
    for (const auto& root : roots) {
        std::ifstream part(std::string(KESTROW_CONTENT_SOURCE_DIR) + "/" + root.get<std::string>() + ".json");
        ASSERT_TRUE(part.good()) << root;
        const auto templ = nlohmann::json::parse(part);
        YardBoxes(templ["root"], {}, boxes);
    }
    int rising = 0;
    for (const RoomBox& box : boxes) {
        if (box.max.y < 0.5f) {
            continue;
        }
        ++rising;
        const auto same = [&](const RoomBox& cover) {
            return RoomDistance(cover.min, box.min) < 0.01f && RoomDistance(cover.max, box.max) < 0.01f;
        };
        EXPECT_TRUE(std::any_of(map->cover.begin(), map->cover.end(), same))
            << "no cover at " << box.min.x << " " << box.min.y << " " << box.min.z;
    }
    EXPECT_EQ(static_cast<std::size_t>(rising), map->cover.size());
}

class RoomNullSink final : public RoomPacketSink {
public:
    void Send(int, const google::protobuf::Message&) override { ++sent; }
    int sent = 0;
};

// The benchmarks drive ten players through the room's steps: once warm, a step allocates nothing.
TEST(BattleRoomScript, ASteadyStepOfTenPlayersAllocatesNothing) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    BattleScript::Options options;
    options.players = 10;
    options.endless = true;
    BattleScript room(*map, options);
    RoomNullSink out;
    room.Start(0.0f);
    float t = 0;
    for (; t < 40.0f; t += 1.0f / 30) {
        room.Step(t, out);
    }
    ASSERT_GT(room.Score(1) + room.Score(2), 0);
    const int before = out.sent;
    AllocationCounter counter;
    for (; t < 70.0f; t += 1.0f / 30) {
        room.Step(t, out);
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(out.sent, before + 300);
}

// --- the content the room mirrors ---

nlohmann::json RoomContentTable(const char* name) {
    std::ifstream in(std::string(KESTROW_CONTENT_SOURCE_DIR) + "/tables/" + name + ".json");
    const nlohmann::json table = nlohmann::json::parse(in);
    // Rows are objects or arrays in column order.
    std::vector<std::string> columns;
    for (const auto& column : table["columns"]) {
        const std::string text = column.get<std::string>();
        columns.push_back(text.substr(0, text.find(':')));
    }
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : table["rows"]) {
        if (row.is_object()) {
            rows.push_back(row);
            continue;
        }
        nlohmann::json named;
        for (std::size_t i = 0; i < row.size() && i < columns.size(); ++i) {
            named[columns[i]] = row[i];
        }
        rows.push_back(named);
    }
    return rows;
}

nlohmann::json RoomContentRow(const nlohmann::json& rows, int id) {
    for (const auto& row : rows) {
        if (row.value("id", 0) == id) {
            return row;
        }
    }
    return {};
}

// The hall's result ranks the room's players under the names the room gives them in its joins
// and kill feed: both servers take them from one list.
TEST(BattleRoomScript, TheHallsResultNamesTheRoomsPlayersAsTheRoomDoes) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    BattleScript room(*map, {});
    RoomEnd end;
    end.winTeam = 1;
    std::map<std::int64_t, std::string> roomNames;
    constexpr std::int64_t kPlayerUid = 4242;
    for (const auto& seat : room.Seats()) {
        end.players.push_back({seat.playerId, seat.team, 1, 1, 100});
        roomNames[seat.playerId == BattleScript::kOwnPlayerId ? kPlayerUid : 100000 + seat.playerId] =
            seat.name;
    }
    HallTestServer hall;
    const auto result = hall.BattleResultFor(kPlayerUid, message::GlobalConst::SEASON_MODE, end);
    std::map<std::int64_t, std::string> hallNames;
    for (const auto& team : result.battleresultscore().teamscore()) {
        for (const auto& row : team.playerscores()) {
            hallNames[row.playeruid()] = row.playername();
        }
    }
    EXPECT_EQ(hallNames, roomNames);
    EXPECT_EQ(roomNames[kPlayerUid], "Loopback");
    EXPECT_EQ(roomNames[100000 + 2], "Harrow");
}

TEST(BattleRoomContent, TheRoomsGunsAndRuleAreTheSampleContents) {
    const auto data = RoomContentTable("TableGunData");
    const auto guns = RoomContentTable("TableGun");
    const auto levels = RoomContentTable("TableGunLevel");
    for (const RoomGun& gun : RoomGuns()) {
        SCOPED_TRACE(std::string(gun.name));
        const auto row = RoomContentRow(data, gun.id);
        ASSERT_FALSE(row.is_null());
        EXPECT_EQ(row["name"].get<std::string>(), gun.name);
        EXPECT_FLOAT_EQ(row["fireRate"].get<float>(), gun.shotsPerMinute);
        EXPECT_FLOAT_EQ(row["maxAimLength"].get<float>(), gun.range);
        EXPECT_EQ(row["magazineCapacity"].get<int>(), gun.magazine);
        EXPECT_FLOAT_EQ(row["rechargeCd"].get<float>(), gun.reloadSeconds);
        EXPECT_EQ(row["oneShotBulletNumber"].get<int>(), gun.pellets);
        EXPECT_FLOAT_EQ(RoomContentRow(guns, gun.id)["rushMaxMoveSpeed"].get<float>(), gun.runSpeed);
        const auto level = RoomContentRow(levels, 1);
        EXPECT_EQ(level["gunLevelGroupId"].get<int>(), row["gunLevelGroupId"].get<int>());
        EXPECT_FLOAT_EQ(level["attack"].get<float>() * 1000.0f, static_cast<float>(gun.damage));
    }
    const BattleRoomRule& rule = QuickBattleRule();
    const auto row = RoomContentRow(RoomContentTable("TableRoomRule"), rule.ruleId);
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(row["mapID"].get<int>(), rule.mapId);
    EXPECT_EQ(row["modeID"].get<int>(), rule.roomType);
    EXPECT_EQ(row["teamSize"].get<int>(), rule.teamSize);
    EXPECT_EQ(row["maxKills"].get<int>(), rule.scoreToWin);
    EXPECT_FLOAT_EQ(row["time"].get<float>(), rule.seconds);
    EXPECT_EQ(RoomContentRow(RoomContentTable("TableMap"), rule.mapId)["name"].get<std::string>(),
              "Map_Yard");
}

// Each mode's fought room names a rule the client finds by its map and mode (else it refuses the
// battle start), on a map whose scene the client loads.
TEST(BattleRoomContent, EachFoughtModesRuleAndMapAreTheSampleContents) {
    const auto rules = RoomContentTable("TableRoomRule");
    const auto maps = RoomContentTable("TableMap");
    for (const ModeScript& mode : ModeScripts()) {
        SCOPED_TRACE(std::string(mode.name));
        const auto row = RoomContentRow(rules, mode.fight.ruleId);
        ASSERT_FALSE(row.is_null());
        EXPECT_EQ(row["mapID"].get<int>(), mode.fight.mapId);
        EXPECT_EQ(row["modeID"].get<int>(), mode.gameMode);
        EXPECT_FLOAT_EQ(row["time"].get<float>(), mode.fight.seconds);
        EXPECT_EQ(row.value("maxKills", 0), mode.fight.killsToWin);
        int sameMapAndMode = 0;
        for (const auto& other : rules) {
            sameMapAndMode += other["mapID"] == row["mapID"] && other["modeID"] == row["modeID"] ? 1 : 0;
        }
        EXPECT_EQ(sameMapAndMode, 1) << "one rule for the map and mode";
        const auto map = RoomContentRow(maps, mode.fight.mapId);
        ASSERT_FALSE(map.is_null());
        std::ifstream scene(std::string(KESTROW_CONTENT_SOURCE_DIR) + "/Scenes/" +
                            map["name"].get<std::string>() + ".json");
        ASSERT_TRUE(scene.good());
        // The room fights on the yard's ground: every fought map is built on it.
        const auto roots = nlohmann::json::parse(scene)["roots"];
        EXPECT_NE(std::find(roots.begin(), roots.end(), "Scenes/Map_Yard/Spawns"), roots.end());
    }
}

}  // namespace
}  // namespace kestrow::testing
