#pragma once
// The local player's views of itself that its movement, vault triggers and parts are handed:
// each answers from the controller. These and the face's reads the sight machine makes are
// defined apart from the controller's steps, which drive the sight machine: what the sight
// machine reads of the player lands on no file that knows it.

#include <memory>
#include <optional>
#include <vector>

#include "battle/player/JumpTrigger.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/LocalPlayerGuns.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/LocalRiotAndRescue.h"
#include "battle/player/PlayerMoveBehaviour.h"

namespace kestrow::battle {

// The movement's view of the controller: the facade's answers and the controller's gates.
class LocalPlayerCtrl::MoveContext final : public IPlayerMoveContext {
public:
    explicit MoveContext(const LocalPlayerCtrl& owner) : m_owner(owner) {}

    MoveActionKind actionKind() const override;
    bool isWASDMove() const override;
    bool isRolling() const override;
    float rollSpeedFactor() const override;
    bool isAssault() const override;
    bool autoRush() const override;
    bool useItemMoveParam() const override;
    bool isUsingSkill() const override;
    int currentCastingSkillID() const override;
    float actionProcessPercent() const override;
    bool isInExistFire() const override;
    float existFirePercent() const override;
    bool isAimMode() const override;
    bool isFiring() const override;
    bool currentActionCanMove() const override;
    bool onlyVecticalMove() const override;
    const config::TableGun* currentGunRow() const override;
    // The skill row's cast flag; the summoned motion's speed waits for the motion table.
    std::optional<CastingSkillMove> CastingSkill(int skillID) const override;
    std::optional<engine::Ray> cameraRay() const override;
    int Neighbours(MoveNeighbour* out, int capacity) const override;

private:
    const LocalPlayerCtrl& m_owner;
};

// What the vault triggers charge for: the capsule and its intended velocity.
class LocalPlayerCtrl::VaultRunner final : public IVaultRunner {
public:
    explicit VaultRunner(const PlayerMoveBehaviour& move) : m_move(move) {}
    engine::Vector3 position() const override;
    float radius() const override;
    engine::Vector3 supposedMotionVelocity() const override;

private:
    const PlayerMoveBehaviour& m_move;
};

// The parts' view of the controller.
class LocalPlayerCtrl::PartsHost final : public ILocalGunsHost,
                                         public ILocalWeaponsHost,
                                         public ILocalRiotHost {
public:
    explicit PartsHost(LocalPlayerCtrl& owner) : m_owner(owner) {}

    data::PlayerData* ownData() const override;
    PlayerActionBehaviour* actionMachine() const override;
    WeaponBehaviour* heldWeapon() const override;
    const std::vector<std::unique_ptr<WeaponBehaviour>>& carriedWeapons() const override;
    IPlayerDisplayObject* display() const override;
    engine::Transform& body() const override;
    engine::Vector3 headPosition() const override;
    bool squatting() const override;
    int castingSkillID() const override;
    void ChangeGun(int weaponKey) override;
    void InstantiateSummoned(float createdTime, int lifeTime, bool isLifeTimeCosting, int summonedID,
                             int uuID, float currentHp, const SummonedPlacement& placement, int skillID,
                             int slotID) override;

private:
    LocalPlayerCtrl& m_owner;
};

}  // namespace kestrow::battle
