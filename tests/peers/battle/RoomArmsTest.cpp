// The battle room's weapons: the guns it hands the own player and when, again after a hero change,
// its rockets' flight and blast (the first wall, body or the end of the flight; enemies in reach
// hurt and staggered, mates spared), the ammunition box's rounds, and the room taking a switch to a handed
// gun only once it was handed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CSP_ChangeWeapon.pb.h"
#include "CSP_RpgFire.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_PlayerAddBullet.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomArms.h"

namespace kestrow::testing {
namespace {

namespace ids = ::kestrow::protocol::ids;

class RoomArmsRecord final : public RoomPacketSink {
public:
    void Send(int msgType, const google::protobuf::Message& body) override {
        sent.emplace_back(msgType, body.SerializeAsString());
    }
    template <class M>
    std::vector<M> All(int msgType) const {
        std::vector<M> out;
        for (const auto& [id, bytes] : sent) {
            if (id == msgType) {
                out.emplace_back().ParseFromString(bytes);
            }
        }
        return out;
    }
    std::vector<std::pair<int, std::string>> sent;
};

std::vector<std::uint8_t> RoomArmsBytes(const google::protobuf::Message& body) {
    const std::string bytes = body.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

// The own player at the origin, a mate (3) and an enemy (2) down the +Z line.
constexpr std::int32_t kArmsOwn = BattleScript::kOwnPlayerId;

struct RoomArmsFixture {
    std::vector<RoomArms::Body> bodies{
        {kArmsOwn, 1, {0, 0, 0}, true}, {3, 1, {0, 0, 20}, true}, {2, 2, {0, 0, 21}, true}};
    std::vector<std::pair<std::int32_t, std::int32_t>> hurt;
    std::vector<std::pair<std::int32_t, float>> staggered;
    std::vector<std::string> notices;

    RoomArms Make(std::vector<RoomBox> cover = {}) {
        RoomArms::Hooks hooks;
        hooks.bodies = [this](std::vector<RoomArms::Body>& into) { into = bodies; };
        hooks.hurt = [this](std::int32_t, std::int32_t victim, std::int32_t damage, float, RoomPacketSink&) {
            hurt.emplace_back(victim, damage);
        };
        hooks.staggered = [this](std::int32_t victim, float until) { staggered.emplace_back(victim, until); };
        hooks.notice = [this](const std::string& line) { notices.push_back(line); };
        return RoomArms(kArmsOwn, std::move(cover), std::move(hooks));
    }
};

// The room's clock from `from` to `to`, thirty steps a second.
void RoomArmsRun(RoomArms& arms, float from, float to, RoomPacketSink& out) {
    for (float t = from; t <= to; t += 1.0f / 30) {
        arms.Step(t, out);
    }
}

TEST(RoomArms, TheGunsAreHandedInTheirOrderHalfLoaded) {
    RoomArmsFixture fixture;
    RoomArms arms = fixture.Make();
    RoomArmsRecord out;
    arms.Start(10.0f);
    RoomArmsRun(arms, 10.0f, 14.9f, out);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_FALSE(arms.Granted(RoomArms::kShotgun));
    RoomArmsRun(arms, 15.0f, 40.0f, out);
    const auto changes = out.All<message::SCP_ChangeWeapon>(ids::SCP_ChangeWeapon);
    ASSERT_EQ(changes.size(), 3u);
    const std::int32_t order[] = {RoomArms::kShotgun, RoomArms::kLauncher, RoomArms::kSniper};
    const std::int32_t rounds[] = {3, 1, 5};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(changes[i].playerid(), kArmsOwn);
        EXPECT_EQ(changes[i].changetype(), message::CustomEnum::weapon_add);
        EXPECT_EQ(changes[i].newweaponinfo().weaponid(), order[i]);
        EXPECT_EQ(changes[i].newweaponinfo().weaponbulletnum(), rounds[i]);
        EXPECT_EQ(changes[i].newweaponinfo().magazinecapacity(), FindRoomGun(order[i])->magazine);
        EXPECT_TRUE(arms.Granted(order[i]));
    }
}

// A hero change drops the handed guns with the old hero: those handed so far come again, once,
// with the room's next step; nothing before anything was handed.
TEST(RoomArms, AHeroChangeGetsTheHandedGunsAgainOnce) {
    RoomArmsFixture fixture;
    RoomArms arms = fixture.Make();
    RoomArmsRecord out;
    arms.Start(10.0f);
    arms.Rearm(12.0f);
    RoomArmsRun(arms, 10.0f, 14.9f, out);
    EXPECT_TRUE(out.sent.empty());
    // The shotgun and the launcher are out at 22 s; the hero changes at 24 s.
    RoomArmsRun(arms, 15.0f, 23.9f, out);
    out.sent.clear();
    arms.Rearm(24.0f);
    RoomArmsRun(arms, 24.0f, 26.9f, out);
    const auto again = out.All<message::SCP_ChangeWeapon>(ids::SCP_ChangeWeapon);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].newweaponinfo().weaponid(), RoomArms::kShotgun);
    EXPECT_EQ(again[1].newweaponinfo().weaponid(), RoomArms::kLauncher);
    EXPECT_EQ(again[1].changetype(), message::CustomEnum::weapon_add);
    // The sniper still comes at its time, and only once.
    RoomArmsRun(arms, 27.0f, 40.0f, out);
    const auto all = out.All<message::SCP_ChangeWeapon>(ids::SCP_ChangeWeapon);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].newweaponinfo().weaponid(), RoomArms::kSniper);
}

