// Buffs on real players: what each effect action changes and restores, the engine that recomputes
// an action over every working instance on arrival and removal, expiry on the battle clock behind
// the delay, clearing on death and revive protection, the presentation events, and the server's
// removal packet.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SCP_BuffRemove.pb.h"
#include "battle/combat/BuffEffectActions.h"
#include "battle/combat/PlayerBuffBehaviour.h"
#include "battle/combat/SC_BuffRemove.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleSelection.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/events/CommonEventObserver.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"

namespace kestrow::battle::testing {
namespace {

namespace cols = ::kestrow::data::testing::columns;
using data::battle::GunData;
using data::battle::TSkillInfoFull;
using ::kestrow::data::testing::DataFixture;

// Effects by id; buff b (100 + n) carries effect n unless listed otherwise.
constexpr std::string_view kBuffEngineEffects = R"(
    {"id": 1, "upAction": "Att", "effectValue": 10, "effectPer": 100},
    {"id": 2, "upAction": "Att", "effectValue": 20, "effectPer": 100},
    {"id": 3, "upAction": "Clip", "effectValue": 5, "effectPer": 1},
    {"id": 4, "upAction": "Clip", "effectValue": 150, "effectPer": 2},
    {"id": 5, "upAction": "Reload_Speed", "effectValue": -150, "effectPer": 100},
    {"id": 6, "upAction": "Speed", "effectValue": -50, "effectPer": 100},
    {"id": 7, "upAction": "Speed_to", "effectValue": 1, "effectPer": 1},
    {"id": 8, "upAction": "Tactical_Visor", "effectValue": 1, "effectPer": 1},
    {"id": 9, "upAction": "Active_Skill_CurrentCD", "effectValue": -50, "effectPer": 100},
    {"id": 10, "upAction": "Hit", "effectValue": 20, "effectPer": 1},
    {"id": 11, "upAction": "Spy_Mark_Mine", "effectValue": 1, "effectPer": 1},
    {"id": 12, "upAction": "Att", "effectValue": 10, "effectPer": 100, "clampValueID": 77},
    {"id": 13, "upAction": "Fire_Speed_to", "effectValue": 2, "effectPer": 1},
    {"id": 14, "upAction": "Clip", "effectValue": 5, "effectPer": 100},
    {"id": 15, "upAction": "Stagger", "effectValue": 1, "effectPer": 1},
    {"id": 16, "upAction": "Invisible", "effectValue": 1, "effectPer": 1},
    {"id": 17, "upAction": "Fire_Rate", "effectValue": 20, "effectPer": 100},
    {"id": 18, "upAction": "Recoil", "effectValue": -30, "effectPer": 100},
    {"id": 19, "upAction": "Critical_Damage_Rate", "effectValue": 50, "effectPer": 2},
    {"id": 20, "upAction": "noDelBullet", "effectValue": 1, "effectPer": 1},
    {"id": 21, "upAction": "Fire_Speed", "effectValue": 20, "effectPer": 100},
    {"id": 22, "upAction": "Full_stamina", "effectValue": 1, "effectPer": 1},
    {"id": 23, "upAction": "Fire_Decelerate", "effectValue": 1, "effectPer": 1})";

// Most rows carry effect id minus 100. 112 names effect 99, which has no row, 113 carries effect
// 12 with its clamp id, and 115 lists effect 15 twice. Effects 3, 4, 5 and 14 have no buff and are
// applied by effect id.
constexpr std::string_view kBuffEngineBuffs = R"(
    {"id": 101, "effectID": [1]}, {"id": 102, "effectID": [2]}, {"id": 106, "effectID": [6]},
    {"id": 107, "effectID": [7]}, {"id": 108, "effectID": [8], "lastTime": 5000, "particles": 30},
    {"id": 109, "effectID": [9]}, {"id": 110, "effectID": [10]}, {"id": 111, "effectID": [11]},
    {"id": 112, "effectID": [99]}, {"id": 113, "effectID": [12]}, {"id": 115, "effectID": [15, 15]},
    {"id": 116, "effectID": [16], "isCleanNearDead": 1, "endParticles": 31},
    {"id": 117, "effectID": [17]}, {"id": 118, "effectID": [18]}, {"id": 119, "effectID": [19]},
    {"id": 120, "effectID": [20]}, {"id": 121, "effectID": [21]}, {"id": 122, "effectID": [22]},
    {"id": 123, "effectID": [23]})";

