// What a skill button shows of its slot: the display state, the whole seconds and the ring's fill,
// including the slots whose totals are zero and the server values that are not finite or huge.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/combat/SkillsSlotDataTransfer.h"
#include "data/battle/SlotData.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle {
namespace {

namespace cols = ::kestrow::data::testing::columns;
using data::battle::SlotData;
using State = SkillSlotState;
using Slot = message::CustomEnum;

// These ids must match the rows loaded below. The rows give times in milliseconds while the tests
// count in seconds, so the 5000 of row 602 is the 5 s the expected fills divide by.
constexpr int kEnergySkill = 601;
constexpr int kCooldownSkill = 602;  // 5 s
constexpr int kNoCooldownSkill = 603;
constexpr int kContinuousSkill = 604;  // second stage 605, 5 s between its uses

class SkillSlotDisplayTest : public ::testing::Test {
protected:
    SkillSlotDisplayTest() {
        data::testing::DataFixture::Load<config::TableSkill>(
            cols::kTableSkill,
            R"({"id": 601, "skillType": 5, "buttonType": 1},)"
            R"({"id": 602, "skillType": 4, "coolDown": 5000, "buttonType": 1},)"
            R"({"id": 603, "skillType": 4, "coolDown": 0, "buttonType": 1},)"
            R"({"id": 604, "skillType": 4, "coolDown": 1000, "secondTriggerSkillId": 605, "buttonType": 2},)"
            R"({"id": 605, "skillType": 4, "secondSkillCDMills": 5000, "buttonType": 2})");
    }

    // A slot of `skillID` at battle time 100 with `cooldownMs` of cooldown left.
    static SlotData MakeSlot(int skillID, Slot::SlotType type = Slot::slot_type_skill, int cooldownMs = 0,
                             int num = 1) {
        message::SlotInfo info;
        info.set_slotid(1);
        info.set_type(type);
        info.set_state(Slot::slot_state_normal);
        info.set_skillid(skillID);
        info.set_num(num);
        info.set_skillcooldowntime(cooldownMs);
        // The slot gets its data again at kNow, so a cooldown of 3200 ms has 3.2 s left when the
        // display is asked at kNow.
        SlotData slot(info, 0.0f, -1);
        slot.SetData(info, kNow);
        return slot;
    }