// One rocket launched from the own player's eye along `velocity`: where and when it blows up,
// and whom it hurts.
TEST(RoomArms, ARocketBlowsUpOnItsFirstStopAndHurtsTheEnemiesInReach) {
    struct Case {
        const char* name;
        RoomPoint velocity;
        std::vector<RoomBox> cover;
        float blastBefore;  // seconds after the launch
        float blastAfter;
        std::vector<std::int32_t> hurt;
    };
    const std::vector<Case> cases = {
        // Past the mate (a step aside) onto the enemy: the blast spares the mate standing in it.
        {"at the enemy", {0.08f, 0, 40}, {}, 0.6f, 0.45f, {2}},
        {"into a wall before them", {0, 0, 40}, {RoomBox{{-2, 0, 9}, {2, 3, 10}}}, 0.3f, 0.15f, {}},
        {"into the sky",
         {0, 40, 0},
         {},
         RoomArms::kRocketSeconds + 0.1f,
         RoomArms::kRocketSeconds - 0.1f,
         {}},
        {"into the ground", {0, -40, 0}, {}, 0.1f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomArmsFixture fixture;
        fixture.bodies[1].at = {0.6f, 0, 20};  // the mate a step aside, inside the blast
        RoomArms arms = fixture.Make(c.cover);
        RoomArmsRecord out;
        arms.Start(0.0f);
        RoomArmsRun(arms, 0.0f, 20.0f, out);  // every gun handed over
        message::CSP_RpgFire fire;
        fire.set_servertime(20.0f);
        auto& motion = *fire.mutable_motioninfo();
        motion.set_id(RoomArms::kRocketKind);
        motion.set_uid(77);
        motion.set_ownerplayeruid(kArmsOwn);
        motion.mutable_startposition()->set_y(1.5f);
        motion.mutable_startvelocity()->set_x(c.velocity.x);
        motion.mutable_startvelocity()->set_y(c.velocity.y);
        motion.mutable_startvelocity()->set_z(c.velocity.z);
        out.sent.clear();
        ASSERT_TRUE(arms.OnClient(ids::CSP_RpgFire, RoomArmsBytes(fire), 20.0f, out));
        const auto played = out.All<message::SCP_RpgFire>(ids::SCP_RpgFire);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].weaponid(), RoomArms::kLauncher);
        EXPECT_EQ(played[0].motioninfo().uid(), 77);
        RoomArmsRun(arms, 20.0f, 20.0f + c.blastAfter, out);
        EXPECT_TRUE(out.All<message::SCP_SummonedExplode>(ids::SCP_SummonedExplode).empty()) << "too early";
        RoomArmsRun(arms, 20.0f + c.blastAfter + 1.0f / 30, 20.0f + c.blastBefore, out);
        const auto blasts = out.All<message::SCP_SummonedExplode>(ids::SCP_SummonedExplode);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(blasts[0].motionuid(), 77);
        EXPECT_EQ(blasts[0].motiontableid(), RoomArms::kRocketKind);
        std::vector<std::int32_t> listed;
        for (const auto& entry : blasts[0].damageinfolist()) {
            listed.push_back(entry.objectuid());
        }
        EXPECT_EQ(listed, c.hurt);
        std::vector<std::int32_t> hurt;
        for (const auto& [victim, damage] : fixture.hurt) {
            hurt.push_back(victim);
            EXPECT_EQ(damage, RoomArms::kBlastDamage);
        }
        EXPECT_EQ(hurt, c.hurt);
        // Each player the blast reached is staggered by the rocket's owner for the concussion's time.
        std::vector<std::int32_t> staggeredIds;
        for (const auto& buff : out.All<message::SCP_SkillSynchronization>(ids::SCP_SkillSynchronization)) {
            EXPECT_EQ(buff.buffid(), RoomArms::kStaggerBuff);
            EXPECT_EQ(buff.castplayerid(), kArmsOwn);
            EXPECT_EQ(buff.lasttime(), RoomArms::kStaggerMillis);
            staggeredIds.push_back(buff.targetplayerid());
        }
        EXPECT_EQ(staggeredIds, c.hurt);
        ASSERT_EQ(fixture.staggered.size(), c.hurt.size());
        for (const auto& [victim, until] : fixture.staggered) {
            EXPECT_NEAR(until, blasts[0].servertime() + RoomArms::kStaggerMillis * 0.001f, 1e-3f) << victim;
        }
        // Gone once blown up.
        RoomArmsRun(arms, 20.0f + c.blastBefore, 25.0f, out);
        EXPECT_EQ(out.All<message::SCP_SummonedExplode>(ids::SCP_SummonedExplode).size(), 1u);
    }
}

