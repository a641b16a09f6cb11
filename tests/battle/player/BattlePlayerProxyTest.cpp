// The battle players' proxy over the battle connection: room lists, snapshots, statuses, moves
// and the player packets, with pooled messages in shared-reference mode on the manual clock.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerExitOther.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_ReviveNow.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerEvents.h"
#include "battle/player/PlayerInternal.h"
#include "config/rows/BattleRows.h"
#include "data/battle/SkillBuffData.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/battle/BattleDataFakes.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle::testing {
namespace {

namespace ids = protocol::ids;
namespace cols = data::testing::columns;

// The time between shots is computed as 1 / fire rate, so the helper gives a rate other than zero.
// The optional count is the ammunition in the bag, not in the magazine.
message::SCP_PlayerWeaponInfo Weapon(int id, int bag = 0) {
    message::SCP_PlayerWeaponInfo weapon;
    weapon.set_weaponid(id);
    weapon.set_firerate(10);
    weapon.set_weaponbulletbagnum(bag);
    return weapon;
}

// A full player record as the server sends it. Life values travel in thousandths: 80000 here is
// read back as 80 in the player's data.
message::SCP_PlayerJoinOther Snapshot(int id, std::initializer_list<int> guns = {101}) {
    message::SCP_PlayerJoinOther info;
    info.set_playerid(id);
    info.set_playename("P" + std::to_string(id));
    info.set_teamside(1);
    info.set_currenthp(80000);
    info.set_maxhp(100000);
    for (int gun : guns) {
        *info.add_weaponinfo() = Weapon(gun);
    }
    // The first gun is the one in use, so the list must not be empty: begin() is read without a
    // check.
    info.set_useweaponid(*guns.begin());
    return info;
}

class BattlePlayerProxyTest : public ::testing::Test {
protected:
    // The gun ids the tests hand out need table rows. The local player starts under its hall id
    // 9001, and the join reply later moves it to a battle id.
    void SetUp() override {
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 101}, {"id": 205}, {"id": 300})");
        f.players.SetMainPlayerFromHall(9001, "Me");
    }

    // The join reply naming the local player `mainId` among the listed ids.
    void JoinRoom(int mainId, std::initializer_list<int> ids) {
        // Each listed player carries guns 101 and 205, uses 101 and has slot 1. The frame run at
        // the end lets the reply be handled before the caller looks at the result.
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(mainId);
        reply.set_result(true);
        for (int id : ids) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            std::string name(1, 'P');
            name += std::to_string(id);
            info.set_playername(name);
            *info.add_weaponlist() = Weapon(101);
            *info.add_weaponlist() = Weapon(205);
            info.set_useweaponid(101);
            info.add_slotinfo()->set_slotid(1);
        }
        f.Feed(ids::SCP_PlayerJoinRoom, reply);
        f.Frame();
    }

    PlayersFixture f;
};

TEST_F(BattlePlayerProxyTest, TheJoinReplyMovesTheLocalPlayerAndMakesItsReplayCopy) {
    JoinRoom(7, {7, 8});
    ASSERT_TRUE(f.proxy->IsPlayerDataLoaded());
    data::PlayerData* main = f.players.GetPlayerData(7);
    // The data moved to id 7 must be the same object the model calls its main player, not a second
    // record beside it.
    ASSERT_EQ(main, f.players.mainPlayerData());
    EXPECT_EQ(f.players.mainPlayerBattleUID, 7);
    // Id 0 is the key of the replay copy. It takes its guns and slots from the local player but
    // must not count as main.
    data::PlayerData* copy = f.players.GetPlayerData(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isMain());
    EXPECT_EQ(copy->id, 0);
    ASSERT_EQ(copy->carriedGunDatas().size(), 2u);
    // Different gun objects: the copy owns its own, so a change to one of the local player's guns
    // does not show in the replay's.
    EXPECT_NE(copy->GetWeaponData(205), main->GetWeaponData(205));
    EXPECT_EQ(copy->slotsData().size(), 1u);
    EXPECT_EQ(f.players.GetPlayerData(8)->name(), "P8");

    // A later slot of the local player reaches both.
    message::SCP_UpdateSlotInfo slot;
    // The packet names player 7 alone; the copy under id 0 gets the slot because the update is
    // passed on to it.
    slot.set_playerid(7);
    slot.mutable_slotinfo()->set_slotid(2);
    f.Feed(ids::SCP_UpdateSlotInfo, slot);
    f.Frame();
    EXPECT_NE(main->GetSlotInfo(2), nullptr);
    EXPECT_NE(copy->GetSlotInfo(2), nullptr);
}

