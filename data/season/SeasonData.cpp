/*
 * Takes the season's info and keeps its state, timers, level and rank bonus list.
 * SeasonData::SetData stores the season id first and hands it to the bonus list, which builds
 * items from the table, sorts them by cups and marks the received ones. Items hold no pointer to
 * their season: canReceive and the neighbour searches ask CurrentSeason() at each call, so they go
 * by that season's cups and list.
 */
#include "data/season/SeasonData.h"

#include <algorithm>

#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/season/SeasonServices.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

// Earlier rewards are cleared before the row is checked, so an id without a row leaves an item
// with no rewards. Which fields fill depends on the reward type; the received flag isn't touched
// here.
void SeasonRankBonusItemData::SetData(std::int32_t id) {
    m_id = id;
    m_table = config::TableSeasonRankBonus::Get(id);
    m_professions.clear();
    m_professionExps.clear();
    m_goodsData = nullptr;
    if (m_table == nullptr) {
        framework::LogComponent::LogException(nullptr, "TableSeasonRankBonus is null id={0}", id);
        return;
    }
    switch (rewardType()) {
        case RewardType::Normal:
            m_goodsData =
                GoodsFactory::Create(m_table->goodsType, m_table->goodsSubType, m_table->goodsAmount);
            break;
        case RewardType::Profession:
            m_professions = m_table->professionID;
            break;
        case RewardType::ProfessionExp:
            m_professions = m_table->professionID;
            m_professionExps = m_table->professionExp;
            break;
        default:
            break;
    }
}

// The threshold is inclusive: an item at 300 cups can't be received at 299 and can at 300.
bool SeasonRankBonusItemData::canReceive() const {
    if (m_table == nullptr || m_isReceived || noRewards()) {
        return false;
    }
    const SeasonData* season = CurrentSeason();
    return season != nullptr && season->cups() >= cups();
}

const SeasonData* SeasonRankBonusItemData::season() const {
    return CurrentSeason();
}

const MainPlayerData* SeasonRankBonusItemData::mainplayer() const {
    const IOwnAccount* account = OwnAccount();
    return account != nullptr ? &account->data() : nullptr;
}

// Finds the highest cups strictly below this item's, whatever the list's order. With items at 100,
// 200, 200 and 300, the one at 300 gets the first 200, and both at 200 get 100. The pointer leads
// into the season's list and is invalid once that list is rebuilt.
const SeasonRankBonusItemData* SeasonRankBonusItemData::GetPrevious() const {
    const SeasonData* season = CurrentSeason();
    if (season == nullptr) {
        return nullptr;
    }
    const SeasonRankBonusItemData* best = nullptr;
    for (const SeasonRankBonusItemData& item : season->bonusData().items()) {
        if (item.cups() < cups() && (best == nullptr || item.cups() > best->cups())) {
            best = &item;
        }
    }
    return best;
}

// The mirror search, for the lowest cups strictly above; from the last item it gives null.
const SeasonRankBonusItemData* SeasonRankBonusItemData::GetNext() const {
    const SeasonData* season = CurrentSeason();
    if (season == nullptr) {
        return nullptr;
    }
    const SeasonRankBonusItemData* best = nullptr;
    for (const SeasonRankBonusItemData& item : season->bonusData().items()) {
        if (item.cups() > cups() && (best == nullptr || item.cups() < best->cups())) {
            best = &item;
        }
    }
    return best;
}

const SeasonData* SeasonRankBonusData::season() const {
    return CurrentSeason();
}

// Without a current season the id is 0, so rows that don't reset remain, along with any whose
// seasonid is 0.
void SeasonRankBonusData::SetData(std::span<const std::int32_t> receivedItems) {
    const SeasonData* current = season();
    SetData(current != nullptr ? current->seasonID() : 0, receivedItems);
}

// Rebuilds the list: rows that don't reset belong to every season, the others only to their own.
// Marking comes last because it looks items up in the finished list.
void SeasonRankBonusData::SetData(std::int32_t seasonID, std::span<const std::int32_t> receivedItems) {
    m_items.clear();
    if (const auto* rows = config::TableSeasonRankBonus::GetIntAll()) {
        for (const auto& [key, row] : *rows) {
            if (row->resetType == static_cast<std::int32_t>(SeasonRankBonusItemData::ResetType::NotReset) ||
                row->seasonid == seasonID) {
                AddToList(row->id);
            }
        }
    }
    // Stable, so items with equal cups keep the table's order, which decides the one a neighbour
    // search picks.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const SeasonRankBonusItemData& a, const SeasonRankBonusItemData& b) {
                         return a.cups() < b.cups();
                     });
    SetReceived(receivedItems);
}

// Only switches flags on, never off; ids not in the list are skipped.
void SeasonRankBonusData::SetReceived(std::span<const std::int32_t> receivedItems) {
    for (const std::int32_t id : receivedItems) {
        const auto item = std::find_if(m_items.begin(), m_items.end(),
                                       [&](const SeasonRankBonusItemData& i) { return i.id() == id; });
        if (item != m_items.end()) {
            item->SetReceived(true);
        }
    }
}

void SeasonRankBonusData::AddToList(std::int32_t id) {
    m_items.emplace_back().SetData(id);
}

// Null is reported and leaves the earlier season state unchanged.
void SeasonData::SetData(const message::SeasonInfo* info) {
    if (info == nullptr) {
        framework::LogComponent::LogException(nullptr, "SeasonInfo is Null");
        return;
    }
    m_seasonID = info->seasonid();
    m_state = static_cast<ESeasonState>(info->seasonstatus());
    m_seasonRemainTime.SetRemainMills(info->seasonremaintime());
    // The cups come from the professions, not from this info, so profession records must be
    // updated before this call for the level to match them.
    m_levelData.SetData(cups());
    m_penaltyScore = info->penaltyscore();
    m_penaltyRemain.SetRemainMills(info->remainpenaltytime());
    const auto& received = info->rankbonus();
    // Passes the id directly instead of through CurrentSeason(), so the list fits this info even
    // if this object isn't the current season.
    m_bonusData.SetData(m_seasonID, std::span<const std::int32_t>(received.data(), received.size()));
}

std::int32_t SeasonData::cups() const {
    return UnlockedProfessionCups();
}

std::string SeasonData::seasonNameID() const {
    const auto row = seasonTimes();
    return row != nullptr ? row->nameID : std::string();
}

}  // namespace kestrow::data