// An enemy's rocket: every client hears its launch with its owner and the launcher, and its blast
// hurts the own player it flies at, never the owner's own side.
TEST(RoomArms, AnEnemysRocketIsHeardAsItsOwnersAndHurtsTheOtherSide) {
    RoomArmsFixture fixture;
    fixture.bodies[1].at = {6, 0, 20};                     // the own mate out of the way
    fixture.bodies.push_back({4, 2, {0.5f, 0, 1}, true});  // the enemy's mate beside the own player
    RoomArms arms = fixture.Make();
    RoomArmsRecord out;
    arms.Start(0.0f);
    arms.LaunchFor(2, {0, 1.7f, 21}, {0, 1.2f, 0}, 1.0f, out);
    const auto played = out.All<message::SCP_RpgFire>(ids::SCP_RpgFire);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].weaponid(), RoomArms::kLauncher);
    EXPECT_EQ(played[0].motioninfo().ownerplayeruid(), 2);
    EXPECT_EQ(played[0].motioninfo().type(), message::CustomEnum::motion_type_straightLine);
    EXPECT_LT(played[0].motioninfo().startvelocity().z(), 0.0f) << "toward the own player";
    RoomArmsRun(arms, 1.0f, 3.0f, out);
    const auto blasts = out.All<message::SCP_SummonedExplode>(ids::SCP_SummonedExplode);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].triggerplayeruid(), 2);
    ASSERT_EQ(fixture.hurt.size(), 1u);
    EXPECT_EQ(fixture.hurt[0].first, kArmsOwn);
    // The blast staggers the own player it reached.
    const auto staggers = out.All<message::SCP_SkillSynchronization>(ids::SCP_SkillSynchronization);
    ASSERT_EQ(staggers.size(), 1u);
    EXPECT_EQ(staggers[0].buffid(), RoomArms::kStaggerBuff);
    EXPECT_EQ(staggers[0].targetplayerid(), kArmsOwn);
    EXPECT_EQ(staggers[0].castplayerid(), 2);
    EXPECT_EQ(arms.othersRockets(), 1);
    EXPECT_EQ(arms.rockets(), 0) << "the own player's count stays its own";
}

