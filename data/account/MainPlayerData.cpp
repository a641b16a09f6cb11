/*
 * Holds the account's level, exp, currencies and tutorial progress, and applies gains and costs to
 * them. A server record overwrites the stored values through SetData, and later changes arrive
 * through the Increase and Decrease methods. Currency and exp changes end in StoreCurrency and
 * StoreExp, which keep the values at 0 or above. Items, guns, parts and accessories are not stored
 * here but passed on to their holders. Level rules come from the own account's level list, so
 * levelling up depends on that list being filled.
 */
#include "data/account/MainPlayerData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "GameServerInfos.pb.h"
#include "config/rows/AccountRows.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

using framework::LogComponent;

// The currencies every player record fills, in the order it fills them.
constexpr CurrencyType kRecordCurrencies[] = {
    CurrencyType::FUND,         CurrencyType::DIAMOND,      CurrencyType::METAL,       CurrencyType::CNY,
    CurrencyType::EVENT_TICKET, CurrencyType::GUN_PART_EXP, CurrencyType::MISSION_STAR};

// METAL is read from the record's medal field. A type without a field gives 0, so each record fill
// creates the CNY entry if needed and sets it to 0.
std::int64_t RecordAmount(const message::PlayerInfo& info, CurrencyType type) {
    switch (type) {
        case CurrencyType::FUND:
            return info.fund();
        case CurrencyType::DIAMOND:
            return info.diamond();
        case CurrencyType::METAL:
            return info.medal();
        case CurrencyType::EVENT_TICKET:
            return info.eventticket();
        case CurrencyType::GUN_PART_EXP:
            return info.partexp();
        case CurrencyType::MISSION_STAR:
            return info.mission_star();
        default:
            return 0;  // CNY is never carried by the record
    }
}

// a + b, held at the ends of the range instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both operands have the same sign, so the sign of b tells which
        // end was passed: max + 1 gives max, min + -1 gives min.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // The ends are swapped against the addition, since taking away a positive b can only pass
        // the lower end: -2 minus max gives min.
        return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return difference;
}

}  // namespace

MainPlayerData::MainPlayerData() = default;
MainPlayerData::~MainPlayerData() = default;

void MainPlayerData::SetID(std::int64_t id) {
    // The number and its text form are stored together, because idString() returns the cached text
    // and would otherwise keep the old id.
    m_id = id;
    m_idString = std::to_string(id);
}

void MainPlayerData::SetData(const message::PlayerInfo& info) {
    m_idString = std::to_string(info.playeruid());
    m_state = static_cast<PlayerState>(info.state());
    m_id = info.playeruid();
    m_name = info.playername();
    m_level = info.player_level();
    // The record's level and exp are taken as they come: StoreExp only holds exp at 0 or above and
    // starts no level-up, so the level stays the one the server sent. Tutorial segments are not
    // part of this fill.
    StoreExp(info.exp_value());
    m_gameServerAddress = info.gameserveraddress();
    noviceState = static_cast<NoviceState>(info.novicestate());
    SetCurrency(info);
    changeNameTimes = info.changenametimes();
}

void MainPlayerData::SetCurrency(const message::PlayerInfo& info) {
    for (const CurrencyType type : kRecordCurrencies) {
        SetOrAddCurrency(type, RecordAmount(info, type));
    }
}

void MainPlayerData::SetOrAddCurrency(CurrencyType type, std::int64_t amount) {
    const auto key = static_cast<std::int32_t>(type);
    // An entry is created once and kept, so those who hold its shared pointer see later amounts.
    // It starts at 0 and gets its real amount through StoreCurrency, so a first negative amount is
    // held at 0 too.
    if (!m_currencyDict.contains(key)) {
        m_currencyDict.emplace(key, GoodsFactory::Create<CurrencyData>(key, 0));
    }
    StoreCurrency(type, amount);
}

// Every amount a currency takes passes here: it is refilled in place, never below 0.
void MainPlayerData::StoreCurrency(CurrencyType type, std::int64_t amount) {
    const auto it = m_currencyDict.find(static_cast<std::int32_t>(type));
    if (it == m_currencyDict.end()) {
        // A currency without an entry is skipped without a log, so increases and decreases before
        // the first SetOrAddCurrency of that type have no effect.
        return;
    }
    if (amount < 0) {
        LogComponent::LogException(nullptr, "Currency {0} would go below 0 ({1}): kept at 0",
                                   static_cast<std::int32_t>(type), amount);
        amount = 0;
    }
    it->second->SetData(GoodsData::DEFAULT_UID, static_cast<std::int32_t>(type), amount, std::nullopt);
}

void MainPlayerData::StoreExp(std::int64_t exp) {
    if (exp < 0) {
        LogComponent::LogException(nullptr, "Player exp would go below 0 ({0}): kept at 0", exp);
        exp = 0;
    }
    m_exp = exp;
}

