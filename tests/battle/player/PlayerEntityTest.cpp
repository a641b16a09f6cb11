// The player entity: creation from loaded resources, its weapons, life values, hits, death and
// revival, its sounds, the looks it is asked for, the points of its body on the screen, and the values it
// gives its summoned objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/PlayerFactory.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/SuppliesItem.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/PlayerAudios.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle {
namespace {

using data::ECamp;
using engine::Vector2;
using engine::Vector3;

// GoogleTest makes a new object of this class for each test, so each starts with its own fixture
// and no counters. The usual path is to put values in f.registry, build the player with f.Make,
// act on it, then compare the values and the fake display's recorded calls. Resource requests wait
// in f.resources until AnswerAll, which lets a test act while a load is still open.
class PlayerEntityTest : public ::testing::Test {
protected:
    testing::PlayerFixture f;

    // Counts the sends of `name` keyed to `id`.
    int Listen(int id, std::string_view name) {
        // The handler holds its own share of the counter. Growing the vector moves the pointers
        // but not the integers, so earlier handlers go on counting correctly.
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        framework::EventManager::instance()->RegisterT<framework::Body>(
            framework::DispatchableKey(data::kEntityTypePlayer, id, name),
            framework::Callback<const framework::Body&>([counter](const framework::Body&) { ++*counter; }));
        // The index is handed out rather than the counter, and stays valid because counters are
        // only appended.
        return static_cast<int>(counters.size()) - 1;
    }
    int Heard(int listener) const { return *counters.at(static_cast<std::size_t>(listener)); }

    std::vector<std::shared_ptr<int>> counters;
};

// --- creation ---

TEST_F(PlayerEntityTest, DataGoneWhileLoadingBuildsNothingAndNeverCallsBack) {
    f.registry->Add(5, ECamp::TeamB);
    // Built by hand rather than with f.Make, so that the test can step in between the request and
    // its answer.
    auto& player = engine::GameObject::Create("p").AddComponent<NetPlayerCtrl>(f.services);
    bool called = false;
    // The request is accepted because the player's data is still there at this moment. That the
    // data went missing shows only once the resources arrive.
    ASSERT_TRUE(player.Instantiate(5, [&](int) { called = true; }));
    // The order makes the case: the data has to go after Instantiate and before AnswerAll.
    f.registry->RemovePlayerData(5);
    f.resources->AnswerAll();
    EXPECT_FALSE(player.isInit());
    EXPECT_EQ(player.playerDisplayObject(), nullptr);
    EXPECT_FALSE(called);
}

TEST_F(PlayerEntityTest, TheCreationCallbackRunsAfterThePlayersOwnHandlersExist) {
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    ::message::SlotInfo slot;
    slot.set_slotid(1);
    values.SetSlotInfo(slot, 3.0f);
    // A leftover use time. Creation has to replace it, which the check for -1000 at the end of the
    // test shows.
    values.slotsData().front()->SetLastUsedTime(2.5f);
    auto& player = engine::GameObject::Create("p").AddComponent<NetPlayerCtrl>(f.services);
    // The callback sends a status event whose 40 becomes the energy. The event reaches the values
    // only if the player's own handlers are registered by then, so an earlier callback would leave
    // the energy unchanged.
    player.Instantiate(5, [](int id) {
        // What another part of the battle does when it hears the player is made.
        PlayerInternal::StatusUpdate(id, 0, 40, 0, 0).Send(framework::GameFacade::instance());
    });
    f.resources->AnswerAll();
    EXPECT_TRUE(player.isInit());
    EXPECT_FLOAT_EQ(values.currentEnergy(), 40);
    EXPECT_EQ(player.gameObject().layer(), PlayerCtrlBase::kRemotePlayerLayer);
    EXPECT_EQ(player.gameObject().tag(), "Red");
    EXPECT_FLOAT_EQ(values.slotsData().front()->lastUsedTime(), -1000);  // no cooldown running
}

TEST_F(PlayerEntityTest, OneGunWithoutItsModelIsLeftOutAndThePlayerStillFinishes) {
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    // The order matters for the indexes below: 101 sits at 0 and 205 at 1, and 205 is the gun in
    // use.
    values.SetCarriedWeaponsInfo({testing::Gun(101), testing::Gun(205)}, 205);
    f.resources->AddGun(205);
    f.resources->assets["gun/101"] = PlayerAsset{};  // asked for, but it arrived empty
    auto& player = engine::GameObject::Create("p").AddComponent<NetPlayerCtrl>(f.services);
    bool called = false;
    player.Instantiate(5, [&](int) { called = true; });
    f.resources->AnswerAll();

    EXPECT_TRUE(player.isInit());
    EXPECT_TRUE(called);
    // The missing model is reported once, with the path that was asked for, and doesn't hold back
    // the creation.
    EXPECT_EQ(f.fixture.log().CountContaining("Can't find Weapon at gun/101"), 1u);
    ASSERT_EQ(player.Arms().carried().size(), 2u);
    // A gun without its model keeps a null entry, so the other guns keep their indexes: 205 stays
    // at 1, the slot the display shows. Code that walks carried() has to expect null.
    EXPECT_EQ(player.Arms().carried()[0], nullptr);
    ASSERT_NE(player.currentWeapon(), nullptr);
    EXPECT_EQ(player.currentWeapon()->gunID, 205);
    EXPECT_EQ(f.display(5).shownSlot, 1);
    // The gun model takes its clips on its legacy animation, and a free "Weapon" child.
    engine::GameObject* model = f.display(5).weaponObjects.at(1).Get();
    ASSERT_NE(model, nullptr);
    auto* animation = model->GetComponent<engine::animation::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_NE((*animation)["WeaponReload"], nullptr);
    EXPECT_NE((*animation)["WeaponFire"], nullptr);
    EXPECT_EQ((*animation)["WeaponChambering"], nullptr);
    // The fixed count shows that the model got exactly one added child, whose name is checked
    // next.
    ASSERT_EQ(model->transform().childCount(), 1);
    EXPECT_EQ(model->transform().GetChild(0).gameObject().name(), "Weapon");
}

TEST_F(PlayerEntityTest, AGunUpdateDropsEveryUnlistedGunAndAddsNewOnesWithTheirBullets) {
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    values.SetCarriedWeaponsInfo({testing::Gun(101), testing::Gun(102), testing::Gun(103)}, 101);
    for (int gun : {101, 102, 103, 300}) {
        // Gun 300 isn't carried yet, but its assets must be known before the update asks for them.
        f.resources->AddGun(gun);
    }
    auto& player = f.Make(5, ECamp::TeamB);
    // Listening starts after f.Make, so nothing sent during creation is counted.
    const int deletes = Listen(5, MessageDefine::usedGunDelete);

    // After the id come the bullets in the magazine, those in the bag, and the slot: gun 300 gets
    // 5, 10 and slot 1. Gun 101 is listed again and so is kept with its new numbers, while 102 and
    // 103 are not listed and are dropped.
    PlayerInternal::UpdateGun(5, {testing::Gun(101, 30, 90, 0), testing::Gun(300, 5, 10, 1)}, 300)
        .Send(framework::GameFacade::instance());
    // 102 and 103 followed each other in the list: both went.
    ASSERT_EQ(values.carriedGunDatas().size(), 2u);
    EXPECT_EQ(values.carriedGunDatas()[0]->weaponID(), 101);
    // The new gun has its bullets before its model arrived.
    const auto* added = values.GetWeaponData(300);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->weaponSlot, 1);
    EXPECT_EQ(added->remainMagazineBullets(), 5);
    EXPECT_EQ(values.GetWeaponData(101)->bulletNumInBag(), 90);
    EXPECT_EQ(Heard(deletes), 0);  // none of them was in use
    // The data list already has two guns, but the built ones are just 101: the model of 300 is
    // still loading. The two lists differ in length until AnswerAll.
    EXPECT_EQ(player.Arms().carried().size(), 1u);