// Guns 101 to 103 alike: attack 100, a magazine of 30, a 2.5 s reload, five speeds.
TGunInfo BuffedGun(int gunID = 101) {
    // Round numbers make the expected results readable: effect 1 is 10 / 100 of attack 100, so
    // 110. The speeds are not set here, they come from the gun table loaded in SetUp.
    TGunInfo info = Gun(gunID);
    info.attack = 100;
    info.hitValue = 40;
    info.rechargeCd = 2.5f;
    info.magazineCapacity = 30;
    info.fireRate = 10;
    info.recoilUp = 2;
    return info;
}

// Tests make a player with Player, give it buffs with Arrive, and read the outcome from the
// player's values or from the captured log lines. The tables, the clock and the buff maker have to
// stand before the first player is made, so SetUp makes none itself.
class BuffEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string guns;
        for (int id : {101, 102, 103}) {
            guns +=
                (guns.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) +
                R"(, "maxMoveSpeed": 6, "sightMaxMoveSpeed": 4, "fireMaxMoveSpeed": 5, "fireMaxMoveSpeed2": 3,
                    "rushMaxMoveSpeed": 8})";
        }
        // The three rows differ in id alone, so one expected speed fits all guns: half of 6 is 3,
        // half of the rush speed 8 is 4.
        DataFixture::LoadBattleGuns(guns);
        // The level formula's hit, crit and crit-damage constants, with the ratio bounds.
        DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])",
                                              R"(
            [1004, "k", "float", "0.7"], [1005, "k", "float", "0.3"], [1006, "k", "float", "5"],
            [1007, "k", "float", "50"], [1008, "k", "float", "1"], [1009, "k", "float", "0.5"],
            [1010, "k", "float", "0.05"], [1011, "k", "float", "0.5"], [1012, "k", "float", "5"],
            [1013, "k", "float", "50"], [1014, "k", "float", "0.8"], [1015, "k", "float", "0"],
            [1016, "k", "float", "1.5"], [1017, "k", "float", "1"], [1018, "k", "float", "5"],
            [1019, "k", "float", "50"], [1020, "k", "float", "3"], [1021, "k", "float", "1.5"])");
        DataFixture::Load<config::TableSkillEffect>(cols::kTableSkillEffect, kBuffEngineEffects);
        DataFixture::Load<config::TableSkillBuff>(cols::kTableSkillBuff, kBuffEngineBuffs);
        // The cooldown is in milliseconds: the slot test reads these 10000 back as 10 seconds.
        DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"({"id": 40, "coolDown": 10000})");
        PlayerBuffBehaviour::Services buffs;
        buffs.battle = f.battle->Handle();
        // With no delay the expiry clock equals the server time. Tests about the delay set their
        // own value before the buffs arrive.
        f.clockEdge->delay = 0.0f;
        buffs.client = framework::GameFacade::instance()->context();
        // Put in the setup before a test calls Player, because f.Make is what builds a player from
        // it. Without it Buffs would have no real behaviour to return.
        f.setup->makeBuffs = PlayerBuffBehaviour::Maker(std::move(buffs));
        m_log = engine::Engine::Current().logListeners();
        // The line comes as a view, so it is copied into logs to outlive the call. The token is
        // kept because the listener has to be taken off again.
        m_logs = m_log->AddLogListener([this](engine::LogSeverity, std::string_view line, std::string_view) {
            logs.emplace_back(line);
        });
    }
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    // Otherwise a later log line would write into a dead vector.
    void TearDown() override { m_log->RemoveLogListener(m_logs); }

    // Player `id` carrying the listed guns (101 first, in hand).
    NetPlayerCtrl& Player(int id, bool main = false, std::vector<int> guns = {101}) {
        std::vector<TGunInfo> records;
        for (int gun : guns) {
            records.push_back(BuffedGun(gun));
        }
        // The registry entry with its guns is made first, then the player on top of it. An empty
        // list gives -1 as the gun in hand, since there is no guns[0] to read.
        f.registry->Add(id, data::ECamp::TeamA, main)
            ->SetCarriedWeaponsInfo(records, guns.empty() ? -1 : guns[0]);
        return f.Make(id, data::ECamp::TeamA, main);
    }
    // As the skill packet records a buff and announces it.
    void Arrive(int target, int skill, int buff, int caster, float created = 0, float duration = 10) {
        // The record goes in before the event is sent, so whatever handles the event already finds
        // this instance among the working ones.
        f.values(target).skillBuffData().AddBuff(skill, buff, caster, created, duration);
        TSkillInfoFull info;
        info.targetPlayerUID = target;
        info.triggerTime = created;
        // Skill, buff, duration and caster repeat the record above. A removal must name the same
        // skill, buff and caster to hit this instance.
        info.skillInfo = {skill, buff, 1, duration, caster};
        framework::GameFacade::instance()->SendEventT<TSkillInfoFull>(MessageDefine::refreshBuff, info);
    }
    IPlayerBuffBehaviour& Buffs(int id) { return *f.entities.at(id)->buffBehaviour(); }
    // Reads gun 101 whatever is in hand, and dereferences the result unchecked, so it is no use
    // for a player made without that gun.
    const GunData& HeldGun(int id) { return *f.values(id).GetWeaponData(101); }
    // Searches all lines kept so far. A test that expects a line to be absent, or counts lines,
    // should clear logs first.
    bool Logged(std::string_view part) const {
        return std::any_of(logs.begin(), logs.end(),
                           [part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    PlayerFixture f;
    std::vector<std::string> logs;

private:
    std::shared_ptr<engine::LogListeners> m_log;
    engine::ListenerToken m_logs = 0;
};

// Calls the actions directly, with no buff record and no engine, so it checks the arithmetic of
// one effect and its reset alone.
TEST_F(BuffEngineTest, EachGunActionChangesItsValueOnEveryCarriedGunAndRestoresItFromTheRawOne) {
    struct Case {
        const char* what;
        int effect;
        std::function<float(const GunData&)> read;
        float applied;
    };
    // The magazine is cast to float so that it fits the same read signature as the speeds and the
    // attack.
    const auto capacity = [](const GunData& gun) { return static_cast<float>(gun.magazineCapacity()); };
    const auto reload = [](const GunData& gun) { return gun.currentGunAttribute().rechargeCd; };
    // effectPer picks the arithmetic. 1 adds the value as it is: 30 + 5 = 35. 2 adds hundredths:
    // 30 + 1.5 = 31.5, kept as 31. 100 takes a share of the raw value: 2.5 - 3.75 is below zero
    // and becomes 0.
    const Case cases[] = {
        {"an absolute clip adds its value", 3, capacity, 35},
        {"hundredths are added, then truncated", 4, capacity, 31},
        {"a share of the raw clip adds nothing: the clip has no raw value", 14, capacity, 30},
        // -150 % of the raw reload would go below zero.
        {"a reload time is floored at zero", 5, reload, 0},
        {"a speed share halves the move speed", 6,
         [](const GunData& gun) { return gun.currentGunAttribute().maxMoveSpeed; }, 3},
        {"and the rush speed", 6,
         [](const GunData& gun) { return gun.currentGunAttribute().rushMaxMoveSpeed; }, 4},
        {"a share of the raw attack", 1, [](const GunData& gun) { return gun.currentGunAttribute().attack; },
         110},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case, so nothing an earlier effect changed can leak into the next
        // one. Three guns show that the action reaches beyond the one in hand.
        Player(++id, false, {101, 102, 103});
        auto& values = f.values(id);
        // Read from gun 101 before the effect. It serves as the expected value for all three guns
        // after the reset because their records are alike.
        const float before = c.read(HeldGun(id));
        BuffEffectActions::ApplyEffect(c.effect, values, 1);
        // Guards the loops below: over an empty list they would check nothing and still pass.
        ASSERT_EQ(values.carriedGunDatas().size(), 3u);
        for (const auto& gun : values.carriedGunDatas()) {
            EXPECT_FLOAT_EQ(c.read(*gun), c.applied) << "gun " << gun->weaponID();
        }
        // The reset is given no earlier value, so it has to find the way back from the gun's raw
        // data.
        BuffEffectActions::ResetData(c.effect, values);
        for (const auto& gun : values.carriedGunDatas()) {
            EXPECT_FLOAT_EQ(c.read(*gun), before) << "gun " << gun->weaponID();
        }
    }
}

// What the sample skills' buffs carry, each arriving as the skill packet announces it and
// leaving by removal: the value it changes, and the value its removal leaves.
TEST_F(BuffEngineTest, EachKindASkillsBuffCarriesChangesItsValueOnArrivalAndItsRemovalRestoresIt) {
    // before and after are separate fields because the sprint gauge is the one case where the
    // removal does not bring the old value back.
    struct Case {
        const char* what;
        int buff;
        std::function<float(NetPlayerCtrl&)> read;
        float before;
        float applied;
        float after;
    };
    // The return type is spelled out because a plain lambda would return the gun by value, and
    // each read would copy it.
    const auto gun = [this](NetPlayerCtrl& player) -> const GunData& {
        return *f.values(player.playerData()->id).GetWeaponData(101);
    };
    // Expected values from the raw ones: fire rate 10 + 20 % = 12, recoil 2 - 30 % = 1.4, firing
    // speed 5 + 20 % = 6.
    const Case cases[] = {
        {"the fire rate, a share of the raw one", 117,
         [&](NetPlayerCtrl& p) { return gun(p).currentGunAttribute().fireRate; }, 10, 12, 10},
        {"the recoil, not floored", 118,
         [&](NetPlayerCtrl& p) { return gun(p).currentGunAttribute().recoilUp; }, 2, 1.4f, 2},
        {"a shot that keeps its bullet", 120,
         [&](NetPlayerCtrl& p) { return gun(p).fireReduceBullet ? 1.f : 0.f; }, 1, 0, 1},
        {"the firing move speed", 121,
         [&](NetPlayerCtrl& p) { return gun(p).currentGunAttribute().fireMaxMoveSpeed; }, 5, 6, 5},
        // A full gauge is not taken back.
        {"the sprint gauge filled", 122, [](NetPlayerCtrl& p) { return p.playerData()->rushPower; }, 10, 100,
         100},
        {"a slowing of the fire that changes nothing here", 123,
         [&](NetPlayerCtrl& p) { return gun(p).currentGunAttribute().fireRate; }, 10, 10, 10},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case gets id 21, which the log checks at the end of the test rely on.
        NetPlayerCtrl& player = Player(++id);
        // Set for all cases, though just the gauge case reads it. Starting at 10 of 100 makes the
        // filling visible.
        player.playerData()->SetMaxRushPower(100);
        player.playerData()->SetCurrentRushPower(10);
        EXPECT_FLOAT_EQ(c.read(player), c.before);
        // Caster 7 is not made as a player here, so these effects have to work without looking the
        // caster up.
        Arrive(id, 50, c.buff, 7);
        EXPECT_FLOAT_EQ(c.read(player), c.applied);
        Buffs(id).RemoveBuff(50, c.buff, 7);
        EXPECT_FLOAT_EQ(c.read(player), c.after);
    }
    // The crit-damage multiplier is raised from the one its crit-damage value gives, and comes back.
    NetPlayerCtrl& player = Player(40);
    // The multiplier is derived from the crit-damage value through the level constants, so the
    // test compares with what it read instead of a fixed number.
    const float rate = gun(player).currentGunAttribute().critDamageRate;
    Arrive(40, 50, 119, 7);
    EXPECT_GT(gun(player).currentGunAttribute().critDamageRate, rate);
    Buffs(40).RemoveBuff(50, 119, 7);
    EXPECT_FLOAT_EQ(gun(player).currentGunAttribute().critDamageRate, rate);
    EXPECT_TRUE(Logged("Battle: buff effect 17 (Fire_Rate) applied on player 21"));
    EXPECT_TRUE(Logged("Battle: buff action Fire_Rate restored on player 21"));
}

// Effects here act on the player's slot and look instead of its guns, so the player carries none
// and HeldGun must not be used.
TEST_F(BuffEngineTest, TheSlotCooldownShareAppliesToTheValueSoFarAndTheVisorNeedsNoGun) {
    Player(5, true, {});
    auto& values = f.values(5);
    message::SlotInfo slot;
    slot.set_slotid(1);
    slot.set_skillid(40);
    slot.set_type(message::CustomEnum::slot_type_skill);
    slot.set_state(message::CustomEnum::slot_state_normal);
    values.SetSlotInfo(slot, 0);
    // The share is taken of the raw 10 s and subtracted from the current value: 10 - 5 = 5, then 5
    // - 5 = 0. Halving the current value would leave 2.5 after the second call.
    BuffEffectActions::ApplyEffect(9, values, 1);
    EXPECT_FLOAT_EQ(values.GetSlotInfo(1)->cdSkillCoolDown(), 5.0f);
    BuffEffectActions::ApplyEffect(9, values, 1);
    EXPECT_FLOAT_EQ(values.GetSlotInfo(1)->cdSkillCoolDown(), 0.0f);
    // One reset undoes both applications, because it returns to the raw cooldown instead of taking
    // one step back.
    BuffEffectActions::ResetData(9, values);
    EXPECT_FLOAT_EQ(values.GetSlotInfo(1)->cdSkillCoolDown(), 10.0f);

    // Once per player: a player without a gun still wears it.
    BuffEffectActions::ApplyEffect(8, values, 1);
    EXPECT_TRUE(values.usingTacticalVisor);
    BuffEffectActions::ResetData(8, values);
    EXPECT_FALSE(values.usingTacticalVisor);
}

TEST_F(BuffEngineTest, StackedAttackBuffsAddUpAndEachRemovalRecomputesFromTheRawValue) {
    Player(5);
    Arrive(5, 40, 101, 7);
    // Both shares are taken of the raw 100, so 100 + 10 + 20 = 130. Compounding them would give
    // 132.
    Arrive(5, 41, 102, 7);
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 130);
    // The older buff goes first, so the result cannot come from restoring a value saved on
    // arrival: the attack is rebuilt as 100 plus the remaining 20.
    Buffs(5).RemoveBuff(40, 101, 7);
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 120);
    Buffs(5).RemoveBuff(41, 102, 7);
    // With no working instance left, the reset value stands by itself.
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);
    EXPECT_TRUE(Logged("Battle: buff 101 added on player 5"));
    EXPECT_TRUE(Logged("Battle: buff 102 removed from player 5"));
}

