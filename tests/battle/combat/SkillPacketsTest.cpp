// The skill packets on real players in a world: the server's answers to slot uses (the local
// player's at once, another's at its server time), buffs by their display rule, cancelled objects
// and the end of a continuous stage, with the packets that name what the client lacks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SCP_CancelSkill.pb.h"
#include "SCP_SkillContinuousEnd.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_UseSlot.pb.h"
#include "battle/combat/SC_CancleUseSkill.h"
#include "battle/combat/SC_SkillContinuousEnd.h"
#include "battle/combat/SC_SkillSynchronization.h"
#include "battle/combat/SC_UseSlot.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFactory.h"
#include "battle/player/TThrowGrenadeReply.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "framework/events/CommonEventObserver.h"
#include "shell/BattleWorld.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"

namespace kestrow::battle::testing {
namespace {

// Feeds server packets to their operators and checks what changes in the players' slots, the
// world's summoned records, the cast effects, the events and the log. SetUp loads small tables,
// registers a world with the global facade and gives two players the same slot: the local player
// 7, who exists as data only, and player 8, who also has an object in the world. Arrive splits an
// operator's work into its handling on arrival and its queued part, so a test can tell which of
// the two makes a change. Starting the replay manager switches the same packets to their replay
// handling.
constexpr int kPacketOwnId = 7;
constexpr int kPacketOtherId = 8;
constexpr int kPacketSlot = 3;
// Skill 500 makes summoned object 80 (a riot shield); skill 600 makes nothing.
constexpr int kPacketSummonSkill = 500;
// A skill without a summoned object; the buff tests use it too, as the skill a buff belongs to.
constexpr int kPacketPlainSkill = 600;
constexpr int kPacketShieldRow = 80;

// All tests use this one slot, in the normal state. The count of 2 that they pass differs from the
// 1 in the server's reply, so a count taken from the packet can be told from one left alone.
message::SlotInfo PacketSlotRecord(int skill, int num) {
    message::SlotInfo slot;
    slot.set_slotid(kPacketSlot);
    slot.set_skillid(skill);
    slot.set_num(num);
    slot.set_state(message::CustomEnum::slot_state_normal);
    return slot;
}

// The times are all different, 10 to 13, so a value stored in the wrong field shows up. The cast
// type is continuous, while the slot starts with the normal one, for the same reason.
message::SCP_UseSlot UseSlotReply(int player, message::CustomEnum::ResultEnum result, int skill) {
    message::SCP_UseSlot use;
    use.set_result(result);
    use.set_playeruid(player);
    use.set_slotid(kPacketSlot);
    use.set_skillid(skill);
    use.set_servertime(10);
    use.set_lastcasttime(11);
    use.set_continuouslastcasttime(12);
    use.set_skillendtimestamp(13);
    use.set_casttype(message::CustomEnum::skill_continuous);
    use.set_continuoustime(4);
    use.set_itemnum(1);
    return use;
}

// The life is sent in thousandths: 250000 here becomes 250 in the record. The owner is player 8,
// whom the record made from it must name.
message::MotionInfo ShieldMotion(int uid) {
    message::MotionInfo motion;
    motion.set_id(kPacketShieldRow);
    motion.set_uid(uid);
    motion.set_ownerplayeruid(kPacketOtherId);
    motion.set_hp(250000);
    motion.mutable_startposition()->set_x(2);
    return motion;
}

class SkillPacketsTest : public ::testing::Test {
protected:
    // Skill 500 is entered twice, in the loaded skill table and in the fixture's own tables, and
    // both must name object 80. The cast effects 41 and 42 differ, so the recorded effect tells
    // which skill was cast.
    void SetUp() override {
        data::testing::DataFixture::Load<config::TableSkill>(
            data::testing::columns::kTableSkill,
            R"({"id": 500, "castEffect": 41, "summonedId": 80, "castAnimationTimeEvent": 200},
               {"id": 600, "castEffect": 42})");
        // The buff ids are one higher than their display rules: buff 1 has rule 0, buff 2 rule 1
        // and buff 3 rule 2.
        data::testing::DataFixture::Load<config::TableSkillBuff>(
            data::testing::columns::kTableSkillBuff,
            R"({"id": 1, "buffDisplayRule": 0}, {"id": 2, "buffDisplayRule": 1}, {"id": 3, "buffDisplayRule": 2})");
        SummonedRow shield;
        shield.id = kPacketShieldRow;
        shield.itemType = data::battle::ESummoned::RiotShield;
        shield.motionPrefabPath = "summoned/shield";
        f.tables->summoned[kPacketShieldRow] = shield;
        SkillLook look;
        look.id = kPacketSummonSkill;
        look.summonedId = kPacketShieldRow;
        f.tables->skills[kPacketSummonSkill] = look;
        assets->AddTemplate("summoned/shield").AddComponent<engine::physics::Rigidbody>();

        // The client's own summoned objects' services on the test's tables.
        auto summonedServices = std::make_shared<SummonedServices>(*app::MakeSummonedServices(Client(), {}));
        summonedServices->tables = f.tables;
        // The world does not exist yet at this point. The callback reads the member when called,
        // so it finds the world created further down.
        f.setup->summoned =
            std::make_shared<SummonedWorld>([this] { return world.get(); }, assets, summonedServices);

        BattleSceneServices services;
        services.playerFactory = std::make_unique<PlayerFactory>(assets, f.services);
        services.playerData = f.registry;
        services.assets = assets;
        world = std::make_shared<BattleSceneProxy>(std::move(services));
        // The facade is global and outlives the fixture, so TearDown must take this world out
        // again or the next test would meet it.
        framework::GameFacade::instance()->RegisterProxy(world);

        // Only the data of the local player is added, with no object in the world. The
        // continuous-end test, which needs a real controller, makes one itself.
        f.registry->Add(kPacketOwnId, data::ECamp::TeamA, true)
            ->SetSlotInfo(PacketSlotRecord(kPacketSummonSkill, 2), 0);
        world->AddPlayer(kPacketOtherId, &f.Make(kPacketOtherId, data::ECamp::TeamB));
        f.values(kPacketOtherId).SetSlotInfo(PacketSlotRecord(kPacketSummonSkill, 2), 0);
        // Collects the success flag of the event that answers a use. An empty list means that no
        // answer was given at all, which differs from a list holding false.
        replies.RegisterT<framework::Body>(
            framework::DispatchableKey(MessageDefine::consumableItemUsed),
            framework::Callback<const framework::Body&>([this](const framework::Body& b) {
                replyResults.push_back(std::any_cast<TThrowGrenadeReply>(b).isSucceed);
            }));
        buffs.RegisterT<data::battle::TSkillInfoFull>(
            framework::DispatchableKey(MessageDefine::refreshBuff),
            framework::Callback<const data::battle::TSkillInfoFull&>(
                [this](const data::battle::TSkillInfoFull& info) { refreshed.push_back(info); }));
    }
    void TearDown() override { framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>(); }

