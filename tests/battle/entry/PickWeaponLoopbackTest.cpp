// The pick-weapon battle in the whole client on the sample content against the loopback battle
// server playing that mode: a weapon drop within the hero's pick reach shows the pick button with
// the drop's gun, its press asks for the drop (126), and the server's answer (127, then 7 and 22)
// puts the gun in hand and takes the drop away. Which drops count as within reach, and bad answers
// that must lose nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PickWeapon.pb.h"
#include "battle/hud/WeaponControls.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerArms.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/WeaponBehaviour.h"
#include "battle/session/SuppliesItem.h"
#include "data/battle/BattleGunData.h"
#include "diagnostics/Logger.h"
#include "engine/Object.h"
#include "tests/battle/entry/ModeHudLoopbackFixture.h"

namespace kestrow::testing {
namespace {

namespace ids = ::kestrow::protocol::ids;

constexpr std::int32_t kRifle = 101;
constexpr std::int32_t kPistol = 201;
constexpr std::int32_t kSniper = 301;
constexpr std::int32_t kShotgun = 401;
constexpr std::int32_t kLauncher = 501;
// The room's first drop, a shotgun a step in front of the own player.
constexpr std::int32_t kNearDrop = 9001;
// TableBattleDrop rows: a shotgun drop, an ammunition box.
constexpr std::int32_t kShotgunDropRow = 7;
constexpr std::int32_t kAmmoRow = 4;
constexpr const char* kPickButtonPath = "GamePlayButtonView/PickButton";

class PickWeaponLoopbackTest : public ModeHudLoopbackFixture {
protected:
    const battle::PlayerEntity* Player() const {
        const auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        return world != nullptr ? world->mainPlayer() : nullptr;
    }
    const data::PlayerData* Own() const {
        const auto* player = Player();
        return player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
    }
    const battle::LocalPlayerWeapons* Weapons() const {
        const auto* local = battle::AsLocalPlayer(Player());
        return local != nullptr ? &local->weapons() : nullptr;
    }
    std::int32_t Pickable() const { return Weapons() != nullptr ? Weapons()->canPickWeaponDropItemID : -1; }
    const battle::PickButton* Button() const {
        for (const battle::PickButton* button : engine::Object::FindObjectsOfType<battle::PickButton>()) {
            return button;
        }
        return nullptr;
    }
    bool Carries(std::int32_t gun) const { return Own() != nullptr && Own()->GetWeaponData(gun) != nullptr; }
    std::int32_t Held() const {
        const auto* gun = Own() != nullptr ? Own()->GetCurrentWeaponData() : nullptr;
        return gun != nullptr ? gun->weaponID() : -1;
    }
    // How many of `id` the server sent, from its tally ("ids in ...; out 7x2 127x1").
    int SentCount(int id) const {
        const std::string counts = battle.IdCounts() + " ";
        const std::string key = " " + std::to_string(id) + "x";
        const auto at = counts.find(key, counts.find("; out"));
        return at == std::string::npos ? 0 : std::stoi(counts.substr(at + key.size()));
    }
    bool Excepted(std::string_view part) {
        const app::Client::CurrentScope current(*client);
        const auto* logger = dynamic_cast<const app::Logger*>(framework::LogComponent::instance());
        for (const std::string& line :
             logger != nullptr ? logger->exceptionList() : std::vector<std::string>{}) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The player's weapon of `gun`, null without one.
    const battle::WeaponBehaviour* WeaponOf(std::int32_t gun) const {
        const auto* player = dynamic_cast<const battle::PlayerCtrlBase*>(Player());
        if (player == nullptr) {
            return nullptr;
        }
        for (const auto& weapon : player->Arms().carried()) {
            if (weapon && weapon->gunID == gun) {
                return weapon.get();
            }
        }
        return nullptr;
    }
    bool DropExists(std::int32_t id) const {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        return world != nullptr && world->suppliesManager().Get(id) != nullptr;
    }

    // A drop of `row` that far from the own player's feet; stamped at the clock's start, so handled
    // at once.
    void PushDrop(std::int32_t id, std::int32_t row, const engine::Vector3& offset) {
        const engine::Vector3 at = Player()->GetPosition() + offset;
        message::SCP_ItemDropped dropped;
        dropped.set_dropid(id);
        dropped.set_dropitemid(row);
        dropped.set_dropway(message::CustomEnum::drop_kill);
        dropped.set_dropstate(message::CustomEnum::item_active);
        dropped.mutable_itempos()->set_x(at.x);
        dropped.mutable_itempos()->set_y(at.y);
        dropped.mutable_itempos()->set_z(at.z);
        battle.Push(ids::SCP_ItemDropped, dropped);
    }
    void PushDelete(std::int32_t id) {
        message::SCP_ItemDropDelete gone;
        gone.set_dropid(id);
        battle.Push(ids::SCP_ItemDropDelete, gone);
    }

    // Into the pick-weapon battle, standing at the room's first drop.
    void AtTheNearDrop() {
        EnterMode("pick");
        ASSERT_TRUE(Until([this] { return Own() != nullptr && Weapons() != nullptr; }));
        ASSERT_TRUE(Carries(kPistol) && Own()->seconedGun() != nullptr)
            << "the pick button asks for a second gun";
        ASSERT_TRUE(Until([this] { return Pickable() == kNearDrop; })) << battle.Tally();
    }

    // The button's press, answered: the shotgun in hand.
    void PickTheNearDrop() {
        ASSERT_TRUE(loopback.Press(kPickButtonPath));
        ASSERT_TRUE(Until([this] { return Held() == kShotgun; })) << battle.IdCounts();
    }
};

TEST_F(PickWeaponLoopbackTest, ThePickButtonTakesTheDropInReachAndPutsItsGunInHand) {
    AtTheNearDrop();
    const battle::PickButton* button = Button();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Until([&] { return button->canPickWeaponDropItemID == kNearDrop; })) << "the button shows";
    // The icon is the gun's of the drop row, not a gun named by the drop's row id.
    ASSERT_TRUE(Until([&] { return button->image->sprite() != nullptr; }));
    EXPECT_EQ(button->image->sprite()->name, "icon_shotgun");