    f.resources->AnswerAll();
    ASSERT_NE(player.currentWeapon(), nullptr);
    // The update named 300 as the gun in use, but the switch can be seen only after its model has
    // arrived.
    EXPECT_EQ(player.currentWeapon()->gunID, 300);
    EXPECT_EQ(f.display(5).weaponsBySlot.count(1), 1u);
}

TEST_F(PlayerEntityTest, EveryGunsShotEffectsLoadAheadAndALateGunKeepsItsMaterials) {
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    values.SetCarriedWeaponsInfo({testing::Gun(101), testing::Gun(102)}, 101);
    for (int gun : {101, 102, 300}) {
        f.resources->AddGun(gun);
    }
    auto& player = f.Make(5, ECamp::TeamB);
    // Two effects for each gun, in carried order: 1011 and 1012 for gun 101, then 1021 and 1022
    // for gun 102.
    EXPECT_EQ(f.preloaded, (std::vector<int>{1011, 1012, 1021, 1022}));  // no decal: nothing to load
    // Emptied so that the next comparison holds gun 300's effects alone.
    f.preloaded.clear();
    player.Arms().AddGun(testing::Gun(300), nullptr);
    // Checked before AnswerAll: the effects are asked for when the gun is added, not when its
    // model arrives.
    EXPECT_EQ(f.preloaded, (std::vector<int>{3001, 3002}));
    // Remembers how many display calls there were, so that Since returns just those made by the
    // late model's arrival.
    const std::size_t before = f.display(5).calls.size();
    f.resources->AnswerAll();
    const auto calls = f.display(5).Since(before);
    // The slot is read from the data rather than written as a number, as AddGun was given none
    // here. Exactly one cache call may name it: none would leave the gun's materials unkept, and
    // two would mean the work was done twice.
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         "cache " + std::to_string(values.GetWeaponData(300)->weaponSlot)),
              1);
}

TEST_F(PlayerEntityTest, DeletingTheGunInUseAnnouncesItOnce) {
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    values.SetCarriedWeaponsInfo({testing::Gun(101), testing::Gun(102)}, 101);
    f.resources->AddGun(101);
    f.resources->AddGun(102);
    auto& player = f.Make(5, ECamp::TeamB);
    // The listener comes before all three deletions, so the single count at the end covers the
    // unknown gun, the idle gun and the one in use.
    const int deletes = Listen(5, MessageDefine::usedGunDelete);
    player.Arms().DelGun(999);  // not carried: nothing
    player.Arms().DelGun(102);  // carried, not in use: no announcement
    EXPECT_EQ(Heard(deletes), 0);
    // Gun 102 is already gone, so no other gun is left to take over. That is why the gun in use
    // ends as -1.
    player.Arms().DelGun(101);
    EXPECT_EQ(Heard(deletes), 1);
    EXPECT_TRUE(values.carriedGunDatas().empty());
    EXPECT_TRUE(player.Arms().carried().empty());
    EXPECT_EQ(values.currentUseGunID, -1);
}

TEST_F(PlayerEntityTest, TheWorldGetsEachPlayerFromTheFactoryOnceItsModelIsBuilt) {
    auto assets = std::make_shared<testing::FakeAssets>();
    // Only the player's own template is provided. The local player's capsule template is left out
    // on purpose, for the check further down.
    assets->AddTemplate(PlayerFactory::kTemplatePath).AddComponent<engine::physics::CapsuleCollider>();
    BattleSceneServices world;
    world.playerFactory = std::make_unique<PlayerFactory>(assets, f.services);
    world.playerData = f.registry;
    world.assets = assets;
    // The services are moved into the proxy, so world must not be used after this line.
    auto proxy = std::make_shared<BattleSceneProxy>(std::move(world));
    framework::GameFacade::instance()->RegisterProxy(proxy);
    f.registry->Add(1, ECamp::TeamA, true);
    f.registry->Add(5, ECamp::TeamB);
    std::vector<std::pair<int, bool>> ready;
    for (int id : {1, 5, 9}) {  // 9 has no data
        // The callback tells success from failure by its second argument and may run inside this
        // call, as it does for 9.
        proxy->InstantiatePlayer(id, [&](int readyId, bool made) { ready.emplace_back(readyId, made); });
    }
    // 9 was asked for last but answers first: without data there is nothing to load. 1 and 5
    // report after AnswerAll, in the order they were asked for.
    EXPECT_EQ(ready, (std::vector<std::pair<int, bool>>{{9, false}}));
    EXPECT_EQ(proxy->GetPlayer(5), nullptr);  // its resources are still loading
    f.resources->AnswerAll();
    EXPECT_EQ(ready, (std::vector<std::pair<int, bool>>{{9, false}, {1, true}, {5, true}}));
    auto* remote = dynamic_cast<NetPlayerCtrl*>(proxy->GetPlayer(5));
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isInit());
    // The collider comes from the template, so finding it shows that the player was made from that
    // template and not on an empty object.
    EXPECT_NE(remote->gameObject().GetComponent<engine::physics::CapsuleCollider>(), nullptr);
    auto* main = dynamic_cast<LocalPlayerCtrl*>(proxy->GetPlayer(1));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().layer(), PlayerCtrlBase::kMainPlayerLayer);
    // Without the capsule's template the local player still gets a capsule to move.
    ASSERT_NE(main->physicPlayer(), nullptr);
    EXPECT_NE(main->physicPlayer()->GetComponent<engine::physics::CharacterController>(), nullptr);
    // Both ways to the state must give the same object. Two copies would drift apart as soon as
    // one of them changed.
    EXPECT_EQ(&main->playerState(), main->mainPlayerState());
    // The proxy was put on the facade by this test, so it is taken off here while the fixture
    // whose data it shares still exists.
    framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>();
}

// --- life values ---

TEST_F(PlayerEntityTest, ShieldEffectsFollowTheChange) {
    auto& player = f.Make(5, ECamp::TeamB);
    auto& values = f.values(5);
    auto& display = f.display(5);
    values.SetMaxShield(100);
    struct Row {
        float from, to;
        std::vector<std::string> effects;
    };
    // The start and the end of a change decide together. From 0 to 100 leaves zero and reaches the
    // maximum, so both effects play in that order. From 50 to 60 does neither, and 100 to 100 is
    // no change, so both stay quiet. 99.995 is 0.005 short of 100, which is inside the 0.01
    // allowed.
    const std::vector<Row> rows{
        {50, 0, {"shieldBroken"}},
        {0, 100, {"shieldInstall", "shieldFull"}},
        {100, 100, {}},
        {0, 99.995f, {"shieldInstall", "shieldFull"}},  // within 0.01 of the maximum counts as full
        {50, 60, {}},
    };
    for (const Row& row : rows) {
        // The starting value is set before the calls are counted, so whatever it causes stays out
        // of the comparison.
        values.SetCurrentShield(row.from);
        const std::size_t before = display.calls.size();
        player.Life().ShieldChange(row.to);
        EXPECT_EQ(display.Since(before), row.effects) << row.from << " -> " << row.to;
        EXPECT_FLOAT_EQ(values.currentShield(), row.to);
    }
}

