// A player's skill and item slots: cooldowns from the skill table, last-use times from the
// server's remaining cooldowns, the current skill of a two-stage slot and the cost kind.
#include <gtest/gtest.h>

#include "config/rows/ArsenalRows.h"
#include "data/battle/SlotData.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data::battle {
namespace {

namespace cols = ::kestrow::data::testing::columns;
using ::kestrow::data::testing::DataFixture;
namespace ce = ::message;

// Cast type, stock and remaining cooldown are left unset and read as zero; a test that needs them
// sets them on the returned message.
message::SlotInfo Slot(int skill, ce::CustomEnum::SlotType type = ce::CustomEnum::slot_type_skill,
                       ce::CustomEnum::SlotState state = ce::CustomEnum::slot_state_normal) {
    message::SlotInfo info;
    info.set_slotid(1);
    info.set_skillid(skill);
    info.set_type(type);
    info.set_state(state);
    return info;
}

class SlotDataTest : public ::testing::Test {
protected:
    // Row 21 has a coolDown of 1 s beside its second-trigger cooldown of 4 s, so a test can tell
    // which of the two a slot has used.
    void SetUp() override {
        // 10: a 10 s cooldown skill; 20: a continuous skill whose second trigger 21 cools 4 s;
        // 30: a charge skill with a model; 40: a hunt; 50: a passive one.
        DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"(
            {"id": 10, "coolDown": 10000, "skillType": 4, "animationModelPath": "null"},
            {"id": 20, "coolDown": 6000, "skillType": 4, "secondTriggerSkillId": 21, "animationModelPath": ""},
            {"id": 21, "coolDown": 1000, "skillType": 4, "secondSkillCDMills": 4000, "animationModelPath": "m"},
            {"id": 30, "skillType": 5, "animationModelPath": "Skill/Model"},
            {"id": 40, "coolDown": 2000, "skillType": 4, "precondition": "Hunt"},
            {"id": 50, "skillType": 0})");
    }

    DataFixture m_fixture;
};

TEST_F(SlotDataTest, LastUseTimesPlaceTheServersRemainingCooldown) {
    message::SlotInfo info = Slot(10);
    // The server sends milliseconds. The last use is placed at now + time left - cooldown held, so
    // that the usual countdown from it gives the server's remainder again.
    info.set_skillcooldowntime(2000);
    // A new slot holds no cooldown while it reads the record: its last use lies 2 s ahead.
    SlotData slot(info, 100, 4);
    EXPECT_FLOAT_EQ(slot.lastUsedTime(), 102.0f);
    // The table's cooldown is in the slot by now, but it came too late for the last-use time
    // above, which was worked out as 100 + 2 - 0.
    EXPECT_FLOAT_EQ(slot.cdSkillCoolDown(), 10.0f);
    // A known slot: 10 s held, 2 s left at 100, so last used at 92.
    slot.SetData(info, 100);
    EXPECT_FLOAT_EQ(slot.lastUsedTime(), 92.0f);
    EXPECT_FLOAT_EQ(slot.lastBeginUseTime, 92.0f);
    EXPECT_FLOAT_EQ(slot.RemainingCoolDown(100), 2.0f);
    // By 200 the cooldown ended long ago: 92 + 10 - 200 is -98, and the remainder stops at zero.
    EXPECT_FLOAT_EQ(slot.RemainingCoolDown(200), 0.0f);
    slot.SetLastUsedTime(50, 3);  // 3 s left at 50
    // The call above put the last use at 50 + 3 - 10 = 43, and 43 + 10 - 50 gives the 3 s back.
    EXPECT_FLOAT_EQ(slot.RemainingCoolDown(50), 3.0f);
    EXPECT_EQ(slot.modelSlot(), 4);
}

TEST_F(SlotDataTest, AContinuousSlotUsesItsSecondTriggerAndItsCooldownPair) {
    message::SlotInfo info = Slot(20);
    SlotData slot(info, 0, 4);
    EXPECT_EQ(slot.currentSkillID(), 20);
    EXPECT_FLOAT_EQ(slot.cdSkillCoolDown(), 6.0f);
    // The slot keeps one last-use time for its first skill and another for the continuous stage.
    // The different values show below which one is being read.
    slot.SetLastUsedTime(10);
    slot.SetContinusLastUsedTime(30);

    // From here the current skill, its row, the cooldown and the last-use time all come from the
    // second trigger, while the first skill's row can still be reached.
    slot.SetCdSkillCastType(SkillCastType::skill_continuous);
    EXPECT_EQ(slot.currentSkillID(), 21);
    EXPECT_EQ(slot.tableSkill()->id, 21);
    EXPECT_EQ(slot.firstSkillTable()->id, 20);
    EXPECT_FLOAT_EQ(slot.cdSkillCoolDown(), 4.0f);
    EXPECT_FLOAT_EQ(slot.lastUsedTime(), 30.0f);
    EXPECT_EQ(slot.costType(), SlotCostType::CD);
    slot.SetSkillEndTime(35);
    // The stage is measured from the first skill's use at 10 to the end at 35, not from the second
    // trigger's use at 30.
    EXPECT_FLOAT_EQ(slot.continusStateTotalTime(), 25.0f);
    EXPECT_FLOAT_EQ(slot.RemainingSkillTime(33), 2.0f);

    // A continuous slot whose first skill names no second trigger stays on its first skill.
    SlotData plain(Slot(10), 0, 5);
    plain.SetCdSkillCastType(SkillCastType::skill_continuous);
    // Skill 10 has no secondTriggerSkillId, so there is nothing to switch to.
    EXPECT_EQ(plain.currentSkillID(), 10);
    EXPECT_EQ(plain.costType(), SlotCostType::CD);
    EXPECT_FLOAT_EQ(plain.cdSkillCoolDown(), 0.0f);  // no second trigger: the pair stays as it was
}

