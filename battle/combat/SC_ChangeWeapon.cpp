/*
 * Applies a server change of weapons to the player it names and, for the local player, to the
 * replay copy as well. ProcessMsg picks the target through FindPlayer, and Apply maps the change
 * type onto a few shared steps: switch, add, delete and the riot shield's switch. Each step checks
 * that the player carries the gun it needs before touching anything. Adds that also switch pass
 * their second half along as a callback, which runs after the message has been handled or once the
 * model is ready.
 */
#include "battle/combat/SC_ChangeWeapon.h"

#include "battle/player/BattlePlayer.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerGuns.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerArms.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "engine/Handle.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

using Log = framework::LogComponent;

// A player with no data counts as carrying nothing, so every step that needs a gun is skipped for
// it.
bool Carries(const IBattlePlayer& player, std::int32_t gunID) {
    const auto* own = player.playerData();
    return own != nullptr && own->GetWeaponData(gunID) != nullptr;
}

// A gun the change names that the player does not carry: the step that needs it is skipped. The
// replay copy's steps say nothing: the local player's own already said it.
bool CarriesOrLog(const IBattlePlayer& player, std::int32_t gunID, const char* role, bool report) {
    if (Carries(player, gunID)) {
        return true;
    }
    if (!report) {
        return false;
    }
    Log::LogException(nullptr, "SCP_ChangeWeapon: player {0} carries no gun {1} to {2}; skipped",
                      player.data ? player.data->id : -1, gunID, role);
    return false;
}

void ChangeTo(IBattlePlayer& player, std::int32_t useKey, bool report) {
    if (CarriesOrLog(player, useKey, "take", report)) {
        player.ChangeGun(useKey);
    }
}

// Deletes one gun and takes another, doing whichever half is possible. With otherKey 5 and useKey
// 7: a player with both gets DelGun(5, 7); one without 5 just changes to 7; one with 5 but not 7
// loses 5 and is given no gun to take.
void DeleteAndChange(IBattlePlayer& player, std::int32_t otherKey, std::int32_t useKey, bool report) {
    if (!CarriesOrLog(player, otherKey, "delete", report)) {
        ChangeTo(player, useKey, report);
        return;
    }
    if (!Carries(player, useKey) && useKey != otherKey) {
        // Called for its log line alone; the test above already found the gun missing.
        CarriesOrLog(player, useKey, "take", report);
        player.Arms().DelGun(otherKey);
        return;
    }
    player.DelGun(otherKey, useKey);
}

// Ignores otherKey, but keeps the parameter so that it fits the same callback signature as
// ThenDeleteAndChange.
void ThenChange(IBattlePlayer& player, int useKey, int /*otherKey*/, bool report) {
    ChangeTo(player, useKey, report);
}

void ThenDeleteAndChange(IBattlePlayer& player, int useKey, int otherKey, bool report) {
    DeleteAndChange(player, otherKey, useKey, report);
}

}  // namespace

SC_ChangeWeapon::SC_ChangeWeapon(framework::Context client, std::weak_ptr<ReplayManager> replay)
    : m_client(std::move(client)), m_replay(std::move(replay)) {}

// Gives the player a change should land on, or null. isMain is true only when that is the live
// local player; once the replay copy takes its place it is false, which also keeps ProcessMsg from
// applying the change to the copy a second time.
IBattlePlayer* SC_ChangeWeapon::FindPlayer(std::int32_t playerId, bool& isMain) const {
    isMain = false;
    auto* world = m_client.proxy<BattleSceneProxy>();
    PlayerEntity* entity = world != nullptr ? world->GetPlayer(playerId) : nullptr;
    if (entity == nullptr) {
        return nullptr;
    }
    auto* player = AsBattlePlayer(entity);
    isMain = player != nullptr && player->IsMainPlayer();
    // An expired manager locks to null and counts as no replay. If the copy does not exist, the
    // live player is returned with isMain still true.
    if (auto replay = m_replay.lock(); isMain && replay && replay->IsPlay()) {
        // The replay shows its copy of the local player; the live one is left as it is.
        if (auto* copy = AsBattlePlayer(world->GetPlayer(BattlePlayerProxy::kReplayCopyId))) {
            player = copy;
            isMain = false;
        }
    }
    return player;
}

IBattlePlayer* SC_ChangeWeapon::ReplayCopy() const {
    auto* world = m_client.proxy<BattleSceneProxy>();
    return world != nullptr ? AsBattlePlayer(world->GetPlayer(BattlePlayerProxy::kReplayCopyId)) : nullptr;
}

bool SC_ChangeWeapon::PickWeaponMode() const {
    const auto* selection = m_client.get<data::BattleSelection>();
    return selection != nullptr && selection->gameMode() == data::EGameMode::PickWeapon;
}

