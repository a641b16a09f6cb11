#include "battle/player/NetPlayerCtrl.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace kestrow::battle {

bool NetPlayerCtrl::IsDead() const {
    const auto* own = playerData();
    return own == nullptr || !own->isAlive();
}

void NetPlayerCtrl::Instantiate(int clientID, const PlayerResources& allRes,
                                std::function<void(int)> callBack) {
    // A player whose data went meanwhile is not reported.
    auto wrapped = [this, callBack = std::move(callBack)](int id) {
        if (callBack && services().sharedPlayerData && services().sharedPlayerData(id)) {
            callBack(id);
        }
    };
    m_netPlayerMove = std::make_unique<NetPlayerMove>(*this);
    PlayerCtrlBase::Instantiate(clientID, allRes, wrapped);
}

void NetPlayerCtrl::OnUpdate() {
    PlayerCtrlBase::OnUpdate();
    auto* own = playerData();
    if (own == nullptr || !services().cameraPosition) {
        return;
    }
    if (auto camera = services().cameraPosition()) {
        engine::physics::RaycastHit hit;
        own->isBlockedByCamera =
            engine::physics::Physics::Linecast(*camera, GetHeadPosition(), hit, kEnvironmentMask);
    }
}

void NetPlayerCtrl::OnMoveSync(const PlayerMoveFrame& playerFrame) {
    if (m_netPlayerMove) {
        m_netPlayerMove->addMoveFrame(playerFrame);
    }
}

void NetPlayerCtrl::UpdateNetMove(float deltaTime) {
    if (m_netPlayerMove) {
        m_netPlayerMove->updateFrame(deltaTime);
    }
}

void NetPlayerCtrl::FreezeMotion(bool isFreezed) {
    if (auto* own = playerData()) {
        own->freezeMotion = isFreezed;
    }
}

void NetPlayerCtrl::UpdateState(bool init, const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction,
                                float t) {
    if (!isInit() || IsDead() || (services().battleEnded && services().battleEnded())) {
        return;
    }
    ApplyActions(next);
    if (init) {
        SetMove(last);
    } else {
        UpdateMove(last, next, fraction, t);
    }
}

void NetPlayerCtrl::ApplyActions(const PlayerMoveFrame& frame) {
    const bool idle = frame.isIdle();
    if (idle && !m_isIdle) {
        SetEnterRedyForBattleTime(engine::Time::time());
    }
    m_isIdle = idle;
    PlayerDisplayObject* display = m_playerDisplayObject.get();
    const bool reload = frame.IsReload();
    if (display != nullptr && reload && !m_reload) {
        display->PlayReload(-1);
    }
    m_reload = reload;
    const bool rush = frame.IsRush();
    if (display != nullptr && rush != m_isRush) {
        display->PlayRush(rush);
    }
    m_isRush = rush;
    m_isSquat = frame.IsSquat();
    if (display != nullptr) {
        display->SetIsSquat(m_isSquat);
    }
    const bool jump = frame.IsJump();
    const bool falling = frame.IsFreeFall();
    const bool falling2 = frame.IsFreeFall2();
    if (display != nullptr) {
        if (jump && !m_jump) {
            display->PlayJump(-1);
        } else if ((m_falling && !falling) || (m_jump && !jump)) {
            display->PlayLand(-1);
        } else if (falling) {
            if (falling2 && !m_falling2) {
                display->PlayFreeFall(2, -1);
            } else if (!falling2 && !m_falling) {
                display->PlayFreeFall(1, -1);
            }
        }
    }
    m_jump = jump;
    m_falling = falling;
    m_falling2 = falling2;
    if (auto* own = playerData()) {
        own->aimMode = frame.IsZoomIn() ? data::EAimMode::SightMode : data::EAimMode::NormalMode;
    }
}

void NetPlayerCtrl::SetMove(const PlayerMoveFrame& frame) {
    if (!frame.hasPosition) {
        transform().SetRotation(frame.rotation);
        return;
    }
    transform().SetPositionAndRotation(frame.position, frame.rotation);
}

