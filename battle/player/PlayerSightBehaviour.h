#pragma once
// The local player's sight (aim-down-sight) state machine as the input handlers and the player's
// state facade reach it. The machine with its states and cameras comes with the player actions.

#include <cstdint>
#include <optional>

#include "battle/player/State.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Math.h"

namespace kestrow::battle {

class PlayerSightBehaviour : public StateController {
public:
    using StateController::StateController;

    virtual bool isAimMode() const = 0;
    virtual bool isNormalMode() const = 0;
    virtual float GetAimModeFOV() const = 0;
    // The gun the sight follows; none while the player holds none.
    virtual const data::battle::GunData* weaponData() const = 0;

    virtual void TryEnterSightMode() = 0;
    virtual void TryExitSightMode() = 0;
    virtual void TryCancleChangeMode() = 0;
    // Degrees.
    virtual void SightRotate(float horizontalAngle, float verticalAngle) = 0;

    // --- what the local player's controller drives ---
    virtual void Init() = 0;
    virtual void Reset() = 0;
    // The sight states and the camera, late in every frame.
    virtual void PlayerLateUpdate() = 0;
    virtual void BeHited(std::int32_t attackerID, data::EHitPart hitPart) = 0;
    // The camera's aim ray; empty without a camera.
    virtual std::optional<engine::Ray> cameraRay() const = 0;
    // How far the camera follows behind the player now (shots start past it); 0 without a camera.
    virtual float cameraCurrentDistance() const { return 0.0f; }
    // The after-death camera follows the killer (none: the player's own death), or stops.
    virtual void TraceFirePlayer(std::optional<std::int32_t> firePlayerID) = 0;
    virtual void ClearTracePlayer() = 0;
};

}  // namespace kestrow::battle
