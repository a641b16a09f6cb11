/*
 * Turns raw gun statistics into the rating figures, with the coefficients read from FormulaConfig.
 * Hit, crit and crit damage share one level-scaled curve, LevelScaled. Accuracy and stability
 * first reduce their inputs to a weighted sum and then pass it through one power curve, Rated.
 * Those five and the reload speed end in Clamp with bounds from FormulaConfig, while gun power and
 * the two base sums are returned unbounded. The functions keep no state of their own, so they can
 * be called in any order.
 */
#include "config/constants/FormulaCalculator.h"

#include <cmath>
#include <limits>

#include "config/constants/FormulaConfig.h"

namespace kestrow::config {
namespace {

using F = FormulaConfig;

// The shape shared by the level-scaled ratios: the value grows with v and flattens once
// v outgrows the level term.
float LevelScaled(float initial, float ratio, float adjust, float levelRatio, std::int32_t level, float v,
                  float lo, float hi) {
    const float l = static_cast<float>(level);
    // With initial 0, ratio 1, adjust 100, levelRatio 10 and level 10, a v of 200 gives 200 / 400
    // = 0.5 and a v of 600 gives 600 / 800 = 0.75. For growing v the sum nears initial + ratio,
    // and a higher level with a positive levelRatio needs a larger v for the same result.
    return FormulaCalculator::Clamp(initial + (ratio * v) / (adjust + (levelRatio * l + v)), lo, hi);
}

// Maps a weighted sum to a rating for both accuracy and stability, which differ only in lo and hi.
// The offset is added to base before the power; a sum still below zero with a fractional power
// gives NaN, which Clamp passes on.
float Rated(float base, float lo, float hi) {
    // A single-precision power: computed in double, the result rounded to float.
    const float p =
        static_cast<float>(std::pow(static_cast<double>(base + F::gunAccuracyStabilityOriginalScoreMAX()),
                                    static_cast<double>(F::gunAccuracyStabilityPower())));
    // If the power is 10, the reduction divisor 2, the base 5 and the divisor 20, the rating
    // before clamping is (5 + 10 / 2) / 20 = 0.5.
    return FormulaCalculator::Clamp(
        (F::gunAccuracyStabilityBase() + p / F::gunAccuracyStabilityReductionDivisor()) /
            F::gunAccuracyStabilityDivisor(),
        lo, hi);
}

// Approximate equality of two floats: closer than a millionth of the larger magnitude, or than
// eight times the smallest denormal near zero.
bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    // The comparison is strict, so the denormal floor is what makes two zeros equal: their scale
    // is 0, and 0 < 0 would fail. Against -1 the tolerance is about 0.000001. A NaN on either side
    // compares as not equal.
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

}  // namespace

float FormulaCalculator::GetGunHitRatio(std::int32_t gunLevel, float hitValue) {
    // LevelScaled takes the adjust term before the level ratio, the reverse of their order in the
    // FormulaConfig list. Both are floats, so a swap would compile and silently change the curve.
    return LevelScaled(F::initialHit(), F::hitRatio(), F::hitAdjustRatio(), F::hitLvRatio(), gunLevel,
                       hitValue, F::hitMin(), F::hitMax());
}

float FormulaCalculator::GetGunCritRatio(std::int32_t gunLevel, float gunCritValue) {
    return LevelScaled(F::initialCrit(), F::critRatio(), F::critAdjustRatio(), F::critLvRatio(), gunLevel,
                       gunCritValue, F::critMin(), F::critMax());
}

float FormulaCalculator::GetGunCritDamageRatio(std::int32_t gunLevel, float gunCritDamageValue) {
    return LevelScaled(F::initialCritDamage(), F::critDamageRatio(), F::critDamageAdjustRatio(),
                       F::critDamageLvRatio(), gunLevel, gunCritDamageValue, F::critDamageMin(),
                       F::critDamageMax());
}

// Multiplies the average damage factor of a shot by the output figures and the type and battle
// ratios. The result has no bounds, and critRatio is used as passed in.
float FormulaCalculator::GetGunPower(float critRatio, float critDamageRatio, float attack, float hitRatio,
                                     float fireRate, float typeRatio, float oneShotButtleNumber) {
    // Hit ratios above 1 add no power. There is no lower limit, and a NaN fails the comparison and
    // counts as 1.
    const float h = hitRatio < 1.0f ? hitRatio : 1.0f;
    // Average over normal and critical shots: a critRatio of 0.2 with a critDamageRatio of 1.5
    // gives 0.8 + 0.3 = 1.1.
    const float expected = 1.0f - critRatio + critRatio * critDamageRatio;
    // The brackets fix the order of rounding; regrouping the factors can change the last bits of
    // the result.
    const float raw = ((h * attack) * fireRate) * oneShotButtleNumber;
    return F::gunBattleRatio() * ((expected * raw) * typeRatio);
}

float FormulaCalculator::GetGunBaseAccuracy(float accuracyMinNormal, float accuracyMaxNormal,
                                            float accuracyMinSight, float accuracyMaxSight,
                                            float recoilForceNormal, float recoilDampingNormal,
                                            float recoilForceSight, float recoilDampingSight) {
    // Each weight belongs to the parameter of the same name. The sum is left unclamped, since
    // Rated applies its offset and bounds later.
    return F::accuracyMinNormalRatio() * accuracyMinNormal + F::accuracyMaxNormalRatio() * accuracyMaxNormal +
           F::accuracyMinSightRatio() * accuracyMinSight + F::accuracyMaxSightRatio() * accuracyMaxSight +
           F::recoilForceNormalRatio() * recoilForceNormal +
           F::recoilDampingNormalRatio() * recoilDampingNormal +
           F::recoilForceSightRatio() * recoilForceSight + F::recoilDampingSightRatio() * recoilDampingSight;
}

float FormulaCalculator::GetGunAccurary(float accuracyMinNormal, float accuracyMaxNormal,
                                        float accuracyMinSight, float accuracyMaxSight,
                                        float recoilForceNormal, float recoilDampingNormal,
                                        float recoilForceSight, float recoilDampingSight) {
    // All eight arguments are floats passed by position, so their order must match
    // GetGunBaseAccuracy exactly; the compiler would not notice a swap.
    const float b =
        GetGunBaseAccuracy(accuracyMinNormal, accuracyMaxNormal, accuracyMinSight, accuracyMaxSight,
                           recoilForceNormal, recoilDampingNormal, recoilForceSight, recoilDampingSight);
    return Rated(b, F::gunAccuracyMin(), F::gunAccuracyMax());
}

float FormulaCalculator::GetGunBaseStability(float recoilUp, float recoilLeft, float recoilRight,
                                             float recoilDec, float recoilChangeBullet, float recoilUpSecond,
                                             float recoilLeftSecond, float recoilRightSecond,
                                             float recoilDecSecond) {
    // Nine weighted terms added from left to right; as float addition is not associative,
    // reordering them may alter the result slightly.
    return F::recoilUpRatio() * recoilUp + F::recoilLeftRatio() * recoilLeft +
           F::recoilRightRatio() * recoilRight + F::recoilDecRatio() * recoilDec +
           F::recoilChangeBulletRatio() * recoilChangeBullet + F::recoilUpSecondRatio() * recoilUpSecond +
           F::recoilLeftSecondRatio() * recoilLeftSecond + F::recoilRightSecondRatio() * recoilRightSecond +
           F::recoilDecSecondRatio() * recoilDecSecond;
}

float FormulaCalculator::GetGunStability(float recoilUp, float recoilLeft, float recoilRight, float recoilDec,
                                         float recoilChangeBullet, float recoilUpSecond,
                                         float recoilLeftSecond, float recoilRightSecond,
                                         float recoilDecSecond) {
    const float b = GetGunBaseStability(recoilUp, recoilLeft, recoilRight, recoilDec, recoilChangeBullet,
                                        recoilUpSecond, recoilLeftSecond, recoilRightSecond, recoilDecSecond);
    // Same curve and coefficients as accuracy, so changing Rated or a shared gunAccuracyStability
    // constant moves both ratings.
    return Rated(b, F::gunStabilityMin(), F::gunStabilityMax());
}

// The sign of loadBulletNumOnce picks the formula, and its size is not used: 1 and 5 give the same
// speed.
float FormulaCalculator::GetGunReloadSpeed(float loadBulletNumOnce, float rechargeCD,
                                           float magazineCapacity) {
    float r = F::ReloadRatio();
    if (loadBulletNumOnce > 0.0f) {
        // With a ratio of 300, a rechargeCD of 0.5 and a capacity of 30 this gives 300 / 15 = 20.
        // If the ratio is positive and the product is zero, the quotient is infinite and Clamp
        // returns ReloadMax.
        r = r / (rechargeCD * magazineCapacity);
    } else if (Approximately(loadBulletNumOnce, -1.0f)) {
        // For a value of about -1 the capacity plays no part: a ratio of 300 and a rechargeCD of 3
        // give 100.
        r = r / rechargeCD;
    } else {
        // Zero, NaN and other negative values end here. This 0 skips Clamp, so it can lie below
        // ReloadMin.
        return 0.0f;
    }
    return Clamp(r, F::ReloadMin(), F::ReloadMax());
}

}  // namespace kestrow::config
