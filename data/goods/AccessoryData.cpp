/*
 * Joins an accessory's id, level and random properties with its config rows to give its stats,
 * costs, gains and sort order. The SetData forms end in one that finds the accessory row and then
 * calls SetLevel, which finds the level row and rebuilds the properties. Most later answers come
 * from those two rows and fall back to empty or neutral values when a row is missing. Level rows
 * are chosen by level, profession level and quality together, so quality has to be set before the
 * level.
 */
#include "data/goods/AccessoryData.h"

#include <algorithm>

#include "GameServerInfos.pb.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "data/base/MissingService.h"
#include "data/goods/GoodsServices.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

// For an accessory the server describes in full: the random properties are copied out of the
// message, and the amount is 1.
void AccessoryData::SetData(const message::ProfessionAccessory& info) {
    std::vector<RandomProperty> random;
    random.reserve(static_cast<std::size_t>(info.randomproperties_size()));
    for (const auto& p : info.randomproperties()) {
        random.push_back({p.propertyid(), p.value()});
    }
    SetData(info.uniqueid(), info.metaid(), info.level(), info.upgradesuccessprob(), std::move(random), 1,
            std::nullopt);
}

void AccessoryData::SetData(std::int64_t uid, std::int32_t tableID, std::int32_t level, float upgradeProb,
                            std::optional<std::vector<RandomProperty>> randomProperties, std::int64_t amount,
                            std::optional<std::vector<std::int32_t>> extensions) {
    GoodsData::SetData(uid, tableID, amount, std::move(extensions));
    m_upgradeSuccessProb = upgradeProb;
    // Set before SetLevel below, which adds these to the property list.
    m_rawRrandomProperties = std::move(randomProperties);
    m_table = config::TableProfessionAccessory::Get(tableID);
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "TableProfessionAccessory is null id: {0}", tableID);
        return;
    }
    quality(m_table->promote);
    stage(m_table->stage);
    // Comes after the table and quality, because both are part of the search for the level row.
    SetLevel(level);
    TagCreateTime();
    m_maxStage = 0;
    // The highest stage among all accessory rows, not only those related to this one.
    if (const auto* all = config::TableProfessionAccessory::GetIntAll()) {
        for (const auto& [key, row] : *all) {
            m_maxStage = std::max(m_maxStage, row->stage);
        }
    }
}

// For an accessory known only by id and amount: it is taken as level 1 without random properties.
// The chance of 1 is a placeholder, replaced by the level row's own when that row was found.
void AccessoryData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                            std::optional<std::vector<std::int32_t>> extensions) {
    SetData(uid, id, 1, 1.0f, std::nullopt, amount, std::move(extensions));
    if (m_tableLevel) {
        m_upgradeSuccessProb = m_tableLevel->prob4Upgrade;
    }
}

config::TableProfessionAccessoryLevel::RowPtr AccessoryData::FindLevelRow(std::int32_t level) const {
    if (!m_table) {
        return nullptr;
    }
    return config::TableProfessionAccessoryLevel::Get([&](const config::TableProfessionAccessoryLevel& row) {
        return row.level == level && row.professionLevel == m_table->professionLevel &&
               row.promote == quality();
    });
}

void AccessoryData::SetLevel(std::int32_t value) {
    // The level is stored before the search, so it changes even when no row exists; the level row
    // and properties then stay as they were.
    level(value);
    const auto row = FindLevelRow(value);
    if (!row) {
        framework::LogComponent::LogException(
            nullptr, "TableProfessionAccessoryLevel is null level:{0}, professionLV:{1}, quality:{2}", value,
            professionLevel(), quality());
        return;
    }
    m_tableLevel = row;
    UpdateProperty();
}

void AccessoryData::UpdateProperty() {
    m_baseProperty = PropertyData(propertyID(), basePropertyValue());
    // Cleared first, so that calling this again does not add the same properties twice.
    m_properties.Clear();
    m_properties.Add(m_baseProperty);
    if (m_rawRrandomProperties) {
        for (const RandomProperty& p : *m_rawRrandomProperties) {
            m_properties.Add(p.propertyId, p.value);
        }
    }
}

std::string AccessoryData::name() const {
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}

std::string AccessoryData::description() const {
    return m_table ? app::LT::GetText(m_table->descriptionID) : std::string();
}

std::vector<std::int32_t> AccessoryData::levelWithRandomProperty() const {
    return m_table ? m_table->levelWithRandomProperty : std::vector<std::int32_t>{};
}

std::string AccessoryData::suitName() const {
    return m_table ? app::LT::GetText(m_table->suitNameId) : std::string();
}

// Never null: without an accessory row the caller gets a skill that has not been filled.
std::shared_ptr<const SkillData> AccessoryData::suitSkillData() const {
    auto skill = std::make_shared<SkillData>();
    if (m_table) {
        skill->SetData(m_table->suitSkillId);
    }
    return skill;
}

std::string AccessoryData::iconBg() const {
    return app::UIQualityTables::GetAccessorySlotBg(quality());
}

std::string AccessoryData::typeIcon() const {
    return app::UIQualityTables::GetAccessoryTypeIcon(slotID());  // the helper numbers slots from 1
}