TEST_F(BattlePlayerProxyTest, AWeaponListBecomesTheCarriedGunsWithEveryValueOfItsRecords) {
    // Each field its own value, so a value read into the wrong field shows.
    message::SCP_PlayerWeaponInfo full = Weapon(101, 3);
    // The values from here on rise one by one without repeating, and the expected record further
    // down lists them in the same order. The server time has no line there.
    full.set_servertime(99);
    full.set_weaponbulletnum(4);
    full.set_promote(5);
    full.set_level(6);
    full.set_attack(7);
    full.set_hitvalue(8);
    full.set_critvale(9);
    full.set_critdamagevalue(10);
    full.set_firerate(11);
    full.set_magazinecapacity(12);
    full.set_oneshotbulletnumber(13);
    full.set_slotid(14);
    full.set_recoildesc(15);
    full.set_maxaimlength(16);
    full.set_rechargecd(17);
    full.set_weaponcreatetype(message::CustomEnum::priority);
    full.set_recoilup(19);
    full.set_recoilleft(20);
    full.set_recoilright(21);
    full.set_recoilupsecond(22);
    full.set_recoilleftsecond(23);
    full.set_recoilrightsecond(24);
    full.set_accuracyminnormal(25);
    full.set_accuracymaxnormal(26);
    full.set_accuracyminsight(27);
    full.set_accuracymaxsight(28);
    message::SCP_PlayerJoinRoom reply;
    reply.set_playerid(7);
    auto& info = *reply.add_playerinfolist();
    info.set_playerid(7);
    *info.add_weaponlist() = full;
    *info.add_weaponlist() = Weapon(-1);  // an empty slot
    *info.add_weaponlist() = Weapon(205);
    // The gun in use is not the first one, so that the current gun, 205, and the last used gun,
    // 101, can be told apart.
    info.set_useweaponid(205);
    f.Feed(ids::SCP_PlayerJoinRoom, reply);
    f.Frame();

    const data::PlayerData* main = f.players.mainPlayerData();
    ASSERT_NE(main, nullptr);
    const auto& guns = main->carriedGunDatas();
    // The empty slot keeps its place as a null entry. Positions in the list are therefore slot
    // numbers, gun 205 stays at index 2, and readers of the list have to check for null.
    ASSERT_EQ(guns.size(), 3u);
    EXPECT_EQ(guns[1], nullptr);
    ASSERT_NE(guns[2], nullptr);
    EXPECT_EQ(guns[2]->weaponSlot, 2);
    EXPECT_EQ(main->currentUseGunID, 205);
    EXPECT_EQ(main->lastUsedGunID, 101);
    EXPECT_EQ(main->primaryGun(), guns[0].get());
    ASSERT_NE(guns[0], nullptr);
    // The whole record is compared at once, so a field not set here must still have its default in
    // the gun's info.
    data::TGunInfo want;
    want.gunID = 101;
    want.bulletNumInBag = 3;
    want.bulletNumInMagazine = 4;
    want.promote = 5;
    want.level = 6;
    want.attack = 7;
    want.hitValue = 8;
    want.critValue = 9;
    want.critDamageValue = 10;
    want.fireRate = 11;
    want.magazineCapacity = 12;
    want.oneShotBulletNumber = 13;
    want.skillSlotID = 14;
    want.recoilDesc = 15;
    want.maxAimLength = 16;
    want.rechargeCd = 17;
    want.weaponCreateType = data::WeaponCreateType::priority;
    want.recoilUp = 19;
    want.recoilLeft = 20;
    want.recoilRight = 21;
    want.recoilUpSecond = 22;
    want.recoilLeftSecond = 23;
    want.recoilRightSecond = 24;
    want.accuracyMinNormal = 25;
    want.accuracyMaxNormal = 26;
    want.accuracyMinSight = 27;
    want.accuracyMaxSight = 28;
    EXPECT_EQ(guns[0]->info(), want);
    // The current values start as the record's.
    const auto& current = guns[0]->currentGunAttribute();
    EXPECT_FLOAT_EQ(current.attack, 7);
    EXPECT_EQ(current.magazineCapacity, 12);
    // The interval is derived from the fire rate rather than sent: 1 / 11 = 0.091 s between shots.
    EXPECT_FLOAT_EQ(current.fireCdTime, 1.0f / 11);
    EXPECT_EQ(guns[0]->remainMagazineBullets(), 4);
    EXPECT_EQ(guns[0]->bulletNumInBag(), 3);
}

TEST_F(BattlePlayerProxyTest, SnapshotLifeValuesAndTheShieldClampedToItsMaximum) {
    struct Case {
        int maxShield, currentShield, energy;
        float wantMax, wantCurrent, wantEnergy;
    };
    // Inputs are thousandths. The maximum shield drops its fraction, so 1500 and 1999 both give 1,
    // and the current shield is then held to that 1. In the third case 1500 fits under 3 and stays
    // 1.5. Energy goes to the nearest whole number with halves to the even one: 2.5 becomes 2 and
    // 3.5 becomes 4.
    const Case cases[] = {
        {1500, 1500, 2500, 1, 1, 2}, {1999, 1999, 3500, 1, 1, 4}, {3000, 1500, 0, 3, 1.5f, 0}};
    int id = 20;
    for (const Case& c : cases) {
        // A new id for each case, 21 to 23, makes each one a first join; a repeated id would be
        // handled as a refresh of the player before.
        auto info = Snapshot(++id);
        info.set_maxshield(c.maxShield);
        info.set_currentshield(c.currentShield);
        info.set_currentenergy(c.energy);
        info.set_maxenergy(c.energy);
        f.proxy->OnNetPlayerJoined(info);
        const data::PlayerData* data = f.players.GetPlayerData(id);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->maxShield(), c.wantMax) << c.maxShield;
        EXPECT_FLOAT_EQ(data->currentShield(), c.wantCurrent) << c.currentShield;
        EXPECT_EQ(data->currentEnergy(), c.wantEnergy) << c.energy;
        EXPECT_EQ(data->maxEnergy, c.wantEnergy);
        EXPECT_FLOAT_EQ(data->hp(), 80.0f);
    }
}