void NetPlayerCtrl::UpdateMove(const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction, float t) {
    // A frame without a position moves nobody: only the rotation follows.
    if (!last.hasPosition || !next.hasPosition) {
        transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), next.rotation,
                                                          std::clamp(fraction, 0.0f, 1.0f)));
        return;
    }
    const float span = next.serverTime - last.serverTime;
    const engine::Vector3 target = last.position + (next.position - last.position) * fraction;
    if (span > 0.001f) {
        m_lastFrameMoveSpeed = (next.position - last.position) / span;
        m_aniRunSpeed = std::sqrt(m_lastFrameMoveSpeed.x * m_lastFrameMoveSpeed.x +
                                  m_lastFrameMoveSpeed.z * m_lastFrameMoveSpeed.z);
    }
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 current = transform().position();
    const engine::Vector3 delta = target - current;
    engine::Vector3 step = delta.normalized() * (kWalkSpeed * dt);
    if (step.magnitude() > delta.magnitude()) {
        step = delta;
    }
    const engine::Vector3 newPosition = current + step;
    if (delta.magnitude() > kSnapDistance) {
        SetMove(next);
        return;
    }
    engine::Vector3 velocity = engine::Vector3::zero();
    if (span > 0.01f) {
        velocity = (next.position - last.position) / span;
    } else if (last.serverTime != m_lastFrameTime || (newPosition - current).sqrMagnitude() > 0.001f) {
        velocity = dt > 0 ? (newPosition - current) / dt : engine::Vector3::zero();
    } else if (t - m_lastFrameTime <= kVelocityHoldTime) {
        velocity = m_lastFrameVeocity;
    }
    m_lastFrameTime = last.serverTime;
    m_lastFrameVeocity = velocity;
    const auto* own = playerData();
    m_displayVelocity =
        next.isHooked() || (own != nullptr && own->isStun) ? engine::Vector3::zero() : velocity;
    if (m_playerDisplayObject) {
        m_playerDisplayObject->SetVelocity(m_displayVelocity);
    }
    const bool applyPosition = next.IsSpeedVault() || (delta.magnitude() > 0.00001f && !IsDead());
    const engine::Quaternion rotation =
        engine::Quaternion::Slerp(transform().rotation(), next.rotation, std::clamp(fraction, 0.0f, 1.0f));
    if (applyPosition) {
        transform().SetPositionAndRotation(newPosition, rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

void NetPlayerCtrl::ChangeGun(int weaponKey) {
    PlayerCtrlBase::ChangeGun(weaponKey);
    if (auto* own = playerData()) {
        own->ChangeGun(weaponKey);
    }
    if (WeaponBehaviour* weapon = currentWeapon()) {
        weapon->TakeOut();
    }
    if (m_playerDisplayObject) {
        m_playerDisplayObject->ChangeAnimation(weaponKey, -1, true, true);
    }
    if (WeaponBehaviour* weapon = currentWeapon();
        weapon != nullptr && !(services().battleEnded && services().battleEnded())) {
        weapon->TakeOut(PlayerConfig::drawnOutTime);
    }
}

void NetPlayerCtrl::BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart,
                            const engine::Vector3& fireDir, float reduceSpeed, float poundSpeed,
                            float reduceAccuracy, const engine::Vector3& hitPos,
                            const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) {
    auto registry = services().playerData.lock();
    const data::PlayerDataFace* source = registry ? registry->GetPlayerData(hurtFromId) : nullptr;
    if (source != nullptr && data && source->camp() == data->camp()) {
        return;
    }
    PlayerCtrlBase::BeHited(hurtFromId, isHitShield, hurtPart, fireDir, reduceSpeed, poundSpeed,
                            reduceAccuracy, hitPos, hitNormal, hitSourceType);
}

void NetPlayerCtrl::BeDead(KillType killType, KillWay killWay, const engine::Vector3& fireDir,
                           const PlayerCtrlBase* firePlayer, const engine::Vector3& firePos,
                           float repulseRatio, int summonedID, int useItemID) {
    if (m_playerDisplayObject) {
        const auto* own = playerData();
        const float maxHp = own != nullptr && own->maxHP() > 0 ? own->maxHP() : 1.0f;
        m_playerDisplayObject->PlayDie(true, fireDir, static_cast<int>(killType), repulseRatio / maxHp);
        m_playerDisplayObject->StopAllBuffEffect();
    }
    if (m_netPlayerMove) {
        m_netPlayerMove->ClearFrame();
    }
    PlayerCtrlBase::BeDead(killType, killWay, fireDir, firePlayer, firePos, repulseRatio, summonedID,
                           useItemID);
}

void NetPlayerCtrl::Revive(const ::message::SCP_PlayerRevive& msg) {
    if (!isInit()) {
        return;
    }
    if (m_netPlayerMove) {
        m_netPlayerMove->ClearFrame();
    }
    PlayerCtrlBase::Revive(msg);
    PlayRespawnParticles();
}

void NetPlayerCtrl::Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection,
                          float currentHp, float maxHp, float currentShield, float maxShield,
                          float currentArmor, int weaponKey, bool isDead, bool isSubmitingResource) {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->PlayDie(isDead, engine::Vector3::zero(), static_cast<int>(KillType::Body),
                                       0.5f);
    }
    ShieldChange(currentShield);
    if (auto* own = playerData()) {
        own->Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor,
                   weaponKey, isDead, isSubmitingResource);
    }
    ChangeGun(weaponKey);
    transform().SetPosition(bornPos);
    if (bornDirection.magnitude() > 1e-6f) {
        transform().SetForward(bornDirection);
    }
    CheckTurnOffTacticalVisor();
    PlayerCtrlBase::Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor,
                          weaponKey, isDead, isSubmitingResource);
}

}  // namespace kestrow::battle