// Two clocks matter: the server time the test sets, and that time minus the delay, which decides
// expiry. A buff still works at exactly its end.
TEST_F(BuffEngineTest, ABuffEndsOnTheFirstFrameItsEndIsBehindTheDelayedClock) {
    Player(5);
    f.clockEdge->delay = 0.5f;
    Arrive(5, 40, 101, 7, /*created=*/10, /*duration=*/2);
    // A duration of -1 marks the buff as permanent, so no end is computed from its start.
    Arrive(5, 41, 102, 7, 10, /*permanent*/ -1);
    f.serverTime = 12.5f;  // 10 + 2 == 12.5 - 0.5: still working
    f.entities.at(5)->EntityUpdate();
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 130);
    // 12.51 - 0.5 = 12.01, now past the end at 12. The value falls during the update, which is
    // what looks for ended buffs.
    f.serverTime = 12.51f;
    f.entities.at(5)->EntityUpdate();
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 120);
    // The permanent one outlives expiry and clearing; only its removal ends it.
    f.serverTime = 1000;
    f.entities.at(5)->EntityUpdate();
    // Clear leaves the permanent buff in place, so its +20 stays on the attack.
    Buffs(5).Clear();
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 120);
    // Removal by skill needs neither buff nor caster, and it does end a permanent buff.
    Buffs(5).RemoveSkill(41);
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);
}