TEST_F(BattlePlayerProxyTest, ASnapshotOfAPlayerWithGunsAsksItsEntityToMerge) {
    // Once the scene is loaded a join builds the player's entity at once; before that it would
    // wait in the cache.
    f.proxy->SetSceneLoaded();
    f.proxy->OnNetPlayerJoined(Snapshot(5, {101, 205}));
    RecordingPlayer* player = f.Player(5);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(f.players.GetPlayerData(5)->carriedGunDatas().size(), 2u);

    // The same id again is a refresh, with gun 205 swapped for 300. It must reach the entity as
    // one gun update that holds both guns in their order.
    f.proxy->OnNetPlayerJoined(Snapshot(5, {101, 300}));
    ASSERT_EQ(player->gunUpdates.size(), 1u);
    EXPECT_EQ(player->gunUpdates[0][1].gunID, 300);
    // The data's own guns are the entity's to merge, not the snapshot's to replace.
    EXPECT_NE(f.players.GetPlayerData(5)->GetWeaponData(205), nullptr);
    EXPECT_EQ(player->buffClears, 1);
    // Still one Init: the refresh works on the existing entity and does not build it again.
    EXPECT_EQ(player->inits, 1);

    // A refresh can also report that the player has died. It names no killer, so the entity is
    // told of the death with that part empty, and the data is marked dead as well.
    auto dead = Snapshot(5, {101});
    dead.mutable_state()->set_state(message::CustomEnum::state_dead);
    f.proxy->OnNetPlayerJoined(dead);
    ASSERT_EQ(player->deaths.size(), 1u);
    EXPECT_FALSE(player->deaths[0].killer);
    EXPECT_FALSE(f.players.GetPlayerData(5)->isAlive());
}

TEST_F(BattlePlayerProxyTest, ASnapshotsBuffsRunAsBuffPacketsAfterTheOldOnesAreCleared) {
    // The buffs need table rows under these ids before a packet can start them.
    data::testing::DataFixture::Load<config::TableSkillBuff>(data::testing::columns::kTableSkillBuff,
                                                             R"({"id": 71011}, {"id": 72011})");
    f.proxy->SetSceneLoaded();
    f.proxy->OnNetPlayerJoined(Snapshot(5, {101}));
    // The player already has an entity, so this snapshot is a refresh, which is the case that
    // clears old buffs.
    auto again = Snapshot(5, {101});
    for (int buff : {71011, 72011}) {
        auto& listed = *again.add_bufflist();
        listed.set_buffid(buff);
        listed.set_targetplayerid(5);
        listed.set_lasttime(5000);
    }
    f.proxy->OnNetPlayerJoined(again);
    // The entity drops what it had; the queued ones land after it, as the queue reaches them.
    EXPECT_EQ(f.Player(5)->buffClears, 1);
    const data::battle::SkillBuffData& buffs = f.players.GetPlayerData(5)->skillBuffData();
    EXPECT_EQ(buffs.GetBuff(0, 71011, 0), nullptr) << "queued, not run at once";
    // Running the queue by hand separates the two steps. If the buffs ran inside the join they
    // could not be told from ones that the clearing should have removed.
    f.session.queue()->updateFrame();
    EXPECT_NE(buffs.GetBuff(0, 71011, 0), nullptr);
    EXPECT_NE(buffs.GetBuff(0, 72011, 0), nullptr);
}

