/*
 * Prepares season rewards for display in two forms: the result of a season's end, taken from a
 * server message, and the rewards of one table row, split by kind of goods. Both expand their
 * goods through GoodsDataCollection. The professions and the current dan group are looked up at
 * read time, so they can change without another SetData.
 */
#include "data/season/SeasonRewardsData.h"

#include "app/text/LT.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/ItemData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

void SeasonRewardsData::SetData(const message::SeasonEndReward& msg) {
    m_resetCups = msg.resetcups();
    m_levelData.SetData(m_resetCups);
    m_lastSeasonCups = msg.lastseasoncups();
    m_lastLevelData.SetData(m_lastSeasonCups);
    // A fresh list, so an end without gains shows none rather than the last season's.
    m_collection = GoodsDataCollection();
    m_collection.SetData(msg.gains());
}

void LookupRewardData::ClearList() {
    m_collection = GoodsDataCollection();
    m_consumeList.clear();
    m_gunList.clear();
    m_accessoryList.clear();
    m_professionIds.clear();
}

void LookupRewardData::SetData(std::int32_t id) {
    // Clearing comes before the look-up, so an id without a row leaves empty lists and a null
    // table, not the goods of the id shown before.
    ClearList();
    m_id = id;
    m_table = config::TableSeasonReward::Get(id);
    if (m_table == nullptr) {
        framework::LogComponent::LogException(nullptr, "TableSeasonReward is null id={0}", id);
        return;
    }
    // A row with uneven arrays is reported and does not stop the caller; the sorting below still
    // runs and the professions are still taken.
    try {
        m_collection.SetData(m_table->goodsType, m_table->goodsSubType, m_table->goodsAmount);
    } catch (const std::invalid_argument&) {
        framework::LogComponent::LogException(nullptr,
                                              "TableSeasonReward id={0}: reward arrays differ in length", id);
    }
    for (const GoodsPtr& goods : m_collection.goods()) {
        // Goods that pass none of the three tests go into no list and are found only through
        // collection().
        if (goods->isItem() && static_cast<const ItemData&>(*goods).type() == ItemType::Consumable) {
            m_consumeList.push_back(goods);
        } else if (goods->isGun()) {
            m_gunList.push_back(goods);
        } else if (goods->isAccessory()) {
            m_accessoryList.push_back(goods);
        }
    }
    m_professionIds = m_table->professionId;
}

std::string LookupRewardData::nameID() const {
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}

std::vector<const ProfessionData*> LookupRewardData::professionList() const {
    std::vector<const ProfessionData*> list;
    if (m_professionIds.empty()) {
        return list;
    }
    const IProfessionStore* store = ProfessionStore();
    if (store == nullptr) {
        return list;
    }
    // The result keeps the order of the row's ids and borrows its pointers from the store.
    for (const std::int32_t id : m_professionIds) {
        if (const ProfessionData* profession = store->GetData(id)) {
            list.push_back(profession);
        }
    }
    return list;
}

std::int32_t LookupRewardData::currentDanGroup() const {
    const SeasonData* season = CurrentSeason();
    return season != nullptr ? season->levelData().group() : 0;
}

}  // namespace kestrow::data
