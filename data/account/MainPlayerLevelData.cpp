/*
 * Builds what a player level offers from its table row and answers how the account stands towards
 * it. SetData loads the row, then derives chests, unlocked goods, descriptions, missions and
 * function unlocks from it. The state questions read the account's level and exp afresh through
 * Standing, so their answers follow the account without a new fill. The lock checks at the end
 * compare the same account level with a lock row's condition.
 */
#include "data/account/MainPlayerLevelData.h"

#include <algorithm>
#include <stdexcept>

#include "app/text/LT.h"
#include "config/constants/LockConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/goods/GoodsFactory.h"
#include "data/mission/MissionServices.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

using framework::LogComponent;

// The account's level and exp; level 0 without an account.
struct AccountStanding {
    std::int32_t level = 0;
    std::int64_t exp = 0;
    bool isLevelMax = false;
};

AccountStanding Standing() {
    const IOwnAccount* account = OwnAccount();
    if (account == nullptr) {
        return {};
    }
    const MainPlayerData& data = account->data();
    // data.isLevelMax() finds the account's entry in the level list and calls
    // MainPlayerLevelData::isMaxLevel on it. That method must therefore not use Standing, or the
    // two would call each other without end.
    return {data.level(), data.exp(), data.isLevelMax()};
}

std::span<const std::shared_ptr<MainPlayerLevelData>> LevelList() {
    const IOwnAccount* account = OwnAccount();
    // An empty span without an account lets callers loop without a null test of their own.
    return account != nullptr ? account->levelList()
                              : std::span<const std::shared_ptr<MainPlayerLevelData>>();
}

}  // namespace

void PlayerLevelChestData::SetData(std::int32_t chestID, std::int64_t needExp, bool canReceive) {
    ChestData::SetData(chestID);
    m_needExp = needExp;
    m_canReceive = canReceive;
}

void MainPlayerLevelMission::SetData(std::int32_t missionID) {
    m_missionID = missionID;
    m_defaultData.SetData(missionID);
}

// The mission held by the daily missions wins, as it is the shared one; the default built from the
// same id stands in when none is held. The result is a reference into one of the two, so it should
// not be kept past a refill of either.
const DailyMissionData& MainPlayerLevelMission::missionData() const {
    const IDailyMissions* missions = DailyMissions();
    const DailyMissionData* held = missions != nullptr ? missions->GetMission(m_missionID) : nullptr;
    return held != nullptr ? *held : m_defaultData;
}

void PlayerLevelFunctionUnlockData::SetData(std::int32_t id) {
    m_id = id;
    m_functionUnlock = config::TableFunctionUnlock::Get(id);
    if (!m_functionUnlock) {
        // The id stays stored without a row, so the entry remains in the list and its row has to
        // be tested before use.
        LogComponent::LogException(nullptr, "TableFunctionUnlock is null id =={0}", id);
    }
}

void MainPlayerLevelData::SetData(std::int32_t levelID) {
    m_id = levelID;
    SetTable();
}

void MainPlayerLevelData::SetTable() {
    m_table = config::TablePlayerLevel::Get(m_id);
    if (!m_table) {
        LogComponent::LogException(nullptr, "TablePlayerLevel is null id = {0} ", m_id);
        // Everything derived from the row is emptied, so an entry that is filled again with an
        // unknown id does not go on showing the content of its former level.
        m_chests.clear();
        m_unlockCollection = GoodsDataCollection();
        m_levelUpDesList.clear();
        m_levelMissions.clear();
        m_functinUnlockList.clear();
        return;
    }
    // The chests are built anew, and open marks set on the old ones go with them. The received
    // indexes must therefore be applied after SetData, not before.
    SetChest();
    SetCollection();
    SetUpdateDes();
    SetPlayerLevelMissions();
    SetUnlockFunctionID();
}

