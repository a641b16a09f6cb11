#pragma once
// The local player's skill items and pickups: its skills and the objects they throw or place, the
// pick-weapon drops, the outline count, the energy gate and the hurt camera shake. It reaches the
// player only through ILocalWeaponsHost, which the controller implements; the guns it holds are
// LocalPlayerGuns, the riot shield and rescue LocalRiotAndRescue.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/player/BattlePlayer.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/PlayerServices.h"
#include "engine/Handle.h"
#include "engine/rendering/OutlineHighlighter.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::battle {

// The camera shake clips of the local player's display.
enum class LocalCameraShake : std::int32_t {
    LeftShake = 0,
    RightShake = 1,
    CenterShake = 2,
    SniperShootShake = 8
};

// What the weapons part reads and asks of the player it serves.
class ILocalWeaponsHost {
public:
    virtual ~ILocalWeaponsHost() = default;
    virtual data::PlayerData* ownData() const = 0;
    virtual PlayerActionBehaviour* actionMachine() const = 0;
    virtual WeaponBehaviour* heldWeapon() const = 0;
    virtual IPlayerDisplayObject* display() const = 0;
    virtual engine::Transform& body() const = 0;
    virtual engine::Vector3 headPosition() const = 0;
    virtual bool squatting() const = 0;
    virtual int castingSkillID() const = 0;
    // The player's whole gun change, the local part and the entity's.
    virtual void ChangeGun(int weaponKey) = 0;
    virtual void InstantiateSummoned(float createdTime, int lifeTime, bool isLifeTimeCosting, int summonedID,
                                     int uuID, float currentHp, const SummonedPlacement& placement,
                                     int skillID, int slotID) = 0;
};

// The summoned row of a skill; empty without tables, the skill's row or the summoned one.
std::optional<SummonedRow> SummonedOfSkill(const IPlayerTables* tables, int skillID);

class LocalPlayerWeapons final : public std::enable_shared_from_this<LocalPlayerWeapons> {
public:
    static constexpr int kWeaponDropType = 5;
    // Layers 0, 4 and 8: what blocks a pick line.
    static constexpr int kEnvironmentMask = 273;
    static constexpr const char* kSummonedInstallHpEffect = "Summoned_Install_Hp";

    // `host`, `services` and `world` outlive the part (the controller owns it and holds them).
    LocalPlayerWeapons(ILocalWeaponsHost& host, const PlayerServices& services, ILocalPlayerWorld& world);

    // --- skills ---
    void CancleUseItem(bool needCancleSkillState);
    void CheckCancelUseItem(int slotID, data::battle::SkillCastType skillCastType);
    void SetSkillCastType(int slotID, data::battle::SkillCastType skillCastType, float lastTime,
                          float continusLastTime);
    // Waits `delayTime` seconds, then throws; ends at once without the skill, summoned or motion row.
    framework::TaskPtr ThrowExplode(int skillID, int slotID, float delayTime);
    void ThrowConsumable(int clientID, int skillID, int slotID);
    // The delayed throw of ThrowExplode, for the player as it is then.
    void ThrowAtDelay(int skillID, int slotID);
    float GetSummonedMaxHp(const SummonedRow& tableSummoned) const;
    void ClearSummonedAssistShadow();
    std::int32_t GetSkillSummonedType(int skillID) const;
    std::optional<SummonedRow> SummonedOfSkill(int skillID) const;

    // --- pick-weapon drops ---
    std::int32_t GetPickWeaponDropItemID();
    bool SuppliesItemInRadius(const WeaponDropSpot& supplyItem) const;
    bool SuppliesItemPhysicsCheckIsRight(const WeaponDropSpot& supplyItem) const;
    bool PlayerPhysicsCheckIsRight(const IBattlePlayer& player) const;
    void SetLastPickWeaponItemID() { lastPickWeaponDropItemID = canPickWeaponDropItemID; }

    // --- outline highlighting ---
    void UpdateHighlightNum(bool add);
    void ChangeHighlightOccluder(bool needReinitMaterial);
    int highlightNum() const { return m_highlightNum; }
    engine::rendering::OutlineOccluder* cacheHighlighterOccluder() const { return m_occluder.Get(); }

    // --- energy and camera shake ---
    bool takesEnergy() const { return m_needUpdateEnergy; }
    void SetUpdateEnergyFlag(bool needUpdateEnergy) { m_needUpdateEnergy = needUpdateEnergy; }
    void PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir, float shakeRatio);

    std::int32_t canPickWeaponDropItemID = 0;
    std::int32_t lastPickWeaponDropItemID = 0;

private:
    ILocalWeaponsHost& m_host;
    const PlayerServices& m_services;
    ILocalPlayerWorld& m_world;
    bool m_needUpdateEnergy = true;
    int m_highlightNum = 0;
    engine::Handle<engine::rendering::OutlineOccluder> m_occluder;
    // The pick test's drops, kept so the steps allocate nothing once warm.
    std::vector<WeaponDropSpot> m_drops;
    std::vector<std::pair<std::int64_t, std::int32_t>> m_pickable;
};

}  // namespace kestrow::battle