TEST_F(BuffEngineTest, DeathAndReviveProtectionClearTheBuffsAndTheirValues) {
    auto& player = Player(5);
    Arrive(5, 40, 101, 7);
    // Death has to take the value off the gun and the record out of the working list. The two
    // checks below cover one each.
    player.BeDead(PlayerDeath{});
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);
    EXPECT_TRUE(f.values(5).skillBuffData().GetWorkingSkills().Empty());

    // The same skill, buff and caster arrive again, so the clearing before must not stand in the
    // way of a new instance.
    Arrive(5, 40, 101, 7);
    player.SetPlayerStateUpdate(data::EPlayerState::reviveProtect);
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);

    // In the pick-weapon mode a death ends the permanent ones too.
    data::BattleSelection::CreateInstance().SetData(0, static_cast<std::int32_t>(data::EGameMode::PickWeapon),
                                                    0);
    // Permanent, the kind that Clear leaves alone in the expiry test. The mode selected above is
    // what makes the death end it.
    Arrive(5, 40, 101, 7, 0, -1);
    player.BeDead(PlayerDeath{});
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);
}

TEST_F(BuffEngineTest, AFailedUseOfTheLocalPlayerUndoesTheValuesOfThatSkillsBuffs) {
    // Made as the local player, because the failure event names a skill but no player.
    Player(5, true);
    Arrive(5, 40, 101, 5);
    Arrive(5, 41, 102, 5);
    framework::GameFacade::instance()->SendEventT<std::int32_t>(MessageDefine::mainPlayerUseSkillFailed, 40);
    // Skill 41 keeps its +20 %; skill 40's +10 % is gone from the values, not only the records.
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 120);
    // The value check above would pass on a recompute alone, so the record is looked up as well. A
    // record left behind would bring the +10 back at the next recompute.
    EXPECT_EQ(f.values(5).skillBuffData().GetBuff(40, 101, 5), nullptr);
}