// The level row holds two parallel lists, property ids and values. With ids 3, 7 and values 10,
// 25, an accessory whose property is 7 gets 25. An id that is not listed, or one beyond the end of
// the values, gives 0.
float AccessoryData::basePropertyValue() const {
    if (!m_tableLevel || !m_table) {
        return 0.0f;
    }
    const auto& ids = m_tableLevel->propertyId;
    const auto it = std::ranges::find(ids, m_table->propertyId);
    const auto index = static_cast<std::size_t>(it - ids.begin());
    return it != ids.end() && index < m_tableLevel->property.size() ? m_tableLevel->property[index] : 0.0f;
}

// A missing carrier service is noted and answered with -1.
std::int32_t AccessoryData::equipedProfessionID() const {
    const IChipCarriers* carriers = ChipCarriers();
    if (carriers == nullptr) {
        NoteMissingService("chip carriers");
        return -1;
    }
    return carriers->ProfessionCarrying(uid());
}

// The maximum is not a stored number: it is reached when the table has no row for the next level
// at this profession level and quality. Also true when there is no accessory row.
bool AccessoryData::isLevelMax() const {
    return FindLevelRow(level() + 1) == nullptr;
}

bool AccessoryData::canUpgrade() const {
    const IChipFunctionLock* lock = ChipFunctionLock();
    // A missing lock service is noted and does not block the upgrade; level and cost still decide.
    if (lock == nullptr) {
        NoteMissingService("chip function lock");
    }
    if ((lock != nullptr && lock->IsAccessoryLocked()) || isLevelMax()) {
        return false;
    }
    return upgradeCostData().isEnough();
}

GoodsDataCollection AccessoryData::upgradeCostData() const {
    if (!m_tableLevel) {
        return {};
    }
    return GoodsDataCollection(m_tableLevel->upgradeCostBigType, m_tableLevel->upgradeCostSmallType,
                               m_tableLevel->upgradeCostAmount);
}

GoodsDataCollection AccessoryData::sellGainData() const {
    if (!m_tableLevel) {
        return {};
    }
    return GoodsDataCollection(m_tableLevel->sellGainBigType, m_tableLevel->sellGainSmallType,
                               m_tableLevel->sellGainAmount);
}

// Matched by level and quality only; unlike the level row, the profession level plays no part.
config::TableAccessoryDecompose::RowPtr AccessoryData::tableDecompose() const {
    return config::TableAccessoryDecompose::Get([&](const config::TableAccessoryDecompose& row) {
        return row.level == level() && row.promote == quality();
    });
}

GoodsDataCollection AccessoryData::decomposeGains() const {
    const auto row = tableDecompose();
    if (!row) {
        return {};
    }
    return GoodsDataCollection(row->gainsType, row->gainsSubType, row->gainsAmount);
}

// Takes the first listed level above the current one, so it counts on the list being in ascending
// order: with 3, 6, 9 at level 4 it gives 6, and at level 9 it gives -1.
std::int32_t AccessoryData::GetNextNewPropertyLevel() const {
    if (!m_table) {
        return -1;
    }
    const auto& levels = m_table->levelWithRandomProperty;
    const auto it = std::ranges::find_if(levels, [this](std::int32_t l) { return l > level(); });
    return it != levels.end() ? *it : -1;
}

// Builds a separate preview and leaves this object untouched. At the top level the preview keeps
// the same level, so comparing the two shows no gain. The upgrade chance is carried over from this
// level, not looked up for the next.
std::shared_ptr<AccessoryData> AccessoryData::GetNextLevelData() const {
    auto next = std::make_shared<AccessoryData>();
    next->SetData(uid(), id(), isLevelMax() ? level() : level() + 1, m_upgradeSuccessProb,
                  m_rawRrandomProperties, 1, extensions());
    return next;
}

// Appends to the list without clearing it. The base property comes first, as the next level's
// minus this one's; the random properties follow with their present values.
void AccessoryData::GetDisplayProperties(std::vector<PropertySpanData>& lst) const {
    lst.push_back(GetNextLevelData()->baseProperty() - m_baseProperty);
    if (m_rawRrandomProperties) {
        for (const RandomProperty& p : *m_rawRrandomProperties) {
            lst.push_back(PropertyData(p.propertyId, p.value).ToSpan());
        }
    }
}

// Negative means this one sorts first. Equipped accessories lead, then higher quality, profession
// level and level, each asked only when the ones before are equal.
int AccessoryData::CompareTo(const AccessoryData& other) const {
    // Reversed on purpose so that larger values come first: quality 4 against 3 gives -1.
    const auto order = [](int a, int b) { return a > b ? -1 : (a < b ? 1 : 0); };
    if (const int carried = order(isEquiped() ? 1 : 0, other.isEquiped() ? 1 : 0); carried != 0) {
        return carried;
    }
    if (const int q = order(quality(), other.quality()); q != 0) {
        return q;
    }
    if (const int p = order(professionLevel(), other.professionLevel()); p != 0) {
        return p;
    }
    return order(level(), other.level());
}

}  // namespace kestrow::data
