// The combat packets on real players in a world: a confirmed shot played by its shooter and taken
// by the player it hit; the server's weapon changes, each type, the adds whose switch waits for
// the added gun's model, the replay copy, and changes that name nobody or guns nobody carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SCP_ChangeWeapon.pb.h"
#include "battle/combat/SC_AttackSync.h"
#include "battle/combat/SC_ChangeWeapon.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerFactory.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "framework/events/CommonEventObserver.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"

namespace kestrow::battle::testing {
namespace {

using Type = message::CustomEnum::ChangeWeaponType;

message::SCP_ChangeWeapon Change(int player, Type type, int use, int other = 0, int added = 0) {
    message::SCP_ChangeWeapon change;
    change.set_playerid(player);
    change.set_changetype(type);
    change.set_useweaponkey(use);
    change.set_otherweaponkey(other);
    if (added != 0) {
        change.mutable_newweaponinfo()->set_weaponid(added);
        change.mutable_newweaponinfo()->set_promote(1);
        change.mutable_newweaponinfo()->set_firerate(10);
    }
    return change;
}

class CombatPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleSceneServices services;
        services.playerFactory = std::make_unique<PlayerFactory>(assets, f.services);
        services.playerData = f.registry;
        services.assets = assets;
        world = std::make_shared<BattleSceneProxy>(std::move(services));
        framework::GameFacade::instance()->RegisterProxy(world);
        for (int gun : {101, 102, 205}) {
            f.resources->AddGun(gun);
        }
    }
    void TearDown() override { framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>(); }

    // A player in the world carrying 101 and 102, holding 101.
    NetPlayerCtrl& Player(int id, bool main = false, data::ECamp camp = data::ECamp::TeamB) {
        f.registry->Add(id, camp, main)->SetCarriedWeaponsInfo({Gun(101), Gun(102)}, 101);
        auto& player = f.Make(id, camp, main);
        world->AddPlayer(id, &player);
        return player;
    }
    void Apply(const message::SCP_ChangeWeapon& change) {
        SC_ChangeWeapon op(framework::GameFacade::instance()->context(), replay);
        op.SetMessage(std::make_shared<message::SCP_ChangeWeapon>(change), 0);
        op.ProcessMsg();
    }
    std::vector<int> Carried(int id) {
        std::vector<int> guns;
        for (const auto& gun : f.values(id).carriedGunDatas()) {
            if (gun) {
                guns.push_back(gun->weaponID());
            }
        }
        std::sort(guns.begin(), guns.end());
        return guns;
    }

    PlayerFixture f;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    std::shared_ptr<BattleSceneProxy> world;
    std::shared_ptr<ReplayManager> replay = std::make_shared<ReplayManager>(ReplayManager::Sources{});
};

TEST_F(CombatPlayersTest, TheShooterPlaysItsShotAndTheHitPlayerTakesItsHits) {
    Player(5);
    Player(6, false, data::ECamp::TeamA);
    Player(7, false, data::ECamp::TeamB);  // a team mate of the shooter
    std::vector<int> hurt;
    framework::CommonEventObserver observer;
    for (int id : {6, 7}) {
        observer.RegisterT<framework::Body>(PlayerInternal::HURT.At(1, id),
                                            framework::Callback<const framework::Body&>(
                                                [&hurt, id](const framework::Body&) { hurt.push_back(id); }));
    }
    message::SCP_FireSync shot;
    shot.set_fireobjectuid(5);
    shot.set_firesourcetype(message::CustomEnum::player);
    for (int target : {6, 7, 6}) {
        auto& hit = *shot.add_hitinfolst();
        hit.set_type(message::CustomEnum::player);
        hit.set_objectuid(target);
        hit.set_ishit(true);
        hit.mutable_damageinfo()->set_damagehp(100000);
    }
    const std::size_t shooterBefore = f.display(5).calls.size();
    const std::size_t targetBefore = f.display(6).calls.size();
    SC_AttackSync op(framework::GameFacade::instance()->context());
    op.ProcessMsgImmediately(shot);
    EXPECT_EQ(f.display(5).Since(shooterBefore), std::vector<std::string>{"fire"});
    EXPECT_EQ(f.trails.size(), 3u);
    // Both hits on the enemy in one event, one hurt look; the team mate takes nothing.
    EXPECT_EQ(hurt, (std::vector<int>{6, 6}));
    EXPECT_EQ(f.display(6).Since(targetBefore), std::vector<std::string>{"hurt"});
}

TEST_F(CombatPlayersTest, EachTypeChangesTheSetAndAddsSwitchOnlyOnceTheModelIsBuilt) {
    struct Case {
        Type type;
        int use, other, added;
        int heldBeforeModel;  // the gun in hand right after the packet
        int heldAfter;        // once the added gun's model is built
        std::vector<int> carried;
    };
    const Case cases[] = {
        {message::CustomEnum::weapon_change, 102, 0, 0, 102, 102, {101, 102}},
        {message::CustomEnum::weapon_add, 101, 0, 205, 101, 101, {101, 102, 205}},
        {message::CustomEnum::weapon_add_and_change, 205, 0, 205, 101, 205, {101, 102, 205}},
        {message::CustomEnum::weapon_delete, 101, 102, 0, 101, 101, {101}},
        {message::CustomEnum::weapon_delete_and_change, 102, 101, 0, 102, 102, {102}},
        {message::CustomEnum::weapon_change_by_riotShield, 102, 0, 0, 102, 102, {101, 102}},
        {message::CustomEnum::weapon_delete_and_change_by_riotShield, 102, 101, 0, 102, 102, {102}},
        // The old gun goes only once the new one is ready.
        {message::CustomEnum::weapon_delete_and_add_and_change, 205, 101, 205, 101, 205, {102, 205}},
        // Unknown: nothing.
        {static_cast<Type>(9), 102, 101, 205, 101, 101, {101, 102}},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Player(++id);
        Apply(Change(id, c.type, c.use, c.other, c.added));
        EXPECT_EQ(f.values(id).currentUseGunID, c.heldBeforeModel);
        f.resources->AnswerAll();
        EXPECT_EQ(f.values(id).currentUseGunID, c.heldAfter);
        EXPECT_EQ(Carried(id), c.carried);
    }
}

