/*
 * Lists the lock constants once and builds the LockConfig accessors from that list, while
 * LockConfig.cpp expands it again for the definitions. The switches are Bool rows and the
 * function-unlock entries are Int rows, so the two groups are read as different types. A row's
 * type, name and id are used by both expansions and therefore cannot drift apart.
 */
#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// Lockable hall functions: switches (7001 to 7026) and function-unlock row ids
// (7101, 7103 to 7108).
// Each constant is read once from the constants table and then cached.
// `friend` is a C++ keyword, so that constant is `friend_`.
#define KESTROW_LOCK_CONFIG(X)                  \
    X(Bool, lockHomeShop, 7001)                 \
    X(Bool, lockHomeMission, 7002)              \
    X(Bool, lockHomeMail, 7003)                 \
    X(Bool, lockHomeLegion, 7004)               \
    X(Bool, lockHomeGift, 7005)                 \
    X(Bool, lockHomeSetting, 7006)              \
    X(Bool, lockShopPageFund, 7007)             \
    X(Bool, lockShopPageDiamond, 7008)          \
    X(Bool, lockShopPageCommon, 7009)           \
    X(Bool, lockShopPageBlack, 7010)            \
    X(Bool, lockShopPageCompetition, 7011)      \
    X(Bool, lockShopCurrency, 7012)             \
    X(Bool, lockShopGoods, 7013)                \
    X(Bool, lockProfessionPromote, 7014)        \
    X(Bool, lockGunPromote, 7015)               \
    X(Bool, lockGunPartInstall, 7016)           \
    X(Bool, lockGunUpgrade, 7017)               \
    X(Bool, lockGunTraitUpgrade, 7018)          \
    X(Bool, lockSkillUpgrade, 7019)             \
    X(Bool, lockSkillPromote, 7020)             \
    X(Bool, lockGunDecompose, 7021)             \
    X(Bool, lockGunCompare, 7022)               \
    X(Bool, lockGunEquip, 7023)                 \
    X(Bool, lockProfessionUpgrade, 7024)        \
    X(Bool, lockQuickPlaySeason, 7025)          \
    X(Bool, lockQuickPlayDispatchMission, 7026) \
    X(Int, accessory, 7101)                     \
    X(Int, activity, 7103)                      \
    X(Int, loginBonus, 7104)                    \
    X(Int, mission, 7105)                       \
    X(Int, friend_, 7106)                       \
    X(Int, rank, 7107)                          \
    X(Int, gunPart, 7108)

// The rows 7001 to 7026 yield a flag, those from 7101 on a number that is itself a row id, so an
// Int here must not be tested as if it were a switch. No row has the id 7102.
class LockConfig {
public:
    LockConfig() = default;

    KESTROW_LOCK_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