// The summoned rows come from the client's own summoned tables: a shield row (item type 8) of the
// own player goes back in hand, a mine row or another player's shield does not.
TEST_F(BattlePlayerProxyTest, AReconnectPutsTheOwnRiotShieldItsRowNamesBackInHand) {
    namespace cols = data::testing::columns;
    data::testing::DataFixture::Load<config::TableSummoned>(
        cols::kTableSummoned,
        R"({"id": 905, "itemType": 8, "motionId": 905}, {"id": 906, "itemType": 1, "motionId": 906})");
    data::testing::DataFixture::Load<config::TableMotion>(cols::kTableMotion, R"({"id": 905}, {"id": 906})");
    JoinRoom(7, {7, 8});
    // The scene is not reported as loaded in this test, so the entity is made directly.
    f.world->InstantiatePlayer(7, nullptr);
    RecordingPlayer* own = f.Player(7);
    ASSERT_NE(own, nullptr);
    // Builds a successful reply from triples of table row, object uid and owner's player id,
    // together with a snapshot of the local player.
    const auto reconnect = [](std::initializer_list<std::array<int, 3>> motions) {
        message::SCP_ReconnectBattle reply;
        reply.set_responsecode(1);
        for (const auto& [row, uid, owner] : motions) {
            auto& motion = *reply.mutable_battleinfo()->add_motioninfolist();
            motion.set_id(row);
            motion.set_uid(uid);
            motion.set_ownerplayeruid(owner);
        }
        *reply.mutable_battleinfo()->add_playerinfolist() = Snapshot(7, {101});
        return reply;
    };
    // Of the three rows, 906 is the own mine and uid 33 is player 8's shield, which leaves uid 32.
    // The second reply names no shield of player 7, and the entity is then told 0.
    f.proxy->OnBattleReconnected(reconnect({{906, 31, 7}, {905, 32, 7}, {905, 33, 8}}));
    f.proxy->OnBattleReconnected(reconnect({{906, 34, 7}, {905, 35, 8}}));
    EXPECT_EQ(own->riots, (std::vector<int>{32, 0}));
}

TEST_F(BattlePlayerProxyTest, EarlyJoinsAnnounceBeforeTheirDataAndLiveJoinsAfter) {
    // For each join event, whether the player's data already existed at that moment. This is how
    // the test sees the order of announcement and data.
    std::vector<bool> dataAtEvent;
    framework::CommonEventObserver observer;
    observer.Register(app::event::names::Battle::Player::JOIN,
                      framework::Callback<const framework::Body&>([&](const framework::Body& body) {
                          const auto* m = framework::BodyOf<message::SCP_PlayerJoinOther>(body);
                          ASSERT_NE(m, nullptr);
                          dataAtEvent.push_back(f.players.GetPlayerData(m->playerid()) != nullptr);
                      }));
    f.Feed(ids::SCP_PlayerJoinOther, Snapshot(3));
    f.Feed(ids::SCP_PlayerJoinOther, Snapshot(4));
    f.Frame();
    // Both joins arrived before the scene was loaded: they are kept, nothing is announced and no
    // entity is built.
    EXPECT_EQ(f.proxy->cachedMessageCount(), 2u);
    EXPECT_TRUE(dataAtEvent.empty());

    f.proxy->SetSceneLoaded();
    // The cached joins run inside SetSceneLoaded, in the order they came. Each is announced before
    // its data is made, so a listener on this path cannot look the player up yet.
    EXPECT_EQ(dataAtEvent, (std::vector<bool>{false, false}));
    EXPECT_EQ(f.factory->built, (std::vector<int>{3, 4}));

    // The same live join twice: the second is logged and must not initialise the entity again.
    f.Feed(ids::SCP_PlayerJoinOther, Snapshot(6));
    f.Feed(ids::SCP_PlayerJoinOther, Snapshot(6));
    f.Frame();
    // A live join makes the data first, so here a listener can use it.
    EXPECT_EQ(dataAtEvent.back(), true);
    EXPECT_EQ(f.log.CountContaining("player 6 joined twice"), 1u);
    EXPECT_EQ(f.Player(6)->inits, 1);
}

TEST_F(BattlePlayerProxyTest, BadRoomInputIsDroppedWithoutHalfMadePlayers) {
    // The selection is one object for the whole process and may be left from another test, so it
    // is made only when it is absent.
    auto* selection = data::BattleSelection::instance();
    if (selection == nullptr) {
        selection = &data::BattleSelection::CreateInstance();
    }
    // Two teams of two make a room of 2 * 2 = 4 players, so the fifth id in the loop below is
    // refused and gets no data.
    data::testing::SelectRoomRule(*selection, data::EGameMode::Kill, R"("teamNum": 2, "teamSize": 2)");
    f.proxy->SetSceneLoaded();
    for (int id : {1, 2, 3, 4, 5}) {
        f.proxy->OnNetPlayerJoined(Snapshot(id));
    }
    EXPECT_EQ(f.players.GetPlayerData(5), nullptr);
    EXPECT_EQ(f.log.CountContaining("player 5 is over the room's 4 players"), 1u);
    // An id already in the room is a refresh, not a new player.
    f.proxy->OnNetPlayerJoined(Snapshot(4));
    EXPECT_EQ(f.Player(4)->inits, 1);

    // Ids from the server must be above 0. A room player under 0 would take the key of the replay
    // copy.
    f.proxy->OnNetPlayerJoined(Snapshot(-3));
    f.proxy->OnNetPlayerJoined(Snapshot(0));
    EXPECT_EQ(f.log.CountContaining("is not a room player id"), 2u);
    EXPECT_EQ(f.players.GetPlayerData(-3), nullptr);

    auto longName = Snapshot(2);
    // 62 letters and two characters of two bytes each make 66 bytes. The stored name has 64: the
    // cut falls between characters, so no half character is left at the end.
    longName.set_playename(std::string(62, 'a') + "\xC3\xA9\xC3\xA9");
    f.proxy->OnNetPlayerJoined(longName);
    EXPECT_EQ(f.players.GetPlayerData(2)->name(), std::string(62, 'a') + "\xC3\xA9");
}