// For anyone but the local player this is an ordinary switch. The local player's gun model and
// data are changed directly, nextWeaponKey is set to the same gun, and the player's own weapon
// changes are turned off.
void SC_ChangeWeapon::ChangeByRiotShield(IBattlePlayer& player, bool isMain, std::int32_t useKey,
                                         bool report) {
    auto* local = isMain ? AsLocalPlayer(&player) : nullptr;
    if (local == nullptr) {
        ChangeTo(player, useKey, report);
        return;
    }
    // Tested before the lock below: otherwise a missing gun would leave the player's own weapon
    // changes turned off although no switch took place.
    if (!CarriesOrLog(player, useKey, "take", report)) {
        return;
    }
    if (IPlayerDisplayObject* display = local->playerDisplayObject()) {
        display->slots().SetAllowPlayerChangeWeapon(false);
    }
    local->guns().ChangeGunModelAndData(useKey);
    local->guns().nextWeaponKey = useKey;
}

void SC_ChangeWeapon::AddGun(IBattlePlayer& player, bool isMain, bool report, bool remembersPick,
                             void (*then)(IBattlePlayer&, int, int, bool)) {
    if (!msg->has_newweaponinfo()) {
        if (!report) {
            return;
        }
        Log::LogException(nullptr, "SCP_ChangeWeapon: player {0}: change {1} adds no gun; dropped",
                          msg->playerid(), static_cast<int>(msg->changetype()));
        return;
    }
    const data::TGunInfo gun = BattlePlayerProxy::TranslateToGunInfo(msg->newweaponinfo());
    // A gun the player cannot carry leaves the drop unpicked, so its button still offers it.
    if (remembersPick && isMain && PickWeaponMode() && data::battle::GunData::Unusable(gun).empty()) {
        if (auto* local = AsLocalPlayer(&player)) {
            local->weapons().SetLastPickWeaponItemID();
        }
    }
    // Stays empty for a plain add, which has nothing to do after the gun is there.
    std::function<void()> handler;
    if (then != nullptr) {
        // Held by handle: a model that arrives after the player went does nothing.
        handler = [holder = engine::Handle<IBattlePlayer>(&player), then, useKey = msg->useweaponkey(),
                   otherKey = msg->otherweaponkey(), report] {
            if (IBattlePlayer* live = holder.Get()) {
                then(*live, useKey, otherKey, report);
            }
        };
    }
    player.Arms().AddGun(gun, std::move(handler));
}

void SC_ChangeWeapon::ProcessMsg() {
    if (!msg) {
        return;
    }
    bool isMain = false;
    IBattlePlayer* player = FindPlayer(msg->playerid(), isMain);
    if (player == nullptr) {
        Log::LogException(nullptr, "SCP_ChangeWeapon: player {0} is not in the battle; dropped",
                          msg->playerid());
        return;
    }
    // A replay re-handles recorded changes on the copy, whose guns stop following the local player's
    // at a hero change: what the copy lacks was said, if anything, when the change came.
    const bool standsIn = msg->playerid() != BattlePlayerProxy::kReplayCopyId && player->data != nullptr &&
                          player->data->id == BattlePlayerProxy::kReplayCopyId;
    Apply(*player, isMain, !standsIn);
    // The replay copy carries the local player's own gun list, so it holds what the local player
    // holds when the replay shows it; during a replay the change went to the copy alone.
    if (isMain) {
        if (auto* copy = ReplayCopy()) {
            Apply(*copy, false, false);
        }
    }
}

// Runs one change on one player. isMain matters only to the adds, for remembering the pick, and to
// the riot shield's switches; the other cases treat all players alike.
void SC_ChangeWeapon::Apply(IBattlePlayer& player, bool isMain, bool report) {
    const std::int32_t useKey = msg->useweaponkey();
    const std::int32_t otherKey = msg->otherweaponkey();
    switch (msg->changetype()) {
        case message::CustomEnum::weapon_change:
            ChangeTo(player, useKey, report);
            return;
        case message::CustomEnum::weapon_add:
            AddGun(player, isMain, report, false, nullptr);
            return;
        case message::CustomEnum::weapon_add_and_change:
            AddGun(player, isMain, report, true, &ThenChange);
            return;
        case message::CustomEnum::weapon_delete:
            if (CarriesOrLog(player, otherKey, "delete", report)) {
                player.Arms().DelGun(otherKey);
            }
            return;
        case message::CustomEnum::weapon_delete_and_change:
            DeleteAndChange(player, otherKey, useKey, report);
            return;
        case message::CustomEnum::weapon_change_by_riotShield:
            ChangeByRiotShield(player, isMain, useKey, report);
            return;
        // The old gun goes first, with an ordinary switch to useKey; the shield's step then works
        // on the same key and, for the local player, adds the lock on weapon changes.
        case message::CustomEnum::weapon_delete_and_change_by_riotShield:
            DeleteAndChange(player, otherKey, useKey, report);
            ChangeByRiotShield(player, isMain, useKey, report);
            return;
        // The add comes first here, and the deletion waits in the callback, so the old gun stays
        // until the added one's model is built.
        case message::CustomEnum::weapon_delete_and_add_and_change:
            AddGun(player, isMain, report, true, &ThenDeleteAndChange);
            return;
        default:
            if (!report) {
                return;
            }
            Log::LogException(nullptr, "SCP_ChangeWeapon: player {0}: change type {1} is unknown; dropped",
                              msg->playerid(), static_cast<int>(msg->changetype()));
            return;
    }
}

}  // namespace kestrow::battle
