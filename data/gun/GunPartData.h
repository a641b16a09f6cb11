#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "GameServerInfos.pb.h"
#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/ItemData.h"
#include "data/property/PropertyData.h"

namespace kestrow::data {

class GunData;

// One gun part the player owns, or a part shown as a reward or preview.
class GunPartData : public GoodsData {
public:
    GoodsType goodsType() const override { return GoodsType::GUN_PART; }

    // The goods slot: a part made from a reward is one part at level 1.
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount, Extensions extensions) override;
    void SetData(std::int64_t uid, std::int32_t id, std::int32_t level);
    void SetData(const message::GunPartInfo& info);
    void SetComposeCost();
    void SetLevel(std::int32_t level);
    void SetProperties();
    void SetUpgradeCost();
    void SetDecomposeCost();
    void SetDecomposeGain();

    static config::TableGunPart::RowPtr GetTableGunPart(std::int32_t partId);
    // The level row of a part: found by the part id and the level, never by an instance uid.
    static config::TableGunPartLevel::RowPtr GetTableGunPartLevel(std::int32_t partId, std::int32_t level);

    std::string name() const override;
    std::string description() const override;
    std::string image() const override;
    std::string icon() const override;

    const config::TableGunPartLevel::RowPtr& tableLevel() const { return m_tableLevel; }
    const config::TableGunPart::RowPtr& table() const { return m_table; }
    const GoodsDataCollection& cost() const { return m_cost; }
    const GoodsDataCollection& decomposeGains() const { return m_decomposeGains; }
    const GoodsDataCollection& decomposeCost() const { return m_decomposeCost; }
    const GoodsDataCollection& composeCost() const { return m_composeCost; }
    const PropertyCollectionData& property() const { return m_property; }
    std::int32_t type() const { return m_table ? m_table->type : 0; }
    std::int32_t composeCostFragmentCount() const { return m_table ? m_table->costFragmentNumber : 0; }
    std::int32_t composeGainPartsCount() const { return m_table ? m_table->gainsPartNumber : 0; }

    bool isLevelMax() const { return GetTableGunPartLevel(id(), level() + 1) == nullptr; }
    bool isEquiped() const { return equipedGun() != nullptr; }
    // The first gun of the gun proxy carrying this part (valid within the call), or null.
    const GunData* equipedGun() const;

    message::GunPartInfo PackInfo() const;
    std::shared_ptr<GunPartData> Clone(const message::GunPartInfo* info = nullptr) const;
    std::shared_ptr<GunPartData> GetNextLevelData() const;
    PropertySpanCollectionData levelUpPropertySpan() const;

private:
    config::TableGunPartLevel::RowPtr m_tableLevel;
    config::TableGunPart::RowPtr m_table;
    GoodsDataCollection m_cost;
    GoodsDataCollection m_decomposeGains;
    GoodsDataCollection m_decomposeCost;
    GoodsDataCollection m_composeCost;
    PropertyCollectionData m_property;
};

// One kind of gun part.
class GunPartTypeData {
public:
    void SetData(std::int32_t type) { m_type = type; }
    static config::TableGunPartType::RowPtr GetPartType(std::int32_t type);

    std::int32_t type() const { return m_type; }
    config::TableGunPartType::RowPtr table() const { return GetPartType(m_type); }
    std::string name() const;
    std::string icon() const;
    std::string descriptionID() const;

private:
    std::int32_t m_type = 0;
};

// A fragment item from which a part is composed; its amount is the owned fragment count.
class GunPartFragmentData : public ItemData {
public:
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount, Extensions extensions) override;
    using ItemData::SetData;
    const GunPartFragmentData* asFragmentData() const override { return this; }
    void SetTableGunPart();
    void SetTableGunPartLevel();
    void SetCost();

    const config::TableGunPart::RowPtr& tableGunPart() const { return m_tableGunPart; }
    const config::TableGunPartLevel::RowPtr& partLevel() const { return m_partLevel; }
    const PropertyCollectionData& property() const { return m_property; }
    const PropertySpanCollectionData& propertySpan() const { return m_propertySpan; }
    const GoodsDataCollection& collection() const { return m_collection; }
    std::int32_t costFragmentNumber() const {
        return m_tableGunPart ? m_tableGunPart->costFragmentNumber : 0;
    }

    std::shared_ptr<GunPartData> composedPart() const;
    bool isComposed() const;
    std::int32_t UnequipedComposedPartCount() const;
    // The first of the gun proxy's parts of this fragment's part that no gun carries, or null.
    const GunPartData* firstUnequipedComposedPart() const;
    bool canCompose() const;
    std::int64_t extraAmount() const;

private:
    std::int32_t partID() const { return m_tableGunPart ? m_tableGunPart->id : 0; }

    config::TableGunPart::RowPtr m_tableGunPart;
    config::TableGunPartLevel::RowPtr m_partLevel;
    PropertyCollectionData m_property;
    PropertySpanCollectionData m_propertySpan;
    GoodsDataCollection m_collection;
};

}  // namespace kestrow::data