void MainPlayerLevelData::SetChest() {
    m_chests.clear();
    if (!m_table) {
        return;
    }
    // exp() depends on the row and the account, so both should be in place before the fill. The
    // receivable flag is worked out here once and does not follow later exp gains; hasRewards
    // compares needExp with the current exp instead.
    const std::int64_t levelExp = exp();
    const auto& exps = m_table->chestExp;
    for (std::size_t i = 0; i < m_table->chestId.size(); ++i) {
        // A chest without its exp entry opens at once rather than reading past the column.
        const std::int64_t need = i < exps.size() ? exps[i] : 0;
        auto chest = GoodsFactory::Empty<PlayerLevelChestData>();
        // With chestExp 50 and 100 and 60 exp in this level, the first chest can be received and
        // the second cannot.
        chest->SetData(m_table->chestId[i], need, levelExp >= need);
        m_chests.push_back(std::move(chest));
    }
}

void MainPlayerLevelData::SetCollection() {
    m_unlockCollection = GoodsDataCollection();
    if (!m_table) {
        return;
    }
    try {
        m_unlockCollection.SetData(std::span<const std::int32_t>(m_table->tipsGoodsBigType),
                                   std::span<const std::int32_t>(m_table->tipsGoodsSmallType),
                                   std::span<const std::int32_t>(m_table->tipsGoodsAmount));
    } catch (const std::invalid_argument&) {
        LogComponent::LogException(nullptr, "TablePlayerLevel id = {0}: tip goods columns differ in length",
                                   m_id);
    }
}

void MainPlayerLevelData::SetUpdateDes() {
    m_levelUpDesList.clear();
    if (m_table) {
        m_levelUpDesList = m_table->upgradeDescriptionID;
    }
}

void MainPlayerLevelData::SetPlayerLevelMissions() {
    m_levelMissions.clear();
    if (!m_table) {
        return;
    }
    for (const std::int32_t missionID : m_table->missionId) {
        m_levelMissions.emplace_back().SetData(missionID);
    }
}

void MainPlayerLevelData::SetUnlockFunctionID() {
    m_functinUnlockList.clear();
    if (!m_table) {
        return;
    }
    for (const std::int32_t id : m_table->functionUnlock) {
        m_functinUnlockList.emplace_back().SetData(id);
    }
}

void MainPlayerLevelData::SetChest(std::span<const std::int32_t> receivedChestIndexs) {
    for (const std::int32_t index : receivedChestIndexs) {
        // Indexes count chests in row order from 0, and those outside the list are skipped: with
        // three chests, 0 and 3 open only the first. Chests that are not named keep their state,
        // so this method can open chests but never close them.
        if (index >= 0 && static_cast<std::size_t>(index) < m_chests.size()) {
            m_chests[static_cast<std::size_t>(index)]->isOpen(true);
        }
    }
}

std::string MainPlayerLevelData::name() const {
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}

std::string MainPlayerLevelData::unlockTip() const {
    return m_table ? app::LT::GetText(m_table->tipsNameID) : std::string();
}

bool MainPlayerLevelData::isCurrentLevel() const {
    return m_table && level() == Standing().level;
}

bool MainPlayerLevelData::isArrived() const {
    // The current level counts as arrived. Without an account the standing is level 0, so levels
    // from 1 up are not reached.
    return m_table && Standing().level >= level();
}

bool MainPlayerLevelData::isNextLevel() const {
    const AccountStanding account = Standing();
    // For an account at level 4 only a level 5 entry qualifies, and none does once the account is
    // at its top level.
    return m_table && !account.isLevelMax && level() == account.level + 1;
}

bool MainPlayerLevelData::isMaxLevel() const {
    if (!m_table) {
        return false;
    }
    const std::int32_t next = level() + 1;
    // The top is the level that no row follows: with rows 1, 2 and 3, only 3 has no successor.
    // Levels must run without gaps, since a missing number would make the level before it count as
    // the top.
    return !config::TablePlayerLevel::Get(
        [next](const config::TablePlayerLevel& row) { return row.level == next; });
}

// The exp gathered within this level. For an account at level 3 with 40 exp, a level 2 entry with
// nextExp 100 gives 100, the level 3 entry gives 40 and a level 4 entry gives 0.
std::int64_t MainPlayerLevelData::exp() const {
    if (!m_table) {
        return 0;
    }
    const AccountStanding account = Standing();
    if (level() == account.level) {
        return account.exp;
    }
    return account.level > level() ? m_table->nextExp : 0;
}

