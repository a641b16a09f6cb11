#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/rows/AccessoryRows.h"
#include "config/rows/GoodsRows.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/GoodsData.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/SkillData.h"
#include "data/property/PropertyData.h"
#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class ProfessionAccessory;
}

namespace kestrow::data {

// A random property the server rolled for a chip, copied out of its record.
struct RandomProperty {
    std::int32_t propertyId = 0;
    float value = 0.0f;
};

// One chip (profession accessory): its rows, level, base and random properties and the values
// the chip screens read.
class AccessoryData : public GoodsData, public IProfessionChip {
public:
    void SetData(const message::ProfessionAccessory& info);
    void SetData(std::int64_t uid, std::int32_t tableID, std::int32_t level, float upgradeProb,
                 std::optional<std::vector<RandomProperty>> randomProperties, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions);
    // A chip from a reward or a price: level 1, no random properties, the level row's chance.
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions) override;
    void SetLevel(std::int32_t level);
    void UpdateProperty();

    GoodsType goodsType() const override { return GoodsType::ACCESSORY; }
    std::string name() const override;
    std::string description() const override;
    std::string image() const override { return m_table ? m_table->image : std::string(); }
    std::string icon() const override { return image(); }

    const config::TableProfessionAccessory::RowPtr& table() const { return m_table; }
    const config::TableProfessionAccessoryLevel::RowPtr& tableLevel() const { return m_tableLevel; }
    std::int32_t suitID() const override { return m_table ? m_table->suitId : 0; }
    std::int32_t slotID() const { return m_table ? m_table->slotId : 0; }
    std::int32_t suitSkillId() const { return m_table ? m_table->suitSkillId : 0; }
    std::int32_t professionLevel() const override { return m_table ? m_table->professionLevel : 0; }
    std::int32_t propertyID() const { return m_table ? m_table->propertyId : 0; }
    std::vector<std::int32_t> levelWithRandomProperty() const;
    std::string suitName() const;
    // A new skill object of the row's suit skill (unfilled without the row).
    std::shared_ptr<const SkillData> suitSkillData() const override;
    std::string iconBg() const;
    std::string typeIcon() const;

    const PropertyData& baseProperty() const { return m_baseProperty; }
    const PropertyCollectionData& properties() const override { return m_properties; }
    float upgradeSuccessProb() const { return m_upgradeSuccessProb; }
    std::int32_t maxStage() const { return m_maxStage; }

    float basePropertyValue() const;
    // The profession carrying the chip, -1 when none does (or no profession service is there).
    std::int32_t equipedProfessionID() const override;
    bool isEquiped() const { return equipedProfessionID() > 0; }
    bool isLevelMax() const;
    bool canUpgrade() const;
    GoodsDataCollection upgradeCostData() const;
    GoodsDataCollection sellGainData() const;
    config::TableAccessoryDecompose::RowPtr tableDecompose() const;
    GoodsDataCollection decomposeGains() const;
    std::int32_t GetNextNewPropertyLevel() const;
    std::shared_ptr<AccessoryData> GetNextLevelData() const;
    // The base property's span to the next level, then each random property unchanged.
    void GetDisplayProperties(std::vector<PropertySpanData>& lst) const;
    // Carried chips first, then higher quality, profession level and level.
    int CompareTo(const AccessoryData& other) const;

private:
    config::TableProfessionAccessoryLevel::RowPtr FindLevelRow(std::int32_t level) const;

    config::TableProfessionAccessory::RowPtr m_table;
    config::TableProfessionAccessoryLevel::RowPtr m_tableLevel;
    PropertyData m_baseProperty{0, 0.0f};
    PropertyCollectionData m_properties;
    float m_upgradeSuccessProb = 0.0f;
    std::optional<std::vector<RandomProperty>> m_rawRrandomProperties;
    std::int32_t m_maxStage = 0;
};

}  // namespace kestrow::data