TEST_F(CombatPlayersTest, AnAddedGunWhoseModelArrivesTooLateDoesNothing) {
    // The player leaves the battle while the model loads.
    Player(5);
    Apply(Change(5, message::CustomEnum::weapon_delete_and_add_and_change, 205, 101, 205));
    world->RemovePlayer(5, false);
    f.fixture.engine().Step();
    f.resources->AnswerAll();
    EXPECT_EQ(Carried(5), (std::vector<int>{101, 102, 205})) << "101 stays: the switch never ran";
    EXPECT_EQ(f.values(5).currentUseGunID, 101);

    // The model arrives in the frame the player leaves, before the player is freed.
    Player(7);
    Apply(Change(7, message::CustomEnum::weapon_delete_and_add_and_change, 205, 101, 205));
    world->RemovePlayer(7, false);
    f.resources->AnswerAll();
    EXPECT_EQ(f.values(7).currentUseGunID, 101);
    EXPECT_EQ(Carried(7), (std::vector<int>{101, 102, 205}));
    f.fixture.engine().Step();

    // The added gun is deleted again before its model arrives.
    Player(6);
    Apply(Change(6, message::CustomEnum::weapon_add_and_change, 205, 0, 205));
    Apply(Change(6, message::CustomEnum::weapon_delete, 101, 205));
    f.resources->AnswerAll();
    EXPECT_EQ(f.values(6).currentUseGunID, 101);
    EXPECT_EQ(Carried(6), (std::vector<int>{101, 102}));
}

TEST_F(CombatPlayersTest, DuringTheReplayTheLocalPlayersChangeGoesToItsCopy) {
    Player(1, true);
    Player(0);
    replay->Play();
    Apply(Change(1, message::CustomEnum::weapon_change, 102));
    EXPECT_EQ(f.values(0).currentUseGunID, 102);
    EXPECT_EQ(f.values(1).currentUseGunID, 101);
}

TEST_F(CombatPlayersTest, TheCopyCarriesAndHoldsWhatTheLocalPlayerWasHandedBeforeTheReplay) {
    Player(1, true);
    Player(0);
    Apply(Change(1, message::CustomEnum::weapon_add_and_change, 205, 0, 205));
    Apply(Change(1, message::CustomEnum::weapon_delete, 205, 102));
    f.resources->AnswerAll();
    EXPECT_EQ(Carried(0), Carried(1));
    EXPECT_EQ(Carried(0), (std::vector<int>{101, 205}));
    EXPECT_EQ(f.values(0).currentUseGunID, 205);

    // The replay's change back to the handed gun finds it on the copy, quietly.
    const std::size_t before = f.fixture.log().lines.size();
    replay->Play();
    Apply(Change(1, message::CustomEnum::weapon_change, 101));
    Apply(Change(1, message::CustomEnum::weapon_change, 205));
    EXPECT_EQ(f.values(0).currentUseGunID, 205);
    EXPECT_EQ(f.fixture.log().lines.size(), before);

    // A gun the local player took after the copy was made (a hero change gives the copy none) is
    // not the copy's: its replayed change leaves the copy as it is, quietly too.
    f.values(1).SetCarriedWeaponsInfo({Gun(101), Gun(102)}, 102);
    Apply(Change(1, message::CustomEnum::weapon_change, 102));
    EXPECT_EQ(f.values(0).currentUseGunID, 205);
    EXPECT_EQ(f.fixture.log().lines.size(), before);

    // A change the local player cannot take is said once, not again for its copy.
    replay->Stop();
    Apply(Change(1, message::CustomEnum::weapon_change, 999));
    EXPECT_EQ(f.fixture.log().lines.size(), before + 1);
}

TEST_F(CombatPlayersTest, ChangesForNobodyOrForGunsNobodyCarriesLeaveALineAndNothingElse) {
    Player(5);
    const std::size_t before = f.fixture.log().lines.size();
    Apply(Change(77, message::CustomEnum::weapon_change, 102));       // no such player
    Apply(Change(5, message::CustomEnum::weapon_change, 999));        // not carried
    Apply(Change(5, message::CustomEnum::weapon_delete, 101, 999));   // not carried
    Apply(Change(5, message::CustomEnum::weapon_add, 101));           // adds nothing
    Apply(Change(5, message::CustomEnum::weapon_add, 101, 0, 4242));  // a gun without a row
    f.resources->AnswerAll();
    EXPECT_EQ(f.values(5).currentUseGunID, 101);
    EXPECT_EQ(Carried(5), (std::vector<int>{101, 102}));
    EXPECT_EQ(f.fixture.log().lines.size(), before + 5);
}

}  // namespace
}  // namespace kestrow::battle::testing