TEST_F(SlotDataTest, CostKindFollowsTheSlotTypeAndTheSkillRow) {
    struct Case {
        int skill;
        ce::CustomEnum::SlotType type;
        SlotCostType cost;
    };
    // Skill 10 appears under several slot types because the type is what decides for consumables,
    // health packs and drops. In the skill slots the row's skillType decides: 4 costs a cooldown,
    // 5 energy and 0 nothing.
    const Case cases[] = {
        {10, ce::CustomEnum::slot_type_skill, SlotCostType::CD},
        {30, ce::CustomEnum::slot_type_skill_2, SlotCostType::energy},
        {50, ce::CustomEnum::slot_type_skill, SlotCostType::None},
        {10, ce::CustomEnum::slot_type_consume, SlotCostType::CD},
        {10, ce::CustomEnum::slot_type_hp_packet, SlotCostType::CD},
        {10, ce::CustomEnum::slot_type_drop, SlotCostType::None},
        {99, ce::CustomEnum::slot_type_skill, SlotCostType::None},  // no row
    };
    for (const Case& c : cases) {
        const SlotData slot(Slot(c.skill, c.type), 0, 4);
        EXPECT_EQ(slot.costType(), c.cost) << c.skill << " " << c.type;
    }
    EXPECT_TRUE(SlotData(Slot(10, ce::CustomEnum::slot_type_consume), 0, 4).NeedShowNum());
    EXPECT_FALSE(SlotData(Slot(10, ce::CustomEnum::slot_type_drop), 0, 4).NeedShowNum());
}

TEST_F(SlotDataTest, RowsAndCooldownsStayWhereTheSlotIsEmptyOrTheRowIsMissing) {
    // An empty slot takes no cooldown from the table.
    SlotData empty(Slot(10, ce::CustomEnum::slot_type_skill, ce::CustomEnum::slot_state_null), 0, 4);
    EXPECT_FLOAT_EQ(empty.cdSkillCoolDown(), 0.0f);
    empty.SetCoolDown(3);
    // The slot is empty, so the reset must not fetch the 10 s of skill 10; the value set by hand
    // stays.
    empty.ResetCoolDown();
    EXPECT_FLOAT_EQ(empty.cdSkillCoolDown(), 3.0f);

    SlotData missing(Slot(99), 0, 4);
    missing.SetCoolDown(7);
    // Skill 99 has no row, so this finds nothing: the row stays null, no model is reported, and
    // the cooldown of 7 is not overwritten.
    missing.ResetTableSkill();
    EXPECT_EQ(missing.tableSkill(), nullptr);
    EXPECT_FALSE(missing.hasAnimationModel());
    EXPECT_FLOAT_EQ(missing.cdSkillCoolDown(), 7.0f);

    // The literal "null" names no model; an empty path does.
    EXPECT_FALSE(SlotData(Slot(10), 0, 4).hasAnimationModel());
    EXPECT_TRUE(SlotData(Slot(20), 0, 4).hasAnimationModel());
}

TEST_F(SlotDataTest, UsesSpendTheStockDownToZero) {
    message::SlotInfo info = Slot(10, ce::CustomEnum::slot_type_consume);
    info.set_num(1);
    SlotData slot(info, 0, 4);
    slot.CostOne();
    // The stock was 1, so this second use finds nothing left and must stop at 0 instead of going
    // to -1.
    slot.CostOne();
    EXPECT_EQ(slot.num(), 0);
    // The next record replaces the stock local uses lowered.
    info.set_num(3);
    slot.SetData(info, 0);
    EXPECT_EQ(slot.num(), 3);
    slot.SetBindSumoned(77);
    EXPECT_EQ(slot.bindSummoned(), 77);
}

TEST_F(SlotDataTest, AHuntsSecondTriggerMovesTheBeginOfItsUse) {
    SlotData hunt(Slot(40), 0, 4);
    hunt.SetLastUsedTime(10);
    // Skill 40 has the precondition Hunt, so its second trigger at 12 moves the begin on from 10.
    hunt.SetContinusLastUsedTime(12);
    EXPECT_FLOAT_EQ(hunt.lastBeginUseTime, 12.0f);
    hunt.SetContinusLastUsedTime(5);  // earlier than the first trigger: the begin stays
    EXPECT_FLOAT_EQ(hunt.lastBeginUseTime, 12.0f);

    // Skill 10 is no hunt: the same two calls leave the begin at the first use.
    SlotData plain(Slot(10), 0, 4);
    plain.SetLastUsedTime(10);
    plain.SetContinusLastUsedTime(12);
    EXPECT_FLOAT_EQ(plain.lastBeginUseTime, 10.0f);
}

