#pragma once
// The developer command words, from the constants table (developer builds only).

#if KESTROW_DEVELOPER_TOOLS

#include <string>
#include <vector>

#include "config/constants/CachedConstant.h"

namespace kestrow::app {

#define KESTROW_CHEAT_CONFIG(X)         \
    X(String, heroLvTo, 3001)           \
    X(String, expTo, 3002)              \
    X(String, addExp, 3003)             \
    X(String, addFund, 3004)            \
    X(String, addEnergy, 3005)          \
    X(String, levelUp, 3006)            \
    X(String, addMail, 3007)            \
    X(String, addElo, 3008)             \
    X(String, addTechnologies, 3009)    \
    X(String, addProfessionMedal, 3010) \
    X(String, addItem, 3011)            \
    X(String, doMission, 3012)          \
    X(String, chooseMission, 3013)      \
    X(String, resetMission, 3014)       \
    X(String, addDRN, 3015)             \
    X(String, addRankIntegral, 3016)    \
    X(String, addRankPromoteNum, 3017)  \
    X(String, addAllProfessionCups, 3018)

class CheatConfig {
public:
    KESTROW_CHEAT_CONFIG(KESTROW_DECLARE_CONSTANT)

    // Every command word the table has (a missing row has none).
    static std::vector<std::string> Words();
};

}  // namespace kestrow::app

#endif
