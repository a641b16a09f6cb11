#pragma once
// The effects of one player's display: the buff effects kept for reuse while their instances
// live, the shield bubble with its install, full and broken bursts, the shots' muzzle and shell
// particles with the fire sound (once per physics step), and the gun's special effects.

#include <string>
#include <unordered_map>
#include <vector>

#include "battle/actions/DisplayBasis.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine::animation {
class Animator;
}
namespace kestrow::engine::effects {
class ParticleSystem;
}

namespace kestrow::battle {

class DisplayModelSlots;
class DisplayRig;

class DisplayEffects final : public IDisplayEffects {
public:
    static constexpr int kTacticalVisorEffect = 54;
    static constexpr int kGasMuzzleEffect = 90;
    static constexpr int kShieldEffect = 50;
    static constexpr int kShieldInstallEffect = 52;
    static constexpr int kShieldFullEffect = 53;
    static constexpr int kShieldBrokenFriendEffect = 55;
    static constexpr int kShieldBrokenEnemyEffect = 65;

    // One buff effect of this player, kept for reuse while its instance lives.
    struct EffectBuff {
        engine::Handle<engine::GameObject> particles;
        std::string attachPoint;
        engine::Vector3 offset;
        std::string forward;
        float playTime = 5;
        bool enable = false;
        int effID = 0;
    };

    // Effects sit on the gun in hand and the rig's head; a shot flashes the rig's muzzle light.
    DisplayEffects(DisplayBasis& basis, const DisplayModelSlots& slots, DisplayRig& rig);

    // ---- buff effects ----
    void PlayBuffEffect(int parID, float playTime) override;
    void StopBuffEffect(int parID) override;
    void StopAllBuffEffect() override;
    void ShowTacticalVisorEffect(bool showEffect) override;
    void UpdateBuffEffect();
    const EffectBuff* buffEffect(int parID) const;

    // ---- the shield bubble ----
    void InitFixedEffect();
    void UpdateFixedEffect();
    void PlayShieldInstall() override;
    void PlayShieldBroken() override;
    void PlayShieldFull() override;
    void EnableShieldAnimator(bool enable);
    engine::GameObject* shieldBubble() const { return m_sheildParticles.Get(); }

    // ---- shots ----
    void PlayFire(float t) override;
    void PlayFireAudio(float audioPlayBackTime) override;
    // A new physics step may sound the fire again.
    void AllowFireAudio() { m_hasFireAudioPlayedInThisFrame = false; }
    void PlaySpecialEffect(WeaponSpecialEffect effect);
    void StopSpecialEffect(WeaponSpecialEffect effect);

    void Destroy();

private:
    void UpdateSingleBuffEffect(EffectBuff& buff);
    void PlaceBuffEffect(EffectBuff& buff);
    bool MakeBuffEntry(int parID);

    DisplayBasis& m_basis;
    const DisplayModelSlots& m_slots;
    DisplayRig& m_rig;
    std::unordered_map<int, EffectBuff> m_buffEffects;
    engine::Handle<engine::GameObject> m_sheildParticles;
    std::vector<engine::Handle<engine::animation::Animator>> m_allSheildParAnimator;
    std::vector<engine::Handle<engine::effects::ParticleSystem>> m_allShieldParticles;
    bool m_hasFireAudioPlayedInThisFrame = false;
};

}  // namespace kestrow::battle