    static constexpr float kNow = 100.0f;
    data::testing::DataFixture fixture;
};

// The seconds expected during a cooldown are the whole seconds left plus one: 3.2 s shows 4,
// exactly 3 s also shows 4, and an empty stock with 0 s left shows 1.
TEST_F(SkillSlotDisplayTest, StatesSecondsAndFillsFollowTheSlot) {
    struct Case {
        const char* what;
        SlotData slot;
        float energy;
        State state;
        int cd;
        float fill;
    };
    std::vector<Case> cases;
    cases.push_back({"an energy skill at 60 %", MakeSlot(kEnergySkill), 0.6f, State::Charge, 0, 0.6f});
    cases.push_back({"an energy skill full", MakeSlot(kEnergySkill), 1.0f, State::Useable, 0, 1.0f});
    // The ring grows as the cooldown runs down: 3.2 of 5 s left leaves 1 - 0.64 = 0.36 filled.
    cases.push_back({"3.2 s of a 5 s cooldown", MakeSlot(kCooldownSkill, Slot::slot_type_skill, 3200), 0,
                     State::CD, 4, 1.0f - 3.2f / 5.0f});
    cases.push_back({"a cooldown run out", MakeSlot(kCooldownSkill), 0, State::Useable, 0, 1.0f});
    // With num at 0 the state is CD even though no cooldown is left, while the ring is already
    // full.
    cases.push_back({"a consumable without stock, its cooldown run out",
                     MakeSlot(kCooldownSkill, Slot::slot_type_consume, 0, 0), 0, State::CD, 1, 1.0f});
    // The table's cooldown is 0 but the server still counts one: the ring is full, not -inf.
    cases.push_back({"a zero cooldown with time left",
                     MakeSlot(kNoCooldownSkill, Slot::slot_type_skill, 3000), 0, State::CD, 4, 1.0f});
    for (const Case& c : cases) {
        const SkillsSlotDataTransfer transfer(kNow, c.energy);
        EXPECT_EQ(transfer.GetState(c.slot), c.state) << c.what;
        EXPECT_EQ(transfer.GetCD(c.slot), c.cd) << c.what;
        EXPECT_NEAR(transfer.GetFillPercent(c.slot), c.fill, 1e-5f) << c.what;
    }
}

// The stage runs from 98 to 102, so at 100 half of it is left. The second use waits until 99 + 5 =
// 104, and those 4 s show as 5.
TEST_F(SkillSlotDisplayTest, AContinuousStageFillsByItsTimeLeftAndAZeroStageIsFull) {
    SlotData slot = MakeSlot(kContinuousSkill);
    slot.SetCdSkillCastType(data::battle::SkillCastType::skill_continuous);
    slot.SetLastUsedTime(kNow - 2.0f);
    slot.SetSkillEndTime(kNow + 2.0f);
    slot.SetContinusLastUsedTime(kNow - 1.0f);  // 4 s until the second use
    const SkillsSlotDataTransfer installing(
        kNow, 0, [](std::int32_t) { return data::battle::ESummonedState::installing; });
    EXPECT_EQ(installing.GetState(slot), State::Continuous);
    EXPECT_EQ(installing.GetCD(slot), 5);
    EXPECT_NEAR(installing.GetFillPercent(slot), 2.0f / 4.0f, 1e-5f) << "2 s left of a 4 s stage";

    slot.SetContinusLastUsedTime(kNow - 10.0f);
    const SkillsSlotDataTransfer gone(kNow, 0);
    EXPECT_EQ(gone.GetState(slot), State::ContinuousUseable) << "its object is gone and its wait is over";
    // Start and end are now both 98, so a plain division would be -2 / 0. The exact comparison
    // with 1 fails for an infinity or a NaN.
    slot.SetSkillEndTime(kNow - 2.0f);  // a stage of no length
    EXPECT_EQ(gone.GetFillPercent(slot), 1.0f);
}

// The end time decides over the empty energy: the skill runs from 99 to 103, so 3 of its 4 s are
// left.
TEST_F(SkillSlotDisplayTest, AnEnergySkillStillRunningAfterItsEnergyEmptiesEmptiesItsRing) {
    SlotData slot = MakeSlot(kEnergySkill);
    slot.SetLastUsedTime(kNow - 1.0f);
    slot.SetSkillEndTime(kNow + 3.0f);
    const SkillsSlotDataTransfer transfer(kNow, 0);
    EXPECT_EQ(transfer.GetState(slot), State::SkillUsed_NotDone);
    EXPECT_NEAR(transfer.GetFillPercent(slot), 0.75f, 1e-5f);
}

// A finite share is clamped to 0..1, a maximum of zero or less counts as full, and a value that is
// not finite gives 0. An infinite current gives 0 although clamping alone would give 1, so
// finiteness has to be settled before the clamp.
TEST_F(SkillSlotDisplayTest, TheEnergyShareIsWithinOneAndAZeroMaximumIsFull) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float current, max, share;
    } const cases[] = {
        {60, 100, 0.6f},   {500, 100, 1.0f}, {-5, 100, 0.0f},   {5, 0, 1.0f},    {5, -10, 1.0f},
        {kNaN, 100, 0.0f}, {5, kNaN, 0.0f},  {kInf, 100, 0.0f}, {5, kInf, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillsSlotDataTransfer::EneryPercent(c.current, c.max), c.share)
            << c.current << " of " << c.max;
    }
}

TEST_F(SkillSlotDisplayTest, ServerTimesThatAreNotFiniteOrHugeGiveFiniteValues) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // 1e30 is finite, so a check for NaN and infinity lets it through, yet converting it to int is
    // undefined behaviour; it has to be limited first.
    for (const float bad : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
        SlotData cooling = MakeSlot(kCooldownSkill);
        cooling.SetLastUsedTime(bad);
        cooling.SetSkillEndTime(bad);
        SlotData energy = MakeSlot(kEnergySkill);
        energy.SetSkillEndTime(bad);
        for (const SlotData* slot : {&cooling, &energy}) {
            // The bad value also serves as the current time, so two infinities can meet in a
            // subtraction and give NaN.
            for (const float now : {kNow, bad}) {
                const SkillsSlotDataTransfer transfer(now, bad);
                const float fill = transfer.GetFillPercent(*slot);
                EXPECT_TRUE(std::isfinite(fill) && fill >= 0 && fill <= 1) << bad << " gives " << fill;
                EXPECT_GE(transfer.GetCD(*slot), 0) << bad;
                // The seconds shown are the whole part plus one, so a cooldown held at
                // kMaxCooldown may show one more.
                EXPECT_LE(transfer.GetCD(*slot), static_cast<int>(SkillsSlotDataTransfer::kMaxCooldown) + 1);
            }
        }
    }
}

}  // namespace
}  // namespace kestrow::battle
