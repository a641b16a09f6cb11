// The weapons a battle hands over, in the whole client on the sample content against the loopback
// battle server (its plain room: nobody fires back, so nothing cuts a shot short): a sniper works
// its bolt after its shot, and a shotgun three shells short reloads them one by one, each shell
// reported to the server, on the real action machine of the local player.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using ArmsServer = ::kestrow::testing::BattleTestServer;
using battle::EActionState;

constexpr std::int32_t kArmsMap = 1;
constexpr std::int32_t kSniper = 301;
constexpr std::int32_t kShotgun = 401;

class BattleArmsTest : public ::testing::Test {
protected:
    BattleArmsTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    // In the room with the rifle, then `gun` handed over and taken in hand as the server orders it.
    void InRoomWith(std::int32_t gun, std::int32_t magazine, std::int32_t bag) {
        battle.SetScript(ArmsServer::Script::Plain);
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        kestrow::testing::EnterRoom(*client, match, battle.RoomInfo(ArmsServer::Transport::Tcp, kArmsMap),
                                    kArmsMap);
        ASSERT_TRUE(Until([this] { return In<GameplayState>() && State() == EActionState::Idle; }));
        message::SCP_ChangeWeapon change;
        change.set_playerid(ArmsServer::kOwnPlayerId);
        change.set_changetype(message::CustomEnum::weapon_add_and_change);
        change.set_useweaponkey(gun);
        auto& info = *change.mutable_newweaponinfo();
        info.set_weaponid(gun);
        info.set_weaponbulletnum(magazine);
        info.set_weaponbulletbagnum(bag);
        info.set_magazinecapacity(magazine);
        // Shots a second.
        info.set_firerate(0.5f);
        info.set_attack(25);
        info.set_promote(1);
        info.set_level(1);
        info.set_maxaimlength(100);
        info.set_rechargecd(0.5f);
        battle.Push(ids::SCP_ChangeWeapon, change);
        ASSERT_TRUE(Until([&] {
            return Held() != nullptr && Held()->weaponID() == gun && State() == EActionState::Idle;
        })) << battle.Tally();
    }

    // The fire button pressed and, once the gun has spent a round, let go.
    void Shoot(std::optional<EActionState>* seenAfter = nullptr) {
        const std::int32_t before = Held()->remainMagazineBullets();
        // A sniper fires on the release, once its scope is up; others on the press. A press the gun
        // was not ready for (its cool-down) is made again, as a player taps again.
        const auto ready = [&] {
            return Held()->remainMagazineBullets() < before || State() == EActionState::Aim;
        };
        bool pressed = false;
        for (int tap = 0; tap < 4 && !pressed; ++tap) {
            Input().Push(battle::InputState(battle::EInputType::FireButtonPress));
            pressed = Within(1, ready);
            if (!pressed) {
                Input().Push(battle::InputState(battle::EInputType::FireButtonRelease));
                ASSERT_TRUE(Within(1, [&] { return State() == EActionState::Idle; }));
            }
        }
        ASSERT_TRUE(pressed) << "state " << static_cast<int>(State());
        Input().Push(battle::InputState(battle::EInputType::FireButtonRelease));
        ASSERT_TRUE(
            Within(3,
                   [&] {
                       if (seenAfter != nullptr && !seenAfter->has_value() && State() != EActionState::Fire &&
                           State() != EActionState::Aim && State() != EActionState::Idle) {
                           *seenAfter = State();
                       }
                       return Held()->remainMagazineBullets() < before && State() == EActionState::Idle;
                   }))
            << "state " << static_cast<int>(State());
    }

    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    battle::InputManager& Input() { return *client->registry().context().get<battle::InputManager>(); }
    const data::PlayerData* Own() const {
        const auto* players = data::GameDataManager::instance();
        return players != nullptr ? players->mainPlayer().get() : nullptr;
    }
    const data::battle::GunData* Held() const {
        return Own() != nullptr ? Own()->GetCurrentWeaponData() : nullptr;
    }
    // The local player's action state as its machine has it; None before the player exists.
    EActionState State() {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        const auto* own =
            world != nullptr ? dynamic_cast<const battle::IMainPlayerCtrl*>(world->mainPlayer()) : nullptr;
        const battle::MainPlayerState* state = own != nullptr ? own->mainPlayerState() : nullptr;
        return state != nullptr ? state->actionStateType() : EActionState::None;
    }
    int Sent(int msgType) const { return static_cast<int>(battle.Bodies(msgType).size()); }

    ArmsServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
};

// The sniper's shot leaves on the release of the fire button, and its bolt (Chambering) is worked
// before the gun is idle again; no reload is reported for it.
TEST_F(BattleArmsTest, ASnipersShotIsFollowedByItsBolt) {
    InRoomWith(kSniper, 10, 20);
    std::optional<EActionState> after;
    Shoot(&after);
    EXPECT_EQ(after, EActionState::Chambering);
    EXPECT_EQ(Held()->remainMagazineBullets(), 9);
    EXPECT_GE(Sent(ids::CSP_FireSync), 1);
    EXPECT_EQ(Sent(ids::CSP_ReloadWeapon), 0);
}

// Three shells short, the shotgun's reload loads them one by one, each shell reported, then ends
// with a full magazine and the bag three shells lighter.
TEST_F(BattleArmsTest, AShotgunReloadsShellByShellReportingEach) {
    InRoomWith(kShotgun, 6, 10);
    for (int shot = 0; shot < 3; ++shot) {
        Shoot();
    }
    ASSERT_EQ(Held()->remainMagazineBullets(), 3);
    // The reload control as a player taps it: again when the gun's cool-down let the first go.
    bool reloading = false;
    for (int tap = 0; tap < 4 && !reloading; ++tap) {
        Input().Push(battle::InputState(battle::EInputType::Reload));
        reloading = Within(1, [&] { return State() == EActionState::Reload; });
    }
    ASSERT_TRUE(reloading);
    ASSERT_TRUE(Within(10, [&] { return State() == EActionState::Idle; })) << static_cast<int>(State());
    EXPECT_EQ(Held()->remainMagazineBullets(), 6);
    EXPECT_EQ(Held()->bulletNumInBag(), 7);
    EXPECT_EQ(Sent(ids::CSP_ReloadWeapon), 3);
}

}  // namespace
}  // namespace kestrow::app
