#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/rows/AccountRows.h"
#include "config/rows/SharedRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/GoodsServices.h"
#include "data/goods/ItemData.h"
#include "data/mission/DailyMissionData.h"

namespace kestrow::data {

// A chest of a player level that opens at an exp within the level.
class PlayerLevelChestData : public ChestData {
public:
    void SetData(std::int32_t chestID, std::int64_t needExp, bool canReceive);
    using ChestData::SetData;

    std::int64_t needExp() const { return m_needExp; }
    void needExp(std::int64_t value) { m_needExp = value; }
    // Whether the account's exp in the level reached needExp when the level was built.
    bool canReceive() const { return m_canReceive; }
    void canReceive(bool value) { m_canReceive = value; }

private:
    std::int64_t m_needExp = 0;
    bool m_canReceive = false;
};

// A mission a player level offers, read from the daily mission proxy.
class MainPlayerLevelMission {
public:
    // Stores the id and refills the default data (count 0, no stars, state None).
    void SetData(std::int32_t missionID);

    std::int32_t missionID() const { return m_missionID; }
    // The daily mission proxy's mission of the id, else the default data. Valid within the call.
    const DailyMissionData& missionData() const;
    MissionState state() const { return missionData().state(); }
    // Finished but not taken first, taken last.
    float sortWeigth() const { return missionData().sortWeigth(); }

private:
    std::int32_t m_missionID = 0;
    DailyMissionData m_defaultData;
};

// A hall function a player level unlocks.
class PlayerLevelFunctionUnlockData {
public:
    void SetData(std::int32_t id);

    std::int32_t id() const { return m_id; }
    const config::TableFunctionUnlock::RowPtr& functionUnlock() const { return m_functionUnlock; }

private:
    std::int32_t m_id = 0;
    config::TableFunctionUnlock::RowPtr m_functionUnlock;
};

// One player level with its chests, missions, unlocked functions and level-up texts, read against
// the own account.
class MainPlayerLevelData {
public:
    void SetData(std::int32_t levelID);
    // Marks the chests at those indexes received; indexes outside the chests are ignored.
    void SetChest(std::span<const std::int32_t> receivedChestIndexs);

    void SetTable();
    void SetChest();
    void SetCollection();
    void SetUpdateDes();
    void SetPlayerLevelMissions();
    void SetUnlockFunctionID();

    std::int32_t id() const { return m_id; }
    const config::TablePlayerLevel::RowPtr& table() const { return m_table; }
    const std::vector<std::shared_ptr<PlayerLevelChestData>>& chests() const { return m_chests; }
    const GoodsDataCollection& unlockCollection() const { return m_unlockCollection; }
    const std::vector<std::string>& levelUpDesList() const { return m_levelUpDesList; }
    const std::vector<MainPlayerLevelMission>& levelMissions() const { return m_levelMissions; }
    const std::vector<PlayerLevelFunctionUnlockData>& functinUnlockList() const {
        return m_functinUnlockList;
    }

    std::int32_t level() const { return m_table ? m_table->level : 0; }
    std::string name() const;
    std::string image() const { return m_table ? m_table->image : std::string(); }
    std::string icon() const { return m_table ? m_table->icon : std::string(); }
    std::int32_t stars() const { return m_table ? m_table->groupLevel : 0; }
    std::int32_t tipsType() const { return m_table ? m_table->tipsType : 0; }
    std::string unlockTip() const;
    std::int64_t levelUpExp() const { return m_table ? m_table->nextExp : 0; }

    bool isCurrentLevel() const;
    bool isArrived() const;
    bool isNextLevel() const;
    // No level row is one above this one.
    bool isMaxLevel() const;
    // The account's exp for the current level, the whole nextExp for a passed one, else 0.
    std::int64_t exp() const;
    bool hasNoCanReceiveChest() const;
    bool hasRewards() const;

    std::shared_ptr<MainPlayerLevelData> nextLevel() const { return GetNextLevel(*this); }
    // The entry one level above `data` in the own account's level list; at the top level the
    // first top-level entry.
    std::shared_ptr<MainPlayerLevelData> GetNextLevel(const MainPlayerLevelData& data) const;
    // The missions by weight, greatest first.
    std::vector<const MainPlayerLevelMission*> sortedLevelMissions() const;

private:
    std::int32_t m_id = 0;
    config::TablePlayerLevel::RowPtr m_table;
    std::vector<std::shared_ptr<PlayerLevelChestData>> m_chests;
    GoodsDataCollection m_unlockCollection;
    std::vector<std::string> m_levelUpDesList;
    std::vector<MainPlayerLevelMission> m_levelMissions;
    std::vector<PlayerLevelFunctionUnlockData> m_functinUnlockList;
};

// The lock state of one hall function, by player level.
class LockFunctionData {
public:
    void SetData(std::int32_t lockID) { m_table = config::TableFunctionUnlock::Get(lockID); }

    const config::TableFunctionUnlock::RowPtr& table() const { return m_table; }
    std::int32_t id() const { return m_table ? m_table->id : 0; }
    std::string name() const;
    std::string description() const;
    std::string image() const { return m_table ? m_table->image : std::string(); }
    // The state at the last reset.
    bool isLocked() const { return m_isLocked; }

    // Condition type 1 locks while the account's level is below conditionValue.
    bool GetIsLocked() const;
    void ResetLockState() { m_isLocked = GetIsLocked(); }
    // Opened since the last reset.
    bool triggerUnlock() const { return m_isLocked && !GetIsLocked(); }

    // The own account's lock of that id; false without one.
    static bool IsLocked(std::int32_t id);
    static bool isAccessoryLocked();
    static bool isActivityLocked();
    static bool isLoginBonusLocked();
    static bool isMissionLocked();
    static bool isRankLocked();
    static bool isGunPartLocked();

private:
    bool m_isLocked = false;
    config::TableFunctionUnlock::RowPtr m_table;
};

// The chip function's lock as the chips read it, through the own account's locks.
class AccessoryFunctionLock final : public IChipFunctionLock {
public:
    bool IsAccessoryLocked() const override { return LockFunctionData::isAccessoryLocked(); }
};

}  // namespace kestrow::data