    static framework::Context Client() { return framework::GameFacade::instance()->context(); }

    // The operator's handling on arrival; with `run`, its queued part too (as the queue runs it).
    template <class Op, class M>
    void Arrive(const M& m, bool run = false) {
        // A new operator for each message, so nothing is carried from one packet to the next
        // except through the world, the players' data and the replay manager.
        Op op(Client(), replay);
        auto held = std::make_shared<M>(m);
        // The message must be set before ProcessMsg, which takes no argument. The shared copy is
        // then handed to DoExecute as well, so both parts work on the same content.
        op.SetMessage(held, 0);
        op.ProcessMsg();
        // Without this call the test stands for a packet that has arrived but whose turn in the
        // queue has not come.
        if (run) {
            op.DoExecute(held);
        }
    }
    // Fetches the slot anew on each call, so a test that replaces the slot record reads the
    // current one. The slot must exist, as the result is dereferenced without a check.
    data::battle::SlotData& OwnSlot() { return *f.values(kPacketOwnId).GetSlotInfo(kPacketSlot); }
    data::battle::SlotData& OtherSlot() { return *f.values(kPacketOtherId).GetSlotInfo(kPacketSlot); }
    // A record of the world (a predicted or a server object), without a model.
    void AddRecord(int uid, int owner) {
        auto record = std::make_shared<data::battle::SummonedDataBase>();
        record->id = uid;
        record->ownerPlayerID = owner;
        record->summonedTableID = kPacketShieldRow;
        world->AddSummonedData(record);
    }

