/*
 * Gathers the battle interface's tuning values in one macro list and turns each row into an
 * accessor of UIConfigExt. The rows mix plain numbers, switches, colours, 2D offsets, text and
 * arrays, and the first column tells the declaring and defining macros which kind a row is.
 * UIConfigExt.cpp expands the list again for the definitions, so the type, name and id of a
 * constant are stated once for both. The code here computes nothing: scaling, fading and placing
 * are left to whoever reads the values.
 */
#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// Constants of the battle interface (ids 6005 to 6125 and 6806). Margin lists hold
// four numbers: top, bottom, left and right edge, in virtual units.
// Each constant is read once from the constants table and then cached.
#define KESTROW_UI_CONFIG_EXT(X)                                   \
    X(Float, maxDragRadius, 6005)                                  \
    X(Float, centerDeadZoneRadius, 6006)                           \
    X(Float, joystickFullPowerDragPercent, 6007)                   \
    X(Float, rebornTime, 6008)                                     \
    X(Float, showLowHpWarningRatio, 6009)                          \
    X(Float, showWarningFadeinTime, 6010)                          \
    X(Float, showWarningFadeoutTime, 6011)                         \
    X(Float, lowHpWarnDuration, 6014)                              \
    X(Float, lowHpWarnMinAlpha, 6015)                              \
    X(Color, buffIncrColor, 6016)                                  \
    X(Color, buffDecrColor, 6017)                                  \
    X(Vector2, lockPlayerHpBarPosOffset, 6018)                     \
    X(Float, showHpLowHintRatio, 6019)                             \
    X(Float, showHpLowMagazineRatio, 6020)                         \
    X(Float, standardDist, 6021)                                   \
    X(Color, personalColor, 6022)                                  \
    X(Float, blockedPerceptionAlpha, 6023)                         \
    X(Float, teammateHideNamePanelDelay, 6024)                     \
    X(Float, enemyHideNamePanelDelay, 6025)                        \
    X(Float, hideShowNamePanelDuration, 6026)                      \
    X(Float, perceptionItemStateChangeCooldown, 6027)              \
    X(Float, teammateHideTagArrowDist, 6028)                       \
    X(Float, enemyHideTagArrowDist, 6029)                          \
    X(Float, signDistShowDelay, 6030)                              \
    X(Color, teammateSignDistColor, 6031)                          \
    X(Color, enemySignDistColor, 6032)                             \
    X(Color, teammateNameColor, 6033)                              \
    X(Color, enemyNameColor, 6034)                                 \
    X(Float, perceptionArrowUIRadius, 6035)                        \
    X(Float, hurtPerceptionMaxHitRatio4Fill, 6036)                 \
    X(Float, hurtPerceptionMaxFillAmount, 6037)                    \
    X(Float, hurtPerceptionMinFillAmount, 6038)                    \
    X(Float, hurtPerceptionDamageDecreaseRatio, 6039)              \
    X(Float, hurtPerceptionDuration, 6040)                         \
    X(Color, resourceLargeColor, 6041)                             \
    X(Color, resourceWillAppearColor, 6042)                        \
    X(Float, perceptionHideDuration, 6043)                         \
    X(Float, perceptionBlockCheckInterval, 6044)                   \
    X(Float, perceptionSetUIPosThreshold, 6045)                    \
    X(Float, perceptionSetUIScaleThreshold, 6046)                  \
    X(Float, perceptionSetUIQuaternionAngleThreshold, 6047)        \
    X(Float, perceptionUIBlockCheckInterval, 6048)                 \
    X(Vector2, perceptionUIPosOffset, 6049)                        \
    X(Vector2, summonedPerceptionUIPosOffset, 6050)                \
    X(Float, perceptionScreenCenterOffset, 6051)                   \
    X(Float, dropPerceptionMinScale, 6052)                         \
    X(Float, hurtPerceptionMinScale, 6053)                         \
    X(Float, summonedPerceptionMinScale, 6054)                     \
    X(Float, playerPerceptionMinScale, 6055)                       \
    X(Float, playerPerceptioArrownMinScale, 6056)                  \
    X(Float, occupationPerceptionMinScale, 6057)                   \
    X(Bool, isDropPerceptionUseScale, 6058)                        \
    X(Bool, isHurtPerceptionUseScale, 6059)                        \
    X(Bool, isSummonedPerceptionUseScale, 6060)                    \
    X(Bool, isPlayerPerceptionUseScale, 6061)                      \
    X(Bool, isOccupationPerceptionUseScale, 6062)                  \
    X(Bool, isDropPerceptionUseBlockCheck, 6063)                   \
    X(Bool, isHurtPerceptionUseBlockCheck, 6064)                   \
    X(Bool, isSummonedPerceptionUseBlockCheck, 6065)               \
    X(Bool, isPlayerPerceptionUseBlockCheck, 6066)                 \
    X(Bool, isOccupationPerceptionUseBlockCheck, 6067)             \
    X(FloatArray, perceptionBaseMargin, 6068)                      \
    X(FloatArray, perceptionDropMargin, 6069)                      \
    X(FloatArray, perceptionHurtMargin, 6070)                      \
    X(FloatArray, perceptionOccupationPointMargin, 6071)           \
    X(FloatArray, perceptionPlayerMargin, 6072)                    \
    X(FloatArray, perceptionSummonedMargin, 6073)                  \
    X(FloatArray, perceptionBatteryRobotMargin, 6074)              \
    X(FloatArray, perceptionGrenadeMargin, 6075)                   \
    X(FloatArray, perceptionLandmineMargin, 6076)                  \
    X(Float, dropPerceptionHeight, 6077)                           \
    X(Float, playerPerceptionHeight, 6078)                         \
    X(Float, summonedPerceptionHeight, 6079)                       \
    X(Float, batteryRobotPerceptionHeight, 6080)                   \
    X(Float, grenadePerceptionHeight, 6081)                        \
    X(Float, landminePerceptionHeight, 6082)                       \
    X(Float, resourceRecyclePerceptionHeight, 6083)                \
    X(Float, occupationPointPerceptionHeight, 6084)                \
    X(Float, attackDefensePerceptionHeight, 6085)                  \
    X(Float, hitFlyUIMaxScale, 6086)                               \
    X(Float, hitFlyUIMinScale, 6087)                               \
    X(Float, hpStyleRedShowPercent, 6088)                          \
    X(Float, hpHitShowRedCD, 6089)                                 \
    X(Float, hpStyleNormalMinAlpha, 6090)                          \
    X(Float, hpNormalShowDelay, 6091)                              \
    X(Float, damageItemShowAlphaMin, 6094)                         \
    X(Float, damageItemShowDuration, 6095)                         \
    X(Float, damageItemShowMaxHeightRatio, 6096)                   \
    X(Color, hpBarHurtItemColor, 6097)                             \
    X(Color, shieldBarHurtItemColor, 6098)                         \
    X(Color, shieldBarNormalColor, 6099)                           \
    X(Color, shieldBarHighColor, 6100)                             \
    X(Color, gunSkillTriggerColor, 6101)                           \
    X(Float, weaponMagazineLowPercent, 6102)                       \
    X(Float, weaponTotalMagazineLowPercent, 6103)                  \
    X(Color, weaponMagazineLowColor, 6104)                         \
    X(Float, sniperFrontSightMaxDist, 6105)                        \
    X(Float, uiCenterRadius, 6106)                                 \
    X(Float, uiCenterMaxRadius, 6107)                              \
    X(Float, sniperWarningDelyTime, 6108)                          \
    X(Float, resourceZoneHintTextShowDurationRecycleSuccess, 6115) \
    X(String, colorGoldValue, 6117)                                \
    X(Color, colorGold, 6118)                                      \
    X(Color, colorHide, 6119)                                      \
    X(ColorArray, gunRarityColor, 6120)                            \
    X(Float, dragRotRatioDefault, 6121)                            \
    X(Float, autoRotRatioDefault, 6122)                            \
    X(Float, aimButtonCenterDeadZoneRadius, 6123)                  \
    X(Float, joystickRushPower, 6124)                              \
    X(Float, joystickRushAngle, 6125)                              \
    X(Float, joystickMaxPowerRadius, 6806)

// Several runs of rows describe the same kinds of perception marker and have to be read together.
// The minimum scales are 6052 to 6057, the switches for using scale 6058 to 6062, and the switches
// for the block check 6063 to 6067. Both switch runs go drop, hurt, summoned, player, occupation,
// so a marker's block check switch lies 5 ids above its scale switch: 6061 and 6066 for the
// player. The scale run has an extra arrow row at 6056, so no single offset links it to the
// switches.
class UIConfigExt {
public:
    // Objects of this class can be created, unlike those of RobotConfig, whose constructor is
    // deleted. Reading a constant does not need one, because the declaring macro is the same one
    // that gives FormulaConfig its static accessors.
    UIConfigExt() = default;

    // The margin rows 6068 to 6076 and the height rows 6077 to 6085 are not in the same order:
    // margins start with base, drop and hurt, heights with drop, player and summoned. Look up the
    // name and never derive one id from the other. Names that look alike may also differ in type,
    // as colorGoldValue 6117 is a String and colorGold 6118 a Color. The ids have gaps, such as
    // 6012 to 6013 and 6109 to 6114, and the last row jumps to 6806, so they cannot be walked as
    // one range.
    KESTROW_UI_CONFIG_EXT(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