TEST_F(PlayerEntityTest, AStatusUpdateKeepsTheShieldUnderItsWholePointMaximum) {
    auto& player = f.Make(5, ECamp::TeamB);
    auto& values = f.values(5);
    values.SetMaxShield(1);
    ::message::SCP_PlayerStatusUpdate msg;
    // Life values travel in thousandths of a point: 1999 is 1.999, which the maximum of 1 cuts to
    // 1, and the 500 below is half a hit point.
    msg.mutable_changelifeinfo()->set_currentshield(1999);
    msg.mutable_changelifeinfo()->set_currenthp(500);
    msg.mutable_changelifeinfo()->set_currentarmor(-1);
    // A value other than zero, so that an armour wrongly overwritten by -1 or by 0 would show.
    values.SetCurrentArmor(7);
    player.OnPlayerStateUpdate(msg);
    EXPECT_FLOAT_EQ(values.currentShield(), 1);
    EXPECT_FLOAT_EQ(values.hp(), 0.5f);
    EXPECT_FLOAT_EQ(values.currentArmor(), 7);  // negative on the wire: unchanged

    // While the replay runs only the state changes.
    f.session.replay()->Play();
    msg.set_state(::message::CustomEnum::state_reviveProtect);
    msg.mutable_changelifeinfo()->set_currenthp(100);
    player.OnPlayerStateUpdate(msg);
    EXPECT_EQ(values.playerState, EPlayerState::reviveProtect);
    EXPECT_FLOAT_EQ(values.hp(), 0.5f);
}

TEST_F(PlayerEntityTest, AStatusWithoutLifeValuesChangesTheStateOnly) {
    auto& player = f.Make(5, ECamp::TeamB);
    auto& values = f.values(5);
    values.SetMaxShield(2);
    // The shield and armour start above zero, so reading the absent record as zeros would change
    // them and fail the checks at the end.
    values.SetCurrentShield(1.5f);
    values.SetCurrentArmor(3);
    ::message::SCP_PlayerStatusUpdate status;
    status.set_playerid(5);
    status.set_state(::message::CustomEnum::state_protect);
    // As a reused pooled message comes: cleared, then filled without its life record.
    status.mutable_changelifeinfo()->set_currenthp(0);
    // Clear makes the life record count as absent again, though it was filled a moment ago. The
    // player has to ask whether the record is there: reading it regardless gives zeros, which
    // would look like real values.
    status.Clear();
    status.set_playerid(5);
    status.set_state(::message::CustomEnum::state_protect);
    player.OnPlayerStateUpdate(status);
    EXPECT_EQ(values.playerState, EPlayerState::invincible);
    // The hit points f.Make gave the player, untouched by the status.
    EXPECT_FLOAT_EQ(values.hp(), 1000);
    EXPECT_FLOAT_EQ(values.currentShield(), 1.5f);
    EXPECT_FLOAT_EQ(values.currentArmor(), 3);
}

TEST_F(PlayerEntityTest, ARevivalClampsTheCurrentShieldToTheCutMaximum) {
    struct Row {
        int maxShield, currentShield;
        float max, current;
    };
    // The maximum loses its fraction and the current value is then held under it. 2500 is 2.5 and
    // becomes 2, and the current 2.5 follows it down to 2. In the last row 1.5 lies under 3, so
    // the current value keeps its half point.
    const std::vector<Row> rows{
        {1500, 1500, 1, 1}, {1999, 1999, 1, 1}, {2500, 2500, 2, 2}, {3000, 1500, 3, 1.5f}};
    auto& player = f.Make(5, ECamp::TeamB);
    auto& values = f.values(5);
    const int revives = Listen(5, PlayerInternal::REVIVE);
    for (const Row& row : rows) {
        // Each row starts from a dead player, so isAlive at the end of the row is the work of this
        // revival and not of the one before.
        values.SetIsAlive(false);
        ::message::SCP_PlayerRevive msg;
        msg.set_maxshield(row.maxShield);
        msg.set_currentshield(row.currentShield);
        msg.set_maxhp(1000000);
        // Hit points use thousandths as well, but keep their fraction: 999500 gives 999.5.
        msg.set_currenthp(999500);
        msg.set_servertime(12.5f);
        player.Revive(msg);
        EXPECT_FLOAT_EQ(values.maxShield(), row.max) << row.maxShield;
        EXPECT_FLOAT_EQ(values.currentShield(), row.current) << row.currentShield;
        EXPECT_FLOAT_EQ(values.hp(), 999.5f);
        EXPECT_TRUE(values.isAlive());
    }
    // One event for each revival, four in all, whatever the shield numbers were.
    EXPECT_EQ(Heard(revives), static_cast<int>(rows.size()));
    EXPECT_FLOAT_EQ(values.reviveTime, 12.5f);
    EXPECT_EQ(values.playerState, EPlayerState::invincible);
}

// Two heroes, 1 (promote 101, level 11) and 2 (promote 201, level 21).
void LoadTwoHeroes() {
    namespace cols = data::testing::columns;
    data::testing::DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData,
                                                                  R"({"id": 1}, {"id": 2})");
    // Levels and promotions lead to their hero through the profession columns. A revival names
    // just these two ids, so a test must pass a pair from the same hero: 101 with 11, or 201 with
    // 21. Promotion 101 and gun 101 share a number and nothing else.
    data::testing::DataFixture::Load<config::TableProfessionLevel>(
        cols::kTableProfessionLevel,
        R"({"id": 11, "profession": 1, "level": 1}, {"id": 21, "profession": 2, "level": 1})");
    data::testing::DataFixture::Load<config::TableProfessionPromote>(
        cols::kTableProfessionPromote,
        R"({"id": 101, "professionId": 1, "promote": 1}, {"id": 201, "professionId": 2, "promote": 1})");
}

// The revival as the hero of `promote` and `level` with `guns`, the first in hand.
::message::SCP_PlayerRevive HeroRevival(int promote, int level, const std::vector<int>& guns) {
    ::message::SCP_PlayerRevive msg;
    auto* hero = msg.mutable_changeprofessioninfo();
    hero->set_professionpromoteid(promote);
    hero->set_professionlevelid(level);
    for (int gun : guns) {
        auto* weapon = hero->add_weaponinfo();
        weapon->set_weaponid(gun);
        weapon->set_firerate(10);
    }
    // The list of guns must not be empty, since front() of an empty vector is undefined.
    hero->set_useweaponid(guns.front());
    // The gun in hand is named twice, in the hero's record and in the message itself. Both have to
    // agree for the revival to be consistent.
    msg.set_weaponkey(guns.front());
    msg.set_maxhp(1000000);
    msg.set_currenthp(1000000);
    return msg;
}