TEST_F(BattlePlayerProxyTest, StatusesGoToTheEntityTheDataOrNowhere) {
    JoinRoom(7, {7, 8});
    f.proxy->SetSceneLoaded();
    message::SCP_PlayerStatusUpdate status;
    status.set_playerid(8);
    // The wire's protect state is the invincible state in the player's data.
    status.set_state(message::CustomEnum::state_protect);
    f.Feed(ids::SCP_PlayerStatusUpdate, status);
    f.Frame();
    EXPECT_EQ(f.players.GetPlayerData(8)->playerState, data::EPlayerState::invincible);

    // A status for an unknown id is logged and must not create a player as a side effect.
    status.set_playerid(99);
    f.Feed(ids::SCP_PlayerStatusUpdate, status);
    f.Frame();
    EXPECT_EQ(f.players.GetPlayerData(99), nullptr);
    EXPECT_EQ(f.log.CountContaining("player 99 has not joined"), 1u);

    // After the battle's result a status is one line and changes nobody.
    kestrow::testing::LogCapture lines;
    // The battle info proxy is added only at this point, so the statuses above ran without one and
    // the end of the battle is the one thing that changes.
    f.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
    f.facade->GetProxy<BattleInfoProxy>()->SetBattleEnd();
    status.set_playerid(8);
    // A different state from the one the player has: if this packet were applied, the player would
    // no longer be invincible.
    status.set_state(message::CustomEnum::state_normal);
    f.Feed(ids::SCP_PlayerStatusUpdate, status);
    f.Frame();
    EXPECT_EQ(f.players.GetPlayerData(8)->playerState, data::EPlayerState::invincible);
    EXPECT_EQ(lines.CountContaining("SCP_PlayerStatusUpdate: player 8 after the battle's result; dropped"),
              1u);
    // Taken out again so the proxy does not stay registered after the test.
    f.facade->UnRegisterProxy<BattleInfoProxy>();
}

TEST_F(BattlePlayerProxyTest, AReusedPooledStatusShowsOnlyItsOwnValues) {
    f.proxy->SetSceneLoaded();
    f.proxy->OnNetPlayerJoined(Snapshot(8));
    RecordingPlayer* player = f.Player(8);
    ASSERT_NE(player, nullptr);

    message::SCP_PlayerStatusUpdate withLife;
    withLife.set_playerid(8);
    withLife.set_state(message::CustomEnum::state_protect);
    // Fills an optional part that the later statuses leave out. If a reused message were not
    // cleared, this part would show up in them.
    withLife.mutable_changelifeinfo()->set_currenthp(5000);
    // An unknown varint field 99 rides along.
    f.FeedBytes(ids::SCP_PlayerStatusUpdate, withLife.SerializeAsString() + std::string("\x98\x06\x01", 3));
    f.Frame();
    // The replay recorder lets go of the player's statuses at its revival.
    message::SCP_PlayerRevive revive;
    revive.set_playerid(8);
    f.Feed(ids::SCP_PlayerRevive, revive);
    f.Frame();
    message::SCP_PlayerStatusUpdate plain;
    plain.set_playerid(8);
    plain.set_state(message::CustomEnum::state_normal);
    // Four plain statuses after the first, five in all. Several are sent because the pool need not
    // hand the first message out again straight away.
    for (int i = 0; i < 4; ++i) {
        f.serverTime += 10;  // past the replay's window, so its records let go
        f.Feed(ids::SCP_PlayerStatusUpdate, plain);
        f.Frame();
    }
    ASSERT_EQ(player->hadLife.size(), 5u);
    EXPECT_TRUE(player->hadLife[0]);
    EXPECT_GT(player->unknownBytes[0], 0u);
    int reused = 0;
    // Starts at 1, since entry 0 is the message that was meant to carry the extra data.
    for (std::size_t i = 1; i < player->statusAddress.size(); ++i) {
        EXPECT_FALSE(player->hadLife[i]) << i;
        EXPECT_EQ(player->unknownBytes[i], 0u) << i;
        reused += player->statusAddress[i] == player->statusAddress[0] ? 1 : 0;
    }
    // Without at least one reuse the checks in the loop would prove nothing, as they would have
    // looked at new messages alone.
    EXPECT_GT(reused, 0) << "the pool never handed the first message out again";
}

