// The pick-weapon mode of the loopback room: its drops lie in front of where the own player first
// stood, and a pick request is granted only for a drop still there and within reach; a granted one
// answers, puts the gun in hand (the first added, a later one also removing the gun picked before),
// takes the drop away and refills the spot with the other gun.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "CSP_PickWeapon.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PickWeapon.pb.h"
#include "tests/peers/battle/ModeScripts.h"

namespace kestrow::testing {
namespace {

namespace ids = ::kestrow::protocol::ids;

template <class M>
std::vector<M> PickAnswers(const ModeAnswers& out, int msgType) {
    std::vector<M> found;
    for (const LoopbackPeer::Answer& answer : out) {
        if (answer.msgType == msgType) {
            found.emplace_back().ParseFromArray(answer.body.data(), static_cast<int>(answer.body.size()));
        }
    }
    return found;
}

class PickWeaponModeTest : public ::testing::Test {
protected:
    PickWeaponModeTest() : run(FindModeScript("pick")->start()) {}

    // The room's second `second`, the own player at `own`.
    ModeAnswers At(int second, std::optional<RoomPoint> own) {
        clock.second = second;
        clock.now = static_cast<float>(second);
        clock.own = own;
        ModeAnswers out;
        message::BattleModeInfo state;
        run->Second(clock, state, out);
        return out;
    }
    ModeAnswers Pick(std::int32_t dropId, RoomPoint own) {
        clock.own = own;
        message::CSP_PickWeapon ask;
        ask.set_dropid(dropId);
        const std::string bytes = ask.SerializeAsString();
        const std::vector<std::uint8_t> body(bytes.begin(), bytes.end());
        ModeAnswers out;
        EXPECT_TRUE(run->Answer(clock, ModePacketIn{ids::CSP_PickWeapon, body}, out));
        return out;
    }
    static bool Granted(const ModeAnswers& out) {
        const auto answers = PickAnswers<message::SCP_PickWeapon>(out, ids::SCP_PickWeapon);
        return answers.size() == 1 && answers[0].result() == message::CustomEnum::sucess;
    }

    std::unique_ptr<ModeRun> run;
    ModeClock clock;
};

TEST_F(PickWeaponModeTest, DropsWaitForTheOwnPlayerAndLieInFrontOfWhereItFirstStood) {
    EXPECT_TRUE(At(2, std::nullopt).empty()) << "nowhere to put them yet";
    const auto drops =
        PickAnswers<message::SCP_ItemDropped>(At(3, RoomPoint{4, 0, -14}), ids::SCP_ItemDropped);
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[0].dropitemid(), 7) << "TableBattleDrop's shotgun drop";
    EXPECT_FLOAT_EQ(drops[0].itempos().x(), 4.0f);
    EXPECT_FLOAT_EQ(drops[0].itempos().z(), -12.5f);
    EXPECT_EQ(drops[1].dropitemid(), 8) << "the sniper's";
    EXPECT_TRUE(At(4, RoomPoint{0, 0, 0}).empty()) << "each spot holds one drop";
}

TEST_F(PickWeaponModeTest, OnlyADropStillThereAndWithinReachIsGranted) {
    const auto drops = PickAnswers<message::SCP_ItemDropped>(At(2, RoomPoint{0, 0, 0}), ids::SCP_ItemDropped);
    ASSERT_EQ(drops.size(), 3u);
    const std::int32_t near = drops[0].dropid();
    struct Case {
        const char* what;
        std::int32_t dropId;
        RoomPoint own;
    } const refused[] = {
        {"a drop the room never made", 4242, {0, 0, 1.5f}},
        {"from too far", near, {0, 0, 6.0f}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const ModeAnswers out = Pick(c.dropId, c.own);
        ASSERT_EQ(out.size(), 1u) << "the answer alone";
        EXPECT_FALSE(Granted(out));
    }
    EXPECT_FALSE(run->TakeHandedGun());

    const ModeAnswers first = Pick(near, {0.5f, 0, 1.0f});
    ASSERT_TRUE(Granted(first));
    const auto change = PickAnswers<message::SCP_ChangeWeapon>(first, ids::SCP_ChangeWeapon);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].changetype(), message::CustomEnum::weapon_add_and_change);
    EXPECT_EQ(change[0].useweaponkey(), 401);
    EXPECT_EQ(change[0].newweaponinfo().weaponcreatetype(), message::CustomEnum::drop);
    EXPECT_EQ(change[0].newweaponinfo().weaponbulletnum(), change[0].newweaponinfo().magazinecapacity());
    const auto taken = PickAnswers<message::SCP_ItemDropDelete>(first, ids::SCP_ItemDropDelete);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].dropid(), near);
    EXPECT_EQ(run->TakeHandedGun(), 401);
    EXPECT_FALSE(Granted(Pick(near, {0, 0, 1.5f}))) << "taken already";

    // The sniper's drop: the shotgun goes as the sniper comes.
    const auto second =
        PickAnswers<message::SCP_ChangeWeapon>(Pick(drops[1].dropid(), {-3, 0, 4}), ids::SCP_ChangeWeapon);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].changetype(), message::CustomEnum::weapon_delete_and_add_and_change);
    EXPECT_EQ(second[0].useweaponkey(), 301);
    EXPECT_EQ(second[0].otherweaponkey(), 401);

    // Another hero brings its own guns: the next pick only adds.
    run->OwnGunsReset();
    const auto third =
        PickAnswers<message::SCP_ChangeWeapon>(Pick(drops[2].dropid(), {3, 0, 4}), ids::SCP_ChangeWeapon);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].changetype(), message::CustomEnum::weapon_add_and_change);

    // The first spot comes back with the sniper a while later.
    EXPECT_TRUE(At(9, RoomPoint{0, 0, 0}).empty());
    const auto refill =
        PickAnswers<message::SCP_ItemDropped>(At(10, RoomPoint{0, 0, 0}), ids::SCP_ItemDropped);
    ASSERT_EQ(refill.size(), 3u);
    EXPECT_EQ(refill[0].dropitemid(), 8);
}

}  // namespace
}  // namespace kestrow::testing