TEST(RoomArms, ARocketWithoutALauncherOrAMotionIsRefused) {
    RoomArmsFixture fixture;
    RoomArms arms = fixture.Make();
    RoomArmsRecord out;
    arms.Start(0.0f);
    message::CSP_RpgFire fire;
    fire.mutable_motioninfo()->set_uid(5);
    EXPECT_TRUE(arms.OnClient(ids::CSP_RpgFire, RoomArmsBytes(fire), 1.0f, out));
    RoomArmsRun(arms, 0.0f, 20.0f, out);
    const std::vector<std::uint8_t> garbage{0xff, 0xff, 0xff};
    EXPECT_TRUE(arms.OnClient(ids::CSP_RpgFire, garbage, 20.0f, out));
    EXPECT_TRUE(out.All<message::SCP_RpgFire>(ids::SCP_RpgFire).empty());
    EXPECT_EQ(arms.rockets(), 0);
    EXPECT_EQ(fixture.notices.size(), 5u) << "three handed guns and two refusals";
}

TEST(RoomArms, AnAmmunitionBoxFillsTheGunInHandAndEveryOtherDeathLeavesOne) {
    RoomArmsFixture fixture;
    RoomArms arms = fixture.Make();
    RoomArmsRecord out;
    arms.AmmoTaken(RoomArms::kShotgun, 1.0f, out);
    arms.AmmoTaken(999, 1.0f, out);
    const auto added = out.All<message::SCP_PlayerAddBullet>(ids::SCP_PlayerAddBullet);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].gunid(), RoomArms::kShotgun);
    EXPECT_EQ(added[0].addbulletnum(), 6);
    EXPECT_EQ(RoomArms::DropOf(0, 1), 1);
    EXPECT_EQ(RoomArms::DropOf(1, 1), RoomArms::kAmmoDrop);
    EXPECT_EQ(RoomArms::DropOf(2, 1), 1);
}

// Through the whole room: a switch to the shotgun is left unanswered until the room handed it over,
// then granted (7); a reload report is counted.
TEST(RoomArms, TheRoomGrantsASwitchToAHandedGunOnly) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    BattleScript room(*map, BattleScript::Options{});
    RoomArmsRecord out;
    room.Start(0.0f);
    message::CSP_ChangeWeapon change;
    change.set_weaponkey(RoomArms::kShotgun);
    room.OnClient(ids::CSP_ChangeWeapon, RoomArmsBytes(change), 1.0f, out);
    const auto answered = [&] {
        int count = 0;
        for (const auto& answer : out.All<message::SCP_ChangeWeapon>(ids::SCP_ChangeWeapon)) {
            count += answer.changetype() == message::CustomEnum::weapon_change &&
                     answer.useweaponkey() == RoomArms::kShotgun;
        }
        return count;
    };
    EXPECT_EQ(answered(), 0);
    for (float t = 0; t < 6.0f; t += 1.0f / 30) {
        room.Step(t, out);
    }
    room.OnClient(ids::CSP_ChangeWeapon, RoomArmsBytes(change), 6.0f, out);
    EXPECT_EQ(answered(), 1);
    EXPECT_TRUE(room.OnClient(ids::CSP_ReloadWeapon, {}, 6.5f, out));
}

}  // namespace
}  // namespace kestrow::testing
