/*
 * Holds one list of type, name and table id, and expands it into the static getters of a class
 * without state. The source file expands the same list again for the definitions, so declaration
 * and definition cannot drift apart. A call looks its row up by id, converts the text by the
 * listed type and keeps the result in the live table manager.
 */
#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// The battle room's fixed numbers (constants 5001 to 5036), shared with the battle server.
// Times are as the table holds them: milliseconds unless the name says otherwise.
// Each constant is read once from the constants table and then cached.
#define KESTROW_BATTLE_ROOM_CONFIG(X)                 \
    X(Int, battleWaitLoadTime, 5001)                  \
    X(Int, battleReadyBeginCountdown, 5002)           \
    X(Int, deadReduceResourcePointNormal, 5003)       \
    X(Int, deadReduceResourcePointRecover, 5004)      \
    X(Int, summonedMaxStayTime, 5005)                 \
    X(Int, tacticalVisorLockTime, 5006)               \
    X(Int, normalRoomDisbandTime, 5007)               \
    X(Int, seasonRoomDisbandTime, 5008)               \
    X(Int, teachRoomDisbandTime, 5009)                \
    X(Int, executeFailDamageHpPer, 5010)              \
    X(Float, mvpKillRatio, 5011)                      \
    X(Float, mvpDeathRatio, 5012)                     \
    X(Float, mvpAssistRatio, 5013)                    \
    X(Int, reviveTime, 5014)                          \
    X(Int, maxArmor, 5015)                            \
    X(IntArray, weaponModeDropIds, 5016)              \
    X(Int, weaponModeInitialHandGunID, 5017)          \
    X(Int, weaponModeInitialHandGunlevelID, 5018)     \
    X(Int, weaponModeInitialHandGunPromoteId, 5019)   \
    X(IntArray, weaponModeProfessionIds, 5020)        \
    X(IntArray, weaponModeProfessionLevelIds, 5021)   \
    X(IntArray, weaponModeProfessionPromoteIds, 5022) \
    X(Int, weaponModeKillBonusMaxNum, 5023)           \
    X(Int, multiKillIntervalTime, 5024)               \
    X(Int, conquerModePointUnlockHintDuration, 5025)  \
    X(Float, playerHurtAudioPlaySpace, 5026)          \
    X(Int, multiKillIntervalTime_2, 5027)             \
    X(Float, assaultSpeed, 5028)                      \
    X(Float, assaultRange, 5029)                      \
    X(Int, DomeShieldAddSkillId, 5030)                \
    X(Float, playerHeight, 5031)                      \
    X(Float, playerHeadHeight, 5032)                  \
    X(Float, playerChestHeight, 5033)                 \
    X(Float, playerSquatHeight, 5034)                 \
    X(Float, playerSquatHeadHeight, 5035)             \
    X(Float, playerSquatChestHeight, 5036)

// A getter never throws for a missing row or for text that raises ParseError: it returns the
// type's default, so a zero from reviveTime() may be a failed read as well as a real zero.
class BattleRoomConfig {
public:
    // Only static getters exist, so no object can be made.
    BattleRoomConfig() = delete;

    // X(IntArray, weaponModeDropIds, 5016) becomes a static function returning const
    // std::vector<std::int32_t>&, while the Int and Float entries return by value.
    KESTROW_BATTLE_ROOM_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