// Whether a slot may be used now: empty slots never, stock and cool-down gates, the energy
// charge, the active stage and the riot button's exception.
TEST_F(SlotDataTest, TheUseGatesFollowTheSlotsKindStockCostAndStage) {
    // Replaces the rows from SetUp for this test. Skills 30 and 70 have no cooldown, so the energy
    // and stock cases cannot be refused for any other reason than the one they name.
    DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"(
        {"id": 10, "coolDown": 10000, "skillType": 4, "animationModelPath": "null"},
        {"id": 30, "skillType": 5, "animationModelPath": "null"},
        {"id": 60, "coolDown": 1000, "skillType": 4, "buttonType": 3, "animationModelPath": "null"},
        {"id": 70, "skillType": 4, "animationModelPath": "null"})");
    struct Case {
        const char* what;
        int skill;
        ce::CustomEnum::SlotType type;
        ce::CustomEnum::SlotState state;
        ce::CustomEnum::SkillCastType cast;
        int num;
        std::int64_t coolDownLeftMs;
        float energy;
        bool usable;
    };
    constexpr auto skillSlot = ce::CustomEnum::slot_type_skill;
    constexpr auto consume = ce::CustomEnum::slot_type_consume;
    constexpr auto normal = ce::CustomEnum::slot_state_normal;
    constexpr auto empty = ce::CustomEnum::slot_state_null;
    constexpr auto once = ce::CustomEnum::skill_normal;
    constexpr auto active = ce::CustomEnum::skill_active;
    // Each refused case passes the other gates. The empty slot has stock, energy and no cooldown
    // left, and the riot button is in its active stage with its cooldown run down.
    const Case cases[] = {
        {"cool-down run", 10, skillSlot, normal, once, 0, 0, 0, true},
        {"cool-down running", 10, skillSlot, normal, once, 0, 500, 0, false},
        {"empty slot", 10, skillSlot, empty, once, 1, 0, 1, false},
        {"consumable with stock", 70, consume, normal, once, 1, 0, 0, true},
        {"consumable without stock", 70, consume, normal, once, 0, 0, 0, false},
        {"energy full", 30, skillSlot, normal, once, 0, 0, 1, true},
        {"energy short", 30, skillSlot, normal, once, 0, 0, 0.99f, false},
        {"active stage, cool-down running", 10, skillSlot, normal, active, 0, 500, 0, true},
        {"active stage of a riot button", 60, skillSlot, normal, active, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        message::SlotInfo info = Slot(c.skill, c.type, c.state);
        info.set_skillcasttype(c.cast);
        info.set_num(c.num);
        SlotData slot(info, 0, 4);
        // Set after construction, when the slot already holds its table cooldown, so that exactly
        // the wanted time is left at 100: 500 ms become 0.5 s.
        slot.SetLastUsedTime(100, static_cast<float>(c.coolDownLeftMs) * 0.001f);
        // An energy of 1 is a full charge, and 0.99 is already too little.
        EXPECT_EQ(slot.CanUse(100, c.energy), c.usable) << c.what;
    }
}

TEST_F(SlotDataTest, AContinuousSlotIsUsedAgainOnlyOnceItsObjectStandsByOrIsGone) {
    message::SlotInfo info = Slot(20);
    info.set_skillcasttype(ce::CustomEnum::skill_continuous);
    info.set_bindsummoneduid(77);
    SlotData slot(info, 0, 4);
    // The continuous stage counts from 0 with the 4 s of skill 21, so it is ready at 10, while at
    // 2 there are still 2 s to go.
    slot.SetContinusLastUsedTime(0.0f);
    // Without a value the bound object no longer exists.
    std::optional<ESummonedState> bound;
    // The variable is captured by reference, so each assignment below changes what the slot sees
    // without a new function. The check inside proves that the slot asks about its own bound
    // object.
    const SlotData::BoundObjectState world = [&bound](std::int32_t uid) {
        EXPECT_EQ(uid, 77);
        return bound;
    };
    EXPECT_TRUE(slot.ContinuousCanUse(10, world)) << "the object is gone";
    bound = ESummonedState::installing;
    EXPECT_FALSE(slot.ContinuousCanUse(10, world));
    bound = ESummonedState::standby;
    EXPECT_TRUE(slot.ContinuousCanUse(10, world));
    EXPECT_FALSE(slot.ContinuousCanUse(2, world)) << "the continuous cool-down of 4 s still runs";
    // Time and object are as in the accepted call at 10, so the refusal below comes from the cast
    // type alone.
    slot.SetCdSkillCastType(SkillCastType::skill_normal);
    EXPECT_FALSE(slot.ContinuousCanUse(10, world)) << "only a continuous stage";
}

}  // namespace
}  // namespace kestrow::data::battle