std::shared_ptr<CurrencyData> MainPlayerData::GetCurrency(CurrencyType type) const {
    const auto it = m_currencyDict.find(static_cast<std::int32_t>(type));
    return it != m_currencyDict.end() ? it->second : nullptr;
}

std::int64_t MainPlayerData::GetCurrencyAmount(CurrencyType type) const {
    const auto currency = GetCurrency(type);
    return currency ? currency->amount() : 0;
}

// Matches entries by their level number, not by their table id or place in the list. The list
// comes from the registered own account, so without one the result is null even when m_level is
// set.
std::shared_ptr<MainPlayerLevelData> MainPlayerData::levelData() const {
    const IOwnAccount* account = OwnAccount();
    if (account == nullptr) {
        return nullptr;
    }
    for (const auto& entry : account->levelList()) {
        if (entry && entry->level() == m_level) {
            return entry;
        }
    }
    return nullptr;
}

std::int64_t MainPlayerData::levelUpExp() const {
    const auto entry = levelData();
    return entry ? entry->levelUpExp() : 0;
}

bool MainPlayerData::isLevelMax() const {
    const auto entry = levelData();
    // Without a level entry the answer is false, so an unfilled level list does not look like the
    // top level.
    return entry && entry->isMaxLevel();
}

// With nextExp 100, 200 and 300 for levels 1 to 3, level 2 gives 300. A level below every row, or
// a missing table, gives 0.
std::int64_t MainPlayerData::GetTotalLevelExp(std::int32_t level) {
    const auto* rows = config::TablePlayerLevel::GetIntAll();
    std::int64_t total = 0;
    if (rows != nullptr) {
        for (const auto& [key, row] : *rows) {
            if (row->level <= level) {
                total += row->nextExp;
            }
        }
    }
    return total;
}

std::int32_t MainPlayerData::GetLevelFromTotalExp(std::int64_t totalExp) {
    const auto* rows = config::TablePlayerLevel::GetIntAll();
    if (totalExp < 0 || rows == nullptr || rows->Count() == 0) {
        return 1;
    }
    std::optional<std::int32_t> reached;
    for (const auto& [key, row] : *rows) {
        // With nextExp 100, 200 and 300 for levels 1 to 3 the totals are 100, 300 and 600, so 350
        // reaches level 2. The comparison with the level reached so far makes the result
        // independent of row order. Each test sums the table again, so the work grows with the
        // square of the row count.
        if (GetTotalLevelExp(row->level) <= totalExp && (!reached || row->level > *reached)) {
            reached = row->level;
        }
    }
    // A total below every sum, such as 50 where the first sum is 100, falls back to the first row
    // the table yields.
    return reached.value_or(rows->begin()->second->level);
}

void MainPlayerData::SetCurrency(CurrencyType type, std::int64_t amount) {
    StoreCurrency(type, amount);
}

void MainPlayerData::IncreaseCurrency(CurrencyType type, std::int64_t amount) {
    // The sum saturates before it is stored, so a huge gain stays at the upper limit instead of
    // wrapping to a negative amount that would be stored as 0.
    StoreCurrency(type, SaturatingAdd(GetCurrencyAmount(type), amount));
}

void MainPlayerData::DecreaseCurrency(CurrencyType type, std::int64_t amount) {
    // A cost above the balance is not refused: 30 less 50 gives -20, which StoreCurrency logs and
    // stores as 0. Callers that must refuse such a cost have to check the balance first.
    StoreCurrency(type, SaturatingSub(GetCurrencyAmount(type), amount));
}

void MainPlayerData::IncreaseExp(std::int64_t amount) {
    StoreExp(SaturatingAdd(m_exp, amount));
    CheckExpLevelUp();
}

void MainPlayerData::DecreaseExp(std::int64_t amount) {
    StoreExp(SaturatingSub(m_exp, amount));
    // The level never drops here, since the check only moves upwards. It still matters for a
    // negative amount, which raises exp.
    CheckExpLevelUp();
}

// The current level's row is looked up on every pass, so one gain may pass several levels.
void MainPlayerData::CheckExpLevelUp() {
    // With 250 exp at level 1 and needs of 100 and 200, the first pass leaves 150 at level 2 and
    // the second stops there.
    while (m_exp >= 1) {
        const auto entry = levelData();
        const std::int64_t needed = entry ? entry->levelUpExp() : 0;
        // The test for needed comes first on purpose: a missing entry gives 0 and returns before
        // entry is dereferenced. It also ends the loop for a level that needs nothing, where exp
        // would never shrink. At the top level exp keeps adding up.
        if (needed < 1 || entry->isMaxLevel() || m_exp < needed) {
            return;
        }
        m_exp -= needed;
        ++m_level;
    }
}

