/*
 * Declares the season's constants from one macro list and adds a small rule on top of them,
 * NextDanId. The list is expanded here for the declarations and in SeasonConfig.cpp for the
 * definitions, so both follow from the same rows. NextDanId reads maxSeasonDanID through its
 * accessor on each call, which ties the end of the ladder to the table and not to a number in the
 * code.
 */
#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// The season's rules as the server applies them (constants 4001 to 4057); the client itself
// reads only maxSeasonDanID, the top dan, which is its own next dan.
// Each constant is read once from the constants table and then cached.
#define KESTROW_SEASON_CONFIG(X)                \
    X(Int, baseExploit, 4001)                   \
    X(IntArray, winningStreakExploit, 4002)     \
    X(Int, winTeamMvpExploit, 4003)             \
    X(Int, loseTeamMvpExploit, 4004)            \
    X(Int, drawMvpMvpExloit, 4005)              \
    X(IntArray, extraExploit4Winner, 4006)      \
    X(IntArray, extraExploit4Loser, 4007)       \
    X(Int, exploitMax, 4008)                    \
    X(IntArray, killNum4Exploit, 4009)          \
    X(IntArray, exploit4KillNum, 4010)          \
    X(Int, rankIntegralExploitRate, 4011)       \
    X(Int, offlinePermitTime, 4012)             \
    X(Int, offlinePenaltySlight, 4013)          \
    X(Int, offlinePenaltySerious, 4014)         \
    X(Int, finishBattleDecreasePenalty, 4015)   \
    X(Int, challengeChance, 4016)               \
    X(Int, challengeChestMax, 4017)             \
    X(Int, diamondTimeRate, 4018)               \
    X(Int, basePerformance, 4019)               \
    X(IntArray, winningStreakPerformance, 4020) \
    X(Int, winTeamMvpPerformance, 4021)         \
    X(Int, loseTeamMvpPerformance, 4022)        \
    X(Int, drawMvpPerformance, 4023)            \
    X(IntArray, extraPerformance4Winner, 4024)  \
    X(IntArray, extraPerformance4Loser, 4025)   \
    X(IntArray, killNum4Performance, 4026)      \
    X(IntArray, performance4KillNum, 4027)      \
    X(Int, squadSize, 4028)                     \
    X(Int, seasonInitDan, 4032)                 \
    X(Int, battleRecordMaxNum, 4033)            \
    X(Int, rankProtectBattleNum, 4034)          \
    X(Int, inactiveDanId, 4035)                 \
    X(Int, inactiveNeedHour, 4036)              \
    X(Int, inactiveReduceIntegral, 4037)        \
    X(Int, inactiveDropDanNeedHour, 4038)       \
    X(Float, mvpExtraExp, 4039)                 \
    X(Float, killDieRatioFactor, 4040)          \
    X(Float, winningStreakFactor, 4041)         \
    X(Float, losingStreakFactor, 4042)          \
    X(Float, winRateStandard, 4043)             \
    X(Float, ajustFactor, 4044)                 \
    X(Int, challengeMaxTimes, 4045)             \
    X(Int, challengeBuyCost, 4046)              \
    X(Int, plusChallengeTimesSecond, 4047)      \
    X(IntArray, winMedal, 4048)                 \
    X(IntArray, drawMedal, 4049)                \
    X(IntArray, loseMedal, 4050)                \
    X(Float, metal2fundRatio, 4051)             \
    X(Int, maxSeasonDanID, 4052)                \
    X(Int, matchNumSmallGroupLevel, 4053)       \
    X(Int, matchNumBigGroupLevel, 4054)         \
    X(Int, rankResetInitialCups, 4055)          \
    X(Float, rankResetModulus, 4056)            \
    X(Int, classesMaxCup, 4057)

// The exploit and performance rows run in parallel. From baseExploit 4001 to extraExploit4Loser
// 4007 the performance row lies 18 ids higher, as with 4001 and 4019. Then exploitMax 4008 has no
// counterpart, so the last two pairs lie 17 apart, as with 4009 and 4026. Keep this in mind when
// adding to one group.
class SeasonConfig {
public:
    SeasonConfig() = default;

    // Single numbers are Int or Float rows and lists are IntArray rows, so changing a row's type
    // changes what its readers receive. The ids skip 4029 to 4031.
    KESTROW_SEASON_CONFIG(KESTROW_DECLARE_CONSTANT)

    // The dan after `danId`: the next id below the top dan, the top dan itself from there on.
    static std::int32_t NextDanId(std::int32_t danId);
};

}  // namespace kestrow::config
