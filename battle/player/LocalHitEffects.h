#pragma once
// What a hit on the local player shows: the hurt effect where the body was hit, or the shield's
// effect behind the hit point, the display's hurt pose and its camera shake. A part of the local
// player's controller, which owns it and hands it the player's entity.

#include "engine/Math.h"

namespace kestrow::engine {
class Transform;
}  // namespace kestrow::engine

namespace kestrow::battle {

class PlayerCtrlBase;

class LocalHitEffects final {
public:
    static constexpr int kHurtEffectID = 34;
    static constexpr int kShieldHitEffectID = 51;
    static constexpr float kHurtEffectKeepTime = 3.0f;
    static constexpr float kShieldHitBack = 0.4f;

    explicit LocalHitEffects(PlayerCtrlBase& owner) : m_owner(owner) {}

    // `walking`: the player moves by the keys, which keeps the display out of its hurt pose.
    void Show(bool isHitShield, const engine::Vector3& fireDir, const engine::Vector3& hitPos,
              const engine::Vector3& hitNormal, bool walking) const;

private:
    void Play(int effectID, const engine::Vector3& position, const engine::Vector3& forward,
              engine::Transform* root) const;

    PlayerCtrlBase& m_owner;
};

}  // namespace kestrow::battle