TEST_F(BattlePlayerProxyTest, TheLocalRowOfARoomStatusRunsAtOnceAndTheOthersAtTheirTime) {
    JoinRoom(7, {7, 8});
    std::vector<int> rows;
    framework::CommonEventObserver observer;
    for (int id : {7, 8}) {
        // Heard as the player's entity hears it: the event object under the player's key.
        observer.Register(PlayerInternal::STATUS_UPDATE.At(1, id),
                          framework::Callback<const framework::Body&>([&](const framework::Body& body) {
                              const PlayerInternal* e = PlayerInternal::From(body);
                              ASSERT_NE(e, nullptr);
                              rows.push_back(e->SubKey());
                              // The energy in this event is 2500 / 1000 = 2.5, with its fraction,
                              // unlike the whole number a snapshot stores.
                              EXPECT_FLOAT_EQ(e->playerEnergy, 2.5f);
                          }));
    }
    message::SCP_RoomStatusUpdate status;
    status.set_servertime(10);
    // Player 8's row comes first in the packet, so hearing 7 first shows that the local row does
    // not wait for its turn in the list.
    for (int id : {8, 7}) {
        auto& row = *status.add_playerstatuslist();
        row.set_playeruid(id);
        row.set_currentenergy(2500);
    }
    f.Feed(ids::SCP_RoomStatusUpdate, status);
    f.Frame();
    EXPECT_EQ(rows, (std::vector<int>{7}));
    // The packet is stamped 10. With the server time at 11 the waiting row is due, and the next
    // run of the queue delivers it.
    f.serverTime = 11;
    f.session.queue()->updateFrame();
    EXPECT_EQ(rows, (std::vector<int>{7, 8}));
}

// --- move frames ---

message::MoveInfo Move(int id, std::uint32_t frameId) {
    // The frame number also sets the z position and the time, a tenth of a second per frame, so
    // frames can be told apart. The squat mark is set, so none of them counts as idle.
    message::MoveInfo info;
    info.set_playerid(id);
    info.set_clientframeid(frameId);
    info.set_clientservertime(static_cast<float>(frameId) * 0.1f);
    info.set_actmark(PackMsgOffset::isSquat);
    auto* position = info.mutable_position();
    position->set_x(1);
    position->set_y(2);
    position->set_z(static_cast<float>(frameId));
    info.set_rotation(90);
    return info;
}

TEST_F(BattlePlayerProxyTest, MovesBecomePooledFramesInEntryOrder) {
    f.proxy->SetSceneLoaded();
    f.proxy->OnNetPlayerJoined(Snapshot(8));
    RecordingPlayer* player = f.Player(8);
    // False: the player notes what each frame held and does not keep the frame, which can then go
    // back to the pool.
    player->ListenToMoves(false);

    message::SCP_MoveSync sync;
    *sync.add_moveinfolist() = Move(8, 1);
    // The yaw and the missing position of this record can be replaced by defaults, so it still
    // becomes a frame.
    auto nanYaw = Move(8, 2);
    nanYaw.set_rotation(std::nanf(""));
    nanYaw.clear_position();
    *sync.add_moveinfolist() = nanYaw;
    *sync.add_moveinfolist() = Move(8, 3);
    // An infinite coordinate has no usable default: the record is dropped, and so is the next one
    // for its time. The records around them are not affected.
    auto broken = Move(8, 4);
    broken.mutable_position()->set_x(std::numeric_limits<float>::infinity());
    *sync.add_moveinfolist() = broken;
    auto lateTime = Move(8, 5);
    lateTime.set_clientservertime(std::nanf(""));
    *sync.add_moveinfolist() = lateTime;
    f.Feed(ids::SCP_MoveSync, sync);
    f.Frame();

    // Five records went in and two were dropped, which leaves frames 1, 2 and 3 in the order of
    // the list.
    ASSERT_EQ(player->seen.size(), 3u);
    EXPECT_EQ(player->seen[0].clientFrameId, 1);
    EXPECT_EQ(player->seen[2].clientFrameId, 3);
    EXPECT_FALSE(player->seen[0].isIdle());
    EXPECT_TRUE(player->seen[0].IsSquat());
    EXPECT_TRUE(player->seen[0].hasPosition);
    EXPECT_EQ(player->seen[0].rotation, engine::Quaternion::Euler(0, 90, 0));
    // A yaw that is not a number faces 0; a record without a position carries none.
    EXPECT_EQ(player->seen[1].rotation, engine::Quaternion::Euler(0, 0, 0));
    EXPECT_FALSE(player->seen[1].hasPosition);
    EXPECT_EQ(player->seen[1].position, engine::Vector3::zero());
    EXPECT_EQ(f.log.CountContaining("is not finite; dropped"), 2u);
    // One frame served all entries: each went back before the next was taken.
    EXPECT_EQ(f.frames->madeCount(), 1u);
    // The frame is back in the pool after the last record; none is left out.
    EXPECT_EQ(f.frames->idleCount(), 1u);
}