    PlayerFixture f;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    std::shared_ptr<BattleSceneProxy> world;
    std::shared_ptr<ReplayManager> replay = std::make_shared<ReplayManager>(ReplayManager::Sources{});
    framework::CommonEventObserver replies;
    framework::CommonEventObserver buffs;
    std::vector<bool> replyResults;
    std::vector<data::battle::TSkillInfoFull> refreshed;
};

TEST_F(SkillPacketsTest, AnOwnFailedUseTakesItsTimesAndRemovesThePredictedObject) {
    AddRecord(1701, kPacketOwnId);
    auto use = UseSlotReply(kPacketOwnId, message::CustomEnum::failed, kPacketSummonSkill);
    *use.mutable_motioninfo() = ShieldMotion(1701);
    // Not run from the queue: the local player's result is handled on arrival.
    Arrive<SC_UseSlot>(use);

    // The record was there before the answer, as a predicted object is. The refusal must take it
    // away, matched by the uid in the motion record.
    EXPECT_EQ(world->GetSummonedData(1701), nullptr);
    // The times are taken over unscaled, 11 and 13 as sent, although the use failed.
    EXPECT_FLOAT_EQ(OwnSlot().lastUsedTime(), 11);
    EXPECT_FLOAT_EQ(OwnSlot().skillEndTime(), 13);
    // The count stays as the client left it; the cast type too.
    EXPECT_EQ(OwnSlot().num(), 2);
    EXPECT_EQ(OwnSlot().skillCastType(), data::battle::SkillCastType::skill_normal);
    EXPECT_EQ(replyResults, std::vector<bool>{false});
}

TEST_F(SkillPacketsTest, AnOwnSuccessSetsTheCastTypeAndCountExceptDuringTheReplay) {
    // Outside the replay the server's word counts: the count falls from 2 to the 1 in the packet
    // and the cast type turns continuous.
    Arrive<SC_UseSlot>(UseSlotReply(kPacketOwnId, message::CustomEnum::sucess, kPacketSummonSkill));
    EXPECT_EQ(OwnSlot().skillCastType(), data::battle::SkillCastType::skill_continuous);
    EXPECT_EQ(OwnSlot().num(), 1);

    // Puts the slot back to a count of 2 and the normal cast type. Without this, the values left
    // by the first packet would hide whether the second one changed them.
    f.values(kPacketOwnId).SetSlotInfo(PacketSlotRecord(kPacketSummonSkill, 2), 0);
    replay->Play();
    auto late = UseSlotReply(kPacketOwnId, message::CustomEnum::sucess, kPacketSummonSkill);
    // A new time, 21 instead of 11, proves that the packet was handled during the replay and that
    // only the count and cast type were held back.
    late.set_lastcasttime(21);
    Arrive<SC_UseSlot>(late);
    EXPECT_FLOAT_EQ(OwnSlot().lastUsedTime(), 21);
    EXPECT_EQ(OwnSlot().skillCastType(), data::battle::SkillCastType::skill_normal);
    EXPECT_EQ(OwnSlot().num(), 2);
    // The event is sent in both cases, so the replay does not silence the answer.
    EXPECT_EQ(replyResults, (std::vector<bool>{true, true}));
}

TEST_F(SkillPacketsTest, AnOwnUseOfASlotTheClientLacksIsIgnoredWithOneLine) {
    auto use = UseSlotReply(kPacketOwnId, message::CustomEnum::sucess, kPacketSummonSkill);
    // The local player has slot 3 only.
    use.set_slotid(9);
    Arrive<SC_UseSlot>(use);
    // The packet is dropped before the event is sent, so listeners hear nothing about a slot that
    // does not exist.
    EXPECT_TRUE(replyResults.empty());
    EXPECT_EQ(OwnSlot().num(), 2);
    EXPECT_EQ(f.fixture.log().CountContaining("no slot 9"), 1u);
}

TEST_F(SkillPacketsTest, AnotherPlayersUseWaitsForItsTimeThenCastsAndMakesItsObject) {
    auto use = UseSlotReply(kPacketOtherId, message::CustomEnum::sucess, kPacketSummonSkill);
    *use.mutable_motioninfo() = ShieldMotion(1801);
    // Without the queue's turn nothing happens.
    Arrive<SC_UseSlot>(use);
    EXPECT_TRUE(f.effects.empty());
    EXPECT_EQ(world->GetSummonedData(1801), nullptr);

    // The same packet again, now with its queued part. The single effect 41 also shows that the
    // arrival before it cast nothing.
    Arrive<SC_UseSlot>(use, true);
    EXPECT_EQ(f.effects, std::vector<int>{41});
    const auto* record = world->GetSummonedData(1801);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ownerPlayerID, kPacketOtherId);
    // 250000 thousandths as sent.
    EXPECT_FLOAT_EQ(record->hp(), 250);
    // The answer event is for the local player's own uses; another player's success must not raise
    // it.
    EXPECT_TRUE(replyResults.empty());
}

TEST_F(SkillPacketsTest, AnotherPlayersFailedUseRestoresTheCountAndCastsNothing) {
    // The record stands for an object already in the world, which the failed use must remove.
    AddRecord(1802, kPacketOtherId);
    auto withObject = UseSlotReply(kPacketOtherId, message::CustomEnum::failed, kPacketSummonSkill);
    // Differs from both the slot's 2 and the reply's usual 1, so the 5 can only come from this
    // packet.
    withObject.set_itemnum(5);
    *withObject.mutable_motioninfo() = ShieldMotion(1802);
    Arrive<SC_UseSlot>(withObject, true);
    EXPECT_EQ(OtherSlot().num(), 5);
    EXPECT_EQ(world->GetSummonedData(1802), nullptr);

    // Without a motion record there is nothing to make: no cast, no object.
    auto bare = UseSlotReply(kPacketOtherId, message::CustomEnum::failed, kPacketSummonSkill);
    bare.set_itemnum(4);
    // The count is restored even with no motion record in the packet, from 5 to 4.
    Arrive<SC_UseSlot>(bare, true);
    EXPECT_EQ(OtherSlot().num(), 4);
    EXPECT_TRUE(f.effects.empty());
    EXPECT_EQ(world->summonedDataCount(), 0u);

    replay->Play();
    // During the replay the count of another player is left alone as well: 4 stays although the
    // packet says 1.
    bare.set_itemnum(1);
    Arrive<SC_UseSlot>(bare, true);
    EXPECT_EQ(OtherSlot().num(), 4);
}

TEST_F(SkillPacketsTest, AUseOfAnUnknownSkillOrPlayerChangesNothing) {
    // Player 8 is known and skill 999 is not, so the one log line comes from the skill. The next
    // packet turns this round, with a known skill and the unknown player 42.
    Arrive<SC_UseSlot>(UseSlotReply(kPacketOtherId, message::CustomEnum::sucess, 999), true);
    EXPECT_EQ(f.fixture.log().CountContaining("skill 999"), 1u);
    Arrive<SC_UseSlot>(UseSlotReply(42, message::CustomEnum::sucess, kPacketPlainSkill), true);
    EXPECT_TRUE(f.effects.empty());
    EXPECT_EQ(world->summonedDataCount(), 0u);
}

// The duration is sent in milliseconds, 5000 for 5 s, while the creation time of 20 is passed on
// as it is.
message::SCP_SkillSynchronization BuffSync(int target, int caster, int buff) {
    message::SCP_SkillSynchronization sync;
    sync.set_skillid(kPacketPlainSkill);
    sync.set_buffid(buff);
    sync.set_targetplayerid(target);
    sync.set_castplayerid(caster);
    sync.set_effectscale(3);
    sync.set_lasttime(5000);
    sync.set_buffcreatetime(20);
    return sync;
}

TEST_F(SkillPacketsTest, ABuffIsRecordedByItsDisplayRuleAndTold) {
    struct Case {
        int target;
        int caster;
        int buff;
        bool recorded;
    };
    // Players and buffs are chosen so that no two cases share the same target, buff and caster.
    // The records are not cleared between cases, and an equal key would let an earlier buff pass
    // for a later one.
    const Case cases[] = {
        {kPacketOtherId, kPacketOtherId, 1, true},  // rule 0: every buff
        {kPacketOtherId, 9, 2, false},              // rule 1 by a teammate on another player
        {kPacketOtherId, kPacketOwnId, 2, true},    // rule 1 by the local player
        {kPacketOtherId, kPacketOwnId, 3, false},   // any other rule: never on another player
        {kPacketOwnId, 9, 3, true},                 // the local player's own: whatever the rule
    };
    for (const Case& c : cases) {
        // The events are cleared for each case, so the count below is 0 or 1 for this packet
        // alone.
        refreshed.clear();
        Arrive<SC_SkillSynchronization>(BuffSync(c.target, c.caster, c.buff), true);
        const auto& records = f.values(c.target).skillBuffData();
        // A buff is looked up by skill, buff and caster together, so the same buff from two
        // casters makes two records.
        EXPECT_EQ(records.GetBuff(kPacketPlainSkill, c.buff, c.caster) != nullptr, c.recorded)
            << c.buff << " " << c.caster;
        // A buff that is not recorded must not be told either. The assertion also stops the test
        // before an empty list is indexed.
        ASSERT_EQ(refreshed.size(), c.recorded ? 1u : 0u);
        if (c.recorded) {
            EXPECT_EQ(refreshed[0].targetPlayerUID, c.target);
            EXPECT_FLOAT_EQ(refreshed[0].skillInfo.duration, 5);
            EXPECT_EQ(refreshed[0].skillInfo.scale, 3);
            EXPECT_FLOAT_EQ(refreshed[0].triggerTime, 20);
        }
    }
}

TEST_F(SkillPacketsTest, DuringTheReplayABuffIsRecordedForNobodysEngine) {
    replay->Play();
    // Buff 1 has rule 0, so the display rule cannot be what changes the outcome here.
    Arrive<SC_SkillSynchronization>(BuffSync(kPacketOtherId, kPacketOtherId, 1), true);
    // The record itself still names the real target and caster; only the event differs.
    EXPECT_NE(f.values(kPacketOtherId).skillBuffData().GetBuff(kPacketPlainSkill, 1, kPacketOtherId),
              nullptr);
    ASSERT_EQ(refreshed.size(), 1u);
    // Outside the replay the event carries the target's id. Here both ids are 0, so the event
    // points to neither player.
    EXPECT_EQ(refreshed[0].targetPlayerUID, 0);
    EXPECT_EQ(refreshed[0].castPlayerID(), 0);
}

TEST_F(SkillPacketsTest, ABuffForNobodyOrOfNoRowOrBeyondADayIsDroppedWithALine) {
    auto huge = BuffSync(kPacketOtherId, kPacketOtherId, 1);
    // 100000000 ms are 100000 s, more than the 86400 s of a day.
    huge.set_lasttime(100000000);
    // One fault per packet: an unknown target, a buff id without a row, and a duration that is too
    // long. The rest of each packet is valid, so the three log lines stand for three separate
    // checks.
    for (const auto& sync :
         {BuffSync(42, kPacketOtherId, 1), BuffSync(kPacketOtherId, kPacketOtherId, 77), huge}) {
        Arrive<SC_SkillSynchronization>(sync, true);
    }
    EXPECT_TRUE(refreshed.empty());
    // The two packets that do name player 8 must leave no working buff behind.
    EXPECT_TRUE(f.values(kPacketOtherId).skillBuffData().GetWorkingSkills().Empty());
    EXPECT_EQ(f.fixture.log().CountContaining("SCP_SkillSynchronization"), 3u);
}

message::SCP_CancelSkill CancelReply(int uid, message::CustomEnum::ResultEnum result) {
    message::SCP_CancelSkill cancel;
    cancel.set_motionuid(uid);
    cancel.set_result(result);
    return cancel;
}

TEST_F(SkillPacketsTest, ACancelRemovesAnotherPlayersRecordButNotTheLocalPlayersOrAFailedOne) {
    // Three records for three outcomes: 1901 is removed, 1902 stays because it is the local
    // player's own, and 1903 stays because its cancel failed.
    AddRecord(1901, kPacketOtherId);
    AddRecord(1902, kPacketOwnId);
    AddRecord(1903, kPacketOtherId);
    Arrive<SC_CancleUseSkill>(CancelReply(1901, message::CustomEnum::sucess), true);
    Arrive<SC_CancleUseSkill>(CancelReply(1902, message::CustomEnum::sucess), true);
    Arrive<SC_CancleUseSkill>(CancelReply(1903, message::CustomEnum::failed), true);
    EXPECT_EQ(world->GetSummonedData(1901), nullptr);
    EXPECT_NE(world->GetSummonedData(1902), nullptr);
    EXPECT_NE(world->GetSummonedData(1903), nullptr);

    // An unknown uid leaves one line in the log and the two remaining records untouched.
    Arrive<SC_CancleUseSkill>(CancelReply(4242, message::CustomEnum::sucess), true);
    EXPECT_EQ(f.fixture.log().CountContaining("no object 4242"), 1u);
    EXPECT_EQ(world->summonedDataCount(), 2u);
}

TEST_F(SkillPacketsTest, AContinuousEndReturnsTheLocalPlayersSlotToItsFirstSkillOnArrival) {
    // The client's own local player services on the fixture's clock.
    auto local = app::MakeLocalPlayerServices(
        Client(), {.battle = f.battle->Handle(), .replay = replay},
        [this]() -> BattleSceneProxy* { return world.get(); }, nullptr);
    // This test needs a real local controller in the world and not just the player's data.
    auto& main = engine::GameObject::Create("Local").AddComponent<LocalPlayerCtrl>(f.services, local);
    main.Instantiate(kPacketOwnId, nullptr);
    // Answers the resource requests that are open after Instantiate, before the player joins the
    // world.
    f.resources->AnswerAll();
    world->AddPlayer(kPacketOwnId, &main);
    auto continuous = PacketSlotRecord(kPacketSummonSkill, 2);
    // The slot starts out continuous, so the change back to the normal cast type can be seen.
    continuous.set_skillcasttype(message::CustomEnum::skill_continuous);
    f.values(kPacketOwnId).SetSlotInfo(continuous, 0);

    message::SCP_SkillContinuousEnd end;
    end.set_slotid(kPacketSlot);
    end.set_lastcasttime(31);
    end.set_continuouslastcasttime(32);
    end.set_servertime(1000);
    // Not queued: a server time far ahead does not hold it back.
    Arrive<SC_SkillContinuousEnd>(end);
    EXPECT_EQ(OwnSlot().skillCastType(), data::battle::SkillCastType::skill_normal);
    EXPECT_FLOAT_EQ(OwnSlot().lastUsedTime(), 31);

    // The same packet for a slot the player does not have is reported once in the log.
    end.set_slotid(9);
    Arrive<SC_SkillContinuousEnd>(end);
    EXPECT_EQ(f.fixture.log().CountContaining("no slot 9"), 1u);
}

}  // namespace
}  // namespace kestrow::battle::testing
