#pragma once

#include <cstdint>

namespace kestrow::config {

// Gun rating formulas over the FormulaConfig coefficients, in single precision and in
// the order written, so results match the servers' and designers' figures bit for bit.
class FormulaCalculator {
public:
    static float GetGunHitRatio(std::int32_t gunLevel, float hitValue);
    static float GetGunCritRatio(std::int32_t gunLevel, float gunCritValue);
    static float GetGunCritDamageRatio(std::int32_t gunLevel, float gunCritDamageValue);
    static float GetGunPower(float critRatio, float critDamageRatio, float attack, float hitRatio,
                             float fireRate, float typeRatio, float oneShotButtleNumber);
    static float GetGunBaseAccuracy(float accuracyMinNormal, float accuracyMaxNormal, float accuracyMinSight,
                                    float accuracyMaxSight, float recoilForceNormal,
                                    float recoilDampingNormal, float recoilForceSight,
                                    float recoilDampingSight);
    static float GetGunAccurary(float accuracyMinNormal, float accuracyMaxNormal, float accuracyMinSight,
                                float accuracyMaxSight, float recoilForceNormal, float recoilDampingNormal,
                                float recoilForceSight, float recoilDampingSight);
    static float GetGunBaseStability(float recoilUp, float recoilLeft, float recoilRight, float recoilDec,
                                     float recoilChangeBullet, float recoilUpSecond, float recoilLeftSecond,
                                     float recoilRightSecond, float recoilDecSecond);
    static float GetGunStability(float recoilUp, float recoilLeft, float recoilRight, float recoilDec,
                                 float recoilChangeBullet, float recoilUpSecond, float recoilLeftSecond,
                                 float recoilRightSecond, float recoilDecSecond);
    static float GetGunReloadSpeed(float loadBulletNumOnce, float rechargeCD, float magazineCapacity);

    // lo below x gives lo, above hi gives hi; NaN passes unchanged.
    static float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
};

}  // namespace kestrow::config
