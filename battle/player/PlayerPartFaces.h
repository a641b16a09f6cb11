#pragma once
// What the parts of one player's entity (its life values, its hits and death, its weapons) read
// of the entity and which of its steps they run. The entity implements these; its data, display
// and buff engine come after a part is made and may go before it, so each is asked at the call.

#include <memory>

#include "battle/player/PlayerDataLink.h"
#include "engine/Math.h"

namespace kestrow::engine {
class Transform;
}  // namespace kestrow::engine
namespace kestrow::framework {
class GameFacade;
}  // namespace kestrow::framework

namespace kestrow::battle {

class IPlayerBuffBehaviour;
class IPlayerDisplayObject;
class WeaponBehaviour;

class IPlayerBody {
public:
    virtual ~IPlayerBody() = default;
    // None before the data is bound or once it is gone.
    virtual PlayerData* ownData() const = 0;
    // None before the model is built, and in a world built without display objects.
    virtual IPlayerDisplayObject* display() const = 0;
    // None in a world built without buff engines.
    virtual IPlayerBuffBehaviour* buffs() const = 0;
    virtual bool isMain() const = 0;
    // The entity's own transform, for its life.
    virtual engine::Transform& root() const = 0;
    // The bus of the client whose scene holds the entity; none outside a client.
    virtual framework::GameFacade* bus() const = 0;
};

// The steps of a hit and a death each kind of player adds to.
class IPlayerHitSteps {
public:
    virtual ~IPlayerHitSteps() = default;
    virtual void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                         float reduceSpeed, float poundSpeed, float reduceAccuracy,
                         const engine::Vector3& hitPos, const engine::Vector3& hitNormal,
                         HitTypeEnum hitSourceType) = 0;
    virtual void PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir,
                                     float shakeRatio) = 0;
    // The body leaves every camera's player layers; its hit boxes and effects stay.
    virtual void MoveToDeadLayer() = 0;
};

// The steps of the weapons each kind of player gives its own.
class IPlayerWeaponSteps {
public:
    virtual ~IPlayerWeaponSteps() = default;
    // The local player's weapon for the main player, a remote one for every other.
    virtual std::unique_ptr<WeaponBehaviour> MakeWeapon() const = 0;
    virtual void ChangeGun(int weaponKey) = 0;
    // The gun in hand is taken away: the player's own listeners hear it before it goes.
    virtual void HeldGunDeleted(int weaponKey) = 0;
};

}  // namespace kestrow::battle
