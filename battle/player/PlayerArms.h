#pragma once
// A player's arms: the guns it carries, built from loaded resources into the display's slots (or
// as bare handling in a world without display objects), added, removed and reconciled with the
// server's list; and the item models of its skill slots. A part of the player's entity, which
// owns it; the entity's kind makes the weapons and changes guns.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SCP_PlayerRevive.pb.h"
#include "battle/player/BattlePlayerParts.h"
#include "battle/player/PlayerAsset.h"
#include "battle/player/PlayerDataLink.h"
#include "data/battle/SlotData.h"

namespace kestrow::battle {

class IPlayerBody;
class IPlayerEffects;
class IPlayerResourceLoader;
class IPlayerTables;
class IPlayerWeaponSteps;
class PlayerLooks;
class WeaponBehaviour;

class PlayerArms final : public IPlayerGuns {
public:
    // A gun model the weapons could not be built from.
    static constexpr const char* kNoWeaponMessage =
        "Can't find Weapon at {0}, parameters:tableGunModelId:{1}, isMain:{2}, female:{3}";
    // A skill item model missing from the loaded resources.
    static constexpr const char* kNoSkillModelMessage = "Can't Find Weapon Model : {0}";

    struct Sources {
        std::shared_ptr<const IPlayerTables> tables;
        std::shared_ptr<IPlayerResourceLoader> resources;
        // Fire effects load ahead through it.
        std::shared_ptr<const IPlayerEffects> effects;
        // The world builds display objects: a player whose model is gone gets no guns.
        bool displays = false;
    };
    using Slots = std::vector<std::unique_ptr<data::battle::SlotData>>;

    // The looks refresh the outline's materials once a gun's model is in.
    PlayerArms(const IPlayerBody& body, IPlayerWeaponSteps& steps, Sources sources, PlayerLooks& looks);
    ~PlayerArms() override;
    PlayerArms(const PlayerArms&) = delete;
    PlayerArms& operator=(const PlayerArms&) = delete;

    // --- guns ---
    // The gun in use; none while its slot is empty.
    WeaponBehaviour* current() const;
    // One entry per carried gun, in the data's order; empty where a gun could not be built.
    const std::vector<std::unique_ptr<WeaponBehaviour>>& carried() const { return m_weapons; }
    // Every carried gun and the active skill slots' items; `showIndex` is taken out.
    void InstantiateAllWeapon(int showIndex, const PlayerResources& allRes);
    // Adds or refreshes a gun in the data and builds its model once its resources arrive; while
    // adds are held, it waits in line.
    void AddGun(const TGunInfo& gunInfo, std::function<void()> changeGunHandler) override;
    // A hero change loads: the new hero's guns replace the carried ones once loaded, so a gun
    // added meanwhile waits for them.
    void HoldAdds();
    // The new hero's guns are set: the guns added meanwhile are added now, in their order
    // (`apply` false drops them: the player left).
    void ReleaseAdds(bool apply);
    // The effects of the gun's shots load ahead (guns with an id of 1 or more).
    void PreloadGunFireEffect(int gunID);
    void DelGun(int weaponKey) override;
    // Carried guns missing from the list go; listed ones are added or take the list's counts.
    void ReconcileGuns(const std::vector<TGunInfo>& gunInfos, int currentGun);
    // The weapons go with no gun event (they point into a display that goes next).
    void DropAll();

    // --- skill items ---
    // A slot's new skill brings its item model once loaded.
    void UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime);
    // The item model paths of the active slots' skills (none for "null").
    std::vector<std::string> SkillModelPaths(const Slots& slots) const;
    // The battle has begun: the slots' skill animations and item models load.
    void OnBattleStart(bool yes_no);
    // The skill animations of the slots, asked of the display, and their item models.
    void InstantiateSkillAnim(const Slots& slots);
    void InstantiateSkillModel(const Slots& slots);

private:
    // Builds one gun; false (nothing built) when its model is missing from the resources or empty.
    // A player the world builds without display objects gets the gun's behaviour alone.
    bool InstantiateGun(int weaponID, int weaponModelID, int weaponSlot, int weaponModelSlot,
                        const PlayerResources& allRes);
    // The gun's behaviour in its slot, on the display object when there is one.
    void PlaceWeapon(int weaponID, int weaponSlot, int weaponModelSlot);
    // Builds the item model of a skill slot into its display slot and puts it away.
    void BuildSkillItem(const data::battle::SlotData& slot, const PlayerResources& allRes);

    const IPlayerBody& m_body;
    IPlayerWeaponSteps& m_steps;
    Sources m_sources;
    PlayerLooks& m_looks;
    std::vector<std::unique_ptr<WeaponBehaviour>> m_weapons;
    bool m_holdAdds = false;
    std::vector<std::pair<TGunInfo, std::function<void()>>> m_heldAdds;
    // Ends with the part: a resource answer that comes later does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kestrow::battle