TEST_F(BuffEngineTest, ASetSpeedEndsWithItsBuffAndTheAdditiveSpeedComesBack) {
    Player(5);
    Arrive(5, 40, 106, 7);  // -50 %: 6 -> 3
    Arrive(5, 41, 107, 7);  // set to 1
    // Held by reference, so the later checks read the attributes as they are after each removal.
    const auto& attributes = HeldGun(5).currentGunAttribute();
    EXPECT_FLOAT_EQ(attributes.maxMoveSpeed, 1);
    // One effect covers several speeds: this one was 3, halved to 1.5 by the first buff, then set
    // to 1.
    EXPECT_FLOAT_EQ(attributes.fireMaxMoveSpeed2, 1);
    Buffs(5).RemoveBuff(41, 107, 7);
    // Back to 3 and not to 6, because the -50 % of skill 40 is still working and is applied again
    // to the raw speed.
    EXPECT_FLOAT_EQ(attributes.maxMoveSpeed, 3);
    EXPECT_FLOAT_EQ(attributes.fireMaxMoveSpeed2, 1.5f);
    Buffs(5).RemoveBuff(40, 106, 7);
    EXPECT_FLOAT_EQ(attributes.maxMoveSpeed, 6);
}

TEST_F(BuffEngineTest, LinkedAndCasterBoundActions) {
    // Player 5 is local and serves as the caster below, player 6 is the remote target.
    Player(5, true);
    Player(6);
    // The ratio is derived from the hit value, so it is read here and compared, not written down
    // as a number.
    const float baseRatio = HeldGun(6).currentGunAttribute().hitRatio;
    Arrive(6, 40, 110, 5);
    const float buffedRatio = HeldGun(6).currentGunAttribute().hitRatio;
    // 40 + 20 = 60. The buff touches the hit value alone, yet the ratio has to follow it.
    EXPECT_FLOAT_EQ(HeldGun(6).currentGunAttribute().hitValue, 60);
    EXPECT_NE(buffedRatio, baseRatio);
    // Removing the hit buff recomputes the ratio from the hit value, with no ratio buff at all.
    Buffs(6).RemoveBuff(40, 110, 5);
    EXPECT_FLOAT_EQ(HeldGun(6).currentGunAttribute().hitRatio, baseRatio);

    // A spy mark counts only when the local player cast it.
    Arrive(6, 42, 111, 9);
    EXPECT_FALSE(f.values(6).spyMarkMine);
    // The foreign mark from caster 9 is still recorded at this point. It neither sets the flag nor
    // keeps this one from setting it.
    Arrive(6, 43, 111, 5);
    EXPECT_TRUE(f.values(6).spyMarkMine);

    // One stagger per buff, however many stagger effects it has.
    Arrive(6, 44, 115, 5);
    // Buff 115 lists the stagger effect twice, so counting effects would give 2.
    EXPECT_EQ(f.values(6).stagger_Num, 1);
}

