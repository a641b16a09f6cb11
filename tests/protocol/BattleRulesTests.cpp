// The rules that read one battle message: move yaw, life values, weapon change steps and
// the room conversation's link type.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "SCP_MoveSync.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "protocol/battle/LifeValues.h"
#include "protocol/battle/MoveYaw.h"
#include "protocol/battle/RoomLinkType.h"
#include "protocol/battle/WeaponChangeSteps.h"

namespace kestrow::protocol::battle {
namespace {

// A finite yaw passes through unchanged, such as 270, while NaN and both infinities read as 0. The
// check compares with ==, under which -0.0f equals 0.0f, so the negative zero row accepts either
// sign.
TEST(BattleRules, ANonFiniteMoveYawReadsAsZero) {
    const struct {
        float wire;
        float read;
    } cases[] = {
        {270.0f, 270.0f},
        {-0.0f, -0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const auto& c : cases) {
        message::MoveInfo sample;
        sample.set_rotation(c.wire);
        EXPECT_EQ(ReceivedMoveYaw(sample), c.read) << c.wire;
    }
}

// One wire value is read four ways. For 2501 the points are 2.501, the whole points drop the
// fraction to give 2, and the rounded points go to the nearest whole, 3. The whole reading cuts
// toward zero, so -1500 gives -1 while rounding gives -2. Energy matches the rounded value until
// that falls below 0.
TEST(BattleRules, LifeValuesAreThousandthsReadWithTheirField) {
    const struct {
        std::int32_t wire;
        float points;
        std::int32_t whole;
        std::int32_t rounded;
        std::int32_t energy;
    } cases[] = {
        {1500, 1.5f, 1, 2, 2},
        {2500, 2.5f, 2, 2, 2},  // halves go to the even neighbour
        {3500, 3.5f, 3, 4, 4},
        {2501, 2.501f, 2, 3, 3},
        {999, 0.999f, 0, 1, 1},
        {0, 0.0f, 0, 0, 0},
        {-1500, -1.5f, -1, -2, 0},  // energy is never below 0
        {-2500, -2.5f, -2, -2, 0},
        {45000, 45.0f, 45, 45, 45},
        {std::numeric_limits<std::int32_t>::max(), 2147483.647f, 2147483, 2147484, 2147484},
        {std::numeric_limits<std::int32_t>::min(), -2147483.648f, -2147483, -2147484, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        // The tolerant comparison is needed because a float cannot hold values such as 2.501 or
        // 2147483.647 exactly.
        EXPECT_FLOAT_EQ(LifePoints(c.wire), c.points);
        EXPECT_EQ(WholeLifePoints(c.wire), c.whole);
        EXPECT_EQ(RoundedLifePoints(c.wire), c.rounded);
        EXPECT_EQ(EnergyPoints(c.wire), c.energy);
    }
}

// Each value is judged on its own: -1 leaves the health empty, while 500 beside it still reads as
// 0.5. Zero is a real value and not a missing one.
TEST(BattleRules, ANegativeLifeChangeLeavesThatValue) {
    message::ChangeLifeInfo info;
    info.set_currenthp(-1);
    info.set_currentshield(500);
    info.set_currentarmor(0);
    // The parentheses around the expected value keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ(ReadLifeChange(info), (LifeChange{std::nullopt, 0.5f, 0.0f}));

    // A record of zeros sets all three to 0.
    EXPECT_EQ(ReadLifeChange(message::ChangeLifeInfo{}), (LifeChange{0.0f, 0.0f, 0.0f}));
}

// Types 0 to 7 each map to one set of flags; type 2, for instance, notes, adds and changes but
// neither removes nor touches the shield.
TEST(BattleRules, EachWeaponChangeTypeHasItsSteps) {
    struct Row {
        std::int32_t type;
        std::optional<WeaponChangeSteps> steps;
    };
    //                     note   add    remove change  shield
    const Row rows[] = {
        {0, WeaponChangeSteps{false, false, false, true, false}},
        {1, WeaponChangeSteps{false, true, false, false, false}},
        {2, WeaponChangeSteps{true, true, false, true, false}},
        {3, WeaponChangeSteps{false, false, true, false, false}},
        {4, WeaponChangeSteps{false, false, true, true, false}},
        {5, WeaponChangeSteps{false, false, false, true, true}},
        {6, WeaponChangeSteps{false, false, true, true, true}},
        {7, WeaponChangeSteps{true, true, true, true, false}},
        {8, std::nullopt},  // a number above 7 changes nothing
        {-1, std::nullopt},
    };
    for (const Row& row : rows) {
        // An empty optional equals only another empty one, so a result with all flags false would
        // fail the rows for 8 and -1.
        EXPECT_EQ(WeaponChangeStepsOf(row.type), row.steps) << row.type;
    }
}

// The flags are weighed in order: re-entry from the hall first, then a rebuild, otherwise normal.
// Whether the load end was sent matters only to the join type during a rebuild, turning
// join_room_reconnect into load_end_reconnect.
TEST(BattleRules, LinkTypesFollowTheRoomConversation) {
    using Link = message::CustomEnum;
    const struct {
        RoomLinkState state;
        Link::ClientLinkType join;
        Link::ClientLinkType loadEnd;
    } cases[] = {
        {{false, false, false}, Link::normal, Link::normal},
        {{false, false, true}, Link::normal, Link::normal},
        {{false, true, false}, Link::join_room_reconnect, Link::load_end_reconnect},
        {{false, true, true}, Link::load_end_reconnect, Link::load_end_reconnect},
        // Re-entry from the hall wins, also over a rebuild during that loading.
        {{true, false, false}, Link::reconnect, Link::reconnect},
        {{true, true, true}, Link::reconnect, Link::reconnect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.state.reenteringFromHall << c.state.rebuilding << c.state.loadEndSent);
        EXPECT_EQ(JoinRoomLinkType(c.state), c.join);
        EXPECT_EQ(LoadEndLinkType(c.state), c.loadEnd);
    }
}

}  // namespace
}  // namespace kestrow::protocol::battle