TEST_F(PlayerEntityTest, AHeroChangeRevivesInPlaceOnlyForTheSameHeroWithTheSameGunsInOrder) {
    LoadTwoHeroes();
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    auto profession = std::make_unique<data::battle::ProfessionData>();
    profession->SetProfessionData(101, 11, {});
    // The cases below compare against hero 1, so the test stops here if the tables didn't lead
    // promotion 101 to it.
    ASSERT_EQ(profession->professionID, 1);
    // Set before f.Make, so that the player is created as hero 1 and the first revival finds
    // nothing changed.
    values.SetProfessionData(std::move(profession));
    values.SetCarriedWeaponsInfo({testing::Gun(101), testing::Gun(102)}, 101);
    for (int gun : {101, 102}) {
        f.resources->AddGun(gun);
    }
    auto& player = f.Make(5, ECamp::TeamB);
    auto& display = f.display(5);

    const auto revival = [](int promote, int level, const std::vector<int>& guns) {
        return HeroRevival(promote, level, guns);
    };
    values.SetIsAlive(false);
    player.Revive(revival(101, 11, {101, 102}));
    EXPECT_TRUE(values.isAlive());  // in place, at once
    // An empty list shows that the revival asked for no resources.
    EXPECT_TRUE(f.resources->pending.empty());

    // The same guns in another order: the hero is loaded again, and the player waits for it.
    values.SetIsAlive(false);
    player.Revive(revival(101, 11, {102, 101}));
    // Revive returns before the player lives again: the rest of the revival waits for the answer
    // to the pending load.
    EXPECT_FALSE(values.isAlive());
    ASSERT_EQ(f.resources->pending.size(), 1u);
    f.resources->AnswerAll();
    EXPECT_TRUE(values.isAlive());
    // Counted over the display's whole life. Neither the first build nor the revival in place adds
    // a "heroModel" call, so the one found belongs to the reload.
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "heroModel"), 1);
    // The carried list now follows the order of the message, with 102 first.
    EXPECT_EQ(values.carriedGunDatas()[0]->weaponID(), 102);
    ASSERT_NE(player.currentWeapon(), nullptr);
    EXPECT_EQ(player.currentWeapon()->gunID, 102);

    // Another hero. Its revival puts back the materials of the new model's renderers: cached
    // before the revival restores them (the old model's renderers are gone by then).
    values.SetIsAlive(false);
    // The guns and their order are the same as in the last revival, so the hero alone makes the
    // difference here.
    player.Revive(revival(201, 21, {102, 101}));
    ASSERT_EQ(f.resources->pending.size(), 1u);
    // Earlier calls must go: std::find returns the first match, and an old "cacheMaterials" would
    // stand before the restore whatever this revival did.
    display.calls.clear();
    f.resources->AnswerAll();
    const auto cached = std::find(display.calls.begin(), display.calls.end(), "cacheMaterials");
    const auto restored = std::find(display.calls.begin(), display.calls.end(), "original");
    // Checking restored is enough. If "cacheMaterials" were missing, cached would be the end
    // iterator, which is not less than restored, and the next check would fail.
    ASSERT_NE(restored, display.calls.end());
    EXPECT_LT(cached, restored);
    ASSERT_NE(values.professionData(), nullptr);
    EXPECT_EQ(values.professionData()->professionID, 2);
    EXPECT_TRUE(values.isAlive());
}

// A gun the server hands over while the new hero loads is not replaced by the hero's guns: it is
// added once they are set, its model with them.
TEST_F(PlayerEntityTest, AGunHandedOverWhileANewHeroLoadsIsCarriedBesideTheHerosGuns) {
    LoadTwoHeroes();
    auto& values = *f.registry->Add(5, ECamp::TeamB);
    auto profession = std::make_unique<data::battle::ProfessionData>();
    profession->SetProfessionData(101, 11, {});
    values.SetProfessionData(std::move(profession));
    values.SetCarriedWeaponsInfo({testing::Gun(101)}, 101);
    for (int gun : {101, 102, 300}) {
        // Covers the first hero's gun, the second hero's gun and the one handed over, so each
        // later load can be answered.
        f.resources->AddGun(gun);
    }
    auto& player = f.Make(5, ECamp::TeamB);

    values.SetIsAlive(false);
    // Gun 300 isn't in this revival's list. If it is carried at the end, it can only have come
    // from the AddGun below.
    player.Revive(HeroRevival(201, 21, {102}));
    ASSERT_EQ(f.resources->pending.size(), 1u);
    // Sent while the hero is still loading. Put into the list at once, the gun would be lost when
    // the hero's guns replace that list, so the add has to wait.
    player.Arms().AddGun(testing::Gun(300), {});
    // The hero's resources, then the handed gun's model.
    f.resources->AnswerAll();
    f.resources->AnswerAll();
    EXPECT_TRUE(values.isAlive());
    std::vector<int> carried;
    for (const auto& gun : values.carriedGunDatas()) {
        // A hole in the list is written as 0, so it fails the comparison instead of crashing the
        // test.
        carried.push_back(gun ? gun->weaponID() : 0);
    }
    EXPECT_EQ(carried, (std::vector<int>{102, 300}));
    ASSERT_EQ(player.Arms().carried().size(), 2u);
    EXPECT_NE(player.Arms().carried()[1], nullptr) << "the handed gun's model";

    // Once the next hero's guns are set, nothing holds an add back.
    values.SetIsAlive(false);
    // A second change of hero, complete after one answer, leaves the player with no load open. It
    // shows that the waiting state was ended and not just skipped once.
    player.Revive(HeroRevival(101, 11, {101}));
    f.resources->AnswerAll();
    player.Arms().AddGun(testing::Gun(102), {});
    // There is no AnswerAll after the add: the gun's data must be there before its model, as for a
    // gun added at any quiet moment.
    EXPECT_NE(values.GetWeaponData(102), nullptr) << "an add after the load goes in at once";
}

// --- hits and death ---

TEST_F(PlayerEntityTest, HurtShakeGrowsBetweenFifteenAndThirtyPercentOfTheMaximum) {
    struct Row {
        float damage, maxHp, shake;
    };
    // What counts is the damage as a share of the maximum. 140 of 1000 is 14%, under the start, so
    // 0. 225 is 22.5%, halfway from 15 to 30, and gives half of the full 0.3. 400 and 2000 lie
    // past 30% and stay at 0.3. A maximum of 0 gives no share at all and must return 0 rather than
    // divide.
    const std::vector<Row> rows{
        {140, 1000, 0},     {225, 1000, 0.15f}, {400, 1000, 0.3f},
        {2000, 1000, 0.3f}, {100, 0, 0},  // no maximum yet
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(PlayerHits::HurtShakeStrength(row.damage, row.maxHp), row.shake, 1e-5f)
            << row.damage << " of " << row.maxHp;
    }
}

// A remote player that notes the strength of each camera shake instead of playing it. It takes
// over the base constructors, so f.Make can build it just like a NetPlayerCtrl.
class ShakeRecorder final : public NetPlayerCtrl {
public:
    using NetPlayerCtrl::NetPlayerCtrl;
    void PlayHurtCameraShake(int, const Vector3&, float shakeRatio) override { shakes.push_back(shakeRatio); }
    std::vector<float> shakes;
};

// The hits of one shot of a player, as the shot's hit event hands them over.
struct HitFrom {
    // Builds one hit for each entry of damages. An empty optional leaves the hit without a damage
    // record, which is not the same as a damage of 0. The hit flag applies to all of them.
    HitFrom(int attacker, std::vector<std::optional<int>> damages, bool hit = true) {
        evt.hurtFromId = attacker;
        evt.hurtFromObjType = message::CustomEnum::player;
        evt.firePos = Vector3(0, 0, -10);
        // Sized once before the loop. The loop stores pointers to the elements, and a vector that
        // grew in between could move them and leave those pointers dangling.
        hits.resize(damages.size());
        for (std::size_t i = 0; i < damages.size(); ++i) {
            hits[i].set_ishit(hit);
            hits[i].set_part(static_cast<int>(EHitPart::Body));
            if (damages[i]) {
                hits[i].mutable_damageinfo()->set_damagehp(*damages[i]);
            }
            refs.push_back(&hits[i]);
        }
        evt.hitMsg = refs;
    }
    // Lets a temporary be passed straight to OnHit. The event points into this object, and the
    // temporary lives until the whole call has ended, so nothing may keep the reference longer.
    operator const app::event::Battle::HitInfo&() const { return evt; }

