#pragma once
// The local player's guns: the gun it holds with that gun's data, and its half of a gun change
// or removal around the entity's own. It reads the player only through ILocalGunsHost.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/player/MainPlayerParts.h"
#include "data/battle/TGunInfo.h"

namespace kestrow::framework {
class EventManager;
}  // namespace kestrow::framework

namespace kestrow::battle {

class IPlayerDisplayObject;
class IPlayerTables;
class PlayerActionBehaviour;
class WeaponBehaviour;

// What the guns part reads of the player it serves.
class ILocalGunsHost {
public:
    virtual ~ILocalGunsHost() = default;
    virtual data::PlayerData* ownData() const = 0;
    // None until the player is made.
    virtual PlayerActionBehaviour* actionMachine() const = 0;
    virtual WeaponBehaviour* heldWeapon() const = 0;
    virtual const std::vector<std::unique_ptr<WeaponBehaviour>>& carriedWeapons() const = 0;
    virtual IPlayerDisplayObject* display() const = 0;
};

class LocalPlayerGuns final : public ILocalGuns {
public:
    static constexpr int kAutoSniperWeaponType = 8;

    // `host` outlives the part (the controller owns both); without tables no gun is an automatic
    // sniper rifle.
    LocalPlayerGuns(ILocalGunsHost& host, std::shared_ptr<const IPlayerTables> tables,
                    std::weak_ptr<framework::EventManager> events);

    LocalWeapon* currentLocalWeapon() const override;
    data::battle::GunData* currentWeaponData() const override;

    // The local half of a gun change, before the entity's.
    void BeforeChangeGun(int weaponKey);
    void ChangeGunModelAndData(int weaponKey);
    // Around the entity's removal of a gun: idle if the gun in use goes, then draw the next.
    void BeforeDelGun(int weaponKey);
    void AfterDelGun(int weaponKey);
    void UpdateGunInfo(const data::TGunInfo& gunInfo);
    void CancleFire();
    bool GetIsAutoSpinerFire() const;
    void ResetGunData();

    // The gun drawn once the current action ends (a skill, a change).
    std::int32_t nextWeaponKey = 0;
    bool lastFireOrCancelSkill = false;

private:
    ILocalGunsHost& m_host;
    std::shared_ptr<const IPlayerTables> m_tables;
    std::weak_ptr<framework::EventManager> m_events;
};

}  // namespace kestrow::battle
