// The server's confirmed shots over the battle connection: the shooter's fire event, then one hit
// event per object hit with all of its hits, and the server-time rule (own shots at once, the
// others queued under their shooter).

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_FireSync.pb.h"
#include "app/events/Payloads.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/SC_AttackSync.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/events/EventManager.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"

namespace kestrow::battle::testing {
namespace {

namespace ids = protocol::ids;
using HitType = message::CustomEnum::HitTypeEnum;
using HitPayload = app::event::Battle::HitInfo;
using FirePayload = app::event::Battle::FireSync;

constexpr int kMainId = 7;
constexpr int kEnemyId = 8;
constexpr int kTurretId = 900;

message::HitInfo AttackHit(HitType type, int id, float x = 1) {
    message::HitInfo hit;
    hit.set_type(type);
    hit.set_objectuid(id);
    hit.set_ishit(type != message::CustomEnum::hitNone);
    hit.mutable_worldpos()->set_x(x);
    return hit;
}

message::SCP_FireSync Shot(HitType source, int shooter, std::vector<message::HitInfo> hits, float at = 0) {
    message::SCP_FireSync shot;
    shot.set_servertime(at);
    shot.set_fireobjectuid(shooter);
    shot.set_firesourcetype(source);
    shot.mutable_firepos()->set_y(1.5f);
    for (auto& hit : hits) {
        *shot.add_hitinfolst() = std::move(hit);
    }
    return shot;
}

class AttackSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::testing::DataFixture::Load<config::TableGun>(data::testing::columns::kTableGun,
                                                           R"({"id": 101})");
        f.players.SetMainPlayerFromHall(9001, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(kMainId);
        for (int id : {kMainId, kEnemyId}) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_teamside(id == kMainId ? 1 : 2);
        }
        f.Feed(ids::SCP_PlayerJoinRoom, reply);
        f.Frame();
        for (int id : {kMainId, kEnemyId}) {
            message::SCP_PlayerJoinOther join;
            join.set_playerid(id);
            join.set_teamside(id == kMainId ? 1 : 2);
            f.proxy->OnNetPlayerJoined(join);
        }
        ASSERT_NE(f.world->mainPlayer(), nullptr);
        f.facade->RegisterProxy(
            std::make_shared<CombatSyncProxy>(CombatSyncProxy::Services{f.session.replay()}));
    }
    void TearDown() override { f.facade->UnRegisterProxy<CombatSyncProxy>(); }

    // Records the fire event of `shooter` and the hit events of `target`, in arrival order.
    void ListenFire(HitType type, int shooter) {
        observer.Register(FirePayload::FIRE.At(static_cast<int>(type), shooter),
                          framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                              const auto* fire = framework::BodyOf<FirePayload>(body);
                              ASSERT_NE(fire, nullptr);
                              heard.push_back("fire " + std::to_string(fire->SubKey()));
                          }));
    }
    void ListenHits(HitType type, int target) {
        observer.Register(HitPayload::HIT.At(static_cast<int>(type), target),
                          framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                              const auto* heardHit = framework::BodyOf<HitPayload>(body);
                              ASSERT_NE(heardHit, nullptr);
                              const HitPayload& hit = *heardHit;
                              std::string line = "hit " + std::to_string(static_cast<int>(hit.hurtObjType)) +
                                                 ":" + std::to_string(hit.hurtId) + " from " +
                                                 std::to_string(hit.hurtFromId) + " [";
                              for (const message::HitInfo* entry : hit.hitMsg) {
                                  line += std::to_string(static_cast<int>(entry->worldpos().x()));
                              }
                              heard.push_back(line + "]");
                          }));
    }
    void Run(const message::SCP_FireSync& shot) {
        f.Feed(ids::SCP_FireSync, shot);
        f.Frame();
    }

    PlayersFixture f;
    framework::CommonEventObserver observer;
    std::vector<std::string> heard;
};