    // The event's pointers lead into this vector. A copied HitFrom would still point at the hits
    // of the original, so it is used in place and not copied.
    std::vector<message::HitInfo> hits;
    std::vector<const message::HitInfo*> refs;
    app::event::Battle::HitInfo evt;
};

TEST_F(PlayerEntityTest, HitsMakeHurtRecordsAndOneShakeForTheWholeEvent) {
    // The sides for the cases below: 1 is the local player and 2 a plain enemy, both on the other
    // team from player 5. 3 is on player 5's own team, and 77 is left out of the registry.
    f.registry->Add(1, ECamp::TeamA, true);
    f.registry->Add(2, ECamp::TeamA);
    f.registry->Add(3, ECamp::TeamB);
    auto& player = f.Make<ShakeRecorder>(5, ECamp::TeamB);
    const int hurts = Listen(5, PlayerInternal::HURT);
    auto& display = f.display(5);

    // 100000 and 125000 thousandths are 100 and 125 points, 225 together and so 22.5% of 1000.
    // Taken one by one they would be 10% and 12.5%, both too weak to shake, so the 0.15 proves
    // that they are added up first.
    player.Hits().OnHit(HitFrom(2, {100000, 125000}));  // 225 of 1000 in one event
    EXPECT_EQ(Heard(hurts), 2);
    ASSERT_EQ(player.shakes.size(), 1u);
    EXPECT_NEAR(player.shakes.back(), 0.15f, 1e-5f);

    // Every hit missed: still the hurt reaction, with no shake.
    const std::size_t before = display.calls.size();
    player.Hits().OnHit(HitFrom(2, {std::nullopt}, false));
    EXPECT_EQ(Heard(hurts), 2);
    EXPECT_FLOAT_EQ(player.shakes.back(), 0);
    // The reaction goes to the display even though no hurt record was made for the miss.
    EXPECT_EQ(display.Since(before), std::vector<std::string>{"hurt"});

    // The local player's hits make records but do not count towards the shake.
    player.Hits().OnHit(HitFrom(1, {400000}));
    EXPECT_EQ(Heard(hurts), 3);
    // 400 points would give 0.3 if they counted. The shake call still comes, with strength 0.
    EXPECT_FLOAT_EQ(player.shakes.back(), 0);

    // A team mate and an unknown player are ignored altogether.
    player.Hits().OnHit(HitFrom(3, {400000}));
    player.Hits().OnHit(HitFrom(77, {400000}));
    EXPECT_EQ(Heard(hurts), 3);
    // Three calls: two events from player 2 and one from the local player. An ignored event makes
    // no call at all, not even one with strength 0.
    EXPECT_EQ(player.shakes.size(), 3u);
}

TEST_F(PlayerEntityTest, AHitWithoutAMaximumHitPointValueDoesNotShake) {
    f.registry->Add(2, ECamp::TeamA);
    auto& player = f.Make<ShakeRecorder>(5, ECamp::TeamB);
    // Set after f.Make, which gives the player a maximum of its own.
    f.values(5).SetMaxHP(0);
    player.Hits().OnHit(HitFrom(2, {400000}));
    ASSERT_EQ(player.shakes.size(), 1u);
    EXPECT_EQ(player.shakes.back(), 0.0f);
}

TEST_F(PlayerEntityTest, DeathMovesThePlayerToTheDeadLayerAndNamesTheKiller) {
    f.registry->Add(2, ECamp::TeamA);
    auto& killer = f.Make(2, ECamp::TeamA);
    auto& player = f.Make(5, ECamp::TeamB);
    engine::GameObject& box = engine::GameObject::Create("BoxHead", &player.transform());
    // The box starts on a layer of its own, so a death that moved every child along with the
    // player would show.
    box.SetLayer(10);
    PlayerDeadInfo heard;
    // The key names no player, so deaths of any player arrive here. heard keeps the latest one,
    // which is why each death is checked before the next.
    framework::EventManager::instance()->RegisterT<framework::Body>(
        framework::DispatchableKey(PlayerInternal::DEAD),
        framework::Callback<const framework::Body&>([&](const framework::Body& body) {
            if (const auto* evt = PlayerInternal::From(body)) {
                heard = evt->deadInfo;
            }
        }));
    player.BeDead(KillType::HeadShot, KillWay::killByGun, Vector3(0, 0, 1), &killer, Vector3(), 0, 0, 0);
    EXPECT_FALSE(f.values(5).isAlive());
    EXPECT_EQ(f.values(5).playerState, EPlayerState::dead);
    EXPECT_EQ(player.gameObject().layer(), PlayerCtrlBase::kDeadPlayerLayer);
    EXPECT_EQ(box.layer(), 10);  // hit boxes keep their layer
    EXPECT_EQ(heard.hurtFromId, 2);
    EXPECT_EQ(heard.hurtId, 5);
    EXPECT_EQ(heard.killlType, KillType::HeadShot);

    player.BeDead(KillType::Body, KillWay::killByGun, Vector3(), nullptr, Vector3(), 0, 0, 0);
    // A death without a killer is reported with the id -1, so a listener must not look that id up
    // as a player.
    EXPECT_EQ(heard.hurtFromId, -1);

    // The players' packets hand the death over as one record, through the entity face.
    PlayerDeath death;
    death.killType = KillType::HeadShot;
    // The record holds the killer as a handle, not as a bare pointer or an id.
    death.killer = engine::Handle<PlayerEntity>(&killer);
    static_cast<PlayerEntity&>(player).BeDead(death);
    // The death before this one left -1 and a body kill in heard, so both values have to come from
    // the new record.
    EXPECT_EQ(heard.hurtFromId, 2);
    EXPECT_EQ(heard.killlType, KillType::HeadShot);
}

