/*
 * Picks the effect for a hit from the shield setting and the part struck, then adds hurt pose and
 * camera shake when there is a display.
 */
#include "battle/player/LocalHitEffects.h"

#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerCtrlBase.h"

namespace kestrow::battle {

void LocalHitEffects::Play(int effectID, const engine::Vector3& position, const engine::Vector3& forward,
                           engine::Transform* root) const {
    const PlayerServices& services = m_owner.services();
    if (!services.effects) {
        return;
    }
    PlayerEffectRequest request;
    request.id = effectID;
    request.root = root;
    request.position = position;
    request.forward = forward;
    request.keepTime = kHurtEffectKeepTime;
    services.effects->Play(request);
}

void LocalHitEffects::Show(bool isHitShield, const engine::Vector3& fireDir, const engine::Vector3& hitPos,
                           const engine::Vector3& hitNormal, bool walking) const {
    const PlayerServices& services = m_owner.services();
    IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    // Moved out along the surface normal, off the struck surface.
    const engine::Vector3 bodyHitAt = hitPos + hitNormal * services.hurtEffectOffset;
    // With shields switched off, walking is not consulted and the hurt pose plays on every hit.
    if (!services.enableShield) {
        Play(kHurtEffectID, bodyHitAt, hitNormal, nullptr);
        if (display != nullptr) {
            display->drive().PlayHurt(fireDir);
        }
    } else if (isHitShield) {
        engine::Transform& body = m_owner.transform();
        // Steps back against the shot: a hit at z = 5 from direction (0, 0, 1) gives 4.6. The
        // point then goes into the body's space, because the effect is played with the body as its
        // root.
        const engine::Vector3 back = hitPos - fireDir.normalized() * kShieldHitBack;
        Play(kShieldHitEffectID, body.InverseTransformPoint(back), -fireDir, &body);
    } else {
        Play(kHurtEffectID, bodyHitAt, hitNormal, nullptr);
        if (display != nullptr && !walking) {
            display->drive().PlayHurt(fireDir);
        }
    }
    if (display != nullptr) {
        display->rig().PlayCameraShake(static_cast<int>(LocalCameraShake::SniperShootShake), 1.0f);
    }
}

}  // namespace kestrow::battle