TEST_F(BuffEngineTest, PresentationEventsAndParticlesFollowTheBuffsOwner) {
    Player(5, true);
    Player(6);
    std::vector<std::string> heard;
    // Declared after heard, so it is destroyed first, while the list its callbacks write to still
    // exists.
    framework::CommonEventObserver observer;
    for (std::string_view name :
         {MessageDefine::mainPlayerTurnOnTacticalVisor, MessageDefine::mainPlayerTurnOffTacticalVisor}) {
        // name is captured by value, because the loop variable is gone by the time the event is
        // sent.
        observer.Register(framework::DispatchableKey(name),
                          framework::Callback<>([&heard, name] { heard.emplace_back(name); }));
    }
    observer.Register(framework::DispatchableKey(MessageDefine::becomeInvisible),
                      framework::Callback<const framework::Body&>([&heard](const framework::Body& body) {
                          heard.push_back("invisible " + std::to_string(std::any_cast<int>(body)));
                      }));
    // Making the player may already have left calls on the display. Since(before) looks at the
    // later ones.
    const std::size_t before = f.display(5).calls.size();
    f.clockEdge->delay = 1.0f;
    // The visor is the local player's look only; a remote visor says nothing.
    Arrive(6, 40, 108, 6, 0, 5);
    Arrive(5, 40, 108, 5, 0, 0.5f);  // shorter than the delay: the effect's own keep time
    Buffs(5).RemoveBuff(40, 108, 5);
    // Unlike the visor, invisibility is announced for a remote player too, with the player's id in
    // the event body.
    Arrive(6, 41, 116, 6);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"turnOnTacticalVisor", "turnOffTacticalVisor", "invisible 6"}));
    EXPECT_EQ(f.display(5).Since(before), (std::vector<std::string>{"buff 30", "stopBuff 30"}));
    // Near-death ends the visor; 116's row keeps it through near-death.
    Buffs(6).ClearNearDeathBuff();
    EXPECT_FALSE(f.values(6).usingTacticalVisor);
    EXPECT_TRUE(f.values(6).isInvisible);
    const std::size_t cleared = f.display(6).calls.size();
    Buffs(6).ClearAll();
    EXPECT_FALSE(f.values(6).isInvisible);
    // Its end effect, then the look the removal event brings back.
    EXPECT_EQ(f.display(6).Since(cleared), (std::vector<std::string>{"buff 31", "visible"}));
}