// The player's voice through its own entity: the role row its hero model's row names, a hurt
// sound at most once per interval of the constants table, its death; a hero model whose row names
// no role row makes no sound.
TEST_F(PlayerEntityTest, HurtAndDeathSoundsComeFromTheHeroModelsRoleRow) {
    // The shortest time between two hurt sounds, one second, which the steps below stay under and
    // then pass.
    data::testing::DataFixture::Load<config::TableConst>(
        data::testing::columns::kTableConst,
        R"({"id": 5026, "key": "playerHurtAudioPlaySpace", "type": "float", "value": "1"})");
    data::testing::DataFixture::Load<presentation::TableAudio>(
        R"(["id:int", "name:string", "path:string", "volume:float", "pitch:float", "type:int",
            "minDistance:float", "maxDistance:float", "loop:int", "prioity:int", "timeLength:float",
            "forButton:bool"])",
        R"({"id": 2, "path": "Audio/2", "volume": 1, "pitch": 1, "maxDistance": 50, "timeLength": 1},
           {"id": 3, "path": "Audio/3", "volume": 1, "pitch": 1, "maxDistance": 50, "timeLength": 1})");
    // Role row 7 links the two sounds: 2 for a hurt and 3 for the death.
    data::testing::DataFixture::Load<presentation::TableRoleAudio>(
        R"(["id:int", "zhushi:string", "dead:int", "jumpBegin:int", "jumpLand:int", "hurtFire:int"])",
        R"({"id": 7, "dead": 3, "hurtFire": 2})");
    // The path from a player to its sounds is skin, model row, role row, audio row. Skin 1 leads
    // to role row 7. Skin 9 leads to 8, which is missing from the table above.
    data::testing::DataFixture::Load<config::TableProfessionModel>(
        data::testing::columns::kTableProfessionModel,
        R"({"id": 1, "professionID": 0, "skinID": 1, "audioPath": 7},
           {"id": 2, "professionID": 0, "skinID": 9, "audioPath": 8})");
    presentation::AudioManager& audio = presentation::AudioManager::CreateInstance();
    // The loader answers inside the call, so a sound is in the playing list as soon as it was
    // asked for and the test needs no waiting step.
    audio.SetClipLoader([](const std::string& path, std::function<void(presentation::AudioClipPtr)> done) {
        auto clip = std::make_shared<engine::audio::AudioClip>();
        clip->name = path;
        done(clip);
    });
    // Lists the sounds by id in the order the manager holds them, for all players together.
    const auto played = [&audio] {
        std::vector<int> ids;
        for (const auto& info : audio.playingAudios()) {
            ids.push_back(info.audioID);
        }
        return ids;
    };
    auto& player = f.Make(5, ECamp::TeamB);
    const auto hit = [&player] {
        player.BeHited(2, false, EHitPart::Body, Vector3(), 0, 0, 0, Vector3(), Vector3(),
                       HitTypeEnum::player);
    };
    hit();
    // No time has passed since the first hit, so this one has to stay silent.
    hit();
    EXPECT_EQ(played(), (std::vector<int>{2}));
    // 1.1 seconds is just past the interval of 1, so the next hit is heard again.
    f.fixture.engine().StepSeconds(1.1);
    hit();
    // The death sound is the display's to ask of the player's sound player.
    player.BeDead(KillType::Body, KillWay::killByGun, Vector3(), nullptr, Vector3(), 0, 0, 0);
    // The fake display counts the request for a death sound and plays nothing, so the next line
    // asks the sound player directly.
    EXPECT_EQ(f.display(5).deathSounds, 1);
    player.audios().PlayDead();
    // The first hurt sound is still listed after 1.1 seconds, so the expected list is the whole
    // history: two hurts and the death.
    EXPECT_EQ(played(), (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(player.audios().played(), 3);

    // Skin 9's model row names role row 8, which the table lacks.
    f.registry->Add(6, ECamp::TeamB)->skinID = 9;
    auto& silent = f.Make(6, ECamp::TeamB);
    silent.BeHited(2, false, EHitPart::Body, Vector3(), 0, 0, 0, Vector3(), Vector3(), HitTypeEnum::player);
    silent.BeDead(KillType::Body, KillWay::killByGun, Vector3(), nullptr, Vector3(), 0, 0, 0);
    // Asked of the player itself, since the manager's list already holds the sounds of player 5.
    EXPECT_EQ(silent.audios().played(), 0);
}

// A drop taken plays its row's sound for the local player who took it, not for another taker.
TEST_F(PlayerEntityTest, TheLocalPlayersPickUpPlaysTheDropsSound) {
    data::testing::DataFixture::Load<presentation::TableAudio>(
        R"(["id:int", "name:string", "path:string", "volume:float", "pitch:float", "type:int",
            "minDistance:float", "maxDistance:float", "loop:int", "prioity:int", "timeLength:float",
            "forButton:bool"])",
        R"({"id": 4, "path": "Audio/4", "volume": 1, "pitch": 1, "maxDistance": 50, "timeLength": 1})");
    // The role row has an id and no sounds, so the one sound found at the end can't be a hurt or a
    // death. It has to come from the drop.
    data::testing::DataFixture::Load<presentation::TableRoleAudio>(R"(["id:int"])", R"({"id": 7})");
    data::testing::DataFixture::Load<config::TableProfessionModel>(
        data::testing::columns::kTableProfessionModel,
        R"({"id": 1, "professionID": 0, "skinID": 1, "audioPath": 7})");
    // The drop's audioPath of 4 is the id of the row in the audio table above.
    data::testing::DataFixture::Load<config::TableBattleDrop>(
        R"(["id:int", "name:string", "nameId:string", "type:int", "subType:int", "lastTime:int",
            "effectId:int", "airDropValue:int", "airDropRate:int", "deadDropValue:int", "deadDropRate:int",
            "modelPath:string", "audioPath:int", "battleHintImageId:string", "skillId:int", "itemKey:int",
            "itemValue:int", "itemFoundation:int"])",
        R"({"id": 1, "name": "supply", "type": 1, "audioPath": 4})");
    presentation::AudioManager& audio = presentation::AudioManager::CreateInstance();
    audio.SetClipLoader([](const std::string& path, std::function<void(presentation::AudioClipPtr)> done) {
        auto clip = std::make_shared<engine::audio::AudioClip>();
        clip->name = path;
        done(clip);
    });
    // The last argument makes 7 the local player. 9 is built without it.
    auto& own = f.Make(7, ECamp::TeamA, true);
    auto& other = f.Make(9, ECamp::TeamB);
    auto& item = engine::GameObject::Create("Drop").AddComponent<SuppliesItem>();
    item.itemTable = config::TableBattleDrop::Get(1);
    // The other taker comes first, with the same drop. If a player reacted to someone else's
    // pick-up, the list would already hold a sound before 7 takes it.
    for (const std::int64_t taker : {9, 7}) {
        // The event carries just the drop, and the listener reads the taker from it, so the id
        // must be set before the send.
        item.eatedByPlayerID = taker;
        framework::ContextOf(own).registryOrNull()->SendEvent(
            BattleDropProxy::kEatItemEvent, framework::Body(engine::Handle<SuppliesItem>(&item)));
    }
    // Must stop the test on an empty list, since front() is read next.
    ASSERT_EQ(audio.playingAudios().size(), 1u);
    EXPECT_EQ(audio.playingAudios().front().audioID, 4);
    EXPECT_EQ(own.audios().played(), 1);
    EXPECT_EQ(other.audios().played(), 0);
}

TEST_F(PlayerEntityTest, StateChangesPlayTheirNearDeathReactions) {
    auto& player = f.Make(5, ECamp::TeamB);
    auto& display = f.display(5);
    struct Row {
        EPlayerState from, to;
        std::vector<std::string> reaction;
    };
    // The reaction belongs to the pair of states, not to the new state alone. Entering
    // reviveProtect plays the stand-up when coming from dead and nothing when coming from normal.
    const std::vector<Row> rows{
        {EPlayerState::dead, EPlayerState::normal, {"nearDeathRelease"}},
        {EPlayerState::reviveProtect, EPlayerState::invincible, {}},
        {EPlayerState::normal, EPlayerState::reviveProtect, {}},  // no stand-up from normal
        {EPlayerState::dead, EPlayerState::reviveProtect, {"standUp"}},
        {EPlayerState::normal, EPlayerState::normal, {}},
    };
    for (const Row& row : rows) {
        // Written straight to the field, so that moving to the starting state plays no reaction of
        // its own.
        f.values(5).playerState = row.from;
        const std::size_t before = display.calls.size();
        player.SetPlayerStateUpdate(row.to);
        EXPECT_EQ(display.Since(before), row.reaction);
        EXPECT_EQ(f.values(5).playerState, row.to);
    }
}