void MainPlayerData::IncreaseItem(std::int32_t itemID, std::int64_t amount) {
    IItemHolder* items = ItemHolder();
    ItemData* item = items != nullptr ? items->GetItemData(itemID) : nullptr;
    // A missing holder and an unknown id end the same way, logged and without a change; no item is
    // created for a gain.
    if (item == nullptr) {
        LogComponent::LogException(nullptr, "Gain Item is null with id:{0}", itemID);
        return;
    }
    item->Gain(amount);
}

void MainPlayerData::DecreaseItem(std::int32_t itemID, std::int64_t amount) {
    IItemHolder* items = ItemHolder();
    ItemData* item = items != nullptr ? items->GetItemData(itemID) : nullptr;
    if (item == nullptr) {
        LogComponent::LogException(nullptr, "Cost Item is null with id:{0}", itemID);
        return;
    }
    item->Cost(amount);
}

void MainPlayerData::IncreaseGun(std::int64_t uid, std::int32_t outputID,
                                 const std::vector<std::int32_t>& skillIDs) {
    // Guns are told apart by uid, so a uid of 0 or less is logged and dropped before it reaches
    // the holder. A missing holder, in contrast, is passed over without a log; the part and
    // accessory methods follow the same pattern.
    if (uid <= 0) {
        LogComponent::LogException(nullptr, "Gain a Gun with uid null and outputID:{0}", outputID);
        return;
    }
    if (IGunHolder* guns = GunHolder()) {
        guns->AddGun(uid, outputID, skillIDs);
    }
}

void MainPlayerData::DecreaseGun(std::int64_t uid) {
    if (uid <= 0) {
        LogComponent::LogException(nullptr, "Cost a Gun with uid {0}", uid);
        return;
    }
    if (IGunHolder* guns = GunHolder()) {
        guns->RemoveGun(uid);
    }
}

void MainPlayerData::IncreasePart(std::int64_t uid, std::int32_t id) {
    if (uid <= 0) {
        LogComponent::LogException(nullptr, "Gain a part with uid null and uid:{0}", uid);
        return;
    }
    if (IGunHolder* guns = GunHolder()) {
        guns->AddGunPart(uid, id);
    }
}

void MainPlayerData::IncreaseAccessory(std::int64_t uid, std::int32_t tableID) {
    if (uid <= 0) {
        LogComponent::LogException(nullptr, "Gain a Accessory with uid {0} and tableID:{1}", uid, tableID);
        return;
    }
    if (IChipHolder* chips = ChipHolder()) {
        chips->AddAccessory(uid, tableID);
    }
}

void MainPlayerData::DecreaseAccessory(std::int64_t uid) {
    if (uid <= 0) {
        LogComponent::LogException(nullptr, "Cost a Accessory with uid {0}", uid);
        return;
    }
    if (IChipHolder* chips = ChipHolder()) {
        chips->RemoveAccessory(uid);
    }
}

void MainPlayerData::SetTutorStepFromServer(
    const google::protobuf::RepeatedPtrField<message::SegmentMsg>* segments) {
    // Cleared before the null test, so a null list empties the progress rather than keeping the
    // old one.
    m_segStepList.clear();
    if (segments == nullptr) {
        return;
    }
    m_segStepList.reserve(static_cast<std::size_t>(segments->size()));
    for (const message::SegmentMsg& segment : *segments) {
        // The step ids are copied out of the message, so the list does not depend on the message's
        // lifetime.
        m_segStepList.push_back({segment.id(), {segment.stepid().begin(), segment.stepid().end()}});
    }
}

void MainPlayerData::ResetTutorialFromOldNoviceState() {
    bool found = false;
    for (SegmentStepInfo& segment : m_segStepList) {
        if (segment.segID == 0) {
            // The recorded steps of segment 0 give way to the single -1 mark, while other segments
            // stay as they are. If segment 0 is absent it is added at the end: a list with only
            // segment 1 becomes 1, 0.
            segment.stepList = {-1};
            found = true;
        }
    }
    if (!found) {
        m_segStepList.push_back({0, {-1}});
    }
}

void MainPlayerBuildData::SetData(const message::BattleBuildInfo& info) {
    m_consumableID = info.consumableid();
    m_professionID = info.professionid();
}

const ProfessionData* MainPlayerBuildData::profession() const {
    // Looked up on each call, since only the id is stored; a change in the store shows at once,
    // and an id the store doesn't know is noticed only here.
    const IProfessionStore* store = ProfessionStore();
    return store != nullptr ? store->GetData(m_professionID) : nullptr;
}

const ConsumableData* MainPlayerBuildData::consumable() const {
    IItemHolder* items = ItemHolder();
    const ItemData* item = items != nullptr ? items->GetItemData(m_consumableID) : nullptr;
    // Null covers three cases: no item holder, no item of that id, and an item that is not a
    // consumable.
    return item != nullptr ? item->asConsumableData() : nullptr;
}

}  // namespace kestrow::data
