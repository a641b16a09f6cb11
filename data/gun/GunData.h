/*
 * Holds the full state of a gun: the table rows that describe it, its level, exp, promotion,
 * skills, parts, costs, properties and durability. The SetData overloads take a gun from a goods
 * slot, a server record or separate values, and the smaller setters change one aspect. The inline
 * getters that read a row's value fall back to 0 or an empty string when the row is absent. Parts
 * are kept both as uids and as weak handles: the slot check counts the uids, while the handles
 * lead to the part objects. Preview methods are const and hand back a separate gun.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "config/rows/ArsenalRows.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/SkillData.h"
#include "data/property/PropertyData.h"

namespace kestrow::data {

// Declared without their headers because the pointers and smart pointers below need no complete
// type. Code that reaches into a part or a profession through them must include that class's own
// header.
class GunPartData;
class ProfessionData;

enum class GunDurabilityType : std::int32_t { DURABILITY_NONE = 0, TIME_LIMIT = 1, USE_FREQUENCY_LIMIT = 2 };

// The promotion row of a gun and the item the next promotion costs.
class GunPromoteData {
public:
    // Replaces the row handle as a whole. When the id has no row the handle is empty, and the item
    // id and count read 0.
    void SetData(std::int32_t promoteID) { m_table = config::TableGunPromote::Get(promoteID); }
    const config::TableGunPromote::RowPtr& table() const { return m_table; }
    std::int32_t upgradeItemID() const { return m_table ? m_table->upgradeItemID : 0; }
    std::int32_t upgradeItemCount() const { return m_table ? m_table->upgradeItemCount : 0; }
    // The owned amount of the promotion item.
    std::int64_t upgradeItemAmount() const;
    // Owning exactly the price is enough: with a count of 20, an amount of 20 passes and 19 fails.
    bool canUpgrade() const { return upgradeItemAmount() >= upgradeItemCount(); }

private:
    config::TableGunPromote::RowPtr m_table;
};

// What dismantling a gun yields.
class GunDecomposeData {
public:
    void SetData(std::int32_t type, std::int32_t promote, std::int32_t level);
    const config::TableGunDecompose::RowPtr& table() const { return m_table; }
    const GoodsDataCollection& gains() const { return m_gains; }

private:
    config::TableGunDecompose::RowPtr m_table;
    GoodsDataCollection m_gains;
};

// One gun the player owns, or one offered as a reward or shop good.
class GunData : public GoodsData {
public:
    GoodsType goodsType() const override { return GoodsType::GUN; }

    // The goods slot: `id` is a gun output id.
    void SetData(std::int64_t uid, std::int32_t outputID, std::int64_t amount,
                 Extensions extensions) override;
    void SetData(const message::GunInfo& info);
    // The two lists are optional, so a caller can pass "no list given" as something different from
    // an empty list.
    void SetData(std::int64_t uid, std::int32_t id, std::int32_t level, std::int32_t promote,
                 GunDurabilityType durability, std::int64_t durabilityValue, std::int64_t amount,
                 std::int32_t exp, const std::optional<std::vector<std::int32_t>>& skillIDs,
                 const std::optional<std::vector<std::int64_t>>& gunPartUIDs, std::int32_t partSlotCount);

    void SetLevel(std::int32_t level, std::int32_t exp);
    // The exp within the current level; the level and its rows stay.
    void SetExp(std::int32_t exp) {
        // Must run before m_exp is overwritten, because it needs the old exp. It keeps the sum of
        // exp and remaining need constant: with exp 30 and 100 still needed, SetExp(50) gives 100
        // + 30 - 50 = 80, and both pairs add up to 130. A lower exp raises the need again.
        m_stageNeedExp += m_exp - exp;
        m_exp = exp;
    }
    void SetPromote(std::int32_t promote);
    void SetModel(std::int32_t promote);
    void SetStageUpCosts();
    void SetSkills(const std::optional<std::vector<std::int32_t>>& skillIDs);
    void SetParts(std::int32_t slotCount, const std::optional<std::vector<std::int64_t>>& gunPartUIDs);
    void SetDecompose(std::int32_t level, std::int32_t promote);
    void SetProperties();
    void SetSuitableProfession();
    void SetDurability(GunDurabilityType type, std::int64_t value);

    std::string name() const override;
    std::string description() const override;
    std::string image() const override;
    std::string icon() const override;
    std::int32_t level() const override;
    std::int32_t stage() const override;
    // The promotion, so goods widgets colour a gun by it (and name its quality by it).
    std::int32_t quality() const override;

    // The row getters return the handle itself, which can be empty. The value getters further down
    // test it first, and outside callers have to do the same before reading a column.
    const config::TableGun::RowPtr& tableGun() const { return m_tableGun; }
    const config::TableGunData::RowPtr& tableGunData() const { return m_tableGunData; }
    const config::TableGunLevel::RowPtr& tableGunLevel() const { return m_tableGunLevel; }
    const config::TableGunModel::RowPtr& tableGunModel() const { return m_tableGunModel; }
    const config::TableGunType::RowPtr& tableGunType() const { return m_tableGunType; }
    const GunPromoteData& promoteData() const { return m_promoteData; }
    const GunDecomposeData& decomposeData() const { return m_decomposeData; }
    std::int32_t outputID() const { return m_outputID; }
    std::int32_t maxLevel() const { return m_maxLevel; }
    std::int32_t exp() const { return m_exp; }
    std::int32_t stageNeedExp() const { return m_stageNeedExp; }
    std::int32_t maxStage() const { return m_maxStage; }
    std::int32_t displayMaxLevel() const { return m_displayMaxLevel; }
    std::int32_t skillID() const { return m_skillID; }
    // Changes the stored id alone; the list behind skills() is not rebuilt to match.
    void skillID(std::int32_t value) { m_skillID = value; }
    const GoodsDataCollection& stageUpCost() const { return m_stageUpCost; }
    const std::vector<std::int32_t>& canUseProfessions() const { return m_canUseProfessions; }
    // The gun owns its skills, so a raw pointer taken from this list must not outlive the gun or a
    // rebuild of the list. The unique_ptr elements also rule out plain copying of a GunData, which
    // is why copies go through Clone.
    const std::vector<std::unique_ptr<SkillData>>& skills() const { return m_skills; }
    // GunPartData searches these uids to find out which gun carries a part, so a uid left in the
    // list keeps that part counted as equipped.
    const std::vector<std::int64_t>& partUIDs() const { return m_partUIDs; }
    // Handles to the gun proxy's parts; one reads empty once the proxy drops its part.
    const std::vector<std::weak_ptr<GunPartData>>& parts() const { return m_parts; }
    std::int32_t partSlotCount() const { return m_partSlotCount; }
    const PropertyCollectionData& baseProperty() const { return m_baseProperty; }
    const PropertyCollectionData& property() const { return m_property; }
    const PropertyCollectionData& displayProperty() const { return m_displayProperty; }
    GunDurabilityType durabilityType() const { return m_durabilityType; }
    std::int64_t durabilityValue() const { return m_durabilityValue; }

    // This getter and the three after it read the same level row, so they change together when the
    // row is replaced. SetExp leaves the row alone and does not move them.
    std::int32_t displayLevel() const { return m_tableGunLevel ? m_tableGunLevel->displayLevel : 0; }
    std::int32_t upgradeExp() const { return m_tableGunLevel ? m_tableGunLevel->upgradeExp : 0; }
    std::int32_t carryingLevel() const { return m_tableGunLevel ? m_tableGunLevel->carryingLevel : 0; }
    float upgradeProb() const { return m_tableGunLevel ? m_tableGunLevel->upgradeProb : 0.0f; }
    // Taken from the gun data row, not from the type row. Without it the id is 0, which lies
    // outside the special range, so isSpecial() is then false.
    std::int32_t typeID() const { return m_tableGunData ? m_tableGunData->gunTypeID : 0; }
    std::int32_t type() const { return typeID(); }
    bool isSpecial() const { return IsSpecialGun(typeID()); }
    std::string typeName() const;
    std::string typeIcon() const { return m_tableGunType ? m_tableGunType->icon : std::string(); }
    float typeRatio() const { return m_tableGunData ? m_tableGunData->gunPowerRatio : 0.0f; }
    // Returned by value because the fallback string is a temporary; a reference to it would
    // dangle.
    std::string modelPath() const { return m_tableGunModel ? m_tableGunModel->modelPath : std::string(); }
    std::string battleModelPath() const {
        return m_tableGunModel ? m_tableGunModel->battleModelPath : std::string();
    }
    float durabilityTime() const;
    bool isOverdue() const;
    // Counts uids, not live handles, so a part whose handle has expired still fills its slot. With
    // 3 slots, 2 uids leave room and 3 do not; a gun with 0 slots is full even with no parts. The
    // cast keeps the comparison signed.
    bool isPartSlotFull() const { return static_cast<std::int64_t>(m_partUIDs.size()) >= m_partSlotCount; }
    bool isLevelMax() const;
    bool isStageMax() const;
    std::int32_t stageUpCostGunCount() const;
    bool isPrim() const;
    bool isSnd() const;
    const ProfessionData* equipedProfession() const;
    GunCarrierInfo carrier() const;
    std::int32_t equipedProfessionID() const;
    // Worked out from the carrier on each call instead of being stored, so there is no flag to
    // keep in step. canDecompose() is its plain opposite.
    bool isEquiped() const { return equipedProfession() != nullptr; }
    bool canDecompose() const { return !isEquiped(); }
    bool needStageUp() const;
    bool canLevelUp() const;
    bool canStageUp() const;
    // One of the two ways is enough, and the stage check runs only when levelling up is not
    // possible.
    bool canUpgrade() const { return canLevelUp() || canStageUp(); }
    PropertySpanCollectionData levelUpPropertySpan() const;
    PropertySpanCollectionData stageUpPropertySpan() const;

    float BaseAttack() const;
    float BaseHitValue() const;
    float BaseCritValue() const;
    float BaseCritDamageValue() const;
    float BaseReload() const;
    float BaseFireRange() const;
    float BaseFireRate() const;
    float BaseMagazine() const;
    float BaseOneShotBullets() const;
    float BaseStability() const;
    float BaseAccuracy() const;

    float GetHitRatio() const;
    float GetCritRatio() const;
    float GetCritDamageRatio() const;
    float GetPower() const;

    message::GunInfo PackInfo() const;
    std::shared_ptr<GunData> Clone(const message::GunInfo* info = nullptr) const;
    std::shared_ptr<GunData> GetNextLevelData() const;
    std::shared_ptr<GunData> GetNextStageData() const;
    std::shared_ptr<GunData> GetNextPromoteData() const;
    // The part previews depend on m_previewParts: m_parts holds weak handles, so a changed part
    // copy would vanish at once if the preview gun did not own it.
    std::shared_ptr<GunData> GetPartNextLevelData(std::int64_t partUID) const;
    std::shared_ptr<GunData> GetPartInstallData(const std::shared_ptr<GunPartData>& part) const;
    PropertySpanCollectionData GetPartNextLevelPropertySpan(std::int64_t partUID) const;
    PropertySpanCollectionData GetPartInstallSpanData(const std::shared_ptr<GunPartData>& part) const;

    // Both ends count: 100 and 103 are special, 99 and 104 are not.
    static bool IsSpecialGun(std::int32_t type) { return type >= 100 && type <= 103; }
    // One narrower than the special range: 100 is special but not a skill gun, while 101 to 103
    // are both.
    static bool IsSkillGun(std::int32_t type) { return type >= 101 && type <= 103; }

private:
    config::TableGunLevel::RowPtr LevelRow(std::int32_t level) const;
    // A copy filled from a changed record, with this gun's durability and part slots.
    std::shared_ptr<GunData> CloneWith(const message::GunInfo& info) const;

    GunDurabilityType m_durabilityType = GunDurabilityType::DURABILITY_NONE;
    // Belongs with the start time below, which marks the moment this value was set. Changing one
    // without the other would make elapsed time count from the wrong point.
    std::int64_t m_durabilityValue = 0;
    // Engine seconds when the durability was set; double, so a minute later reads 0, not a few ulps.
    double m_durabiltyValueTimeStart = 0.0;
    config::TableGun::RowPtr m_tableGun;
    config::TableGunData::RowPtr m_tableGunData;
    config::TableGunLevel::RowPtr m_tableGunLevel;
    config::TableGunModel::RowPtr m_tableGunModel;
    config::TableGunType::RowPtr m_tableGunType;
    GunPromoteData m_promoteData;
    GunDecomposeData m_decomposeData;
    std::int32_t m_outputID = 0;
    std::int32_t m_maxLevel = 0;
    std::int32_t m_exp = 0;
    // Moves against m_exp in SetExp, so code that writes one of them directly has to adjust the
    // other.
    std::int32_t m_stageNeedExp = 0;
    std::int32_t m_maxStage = 0;
    std::int32_t m_displayMaxLevel = 0;
    std::int32_t m_skillID = 0;
    GoodsDataCollection m_stageUpCost;
    std::vector<std::int32_t> m_canUseProfessions;
    std::vector<std::unique_ptr<SkillData>> m_skills;
    std::vector<std::int64_t> m_partUIDs;
    // Weak, so that a gun does not keep alive a part the proxy has dropped. Lock a handle, test
    // the result and hold it while using the part.
    std::vector<std::weak_ptr<GunPartData>> m_parts;
    // The part copies a preview installed or upgraded: the preview gun owns them.
    std::vector<std::shared_ptr<GunPartData>> m_previewParts;
    std::int32_t m_partSlotCount = 0;
    PropertyCollectionData m_baseProperty;
    PropertyCollectionData m_property;
    PropertyCollectionData m_displayProperty;
};

}  // namespace kestrow::data