TEST_F(PlayerEntityTest, TheCombatReadyPoseLastsTenSecondsAfterAHit) {
    auto& player = f.Make(5, ECamp::TeamB);
    auto& engine = f.fixture.engine();
    // Twice the length of the pose, so nothing from the creation can still keep it on.
    engine.StepSeconds(20);
    player.OnUpdate();
    EXPECT_FALSE(player.isReadyForBattle());
    // Moving keeps a pose that is off from starting.
    player.transform().SetPosition(Vector3(5, 0, 0));
    player.OnUpdate();
    EXPECT_FALSE(player.isReadyForBattle());

    // Starts the ten seconds. The checks after it are 9.9 and 10.1 seconds from this hit.
    player.BeHited(2, false, EHitPart::Body, Vector3(), 0, 0, 0, Vector3(), Vector3(), HitTypeEnum::player);
    engine.StepSeconds(9.9);
    // Measured from (5, 0, 0), the squared step is 0.4² + 0.1² = 0.17, small enough to be treated
    // as standing still.
    player.transform().SetPosition(Vector3(5.4f, 0, 0.1f));  // 0.17 m²: not a move
    player.OnUpdate();
    EXPECT_TRUE(player.isReadyForBattle());
    EXPECT_TRUE(f.display(5).readyForBattle);
    // 9.9 + 0.2 = 10.1 seconds after the hit. The update in between didn't start the time again,
    // so the pose ends here.
    engine.StepSeconds(0.2);
    player.OnUpdate();
    EXPECT_FALSE(player.isReadyForBattle());
}

// --- looks ---

TEST_F(PlayerEntityTest, TheOutlineCountsEachPlayerOnceAndKeepsItsFirstColour) {
    // The outline colour depends on the side, so there has to be a local player for 5 to be an
    // enemy of.
    f.registry->Add(1, ECamp::TeamA, true);
    auto& enemy = f.Make(5, ECamp::TeamB);
    // The count belongs to the shared services, not to the player. Counting a player twice would
    // therefore spoil the number for all of them.
    auto& count = *f.services->outlineCount;
    enemy.looks().AddHighlight(true);
    enemy.looks().AddHighlight(true);
    // Switched on twice, counted once.
    EXPECT_EQ(count.highlightNum, 1);
    ASSERT_NE(enemy.looks().cacheHighLighter(), nullptr);
    EXPECT_TRUE(enemy.looks().cacheHighLighter()->on());
    EXPECT_EQ(enemy.looks().cacheHighLighter()->color(), engine::Color(1, 0, 0, 1));
    enemy.looks().AddHighlight(false);
    enemy.looks().AddHighlight(false);
    // Switched off twice: the count stops at 0 and must not fall to -1.
    EXPECT_EQ(count.highlightNum, 0);
    // Switching off keeps the component, so the next switch has something to turn on again.
    EXPECT_FALSE(enemy.looks().cacheHighLighter()->on());

    // Switched on again after a camp change: same component, same colour, materials taken again.
    enemy.ChangeCamp(ECamp::TeamA);
    enemy.looks().AddHighlight(true);
    EXPECT_EQ(count.highlightNum, 1);
    EXPECT_EQ(enemy.looks().cacheHighLighter()->color(), engine::Color(1, 0, 0, 1));
    // The materials are taken again on this second switch-on, and not for the repeated call at the
    // start.
    EXPECT_EQ(enemy.looks().cacheHighLighter()->reinitCount(), 1);
    EXPECT_EQ(enemy.gameObject().GetComponents<engine::rendering::OutlineHighlighter>().size(), 1u);
    EXPECT_EQ(enemy.gameObject().tag(), "Blue");
}

TEST_F(PlayerEntityTest, LookEventsReachOnlyThePlayerTheyName) {
    f.registry->Add(1, ECamp::TeamA, true);
    f.Make(5, ECamp::TeamB);
    f.Make(6, ECamp::TeamB);
    auto* facade = framework::GameFacade::instance();
    facade->SendEvent(MessageDefine::becomeInvisible, framework::Body(5));
    // Goes to 6 after the event for 5. If it also reached 5, the last call there would be
    // "original" instead of "invisible".
    facade->SendEvent(MessageDefine::cancleRebel, framework::Body(6));
    EXPECT_EQ(f.display(5).calls.back(), "invisible");
    EXPECT_EQ(f.display(6).calls.back(), "original");

    // Sent without a body, so it names no player and each one decides for itself whether it
    // applies.
    facade->SendEvent(MessageDefine::mainPlayerTurnOnTacticalVisor);
    EXPECT_TRUE(f.display(5).visor);
}

TEST_F(PlayerEntityTest, TheReplayCopyAndTeamMatesNeverTakeTheVisorLook) {
    f.registry->Add(1, ECamp::TeamA, true);
    f.Make(0, ECamp::TeamA);  // the replay copy
    f.Make(2, ECamp::TeamA);
    // The one enemy here. Its visor shows that the event really arrived, without which the two
    // false results would prove nothing.
    f.Make(7, ECamp::TeamB);
    framework::GameFacade::instance()->SendEvent(MessageDefine::mainPlayerTurnOnTacticalVisor);
    EXPECT_FALSE(f.display(0).visor);
    EXPECT_FALSE(f.display(2).visor);
    EXPECT_TRUE(f.display(7).visor);
}

