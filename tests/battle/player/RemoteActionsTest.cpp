// What remote players show of their frames and of the server's packets: skills, the normal
// reload step, the sniper's aim, staggers, shots with their trails and warning lines, deaths that
// show the last shots first, dead bodies in the teaching battle, and their skill item models.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/BattleEntryFaces.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerEvents.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/player/PlayerFixture.h"

namespace kestrow::battle {
namespace {

using data::ECamp;
using engine::Vector3;

constexpr int kSkill = 40;
constexpr int kSlot = 2;

message::SlotInfo Slot(int slotID, int skillID,
                       message::CustomEnum::SlotState state = message::CustomEnum::slot_state_normal) {
    message::SlotInfo slot;
    slot.set_slotid(slotID);
    slot.set_skillid(skillID);
    slot.set_state(state);
    return slot;
}

// The client's world of players, keeping whose queued shots were run in place of running them.
class BufferedFireKept final : public IPlayerWorld {
public:
    BufferedFireKept(std::shared_ptr<const IPlayerWorld> players, std::vector<int>& kept)
        : m_players(std::move(players)), m_kept(kept) {}
    const IBattlePlayer* Player(int playerID) const override { return m_players->Player(playerID); }
    std::optional<Vector3> MainPlayerPosition() const override { return m_players->MainPlayerPosition(); }
    void PlayBufferedFire(int playerID) const override { m_kept.push_back(playerID); }

private:
    std::shared_ptr<const IPlayerWorld> m_players;
    std::vector<int>& m_kept;
};

class RemoteActionsTest : public ::testing::Test {
protected:
    RemoteActionsTest() {
        f.registry->Add(1, ECamp::TeamA, true);
        SkillLook skill;
        skill.id = kSkill;
        skill.modelPath = "skill/40";
        skill.hasItem = true;
        f.tables->skills[kSkill] = skill;
        app::SetTeachBattleProgress(kestrow::testing::CurrentContext().registryOrNull(), teaching);
        f.setup->tutorialBodyVanishTime = 3;
        f.setup->world = std::make_shared<BufferedFireKept>(f.setup->world, buffered);
    }
    NetPlayerCtrl& Remote(int id, ECamp camp = ECamp::TeamB) {
        auto values = f.registry->Add(id, camp);
        values->SetCarriedWeaponsInfo({testing::Gun(101)}, 101);
        f.resources->AddGun(101);
        return f.Make(id, camp);
    }
    void Update(NetPlayerCtrl& player, std::int32_t bits, int skill = 0) {
        PlayerMoveFrame frame;
        frame.actMark = bits;
        frame.currentUsingSkill = skill;
        frame.currentUsingSlot = kSlot;
        player.UpdateState(false, frame, frame, 0, engine::Time::time());
    }
    message::HitInfo WorldHit(Vector3 at) {
        message::HitInfo hit;
        hit.set_type(message::CustomEnum::environment);
        hit.mutable_worldpos()->set_x(at.x);
        hit.mutable_worldpos()->set_y(at.y);
        hit.mutable_worldpos()->set_z(at.z);
        return hit;
    }

    // The tutorial's progress as the client's registry has it.
    struct Teaching final : app::ITeachBattleProgress {
        bool isOverTeachBattle() const override { return over; }
        bool over = true;
    };