    PickTheNearDrop();
    EXPECT_EQ(battle.Count(ids::CSP_PickWeapon), 1);
    EXPECT_EQ(SentCount(ids::SCP_PickWeapon), 1);
    const data::battle::GunData* gun = Own()->GetCurrentWeaponData();
    EXPECT_EQ(gun->weaponCreateType(), data::WeaponCreateType::drop);
    EXPECT_EQ(Own()->primaryGun(), gun) << "a picked gun is the first gun of the mode";
    EXPECT_TRUE(Carries(kRifle) && Carries(kPistol));
    ASSERT_TRUE(Until([this] { return !DropExists(kNearDrop); })) << "the drop is taken away (22)";
    EXPECT_EQ(Weapons()->lastPickWeaponDropItemID, kNearDrop);
    EXPECT_TRUE(Until([&] { return button->canPickWeaponDropItemID == -1; })) << "the button goes";
    loopback.Frames(10);
    EXPECT_EQ(battle.Count(ids::CSP_PickWeapon), 1) << "nothing more asked";
}

// A later pick removes the gun picked before (7, value 7) and another gun comes after it: each gun
// carried keeps a weapon of its own, and the one in hand is the gun held.
TEST_F(PickWeaponLoopbackTest, ALaterPickReplacesTheGunPickedBeforeAndEachGunKeepsItsWeapon) {
    AtTheNearDrop();
    PickTheNearDrop();
    const auto gunInfo = [](std::int32_t gun, message::SCP_PlayerWeaponInfo& info) {
        info.set_weaponid(gun);
        info.set_weaponbulletnum(5);
        info.set_magazinecapacity(10);
        info.set_firerate(1);
        info.set_attack(25);
        info.set_weaponcreatetype(message::CustomEnum::drop);
        info.set_promote(1);
        info.set_level(1);
    };
    message::SCP_ChangeWeapon replace;
    replace.set_playerid(BattleTestServer::kOwnPlayerId);
    replace.set_changetype(message::CustomEnum::weapon_delete_and_add_and_change);
    replace.set_useweaponkey(kSniper);
    replace.set_otherweaponkey(kShotgun);
    gunInfo(kSniper, *replace.mutable_newweaponinfo());
    battle.Push(ids::SCP_ChangeWeapon, replace);
    ASSERT_TRUE(Until([this] { return Held() == kSniper && !Carries(kShotgun); })) << battle.IdCounts();

    message::SCP_ChangeWeapon another;
    another.set_playerid(BattleTestServer::kOwnPlayerId);
    another.set_changetype(message::CustomEnum::weapon_add);
    gunInfo(kLauncher, *another.mutable_newweaponinfo());
    battle.Push(ids::SCP_ChangeWeapon, another);
    ASSERT_TRUE(Until([this] { return WeaponOf(kLauncher) != nullptr; }));
    loopback.Frames(10);

    for (const std::int32_t gun : {kRifle, kPistol, kSniper, kLauncher}) {
        SCOPED_TRACE(gun);
        EXPECT_TRUE(Carries(gun));
        EXPECT_NE(WeaponOf(gun), nullptr) << "its weapon is there";
    }
    EXPECT_EQ(WeaponOf(kShotgun), nullptr);
    const auto* held = dynamic_cast<const battle::PlayerCtrlBase*>(Player())->Arms().current();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->gunID, kSniper);
    EXPECT_EQ(Held(), kSniper);
}

// Within the hero's pick radius (2 m, TableProfessionData) and below its height offset (1.5 m), and
// only a weapon drop.
TEST_F(PickWeaponLoopbackTest, OnlyAWeaponDropWithinThePickRadiusAndHeightCanBePicked) {
    AtTheNearDrop();
    PickTheNearDrop();
    ASSERT_TRUE(Until([this] { return Pickable() == -1; }));
    struct Case {
        const char* what;
        std::int32_t row;
        engine::Vector3 offset;
        bool pickable;
    } const cases[] = {
        {"a step ahead", kShotgunDropRow, {0.0f, 0.0f, 1.0f}, true},
        {"just inside the radius", kShotgunDropRow, {0.0f, 0.0f, 1.9f}, true},
        {"past the radius", kShotgunDropRow, {0.0f, 0.0f, 2.3f}, false},
        {"a little up", kShotgunDropRow, {0.0f, 1.4f, 1.0f}, true},
        {"as high as the offset", kShotgunDropRow, {0.0f, 1.5f, 0.5f}, false},
        {"an ammunition box", kAmmoRow, {0.0f, 0.0f, 1.0f}, false},
    };
    std::int32_t id = 7100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        PushDrop(id, c.row, c.offset);
        ASSERT_TRUE(Until([&] { return DropExists(id); }));
        loopback.Frames(3);
        EXPECT_EQ(Pickable(), c.pickable ? id : -1);
        PushDelete(id);
        ASSERT_TRUE(Until([&] { return !DropExists(id); }));
        loopback.Frames(2);
    }
}

