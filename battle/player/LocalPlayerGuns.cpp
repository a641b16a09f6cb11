/*
 * Carries out the local player's side of a gun change or removal by steering the action machine,
 * gun data, held weapon and display, all reached through the host. A change takes two steps:
 * BeforeChangeGun asks the machine to end aiming and firing and notes the key, then
 * ChangeGunModelAndData switches the data, takes out the weapon and sends the finished event.
 * Pointers from the host are fetched anew on each call and tested for null, so a player lacking a
 * piece skips just the steps that need it.
 */
#include "battle/player/LocalPlayerGuns.h"

#include <utility>

#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalWeapon.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerCtrlBase.h"
#include "data/battle/PlayerData.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

LocalPlayerGuns::LocalPlayerGuns(ILocalGunsHost& host, std::shared_ptr<const IPlayerTables> tables,
                                 std::weak_ptr<framework::EventManager> events)
    : m_host(host), m_tables(std::move(tables)), m_events(std::move(events)) {}

LocalWeapon* LocalPlayerGuns::currentLocalWeapon() const {
    // Null both when nothing is held and when the held weapon is not a LocalWeapon.
    return dynamic_cast<LocalWeapon*>(m_host.heldWeapon());
}

data::battle::GunData* LocalPlayerGuns::currentWeaponData() const {
    const auto* own = m_host.ownData();
    return own != nullptr ? own->GetCurrentWeaponData() : nullptr;
}

void LocalPlayerGuns::BeforeChangeGun(int weaponKey) {
    if (auto* action = m_host.actionMachine()) {
        action->TryDrawout();
        action->TryAim(false);
    }
    if (m_host.heldWeapon() != nullptr) {
        CancleFire();
    }
    nextWeaponKey = weaponKey;
}

void LocalPlayerGuns::CancleFire() {
    if (auto* action = m_host.actionMachine()) {
        action->TryFire(false);
    }
}

void LocalPlayerGuns::ChangeGunModelAndData(int weaponKey) {
    // Stops the outgoing weapon before the data changes. The held weapon is asked for again
    // further down, so the later steps work on the host's answer after the change.
    if (auto* weapon = currentLocalWeapon()) {
        weapon->StopAll();
    }
    if (auto* own = m_host.ownData()) {
        own->ChangeGun(weaponKey);
    }
    if (WeaponBehaviour* weapon = m_host.heldWeapon()) {
        weapon->TakeOut();
        if (auto* display = m_host.display()) {
            display->slots().ChangeAnimation(weapon->gunID, 0, true, true);
        }
    }
    if (auto events = m_events.lock()) {
        events->Send(MessageDefine::switchWeaponFinished);
    }
}

void LocalPlayerGuns::BeforeDelGun(int weaponKey) {
    const WeaponBehaviour* weapon = m_host.heldWeapon();
    auto* action = m_host.actionMachine();
    if (action != nullptr && weapon != nullptr && weapon->gunID == weaponKey) {
        const EActionState state = action->actionState();
        // Only these four states are cut short; a player who is rolling, say, keeps that action.
        if (state == EActionState::PutupGun || state == EActionState::Aim || state == EActionState::Fire ||
            state == EActionState::Reload) {
            action->ForceChangeState(EActionState::Idle);
        }
    }
}

void LocalPlayerGuns::AfterDelGun(int weaponKey) {
    auto* action = m_host.actionMachine();
    if (const auto* gun = currentWeaponData();
        action != nullptr && gun != nullptr && gun->weaponID() == weaponKey) {
        action->ForceChangeState(EActionState::Drawout);
    }
}

void LocalPlayerGuns::UpdateGunInfo(const data::TGunInfo& gunInfo) {
    auto* own = m_host.ownData();
    if (own == nullptr) {
        return;
    }
    // Data is written only for a gun that is both carried and present in the player's data; an
    // update for another gun is dropped.
    for (const auto& weapon : m_host.carriedWeapons()) {
        if (weapon && weapon->gunID == gunInfo.gunID) {
            if (auto* gun = own->GetWeaponData(gunInfo.gunID)) {
                gun->SetGunData(gunInfo);
            }
        }
    }
}

void LocalPlayerGuns::ResetGunData() {
    for (const auto& weapon : m_host.carriedWeapons()) {
        // An empty slot casts to null, so it is skipped like a weapon of another kind.
        if (auto* local = dynamic_cast<LocalWeapon*>(weapon.get())) {
            local->ResetWeaponData();
        }
    }
}

bool LocalPlayerGuns::GetIsAutoSpinerFire() const {
    auto* action = m_host.actionMachine();
    const WeaponBehaviour* weapon = m_host.heldWeapon();
    // The null tests must stay in front: && stops at the first false, before the weapon, tables or
    // action machine are dereferenced.
    return weapon != nullptr && currentWeaponData() != nullptr && action != nullptr && m_tables &&
           m_tables->WeaponType(weapon->gunID) == kAutoSniperWeaponType &&
           action->actionState() == EActionState::Fire;
}

}  // namespace kestrow::battle