TEST_F(BuffEngineTest, BadRowsAndAbsentInstancesChangeNothingAndSayWhy) {
    Player(5);
    Arrive(5, 40, 112, 7);  // names effect 99, which has no row
    Arrive(5, 41, 113, 7);  // names clamp row 77, which is missing
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);
    EXPECT_TRUE(Logged("names effect 99"));
    EXPECT_TRUE(Logged("clamp row 77"));
    Arrive(5, 42, 101, 7);
    // Emptied so that the count below covers the two failed removals and nothing from the
    // arrivals.
    logs.clear();
    // Skill and buff match, but the caster is part of the key, so the instance and its +10 must
    // stay.
    Buffs(5).RemoveBuff(42, 101, 8);  // another caster's instance
    Buffs(5).RemoveBuff(42, 555, 7);
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 110);
    // One line for each refused removal. Neither may claim that something was removed.
    EXPECT_EQ(logs.size(), 2u);
    EXPECT_FALSE(Logged("removed from"));
}

TEST_F(BuffEngineTest, TheRemovalPacketEndsTheInstanceOnThePlayerInTheWorldAndSkipsOneNotThere) {
    BattleSceneServices services;
    // The factory gets a registry of its own, as the world creates no player here: player 5 comes
    // from the fixture and is added by hand.
    auto factory = std::make_unique<FakePlayerFactory>(std::make_shared<FakePlayerRegistry>());
    services.playerFactory = std::move(factory);
    services.playerData = f.registry;
    services.assets = std::make_shared<FakeAssets>();
    auto world = std::make_shared<BattleSceneProxy>(std::move(services));
    // The operation reaches the world through the facade, so the world has to be registered before
    // the packet runs.
    framework::GameFacade::instance()->RegisterProxy(world);
    auto& player = Player(5);
    world->AddPlayer(5, &player);
    Arrive(5, 40, 101, 7);

    message::SCP_BuffRemove removal;
    removal.set_skillid(40);
    removal.set_buffid(101);
    // Player, skill, buff and caster repeat the arrival above. One of them off and the packet
    // would miss the instance.
    removal.set_playeruid(5);
    removal.set_castplayeruid(7);
    removal.set_servertime(3);
    SC_BuffRemove op(framework::GameFacade::instance()->context());
    // The operation gets a copy of the message, so the test can change removal afterwards and run
    // the same operation again.
    op.DoExecute(std::make_shared<message::SCP_BuffRemove>(removal));
    EXPECT_FLOAT_EQ(HeldGun(5).currentGunAttribute().attack, 100);

    removal.set_playeruid(66);
    op.DoExecute(std::make_shared<message::SCP_BuffRemove>(removal));
    EXPECT_TRUE(Logged("player 66, who is not in the battle"));
    // The facade is shared by the tests, so a world left registered would still be found by the
    // next one, with a pointer to a player that is gone.
    framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>();
}

}  // namespace
}  // namespace kestrow::battle::testing