// A weapon change that names a gun the client has no row of, a delete of a drop it never had, and
// pick answers refused or unknown: each is told or ignored, and the guns, the drop at hand and its
// button stay as they were.
TEST_F(PickWeaponLoopbackTest, BadPickAnswersLoseNeitherTheGunsNorTheDropAtHand) {
    AtTheNearDrop();
    PickTheNearDrop();
    constexpr std::int32_t kHandDrop = 7201;
    PushDrop(kHandDrop, kShotgunDropRow, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(Until([&] { return Pickable() == kHandDrop; }));

    message::SCP_ChangeWeapon unknownGun;
    unknownGun.set_playerid(BattleTestServer::kOwnPlayerId);
    unknownGun.set_changetype(message::CustomEnum::weapon_delete_and_add_and_change);
    unknownGun.set_useweaponkey(999);
    unknownGun.set_otherweaponkey(kShotgun);
    unknownGun.mutable_newweaponinfo()->set_weaponid(999);
    unknownGun.mutable_newweaponinfo()->set_firerate(5);
    unknownGun.mutable_newweaponinfo()->set_weaponcreatetype(message::CustomEnum::drop);
    message::SCP_PickWeapon refused;
    refused.set_result(message::CustomEnum::failed);
    message::SCP_PickWeapon unknownResult;
    unknownResult.set_result(static_cast<message::CustomEnum::ResultEnum>(9));
    message::SCP_ItemDropDelete unknownDrop;
    unknownDrop.set_dropid(4242);
    unknownDrop.set_playerid(BattleTestServer::kOwnPlayerId);
    battle.Push({{ids::SCP_PickWeapon, &refused},
                 {ids::SCP_ChangeWeapon, &unknownGun},
                 {ids::SCP_ItemDropDelete, &unknownDrop},
                 {ids::SCP_PickWeapon, &unknownResult}});
    ASSERT_TRUE(Until([this] { return Excepted("gun 999 skipped"); })) << "the unknown gun is told";
    loopback.Frames(10);

    EXPECT_EQ(Held(), kShotgun);
    EXPECT_TRUE(Carries(kShotgun) && Carries(kRifle) && Carries(kPistol));
    EXPECT_EQ(Weapons()->lastPickWeaponDropItemID, kNearDrop) << "the drop at hand is not marked picked";
    EXPECT_TRUE(DropExists(kHandDrop));
    EXPECT_EQ(Button()->PickableDrop(), kHandDrop) << "the button still offers it";
    EXPECT_FALSE(Logged("no handler for message 127"));
    EXPECT_TRUE(In<app::GameplayState>());
}

}  // namespace
}  // namespace kestrow::testing