bool MainPlayerLevelData::hasNoCanReceiveChest() const {
    // all_of is true for an empty list, so a level without chests counts as having none left.
    const bool allReceived = std::ranges::all_of(m_chests, [](const auto& chest) { return chest->isOpen(); });
    return allReceived || isMaxLevel();
}

bool MainPlayerLevelData::hasRewards() const {
    // A finished mission counts as a reward whatever the account's level is, so this test comes
    // before the level comparison.
    const bool missionFinished = std::ranges::any_of(
        m_levelMissions, [](const MainPlayerLevelMission& m) { return m.state() == MissionState::Finish; });
    if (missionFinished) {
        return true;
    }
    const AccountStanding account = Standing();
    if (level() < account.level) {
        // A passed level had its full exp, so an unopened chest is enough here and needExp is not
        // compared.
        return std::ranges::any_of(m_chests, [](const auto& chest) { return !chest->isOpen(); });
    }
    if (level() == account.level) {
        // Within the current level a chest counts once its need is met: at 60 exp an unopened
        // chest for 50 counts, one for 100 does not.
        return std::ranges::any_of(
            m_chests, [&](const auto& chest) { return chest->needExp() <= account.exp && !chest->isOpen(); });
    }
    return false;
}

std::shared_ptr<MainPlayerLevelData> MainPlayerLevelData::GetNextLevel(
    const MainPlayerLevelData& data) const {
    const auto levels = LevelList();
    const bool top = isMaxLevel();
    const std::int32_t wanted = data.level() + 1;
    for (const auto& entry : levels) {
        if (entry && (top ? entry->isMaxLevel() : entry->level() == wanted)) {
            return entry;
        }
    }
    // No entry matched; this is also the result without an account, whose list is empty.
    return nullptr;
}

std::vector<const MainPlayerLevelMission*> MainPlayerLevelData::sortedLevelMissions() const {
    std::vector<const MainPlayerLevelMission*> sorted;
    sorted.reserve(m_levelMissions.size());
    for (const MainPlayerLevelMission& mission : m_levelMissions) {
        sorted.push_back(&mission);
    }
    // Greater weights come first, and the stable sort keeps the row's mission order among equal
    // weights. The pointers lead into m_levelMissions and end with the next SetData.
    std::ranges::stable_sort(sorted, [](const MainPlayerLevelMission* a, const MainPlayerLevelMission* b) {
        return a->sortWeigth() > b->sortWeigth();
    });
    return sorted;
}

std::string LockFunctionData::name() const {
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}

std::string LockFunctionData::description() const {
    return m_table ? app::LT::GetText(m_table->descriptionID) : std::string();
}

bool LockFunctionData::GetIsLocked() const {
    // Only condition type 1 is compared with the account level; other types and a missing row
    // count as unlocked. A conditionValue of 5 locks at level 4 and opens at level 5.
    return m_table && m_table->conditionType == 1 && Standing().level < m_table->conditionValue;
}

bool LockFunctionData::IsLocked(std::int32_t id) {
    const IOwnAccount* account = OwnAccount();
    const LockFunctionData* lock = account != nullptr ? account->GetLockFunction(id) : nullptr;
    // An unknown id or a missing account counts as unlocked, so a function without a lock entry
    // stays usable.
    return lock != nullptr && lock->isLocked();
}

// This check and the ones below differ only in the id they take from LockConfig; the rule itself
// stays in IsLocked.
bool LockFunctionData::isAccessoryLocked() {
    return IsLocked(config::LockConfig::accessory());
}
bool LockFunctionData::isActivityLocked() {
    return IsLocked(config::LockConfig::activity());
}
bool LockFunctionData::isLoginBonusLocked() {
    return IsLocked(config::LockConfig::loginBonus());
}
bool LockFunctionData::isMissionLocked() {
    return IsLocked(config::LockConfig::mission());
}
bool LockFunctionData::isRankLocked() {
    return IsLocked(config::LockConfig::rank());
}
bool LockFunctionData::isGunPartLocked() {
    return IsLocked(config::LockConfig::gunPart());
}

}  // namespace kestrow::data