TEST_F(BattlePlayerProxyTest, KeptFramesStayOutUntilDroppedAndComeBackCleared) {
    f.proxy->SetSceneLoaded();
    f.proxy->OnNetPlayerJoined(Snapshot(8));
    RecordingPlayer* player = f.Player(8);
    // True: the player holds on to the frames, so the pool has to make a second one for the second
    // record.
    player->ListenToMoves(true);
    message::SCP_MoveSync sync;
    *sync.add_moveinfolist() = Move(8, 1);
    *sync.add_moveinfolist() = Move(8, 2);
    f.Feed(ids::SCP_MoveSync, sync);
    f.Frame();
    ASSERT_EQ(player->kept.size(), 2u);
    EXPECT_EQ(f.frames->idleCount(), 0u);
    // A mark left on the frame before it goes back; the check on the reused frame would show it if
    // the pool did not clear.
    player->kept[0]->moveSpeed = 7;
    // Dropping the handles is what returns the frames; nothing is called on the pool.
    player->kept.clear();
    EXPECT_EQ(f.frames->idleCount(), 2u);

    PooledMoveFrame reused = f.frames->Create();
    EXPECT_EQ(reused->moveSpeed, 0.0f);
    EXPECT_EQ(reused->clientFrameId, 0);
    EXPECT_FALSE(reused->hasPosition);
}

TEST(PlayerMoveFrameTest, CloneCopiesEveryFieldAndFramesOutliveTheirPool) {
    auto pool = PlayerMoveFramePool::Make();
    PooledMoveFrame frame = pool->Create();
    // SetFrom reports whether the record could be used. The second argument is the local time of
    // receipt, which the clone must carry too.
    ASSERT_TRUE(frame->SetFrom(Move(3, 9), 4.5f));
    // These fields are set by hand after SetFrom, so the clone has to copy the frame as it is now.
    frame->moveSpeed = 2;
    frame->lastMoveSpeed = 3;
    frame->nextMoveDirectionType = EMoveDirction::Left;
    PooledMoveFrame copy = pool->Clone(*frame);
    EXPECT_EQ(copy->currentUsingSkill, frame->currentUsingSkill);
    EXPECT_EQ(copy->aimDirectionForAnimation, frame->aimDirectionForAnimation);
    EXPECT_EQ(copy->lastMoveSpeed, 3.0f);
    EXPECT_EQ(copy->nextMoveDirectionType, EMoveDirction::Left);
    EXPECT_EQ(copy->position, frame->position);
    EXPECT_EQ(copy->clientRecvTime, 4.5f);
    // The pool goes while two frames are still out. A handle must therefore cope with its pool
    // being gone: the frame is reset on the next line, and the clone ends with the test.
    pool.reset();
    frame.reset();  // freed, not returned to a pool that is gone
}

TEST(PlayerMoveFrameTest, ActionBits) {
    PlayerMoveFrame frame;
    // A new frame has no action marks, which is what idle means.
    EXPECT_TRUE(frame.isIdle());
    frame.actMark = PackMsgOffset::isSquat | PackMsgOffset::ExitAimMode;
    EXPECT_FALSE(frame.isIdle());
    EXPECT_TRUE(frame.IsSquat());
    EXPECT_FALSE(frame.isUsingSkill());
    // The squat flag is the sign bit, so its value is negative. A test for it has to compare with
    // 0 for inequality; asking for greater than 0 would miss it.
    EXPECT_LT(PackMsgOffset::isSquat, 0);
    frame.actMark = PackMsgOffset::PressC4Control;
    EXPECT_TRUE(frame.isUsingSkill());
    // Together the three flags set bits 2, 9 and 10: 4 + 512 + 1024 = 1540. The values are part of
    // what is exchanged in the move packets, so they are pinned.
    EXPECT_EQ(PackMsgOffset::Fire | PackMsgOffset::ZoomIn | PackMsgOffset::EnterAimMode, 1540);
}

// --- player packets ---

class PlayerOperatorsTest : public BattlePlayerProxyTest {
protected:
    // The join reply fills the room's data first, then the scene is loaded, and the snapshots give
    // each of the three players an entity that records what reaches it. Player 7 is the local one.
    void SetUp() override {
        BattlePlayerProxyTest::SetUp();
        JoinRoom(7, {7, 8, 9});
        f.proxy->SetSceneLoaded();
        for (int id : {7, 8, 9}) {
            f.proxy->OnNetPlayerJoined(Snapshot(id));
        }
    }
    message::SCP_PlayerDead Death(int victim, int killer, float at) {
        message::SCP_PlayerDead dead;
        dead.set_playeruuid(victim);
        dead.set_fireplayeruuid(killer);
        dead.set_servertime(at);
        // The revival is due five seconds after the death, so a death at 20 gives 25.
        dead.set_revivetime(at + 5);
        return dead;
    }
};

TEST_F(PlayerOperatorsTest, AKillByTheLocalPlayerShowsAtOnceOthersWaitForTheirTime) {
    // Both deaths carry the same time, 20, so the killer is the difference between them: 7 is the
    // local player and 8 is not.
    f.Feed(ids::SCP_PlayerDead, Death(8, 7, 20));
    f.Feed(ids::SCP_PlayerDead, Death(9, 8, 20));
    f.Frame();
    EXPECT_EQ(f.Player(8)->deaths.size(), 1u);
    EXPECT_TRUE(f.Player(9)->deaths.empty());
    // Past the stamp of 20, so the waiting death is due when the queue next runs.
    f.serverTime = 21;
    f.session.queue()->updateFrame();
    ASSERT_EQ(f.Player(9)->deaths.size(), 1u);
    EXPECT_EQ(f.players.GetPlayerData(9)->reviveTime, 25.0f);
}