    testing::PlayerFixture f;
    std::shared_ptr<Teaching> teaching = std::make_shared<Teaching>();
    std::vector<int> buffered;
};

TEST_F(RemoteActionsTest, ASkillShowsItsItemAndGivesTheGunBackWhenItEnds) {
    auto& player = Remote(5);
    f.values(5).SetSlotInfo(Slot(kSlot, kSkill), 0);
    auto& display = f.display(5);
    const std::size_t before = display.calls.size();
    Update(player, PackMsgOffset::PreCastSkill, kSkill);
    Update(player, PackMsgOffset::PreCastSkill, kSkill);  // held: nothing more
    const auto* slot = f.values(5).GetSlotInfo(kSlot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(display.Since(before),
              (std::vector<std::string>{"hideWeapon 0", "item " + std::to_string(slot->modelSlot()),
                                        "preCast 40"}));
    // The pre-cast ends into a hold: the gun stays away; the hold's end gives it back.
    Update(player, PackMsgOffset::HoldSkill, kSkill);
    EXPECT_EQ(display.Since(before).back(), "hold 40");
    const std::size_t held = display.calls.size();
    Update(player, 0, kSkill);
    EXPECT_EQ(display.Since(held).front(), "cancelSkill");  // the held gun is changed back to
    // Without a skill in use the pre-cast bit does nothing.
    const std::size_t idle = display.calls.size();
    Update(player, PackMsgOffset::PreCastSkill, 0);
    EXPECT_EQ(display.Since(idle), std::vector<std::string>{});
}

TEST_F(RemoteActionsTest, TheHandsFollowTheAimUnlessTheNewestQueuedFrameShowsASkill) {
    auto& player = Remote(5);
    auto pool = PlayerMoveFramePool::Make(2);
    const auto receive = [&](std::int64_t id, std::int32_t bits) {
        PlayerMoveFrame frame;
        frame.clientFrameId = id;
        frame.actMark = bits;
        frame.hasPosition = true;
        PooledMoveFrame pooled = pool->Create();
        *pooled = frame;
        MoveSyncEvent evt{5, &pooled};
        framework::EventManager::instance()->Send(PlayerInternal::MOVE_SYNC.At(data::kEntityTypePlayer, 5),
                                                  framework::Body(&evt));
    };
    Update(player, 0);
    EXPECT_TRUE(f.display(5).needIK);  // no frame yet
    receive(10, PackMsgOffset::kUsingSkill);
    Update(player, 0);
    EXPECT_FALSE(f.display(5).needIK);
    receive(9, 0);  // older than the reference: dropped, the skill still shows
    Update(player, 0);
    EXPECT_FALSE(f.display(5).needIK);
    receive(11, 0);
    Update(player, 0);
    EXPECT_TRUE(f.display(5).needIK);
}

TEST_F(RemoteActionsTest, TheNormalReloadStepPlaysAboutEveryTwoSecondsWhileHeld) {
    auto& player = Remote(5);
    auto& display = f.display(5);
    Update(player, 0);
    int plays = 0;
    for (int frame = 0; frame < 150; ++frame) {  // 5 s at 30 frames a second
        const std::size_t before = display.calls.size();
        Update(player, PackMsgOffset::ReloadNormal);
        for (const auto& call : display.Since(before)) {
            plays += call == "reloadNormal" ? 1 : 0;
        }
        f.fixture.engine().Step();
    }
    EXPECT_EQ(plays, 3);
}

TEST_F(RemoteActionsTest, TheSniperKeepsItsSightASecondAfterEachShot) {
    f.tables->weaponTypes[101] = NetPlayerCtrl::kSniperWeaponType;
    auto& player = Remote(5);
    message::SCP_FireSync shot;
    shot.set_fireobjectuid(5);
    player.FireSync(shot);
    Update(player, 0);
    EXPECT_EQ(f.values(5).aimMode, data::EAimMode::SightMode);
    f.fixture.engine().StepSeconds(1.1);
    Update(player, 0);
    EXPECT_EQ(f.values(5).aimMode, data::EAimMode::NormalMode);

    // Other guns follow the zoom bit alone.
    f.tables->weaponTypes[101] = 1;
    player.FireSync(shot);
    Update(player, 0);
    EXPECT_EQ(f.values(5).aimMode, data::EAimMode::NormalMode);
    Update(player, PackMsgOffset::ZoomIn);
    EXPECT_EQ(f.values(5).aimMode, data::EAimMode::SightMode);
}

TEST_F(RemoteActionsTest, ShotsDrawTrailsAndOnlyFarSniperHitsAWarningLine) {
    f.tables->weaponTypes[101] = NetPlayerCtrl::kSniperWeaponType;
    auto& player = Remote(5);
    f.display(5).firePoint = Vector3(0, 1, 0);
    message::SCP_FireSync shot;
    shot.set_fireobjectuid(5);
    *shot.add_hitinfolst() = WorldHit(Vector3(4, 1, 0));  // too near for a warning line
    *shot.add_hitinfolst() = WorldHit(Vector3(0, 1, 12));
    player.FireSync(shot);
    EXPECT_EQ(f.trails.size(), 2u);
    ASSERT_EQ(f.warnings.size(), 0u);  // the line effect is not loaded: nothing to set up
    f.particles[NetPlayerCtrl::kSniperWarningEffectID] = &engine::GameObject::CreateTemplate("warning");
    player.FireSync(shot);
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_EQ(f.warnings[0].second, Vector3(0, 1, 12));
    EXPECT_EQ(f.trails[0].first, Vector3(0, 1, 0));  // from the muzzle
}

TEST_F(RemoteActionsTest, PointsOfAFirePacketThatAreNotFiniteDrawNothing) {
    auto& player = Remote(5);
    auto& log = f.fixture.log();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    message::SCP_FireSync shot;
    shot.set_fireobjectuid(5);
    *shot.add_hitinfolst() = WorldHit(Vector3(nan, 1, 0));
    *shot.add_hitinfolst() = WorldHit(Vector3(0, 1, 12));
    player.FireSync(shot);  // no muzzle: the trail starts at the packet's (zero) fire position
    ASSERT_EQ(f.trails.size(), 1u);
    EXPECT_EQ(f.trails[0].second, Vector3(0, 1, 12));
    EXPECT_TRUE(std::isfinite(player.aimDirectionForAnimationForRobot()));
    f.trails.clear();
    shot.mutable_firepos()->set_y(nan);
    player.FireSync(shot);
    EXPECT_TRUE(f.trails.empty());
    EXPECT_EQ(log.CountContaining("Fire packet of player 5 has no finite position"), 1u);
}

TEST_F(RemoteActionsTest, ARobotAimsWhereItsLastShotWent) {
    auto& player = Remote(5);
    f.values(5).SetIsRobot(true);
    f.display(5).firePoint = Vector3(0, 0, 0);
    message::SCP_FireSync shot;
    *shot.add_hitinfolst() = WorldHit(Vector3(0, 10, 10));  // 45 degrees off the horizontal
    player.FireSync(shot);
    EXPECT_NEAR(std::abs(player.aimDirectionForAnimationForRobot()), 4.5f, 1e-3f);
    Update(player, 0);
    EXPECT_FLOAT_EQ(f.display(5).aimDirection, player.aimDirectionForAnimationForRobot());
}

TEST_F(RemoteActionsTest, AStaggerCountsDownItsTimesWhileTheBitStays) {
    auto& player = Remote(5);
    f.values(5).stagger_Num = 2;
    auto& display = f.display(5);
    Update(player, PackMsgOffset::Stagger);
    EXPECT_TRUE(display.stagger);
    Update(player, PackMsgOffset::Stagger);
    EXPECT_EQ(display.calls.back(), "staggerAgain");
    Update(player, PackMsgOffset::Stagger);  // none left
    EXPECT_EQ(f.values(5).stagger_Num, 0);
    Update(player, 0);
    EXPECT_FALSE(display.stagger);
}

TEST_F(RemoteActionsTest, HitEffectsFollowTheShieldTheCampsAndTheSetting) {
    f.registry->Add(7, ECamp::TeamA);
    f.registry->Add(8, ECamp::TeamB);
    struct Row {
        int victim;
        ECamp camp;
        int source;
        bool shieldHit;
        bool shieldsOn;
        std::vector<int> effects;
    };
    const std::vector<Row> rows{
        {5, ECamp::TeamB, 8, false, true, {}},  // a team mate's hit: nothing at all
        {5, ECamp::TeamB, 7, false, true, {NetPlayerCtrl::kHurtEffectID}},
        {5, ECamp::TeamB, 7, true, true, {NetPlayerCtrl::kEnemyShieldHitEffectID}},
        {6, ECamp::TeamA, 8, true, true, {NetPlayerCtrl::kFriendShieldHitEffectID}},  // the local camp
        {5, ECamp::TeamB, 7, true, false, {NetPlayerCtrl::kHurtEffectID}},
    };
    for (const Row& row : rows) {
        f.setup->enableShield = row.shieldsOn;
        f.registry->Add(row.victim, row.camp);
        auto& player = f.Make(row.victim, row.camp);
        f.effects.clear();
        player.BeHited(row.source, row.shieldHit, EHitPart::Body, Vector3(0, 0, 1), 0, 0, 0, Vector3(),
                       Vector3(0, 1, 0), HitTypeEnum::player);
        EXPECT_EQ(f.effects, row.effects) << row.victim << " hit by " << row.source;
        engine::Object::DestroyImmediate(player.gameObject());
    }
}

// The client's player services take the body hit's distance from the constant table: the effect
// stands that far off the body along the hit normal, facing it, with or without shields.
TEST(RemoteHitEffect, StandsOffTheBodyAlongTheHitNormalByTheConstantTablesDistance) {
    testing::PlayerFixture f(R"([14002, "hurtEffectOffset", "float", "0.25"])");
    f.registry->Add(1, ECamp::TeamA, true);
    f.registry->Add(7, ECamp::TeamA);
    auto& player = f.Make(5, ECamp::TeamB);
    for (const bool shieldsOn : {false, true}) {
        f.setup->enableShield = shieldsOn;
        f.played.clear();
        player.BeHited(7, false, EHitPart::Body, Vector3(0, 0, 1), 0, 0, 0, Vector3(1, 2, 3),
                       Vector3(0, 0.6f, -0.8f), HitTypeEnum::player);
        ASSERT_EQ(f.played.size(), 1u) << shieldsOn;
        const PlayerEffectRequest& hurt = f.played[0];
        EXPECT_EQ(hurt.id, NetPlayerCtrl::kHurtEffectID);
        EXPECT_EQ(hurt.root, nullptr);
        EXPECT_NEAR(hurt.position.x, 1.0f, 1e-6f);
        EXPECT_NEAR(hurt.position.y, 2.15f, 1e-6f);
        EXPECT_NEAR(hurt.position.z, 2.8f, 1e-6f);
        EXPECT_EQ(hurt.forward, Vector3(0, 0.6f, -0.8f));
        EXPECT_EQ(hurt.keepTime, NetPlayerCtrl::kHurtEffectKeepTime);
    }
}

TEST_F(RemoteActionsTest, TheWarningLineTakesTheEnemyColoursOnlyAcrossCamps) {
    f.tables->weaponTypes[101] = NetPlayerCtrl::kSniperWeaponType;
    f.particles[NetPlayerCtrl::kSniperWarningEffectID] = &engine::GameObject::CreateTemplate("warning");
    message::SCP_FireSync shot;
    *shot.add_hitinfolst() = WorldHit(Vector3(0, 1, 12));
    auto& enemy = Remote(5, ECamp::TeamB);
    f.display(5).firePoint = Vector3(0, 1, 0);
    enemy.FireSync(shot);
    auto& friendly = Remote(6, ECamp::TeamA);
    f.display(6).firePoint = Vector3(0, 1, 0);
    friendly.FireSync(shot);
    EXPECT_EQ(f.enemyWarnings, (std::vector<bool>{true, false}));
    // Without a muzzle there is no line, only the trail from where the packet says it was fired.
    f.display(5).firePoint.reset();
    shot.mutable_firepos()->set_x(2);
    f.trails.clear();
    enemy.FireSync(shot);
    EXPECT_EQ(f.enemyWarnings.size(), 2u);
    ASSERT_EQ(f.trails.size(), 1u);
    EXPECT_EQ(f.trails[0].first, Vector3(2, 0, 0));
}

TEST_F(RemoteActionsTest, TheFireEventOfTheShooterReachesItsEntity) {
    auto& player = Remote(5);
    auto& display = f.display(5);
    const std::size_t before = display.calls.size();
    const message::SCP_FireSync packet;
    const app::event::Battle::FireSync other(message::CustomEnum::player, 6, packet);
    framework::GameFacade::instance()->SendEventT(other.KeyView(), framework::Body(&other));
    EXPECT_EQ(display.Since(before), std::vector<std::string>{});  // someone else's shot
    const app::event::Battle::FireSync own(message::CustomEnum::player, 5, packet);
    framework::GameFacade::instance()->SendEventT(own.KeyView(), framework::Body(&own));
    EXPECT_EQ(display.Since(before), std::vector<std::string>{"fire"});
    (void)player;
}

TEST_F(RemoteActionsTest, AResetClearsTheSkillStateSoTheNextCastPlaysAgain) {
    auto& player = Remote(5);
    f.values(5).SetSlotInfo(Slot(kSlot, kSkill), 0);
    auto& display = f.display(5);
    Update(player, PackMsgOffset::PreCastSkill, kSkill);
    player.Reset(Vector3(1, 0, 1), Vector3(0, 0, 1), 1000, 1000, 0, 0, 0, 101, false, false);
    EXPECT_EQ(player.transform().position(), Vector3(1, 0, 1));
    const std::size_t before = display.calls.size();
    Update(player, PackMsgOffset::PreCastSkill, kSkill);
    EXPECT_EQ(display.Since(before).back(), "preCast 40");
}

TEST_F(RemoteActionsTest, TheEndOfBattleViewGivesALivingPlayerItsGunBackAndEndsItsRush) {
    auto& player = Remote(5);
    auto& display = f.display(5);
    Update(player, PackMsgOffset::Rush);
    std::size_t before = display.calls.size();
    player.DisplayInBattleEndView();
    EXPECT_EQ(display.Since(before), (std::vector<std::string>{"cancelSkill", "rushEnd", "original"}));
    f.values(5).SetIsAlive(false);
    before = display.calls.size();
    player.DisplayInBattleEndView();
    EXPECT_EQ(display.Since(before), std::vector<std::string>{"original"});
}

TEST_F(RemoteActionsTest, WhatReachesAPlayerBetweenItsDestroyAndTheFramesEndTouchesNoDisplay) {
    auto& player = Remote(5);
    player.Destroy();  // the object goes at the end of the frame
    player.ChangeGun(101);
    message::SCP_FireSync shot;
    player.FireSync(shot);
    EXPECT_EQ(player.currentWeapon(), nullptr);
    f.fixture.engine().Step();
    EXPECT_EQ(f.entities[5].Get(), nullptr);
}

TEST_F(RemoteActionsTest, TheBodyLetsShotsThroughUntilTheRevival) {
    auto& player = Remote(5);
    auto& capsule = player.gameObject().AddComponent<engine::physics::CapsuleCollider>();
    player.BeDead(KillType::Body, KillWay::killByGun, Vector3(0, 0, 1), nullptr, Vector3(), 0, -1, -1);
    EXPECT_FALSE(capsule.enabled());
    message::SCP_PlayerRevive revive;
    revive.set_playerid(5);
    player.Revive(revive);
    EXPECT_TRUE(capsule.enabled());
}

TEST_F(RemoteActionsTest, ADeathShowsTheQueuedShotsFirstAndTheTeachingBattleHidesTheBody) {
    teaching->over = false;
    auto& player = Remote(5);
    player.BeDead(KillType::Body, KillWay::killByGun, Vector3(0, 0, 1), nullptr, Vector3(), 0, -1, -1);
    EXPECT_EQ(buffered, std::vector<int>{5});
    EXPECT_TRUE(player.Hits().bodyNeedsVanish());
    // The registry's walk runs the entity's hook once a frame.
    int frames = 0;
    while (player.gameObject().activeSelf() && frames < 200) {
        f.fixture.engine().Step();
        player.OnUpdate();
        ++frames;
    }
    EXPECT_NEAR(frames * kestrow::testing::EngineHarness::kFrame, 3.0, 0.05);  // the configured whole seconds
    EXPECT_FALSE(player.Hits().bodyNeedsVanish());
}

TEST_F(RemoteActionsTest, AfterTheTeachingBattleTheDeadBodyStays) {
    auto& player = Remote(5);
    player.BeDead(KillType::Body, KillWay::killByGun, Vector3(0, 0, 1), nullptr, Vector3(), 0, -1, -1);
    EXPECT_FALSE(player.Hits().bodyNeedsVanish());
    for (int frame = 0; frame < 120; ++frame) {
        f.fixture.engine().Step();
        player.OnUpdate();
    }
    EXPECT_TRUE(player.gameObject().activeSelf());
}

TEST_F(RemoteActionsTest, ASlotsNewSkillLoadsItsItemOnlyWhileTheSkillStays) {
    auto& player = Remote(5);
    engine::GameObject& item = engine::GameObject::CreateTemplate("skill/40");
    f.resources->assets["skill/40"].prefab = item.GetHandle();
    auto& display = f.display(5);
    player.UpdateSlot(Slot(kSlot, 0, message::CustomEnum::slot_state_null), 1);
    EXPECT_TRUE(f.resources->pending.empty());  // stored, nothing to show
    ASSERT_NE(f.values(5).GetSlotInfo(kSlot), nullptr);

    player.UpdateSlot(Slot(kSlot, kSkill), 2);
    ASSERT_EQ(f.resources->pending.size(), 1u);
    player.UpdateSlot(Slot(kSlot, kSkill), 3);  // the same skill again: nothing more to load
    EXPECT_EQ(f.resources->pending.size(), 1u);
    f.resources->AnswerAll();
    const int modelSlot = f.values(5).GetSlotInfo(kSlot)->modelSlot();
    EXPECT_EQ(display.weaponsBySlot[modelSlot], kSkill);

    // The slot changes its skill while the model loads: the late model is not used.
    SkillLook other;
    other.id = 41;
    other.modelPath = "skill/41";
    f.tables->skills[41] = other;
    display.weaponsBySlot.clear();
    player.UpdateSlot(Slot(kSlot, 41), 4);
    player.UpdateSlot(Slot(kSlot, 0, message::CustomEnum::slot_state_null), 5);
    f.resources->AnswerAll();
    EXPECT_TRUE(display.weaponsBySlot.empty());
}

TEST_F(RemoteActionsTest, TheCreationAndTheBattlesStartLoadTheSlotsItemModels) {
    auto values = f.registry->Add(5, ECamp::TeamB);
    values->SetSlotInfo(Slot(kSlot, kSkill), 0);
    values->SetSlotInfo(Slot(3, kSkill, message::CustomEnum::slot_state_null), 0);
    f.resources->assets["skill/40"].prefab = engine::GameObject::CreateTemplate("skill/40").GetHandle();
    f.Make(5, ECamp::TeamB);
    auto& display = f.display(5);
    const int modelSlot = f.values(5).GetSlotInfo(kSlot)->modelSlot();
    EXPECT_EQ(display.weaponsBySlot[modelSlot], kSkill);  // the creation loaded and built it
    display.weaponsBySlot.clear();
    framework::GameFacade::instance()->SendEventT<bool>(PlayerCtrlBase::kBattleInfoInitEvent, false);
    EXPECT_TRUE(f.resources->pending.empty());
    framework::GameFacade::instance()->SendEventT<bool>(PlayerCtrlBase::kBattleInfoInitEvent, true);
    ASSERT_EQ(f.resources->pending.size(), 1u);
    EXPECT_EQ(f.resources->pending[0].first,
              std::vector<std::string>{"skill/40"});  // the null slot asks nothing
    f.resources->AnswerAll();
    EXPECT_EQ(display.weaponsBySlot, (std::map<int, int>{{modelSlot, kSkill}}));
}

TEST_F(RemoteActionsTest, AMissingSkillItemIsLeftOutAndThePlayerIsStillMade) {
    auto values = f.registry->Add(5, ECamp::TeamB);
    values->SetSlotInfo(Slot(kSlot, kSkill), 0);  // "skill/40" is no loaded asset
    SkillLook empty;
    empty.id = 42;
    empty.modelPath = "skill/42";
    f.tables->skills[42] = empty;
    f.resources->assets["skill/42"];  // loaded, but an empty asset
    values->SetSlotInfo(Slot(3, 42), 0);
    auto& log = f.fixture.log();
    auto& player = f.Make(5, ECamp::TeamB);
    EXPECT_TRUE(player.isInit());
    EXPECT_EQ(log.CountContaining("Can't Find Weapon Model : skill/40"), 1u);
    EXPECT_EQ(log.CountContaining("skill/42"), 1u);
    EXPECT_EQ(f.display(5).weaponsBySlot.count(f.values(5).GetSlotInfo(3)->modelSlot()), 0u);
}

TEST_F(RemoteActionsTest, TheProxysHooksReachTheEntity) {
    auto& player = Remote(5);
    player.SubmitResource(true);
    EXPECT_TRUE(f.values(5).isSubmitingResource);
    f.resources->AddGun(102);
    player.UpdateGun({testing::Gun(102, 7)}, 102);
    f.resources->AnswerAll();
    EXPECT_EQ(f.values(5).GetWeaponData(101), nullptr);
    ASSERT_NE(f.values(5).GetWeaponData(102), nullptr);
    EXPECT_EQ(f.values(5).GetWeaponData(102)->remainMagazineBullets(), 7);
    const std::size_t before = f.display(5).calls.size();
    player.ClearBuffs();
    EXPECT_EQ(f.display(5).Since(before), std::vector<std::string>{"stopAllBuffs"});
}

TEST_F(RemoteActionsTest, TheRocketPacketReachesItsShooterAsItsBody) {
    auto& player = Remote(5);
    message::SCP_RpgFire rocket;
    rocket.set_weaponid(101);
    rocket.mutable_motioninfo()->set_ownerplayeruid(5);
    const std::size_t before = f.display(5).calls.size();
    framework::GameFacade::instance()->SendEventT(
        PlayerEventKey(5, app::event::names::Battle::PlayerInternal::RPG_FIRESYNC), framework::Body(&rocket));
    EXPECT_EQ(f.display(5).Since(before), std::vector<std::string>{"fire"});
    (void)player;
}

}  // namespace
}  // namespace kestrow::battle
