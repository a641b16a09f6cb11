/*
 * Describes general constants as a single list of type, name and id, from which the class gets its
 * static getters and the source file their bodies. The type picks both the converter for the row's
 * text and the way the value is returned; the id alone picks the row. Each getter has its own slot
 * in the live table manager, so the constants load independently and in whatever order they are
 * first called. Reading one before the tables are loaded is allowed: it yields the type's default
 * and the next call tries again.
 */
#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// General constants of the hall and the battle (ids 1 to 160).
// Each constant is read once from the constants table and then cached.
#define KESTROW_COMMON_CONFIG(X)                           \
    X(Int, fund, 1)                                        \
    X(Int, diamond, 2)                                     \
    X(IntArray, professionid, 3)                           \
    X(Int, medal, 4)                                       \
    X(Int, primaryGunId, 5)                                \
    X(Int, secondaryGunId, 6)                              \
    X(IntArray, equipLevel, 7)                             \
    X(IntArray, consumableId, 8)                           \
    X(Int, matchType, 9)                                   \
    X(Int, killScore, 10)                                  \
    X(Int, mutilKillCount, 11)                             \
    X(Int, mutilKillRate, 12)                              \
    X(Int, mutilKillScore, 13)                             \
    X(Int, firstBloodScore, 14)                            \
    X(Int, assistsScore, 15)                               \
    X(Int, meleeFirst, 16)                                 \
    X(Int, meleeSecond, 17)                                \
    X(Int, meleeThird, 18)                                 \
    X(Int, winScore, 19)                                   \
    X(Int, drawScore, 20)                                  \
    X(Int, revengeScore, 21)                               \
    X(Int, itemNumber, 22)                                 \
    X(Int, guildMemberMax, 23)                             \
    X(Int, vicePresidentMax, 24)                           \
    X(Int, eliteMax, 25)                                   \
    X(Int, reJoinTime, 26)                                 \
    X(Int, reJoinDonateTime, 27)                           \
    X(Int, askDonateTime, 28)                              \
    X(Int, openGuildLevel, 29)                             \
    X(Int, foundGuildCost, 30)                             \
    X(Int, consumableTime, 31)                             \
    X(Int, AccessoryBagSize, 32)                           \
    X(Int, SkillImplantUnlockTier, 33)                     \
    X(Int, PassiveSkillUnloLevel, 36)                      \
    X(Int, ShieldRecoverInterval, 37)                      \
    X(Int, characteristicsUnlockTier, 38)                  \
    X(Int, bornRandomRange, 44)                            \
    X(Int, safeBornRange, 45)                              \
    X(Color, friendBatteryRobotColor, 46)                  \
    X(Color, enemyBatteryRobotColor, 47)                   \
    X(Int, integralMax, 48)                                \
    X(Int, integralWin, 49)                                \
    X(Int, integralLose, 50)                               \
    X(Int, integralDraw, 51)                               \
    X(Int, escapeReconnectPoints, 52)                      \
    X(Int, escapeNoReconnectPoints, 53)                    \
    X(Int, finishReducePoints, 54)                         \
    X(Int, defaultMapSelect, 55)                           \
    X(Int, systemMailSenderId, 56)                         \
    X(Int, mailWithRewardLast, 57)                         \
    X(Int, mailRewardReceivedLast, 58)                     \
    X(Int, chestDeep, 59)                                  \
    X(Float, hitRateReduceByMoveSpeed, 60)                 \
    X(Int, randomModeEnergyCost, 61)                       \
    X(Int, battleMatchMaxWait, 62)                         \
    X(Int, seasonRankMaxShow, 63)                          \
    X(Int, seasonLegionRankMaxShow, 64)                    \
    X(Int, seasonrRankMaxRetain, 65)                       \
    X(IntArray, badgeApproach, 66)                         \
    X(IntArray, blueprint, 67)                             \
    X(Int, initProfessionMedal, 68)                        \
    X(Int, refreshTime, 69)                                \
    X(Int, commomShopRefreshPeriod, 70)                    \
    X(Int, missionResetCost, 71)                           \
    X(IntArray, dispatchMissionRefreshCost, 72)            \
    X(Int, dispatchMissionMaxRefresh, 73)                  \
    X(Int, dispatchMissionTimeCardId, 74)                  \
    X(Float, energyRecoverInterval, 75)                    \
    X(Int, chatRepeatTime, 76)                             \
    X(Int, chatRepeatMax, 77)                              \
    X(Int, chatRepeatForbid, 78)                           \
    X(Int, chatRateTime, 79)                               \
    X(Int, chatRateMax, 80)                                \
    X(Int, chatRateForbid, 81)                             \
    X(String, chatKeyWords, 82)                            \
    X(Int, chatNeedLevel, 83)                              \
    X(Int, chatMaxChars, 84)                               \
    X(Int, RushPowerRecoverInterval, 85)                   \
    X(Float, reviveTotalTime, 87)                          \
    X(Int, stageMaxWin, 88)                                \
    X(Float, aimLockCritDelayTime, 89)                     \
    X(StringArray, radarAttributes, 90)                    \
    X(FloatArray, radarAttributesMax, 91)                  \
    X(Int, HpRecoverInterval, 92)                          \
    X(Float, volumeContr, 93)                              \
    X(Float, playerRadius, 94)                             \
    X(Float, playerSavingStateTime, 95)                    \
    X(Int, maxCostSkillPoint, 96)                          \
    X(Float, playerNearDeathStateTime, 97)                 \
    X(Int, accessoryCombineCostAmount, 98)                 \
    X(Int, maxStorageAccessories, 99)                      \
    X(Float, playerExecuteStateTime, 100)                  \
    X(Float, playerExecuteStateEventTime, 101)             \
    X(Float, dailyMissionMaxCollectionStarCountRatio, 102) \
    X(Int, dailyMissionItemStarCount, 103)                 \
    X(FloatArray, pickWeaponStarPos, 104)                  \
    X(Int, pickWeaponMaxBuffLevel, 105)                    \
    X(Int, pickWeaponShowBuffLevel, 106)                   \
    X(Int, DeathWarWinTeamMvpScore, 107)                   \
    X(Int, DeathWarLoseTeamMvpScore, 108)                  \
    X(Int, DeathWarWinTeamScore, 109)                      \
    X(Int, DeathWarLoseTeamScore, 110)                     \
    X(Int, playerNameMaxLength, 111)                       \
    X(Int, playerNameMinLength, 112)                       \
    X(Int, GameplayTipsMinRandom, 113)                     \
    X(Int, OtherGameplayModeID, 114)                       \
    X(Int, consumableMaxNum, 115)                          \
    X(Int, pickWeaponBuffThreshold, 116)                   \
    X(Int, pickWeaponBuffParticleID, 117)                  \
    X(Int, rankRefreshTimeSecInterval, 118)                \
    X(FloatArray, highlightEnemyColor, 119)                \
    X(FloatArray, highlightFriendColor, 120)               \
    X(Int, maxFriendNum, 121)                              \
    X(Int, maxApplyFriendNum, 122)                         \
    X(Int, applyOutOfDateInterval, 123)                    \
    X(Int, maxBeApplyFriendNum, 124)                       \
    X(Int, maxBlackList, 125)                              \
    X(Int, maxCacheChatMessage, 126)                       \
    X(Int, maxDisplayRankNum, 127)                         \
    X(Int, displayRankNum, 128)                            \
    X(Int, seasonDanSpilt, 129)                            \
    X(Int, announceTitleMaxDisplayNum, 130)                \
    X(Int, hallAudio, 131)                                 \
    X(Int, scrollRollerValue, 132)                         \
    X(Int, mailMaxNum, 133)                                \
    X(Int, teamInviteAgreeTimeOutSecond, 134)              \
    X(IntArray, gunStageUpgradeNum, 135)                   \
    X(Int, dailyMissionGenerateAndRefreshNumMax, 136)      \
    X(Float, doubleClickInterval, 137)                     \
    X(Float, optionMoveSensitivity, 138)                   \
    X(Float, optionAimSensitivity, 139)                    \
    X(Float, optionSniperSensitivity, 140)                 \
    X(Bool, optionAssist, 141)                             \
    X(Bool, optionAutoFire, 142)                           \
    X(Bool, optionQuickAim, 143)                           \
    X(String, buttonConfigVersion, 151)                    \
    X(String, optionConfigVersion, 152)                    \
    X(Float, optionAssistSensitivity, 153)                 \
    X(Float, expExchange, 154)                             \
    X(Int, consumableOwnedMaxNum, 155)                     \
    X(Int, cacheChatMessagePeriodDays, 156)                \
    X(Int, getMedaLimit, 157)                              \
    X(Int, medalRecoveryTime, 158)                         \
    X(Int, medalRecoveryAmount, 159)                       \
    X(Int, initialCareerCreation, 160)

// The ids have gaps (34 and 35, 39 to 43, 86, 144 to 150), so an entry's position in the list says
// nothing about its row. Renaming an entry changes the function callers use and the name in the
// failure log, but not the row that is read. Changing its type changes the converter, and text the
// new converter rejects leaves the constant at its default with one log line per table manager.
// Two entries with the same id would compile and read the same row into separate caches, whereas
// two with the same name would not compile.
class CommonConfig {
public:
    // Unlike BattleRoomConfig, this class can be instantiated, but an object carries no data: the
    // getters are static and the values live in the table manager. Making or destroying one
    // neither loads nor clears a constant.
    CommonConfig() = default;

    // X(Float, playerRadius, 94) becomes a static playerRadius() returning float, and X(String,
    // chatKeyWords, 82) a static chatKeyWords() returning const std::string&. Text and array
    // getters hand out the cached object itself, so copy the value if it must outlive the current
    // table manager. If such a reference was taken while the row was missing, a later successful
    // read assigns into the same object, and iterators or element pointers taken earlier must not
    // be kept across it. With no manager alive the reference is to a shared static default
    // instead, which later loads never fill. Colours, numbers and flags are copies and carry none
    // of these limits.
    KESTROW_COMMON_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