TEST_F(PlayerOperatorsTest, ADeathWhoseKillerLeftStillPlays) {
    f.Feed(ids::SCP_PlayerDead, Death(9, 8, 20));
    message::SCP_PlayerExitOther exit;
    // The killer leaves while the death is still waiting. That death must not depend on player 8
    // still being there when its time comes.
    exit.set_playerid(8);
    f.Feed(ids::SCP_PlayerExitOther, exit);
    f.Feed(ids::SCP_PlayerDead, Death(9, 55, 20));  // a killer the room never had
    f.Frame();
    EXPECT_EQ(f.players.GetPlayerData(8), nullptr);
    EXPECT_EQ(f.world->GetPlayer(8), nullptr);
    f.serverTime = 21;
    f.session.queue()->updateFrame();
    // Both deaths are played, the one whose killer left and the one whose killer was never known.
    // The first is checked to arrive without a killer.
    ASSERT_EQ(f.Player(9)->deaths.size(), 2u);
    EXPECT_FALSE(f.Player(9)->deaths[0].killer);
}

TEST_F(PlayerOperatorsTest, TheExitEventCarriesTheLeaverAndTheGunUpdateWaits) {
    std::vector<std::string> left;
    framework::CommonEventObserver observer;
    // The event body holds a PlayerExitInfo by value, so the name can still be read when the
    // player's data is removed. The cast throws if the body holds another type.
    observer.RegisterT<framework::Body>(
        framework::DispatchableKey(MessageDefine::playerExit),
        framework::Callback<const framework::Body&>(
            [&](const framework::Body& e) { left.push_back(std::any_cast<PlayerExitInfo>(e).name); }));
    message::SCP_PlayerExitOther exit;
    exit.set_playerid(9);
    f.Feed(ids::SCP_PlayerExitOther, exit);
    auto gun = Weapon(101, 30);
    // Stamped 40, ahead of the current time, so the gun update waits although the exit in the same
    // frame is handled at once.
    gun.set_servertime(40);
    f.Feed(ids::SCP_PlayerWeaponInfo, gun);
    f.Frame();
    EXPECT_EQ(left, (std::vector<std::string>{"P9"}));
    EXPECT_TRUE(f.Player(7)->gunInfos.empty());
    f.serverTime = 41;
    f.session.queue()->updateFrame();
    EXPECT_EQ(f.Player(7)->gunInfos, (std::vector<int>{101}));

    // A gun the local player does not carry: one line, and nothing reaches the player.
    auto unknown = Weapon(999);
    // Stamped with the present time, so it is due without moving the clock; the refusal comes from
    // the gun id and not from waiting.
    unknown.set_servertime(41);
    f.Feed(ids::SCP_PlayerWeaponInfo, unknown);
    f.Frame();
    f.session.queue()->updateFrame();
    EXPECT_EQ(f.Player(7)->gunInfos, (std::vector<int>{101}));
    EXPECT_EQ(f.log.CountContaining("carries no gun 999"), 1u);
}

TEST_F(PlayerOperatorsTest, ARevivalBeforeTheReadyPhaseIsAppliedAtOnce) {
    message::SCP_PlayerRevive revive;
    revive.set_playerid(7);
    // The stamp of 30 is never reached in this test and the queue is not run by hand, so the
    // recorded revival shows that it was not held back.
    revive.set_servertime(30);
    f.Feed(ids::SCP_PlayerRevive, revive);
    f.Frame();
    EXPECT_EQ(f.Player(7)->revives, (std::vector<int>{7}));
}

TEST_F(PlayerOperatorsTest, AnImmediateRevivalIsAnnouncedOnlyWhenGrantedToTheDeadLocalPlayer) {
    int announced = 0;
    framework::CommonEventObserver observer;
    observer.Register(framework::DispatchableKey(MessageDefine::playerRebornNow),
                      framework::Callback<>([&announced] { ++announced; }));
    // Each answer is fed and followed by a frame, so the counters below are current when they are
    // read.
    const auto answer = [this](int result) {
        message::SCP_ReviveNow reply;
        reply.set_result(result);
        f.Feed(ids::SCP_ReviveNow, reply);
        f.Frame();
    };
    answer(1);  // alive: nothing was asked
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(f.log.CountContaining("SCP_ReviveNow"), 1u);
    // Set on the data directly, with no death packet, as the check looks at whether the local
    // player is alive.
    f.players.GetPlayerData(7)->SetIsAlive(false);
    answer(0);  // refused
    answer(-3);
    EXPECT_EQ(announced, 0);
    answer(1);
    EXPECT_EQ(announced, 1);
    // Still the one line from the answer to a living player: a refusal, 0 or negative, is neither
    // announced nor logged.
    EXPECT_EQ(f.log.CountContaining("SCP_ReviveNow"), 1u);
}

}  // namespace
}  // namespace kestrow::battle::testing