TEST_F(PlayerEntityTest, TheLocationLockIsMadeOnceItsEffectIsLoadedAndThenReplayed) {
    auto& player = f.Make(5, ECamp::TeamB);
    auto* facade = framework::GameFacade::instance();
    facade->SendEvent(MessageDefine::showLocationLockEffect, framework::Body(5));
    EXPECT_EQ(player.looks().locationEffect(), nullptr);  // not loaded: nothing, and nothing kept
    // The request went out although nothing came back. A failed attempt isn't remembered, so the
    // next event has to ask again.
    EXPECT_EQ(f.particleRequests, 1);

    engine::GameObject& effect = engine::GameObject::CreateTemplate("Fx_Lock");
    effect.AddComponent<engine::effects::ParticleSystem>();
    // From now on the effect can be found under the id the looks ask for.
    f.particles[PlayerLooks::kLocationLockEffectID] = &effect;
    facade->SendEvent(MessageDefine::showLocationLockEffect, framework::Body(6));  // another player's
    // Still 1: an event for another player must not even start a request.
    EXPECT_EQ(f.particleRequests, 1);
    facade->SendEvent(MessageDefine::showLocationLockEffect, framework::Body(5));
    engine::GameObject* made = player.looks().locationEffect();
    ASSERT_NE(made, nullptr);
    // Hung under the player, so that it moves along with it.
    EXPECT_EQ(made->transform().parent(), &player.transform());
    auto* system = made->GetComponent<engine::effects::ParticleSystem>();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FALSE(system->main.loop);

    // Hiding stops the emission and keeps the object, which the next show relies on.
    facade->SendEvent(MessageDefine::hideLocationLockEffect, framework::Body(5));
    EXPECT_FALSE(system->isEmitting());
    facade->SendEvent(MessageDefine::showLocationLockEffect, framework::Body(5));
    EXPECT_EQ(player.looks().locationEffect(), made);  // the kept one plays again
    // The second request was the one that made the effect. Showing it again adds none, because the
    // kept object is used.
    EXPECT_EQ(f.particleRequests, 2);
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(PlayerEntityTest, TheNearestBodyPointOnTheScreen) {
    auto& player = f.Make(5, ECamp::TeamB);
    // Without bones the answer is the origin, which is also a valid screen point, so the result
    // alone doesn't tell a caller that there were none.
    EXPECT_EQ(player.GetNearestPointByBones(Vector2(3, 3)), Vector2(0, 0));  // no bones yet
    PivotalPoints points{};
    // Seven vertical segments at x = 0, 10, ..., 60, from y 0 to 10.
    for (std::size_t i = 0; i < points.size(); i += 2) {
        const float x = static_cast<float>(i / 2) * 10.0f;
        points[i] = Vector3(x, 0, 5);
        points[i + 1] = Vector3(x, 10, 5);
    }
    f.display(5).points = points;
    struct Row {
        Vector2 aim, nearest;
    };
    // The nearest point lies on a segment, not just at its ends. For (12, 4) the line at x = 10 is
    // 2 away and the one at 20 is 8 away, and y stays 4. (15, 20) is past the upper ends, so y
    // stops at 10. Beyond the first or last segment the outer one wins.
    const std::vector<Row> rows{
        {Vector2(12, 4), Vector2(10, 4)},
        {Vector2(15, 20), Vector2(10, 10)},  // equally far from two segments: the earlier one
        {Vector2(-5, -5), Vector2(0, 0)},
        {Vector2(80, 5), Vector2(60, 5)},
    };
    for (const Row& row : rows) {
        const Vector2 got = player.GetNearestPointByBones(row.aim);
        EXPECT_NEAR(got.x, row.nearest.x, 1e-4f);
        EXPECT_NEAR(got.y, row.nearest.y, 1e-4f);
    }
}

// --- events and summoned objects ---

TEST_F(PlayerEntityTest, PlayerEventsAreKeyedToTheirPlayerAndKeepTheirOwnValues) {
    // The events are copied and checked after later ones were sent, so each must own its values
    // and not share a record that the next event fills again.
    std::vector<PlayerInternal> kept;
    int plain = 0;
    auto* events = framework::EventManager::instance();
    events->RegisterT<framework::Body>(
        PlayerInternal::HURT.At(data::kEntityTypePlayer, 3),
        framework::Callback<const framework::Body&>(
            [&](const framework::Body& body) { kept.push_back(*PlayerInternal::From(body)); }));
    events->RegisterT<framework::Body>(
        framework::DispatchableKey(PlayerInternal::DEAD),
        framework::Callback<const framework::Body&>([&](const framework::Body&) { ++plain; }));
    PlayerHurtInfo hurt;
    hurt.hpDamage = 12;
    PlayerInternal::Hurt(3, hurt).Send(framework::GameFacade::instance());
    PlayerInternal::Hurt(4, hurt).Send(framework::GameFacade::instance());
    PlayerInternal::Dead(3, {}).Send(framework::GameFacade::instance());
    PlayerInternal::Dead(4, {}).Send(framework::GameFacade::instance());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].SubKey(), 3);
    EXPECT_FLOAT_EQ(kept[0].hitInfo.hpDamage, 12);
    // One for player 3 and one for player 4: an event keyed to a player also reaches listeners on
    // the plain key.
    EXPECT_EQ(plain, 2);
}

TEST_F(PlayerEntityTest, TheLeaveEventNamesAPlayerWhoseDataIsGone) {
    f.registry->Add(4, ECamp::TeamB)->SetName("<color=red>Ace</color>");
    // Optional, so that an event that never arrived can be told from one with empty values.
    std::optional<PlayerExitInfo> heard;
    framework::EventManager::instance()->RegisterT<framework::Body>(
        framework::DispatchableKey(MessageDefine::playerExit),
        framework::Callback<const framework::Body&>(
            [&](const framework::Body& body) { heard = std::any_cast<PlayerExitInfo>(body); }));
    // Takes the name while the data still exists. The event has to carry it, because after the
    // next line nobody can look it up.
    const PlayerExitInfo leaving{4, f.values(4).name()};
    f.registry->RemovePlayerData(4);
    leaving.Send(framework::GameFacade::instance());
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->playerId, 4);
    EXPECT_EQ(heard->name, "<color=red>Ace</color>");
    // The raw name keeps its tag, but the form meant for rich text must not hold the opening tag,
    // or the player's name could colour the message around it.
    EXPECT_EQ(heard->RichTextName().find("<color"), std::string::npos);
}

TEST_F(PlayerEntityTest, SummonedValuesFromTheOwnerAndTheRow) {
    SummonedRow row;
    row.maxHpMultiplier = 0.5f;
    row.maxHpFixed = 100;
    // 700 is what (1000 + 200) × 0.5 + 100 comes to.
    EXPECT_FLOAT_EQ(PlayerSummoned::MaxHp(1000, 200, row), 700);
    EXPECT_FLOAT_EQ(PlayerSummoned::LifeTimeSeconds(15000), 15);

    // Flight times in the row are milliseconds, while the result is in seconds. The time grows
    // with the flat distance from the minimum to the maximum, reached at the target length of 10.
    row.installMinFlyTime = 500;
    row.installMaxFlyTime = 1500;
    row.targetAreaCenterLength = 10;
    struct Case {
        Vector3 install;
        float seconds;
    };
    // At 5 of 10 metres the time is halfway: 500 + 0.5 × 1000 = 1000 ms. The second case is 20
    // away on the ground, past the length, and stops at 1500 ms. The third has no flat distance
    // and gets the minimum of 500 ms.
    const std::vector<Case> cases{
        {Vector3(0, 0, 5), 1.0f},
        {Vector3(0, 30, 20), 1.5f},
        {Vector3(0, 4, 0), 0.5f},  // height does not count
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PlayerSummoned::GetFlyTime(Vector3(), c.install, row), c.seconds);
    }
    row.installMaxFlyTime = 0;
    // A maximum of 0 switches the flight off altogether. Going halfway from 500 to 0 would have
    // given 0.25 seconds.
    EXPECT_EQ(PlayerSummoned::GetFlyTime(Vector3(), Vector3(0, 0, 5), row), 0.0f);
}

// --- end of the battle ---

TEST_F(PlayerEntityTest, OnItsResultSpotAPlayerPlaysTheBattleEndOnlyOnceTheBattleHasEnded) {
    std::vector<std::pair<float, float>> draws;
    // Returns a fixed number in place of a random one and notes the limits it was asked for, so
    // both the range and the use of the result can be checked.
    f.setup->randomRange = [&](float low, float high) {
        draws.emplace_back(low, high);
        return 1.25f;
    };
    auto& player = f.Make(5, ECamp::TeamA);
    const std::size_t before = f.display(5).calls.size();
    // No battle state is registered yet, so this call has to cope with its absence and do nothing.
    player.IsBattleEnd();
    EXPECT_EQ(f.display(5).Since(before), std::vector<std::string>{}) << "the battle goes on";

    // The battle ends as its state proxy takes the room's word.
    auto& registry = kestrow::testing::CurrentContext().registry();
    // Registered after the first call and not in the fixture, since its absence is the first half
    // of the test.
    registry.RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
    registry.GetProxy<BattleInfoProxy>()->SetBattleEnd();
    player.IsBattleEnd();
    registry.UnRegisterProxy<BattleInfoProxy>();
    const std::vector<std::string> battleEnd{"resetMove", "normalAnimation", "speed 1.250000", "battleEnd",
                                             "noShadow"};
    // Counted from before the first call, so the list covers both calls, and its order is checked
    // too. The 1.25 from the random source appears as the animation's speed.
    EXPECT_EQ(f.display(5).Since(before), battleEnd);
    // One draw for two calls: the call before the end of the battle didn't ask for a random
    // number.
    EXPECT_EQ(draws, (std::vector<std::pair<float, float>>{{0.5f, 1.5f}}));
}

}  // namespace
}  // namespace kestrow::battle
