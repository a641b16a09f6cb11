/*
 * Holds the gun formula coefficients as one macro list, from which both the class members and
 * their definitions are made. Each row gives a type, an accessor name and a table id, and the
 * macro passed as X decides what a row becomes. The class body passes the declaring macro and
 * FormulaConfig.cpp the defining one, so a new constant needs just one new row. FormulaCalculator
 * is a reader of these values and calls the accessors through the class name.
 */
#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// Coefficients of the gun formulas (ids 1000 to 1071).
// Each constant is read once from the constants table and then cached.
#define KESTROW_FORMULA_CONFIG(X)                        \
    X(Float, defRatio, 1000)                             \
    X(Float, lvRatio, 1001)                              \
    X(Float, adjustRatio, 1002)                          \
    X(Float, defenseMax, 1003)                           \
    X(Float, initialHit, 1004)                           \
    X(Float, hitRatio, 1005)                             \
    X(Float, hitLvRatio, 1006)                           \
    X(Float, hitAdjustRatio, 1007)                       \
    X(Float, hitMax, 1008)                               \
    X(Float, hitMin, 1009)                               \
    X(Float, initialCrit, 1010)                          \
    X(Float, critRatio, 1011)                            \
    X(Float, critLvRatio, 1012)                          \
    X(Float, critAdjustRatio, 1013)                      \
    X(Float, critMax, 1014)                              \
    X(Float, critMin, 1015)                              \
    X(Float, initialCritDamage, 1016)                    \
    X(Float, critDamageRatio, 1017)                      \
    X(Float, critDamageLvRatio, 1018)                    \
    X(Float, critDamageAdjustRatio, 1019)                \
    X(Float, critDamageMax, 1020)                        \
    X(Float, critDamageMin, 1021)                        \
    X(Float, gunBattleRatio, 1022)                       \
    X(Float, shieldReplyRatio, 1023)                     \
    X(Float, professionBattleRatio, 1024)                \
    X(Float, battleAdjustRatio, 1025)                    \
    X(Float, variationStandard, 1026)                    \
    X(Float, varianceRatio, 1027)                        \
    X(Float, teamRatio, 1028)                            \
    X(Float, teamMax, 1029)                              \
    X(Float, battleAdjustRatio2, 1038)                   \
    X(Float, energyIncreasePerSecondRatio, 1039)         \
    X(Float, energyIncreasePerKillRatio, 1040)           \
    X(Float, gunAccuracyMax, 1041)                       \
    X(Float, gunAccuracyMin, 1042)                       \
    X(Float, gunStabilityMax, 1043)                      \
    X(Float, gunStabilityMin, 1044)                      \
    X(Float, FireRangeMax, 1045)                         \
    X(Float, FireRangeMin, 1046)                         \
    X(Float, ReloadMax, 1047)                            \
    X(Float, ReloadMin, 1048)                            \
    X(Float, ReloadRatio, 1049)                          \
    X(Float, gunAccuracyStabilityOriginalScoreMAX, 1050) \
    X(Float, gunAccuracyStabilityPower, 1051)            \
    X(Float, gunAccuracyStabilityReductionDivisor, 1052) \
    X(Float, gunAccuracyStabilityBase, 1053)             \
    X(Float, gunAccuracyStabilityDivisor, 1054)          \
    X(Float, accuracyMinNormalRatio, 1055)               \
    X(Float, accuracyMaxNormalRatio, 1056)               \
    X(Float, accuracyMinSightRatio, 1057)                \
    X(Float, accuracyMaxSightRatio, 1058)                \
    X(Float, recoilForceNormalRatio, 1059)               \
    X(Float, recoilDampingNormalRatio, 1060)             \
    X(Float, recoilForceSightRatio, 1061)                \
    X(Float, recoilDampingSightRatio, 1062)              \
    X(Float, recoilUpRatio, 1063)                        \
    X(Float, recoilLeftRatio, 1064)                      \
    X(Float, recoilRightRatio, 1065)                     \
    X(Float, recoilDecRatio, 1066)                       \
    X(Float, recoilChangeBulletRatio, 1067)              \
    X(Float, recoilUpSecondRatio, 1068)                  \
    X(Float, recoilLeftSecondRatio, 1069)                \
    X(Float, recoilRightSecondRatio, 1070)               \
    X(Float, recoilDecSecondRatio, 1071)

// FormulaCalculator uses the rows 1004 to 1022, 1041 to 1044 and 1047 to 1071, so a change to one
// of those values shifts a gun rating. In the list a maximum stands before its minimum (hitMax
// 1008, hitMin 1009), whereas Clamp takes the lower bound first; take care when passing a pair on.
class FormulaConfig {
public:
    FormulaConfig() = default;

    // Ids are written out in the rows, not counted, so moving a row renumbers nothing; the list
    // itself jumps from 1029 to 1038. Every row but the last must end in a backslash, or the macro
    // stops there and the rows below it become stray code.
    KESTROW_FORMULA_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