TEST_F(AttackSyncTest, FireFirstThenOneHitEventPerObjectInTheOrderOfItsFirstHit) {
    constexpr HitType kPlayer = message::CustomEnum::player;
    constexpr HitType kSummoned = message::CustomEnum::summoned;
    ListenFire(kPlayer, kMainId);
    for (int id : {11, 12, 13}) {
        ListenHits(kPlayer, id);
    }
    // A summoned object with a player's number is another object.
    ListenHits(kSummoned, 11);
    ListenHits(message::CustomEnum::environment, -1);

    // Hits A, B, A, C (digits are the entries' x, to see the packet order inside each event).
    Run(Shot(kPlayer, kMainId,
             {AttackHit(kPlayer, 11, 1), AttackHit(kPlayer, 12, 2), AttackHit(kPlayer, 11, 3),
              AttackHit(kPlayer, 13, 4), AttackHit(kSummoned, 11, 5),
              AttackHit(message::CustomEnum::environment, -1, 6)}));
    EXPECT_EQ(heard, (std::vector<std::string>{"fire 7", "hit 1:11 from 7 [13]", "hit 1:12 from 7 [2]",
                                               "hit 1:13 from 7 [4]", "hit 2:11 from 7 [5]",
                                               "hit 0:-1 from 7 [6]"}));

    // A shot that hit nothing raises only its fire event; the grouping starts over for each shot.
    heard.clear();
    Run(Shot(kPlayer, kMainId, {}));
    Run(Shot(kPlayer, kMainId, {AttackHit(kPlayer, 12, 9)}));
    EXPECT_EQ(heard, (std::vector<std::string>{"fire 7", "fire 7", "hit 1:12 from 7 [9]"}));
}

TEST_F(AttackSyncTest, OwnShotsRunAtOnceAndOthersWaitForTheirServerTime) {
    constexpr HitType kPlayer = message::CustomEnum::player;
    ListenFire(kPlayer, kMainId);
    ListenFire(kPlayer, kEnemyId);
    ListenFire(message::CustomEnum::summoned, kTurretId);
    f.serverTime = 10;

    // The own shot runs on arrival even with a time ahead of the clock.
    Run(Shot(kPlayer, kMainId, {}, 12));
    EXPECT_EQ(heard, std::vector<std::string>{"fire 7"});

    heard.clear();
    const int before = f.session.queue()->TotalPending();
    Run(Shot(kPlayer, kEnemyId, {}, 12));
    Run(Shot(message::CustomEnum::summoned, kTurretId, {}, 12));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(f.session.queue()->TotalPending(), before + 2);
    EXPECT_EQ(f.session.queue()->PendingCount(kEnemyId), 1);

    f.serverTime = 12.5f;
    f.world->UpdateEntities();
    EXPECT_EQ(heard, (std::vector<std::string>{"fire 8", "fire 900"}));
}

TEST_F(AttackSyncTest, ShotsNoShooterCouldMakeAreDroppedAndBadHitsSkippedWithALine) {
    constexpr HitType kPlayer = message::CustomEnum::player;
    ListenFire(kPlayer, kMainId);
    ListenFire(message::CustomEnum::environment, kMainId);
    ListenHits(kPlayer, 11);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // The shooter's kind is neither a player nor a summoned object.
    Run(Shot(message::CustomEnum::environment, kMainId, {AttackHit(kPlayer, 11)}));
    // The muzzle is not a point.
    auto noMuzzle = Shot(kPlayer, kMainId, {AttackHit(kPlayer, 11)});
    noMuzzle.mutable_firepos()->set_x(nan);
    Run(noMuzzle);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(f.log.CountContaining("SCP_FireSync"), 2u);

    // An entry of an unknown kind and one that is not finite go; the good one stays.
    auto mixed = Shot(kPlayer, kMainId, {AttackHit(kPlayer, 11, 1), AttackHit(kPlayer, 11, nan)});
    *mixed.add_hitinfolst() = AttackHit(static_cast<HitType>(77), 11, 3);
    Run(mixed);
    EXPECT_EQ(heard, (std::vector<std::string>{"fire 7", "hit 1:11 from 7 [1]"}));

    // A list longer than any shot keeps its first entries.
    heard.clear();
    std::vector<message::HitInfo> many(SC_AttackSync::kMaxHitsPerShot + 10, AttackHit(kPlayer, 11, 0));
    Run(Shot(kPlayer, kMainId, many));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].size(), std::string("hit 1:11 from 7 []").size() + SC_AttackSync::kMaxHitsPerShot);
    EXPECT_EQ(f.log.CountContaining("SCP_FireSync"), 4u);
}

}  // namespace
}  // namespace kestrow::battle::testing
