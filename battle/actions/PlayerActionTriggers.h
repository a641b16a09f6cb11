#pragma once
// What input asked of the local player's actions: the presses set these, the action states read
// and consume them through their entry rules. Kept apart from the machine so a state that only
// reads or consumes a request sees nothing else.

#include <cstdint>

#include "engine/Math.h"

namespace kestrow::battle {

struct PlayerActionTriggers {
    // The requests a reset of the machine drops (the rest survive it, as before).
    void ClearOnReset() {
        firingFlag = false;
        holdSkillTrigger = false;
        castSkillTrigger = false;
        holdFireTrigger = false;
        m_cancleHoldRiotTrigger = false;
        m_holdRiotTrigger = false;
        rush = false;
        aim = false;
        playSaving = false;
        roll = false;
        assault = false;
        targetSavePlayerID = 0;
    }

    bool needUpdateState = false;
    bool reloadTrigger = false;
    bool speedVaultTrigger = false;
    bool drawoutTrigger = false;
    bool firingFlag = false;
    bool autoSniperFringFlag = false;
    bool holdFireTrigger = false;
    bool m_cancleHoldFireTrigger = false;
    bool skillTrigger = false;
    bool rush = false;
    bool aim = false;
    bool playSaving = false;
    bool execute = false;
    std::int32_t targetSavePlayerID = 0;
    std::int32_t executePlayerID = 0;
    bool roll = false;
    bool assault = false;
    bool isAutoFire = false;
    bool pressRemoteTrigger = false;
    bool holdSkillTrigger = false;
    bool castSkillTrigger = false;
    std::int32_t skillTargetPlayerID = 0;
    bool isChangingToSightAim = false;
    bool m_holdRiotTrigger = false;
    bool m_existHoldSkillState = false;
    bool m_cancleHoldRiotTrigger = false;
    engine::Vector3 skillCastPosition;
    engine::Quaternion skillCastRotation = engine::Quaternion::identity();
    bool currentItemIsRemoteControl = false;
};

}  // namespace kestrow::battle
