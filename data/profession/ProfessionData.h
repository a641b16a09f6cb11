/*
 * Models one hero of the account by joining table rows found by ID with state from server
 * messages. The hero object holds its promotion row, model rows, build, chips, properties and
 * skill groups by value or as sole owner, while chips are only watched and guns are handed out as
 * pointers to objects owned elsewhere. State enters through the SetData overloads and the narrower
 * setters, and the const getters then read it. Until one of the fill methods has run, a hero has
 * ID 0, is locked and sits at level 1 and promotion 1.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "config/rows/ArsenalRows.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/ResourceData.h"
#include "data/profession/ProfessionSkillData.h"
#include "data/property/PropertyData.h"
#include "scripting/PatchSlot.h"

namespace kestrow::data {

// A forward declaration is enough because guns appear here only behind pointers, references and
// smart pointers. Code that reads a gun's members must include its full header.
class GunData;

// How a build reply changes the build.
enum class ProfessionBuildType : std::int32_t { PRIM_GUN = 1, SND_GUN = 2, ACCESSORY = 4, SKILL = 5 };

// The promotion row of a profession.
class ProfessionPromoteData : public ResourceData {
public:
    std::string name() const override;
    std::string description() const override;
    // Returns an empty string whatever row is loaded, so it can be called before SetData.
    std::string icon() const override { return std::string(); }

    void SetData(std::int32_t professionID, std::int32_t promote);
    const config::TableProfessionPromote::RowPtr& table() const { return m_table; }

private:
    config::TableProfessionPromote::RowPtr m_table;
};

// One model row of a profession.
class ProfessionModelData {
public:
    // Replaces the held row with the lookup result and does not check it, so whatever Get gives
    // for an unknown ID is stored as is.
    void SetData(std::int32_t id) { m_tableProfessionModel = config::TableProfessionModel::Get(id); }
    const config::TableProfessionModel::RowPtr& tableProfessionModel() const {
        return m_tableProfessionModel;
    }

private:
    config::TableProfessionModel::RowPtr m_tableProfessionModel;
};

// The build: the two guns, the chosen skill per group and the chip per slot.
class ProfessionBuildData {
public:
    void SetData(const message::ProfessionBuildInfo& info);
    // One flat argument list serves guns, skills and chips alike, with type choosing the kind of
    // change. skillGroup, skillID and chipSlot are all 32-bit integers in a row, so swapping them
    // still compiles. A type cast from a raw number may also hold 3, which names no enumerator.
    void UpdateData(ProfessionBuildType type, bool isRemove, std::int64_t gunUID, std::int32_t skillGroup,
                    std::int32_t skillID, std::int32_t chipSlot, std::int64_t chipUID);
    // Being const, the lookup cannot use the map's operator[], and so asking about an unknown
    // group never adds an entry.
    std::int32_t GetSelectedSkillID(std::int32_t groupID) const;
    std::int64_t GetAccessotyUID(std::int32_t slotIndex) const;

    // Reads 0 on a build that has not been filled.
    std::int64_t primaryGunUID() const { return m_primaryGunUID; }
    std::int64_t secondaryGunUID() const { return m_secondaryGunUID; }
    // A reference to the live map, not a snapshot: later changes to the build show through it, and
    // it must not outlive the build.
    const std::map<std::int32_t, std::int32_t>& skills() const { return m_skills; }
    const std::map<std::int32_t, std::int64_t>& accessories() const { return m_accessories; }

private:
    std::int64_t m_primaryGunUID = 0;
    std::int64_t m_secondaryGunUID = 0;
    // Keyed by skill group, so a group can hold one chosen skill at most.
    std::map<std::int32_t, std::int32_t> m_skills;
    // Keyed by slot, with 64-bit chip UIDs as values. Iteration runs in ascending slot order, not
    // in the order the chips were put in.
    std::map<std::int32_t, std::int64_t> m_accessories;
};

using ChipPtr = std::shared_ptr<const IProfessionChip>;
// A handle to a chip the profession proxy owns; reads empty once the proxy drops the chip.
using ChipHandle = std::weak_ptr<const IProfessionChip>;

// One of the account's heroes: level, promotion, build, chips, properties, power and skill groups.
class ProfessionData : public ResourceData {
public:
    // These four constants also initialise the matching fields below, so changing one changes what
    // an unfilled hero reports.
    static constexpr std::int32_t DEFAULT_LEVEL = 1;
    static constexpr std::int32_t DEFAULT_PROMOTE = 1;
    static constexpr std::int64_t DEFAULT_LEVEL_EXP = 0;
    static constexpr std::int32_t DEFAULT_CUPS = 0;

    ProfessionData();

    std::string name() const override;
    KESTROW_BASE_CALL(ResourceData, name)
    std::string description() const override;
    KESTROW_BASE_CALL(ResourceData, description)
    std::string image() const override;
    KESTROW_BASE_CALL(ResourceData, image)
    std::string icon() const override;
    KESTROW_BASE_CALL(ResourceData, icon)
    std::string imageSmall() const;
    std::string unlockDescription() const;
    std::string promoteName() const;

    // Filling.
    void SetDataDefault(std::int32_t id);
    void SetData(const message::ProfessionInfo& info);
    // Both arguments are 32-bit integers with the promotion first; swapped values compile without
    // a warning.
    void SetData(std::int32_t promoteID, std::int32_t levelID);
    void SetPromote(std::int32_t promote);
    void SetLevel(std::int32_t level);
    void UpdateBuild(ProfessionBuildType type, bool isRemove, std::int64_t gunUID, std::int32_t skillGroup,
                     std::int32_t skillID, std::int32_t chipSlot, std::int64_t chipUID);
    void SetProperties();
    void AddExp(std::int64_t exp);
    void DecreaseExp(std::int64_t exp);
    // The caller owns the result. A plain copy will not compile, because the skill groups are held
    // through unique_ptr, so a duplicate has to be built here.
    std::unique_ptr<ProfessionData> Clone() const;
    // Const, with a separate object as its result: a preview can be shown and thrown away while
    // this hero keeps its own level.
    std::unique_ptr<ProfessionData> GetNextLevelData() const;
    std::unique_ptr<ProfessionData> GetNextPromoteData() const;

    // Stored values.
    std::int32_t id() const;
    std::int32_t level() const;
    std::int32_t promote() const;
    std::int32_t cups() const;
    std::int64_t levelExp() const;
    bool isLocked() const;
    const config::TableProfessionData::RowPtr& table() const;
    const config::TableProfessionLevel::RowPtr& tableLevel() const;
    const ProfessionPromoteData& promoteData() const;
    const std::vector<ProfessionModelData>& modelDataList() const;
    const GoodsDataCollection& levelUpCost() const;
    // Lock each handle and test the result before use, since an entry can expire while it is still
    // in the list. Keep the locked pointer for as long as the chip is being read.
    const std::vector<ChipHandle>& accessories() const;
    const ProfessionBuildData& build() const;
    const PropertyCollectionData& baseProperties() const;
    const PropertySpanCollectionData& displayPropertySpan() const;
    const std::vector<std::unique_ptr<ProfessionSkillGroupData>>& skillGroups() const;

    // Level.
    std::int32_t nextLevelExp() const;
    bool isExpEnough() const;
    bool isLevelMax() const;
    std::int32_t nextLevelNeedPlayerLevel() const;
    bool canUpgrade() const;
    std::int32_t maxLevel() const;
    std::int64_t levelTotalExp() const;
    std::int32_t curOwnProfExpCanLevelUp2MaxLevel() const;

    const ProfessionModelData* modelData() const;

    // Guns (the gun proxy's objects, valid within the call; the default guns are new).
    std::int64_t primaryGunUID() const;
    std::int64_t secondaryGunUID() const;
    // Keep the UID rather than this pointer when a gun must be remembered beyond the call.
    const GunData* primaryGunData() const;
    const GunData* secondaryGunData() const;
    // The primary gun, else the secondary, else null: the caller then shows defaultPrimaryGunData.
    const GunData* handHoldGun() const;
    // Shared ownership lets the caller keep this gun, unlike the raw pointers above. Two calls
    // give different objects, so don't compare them by address.
    std::shared_ptr<GunData> defaultPrimaryGunData() const;
    std::shared_ptr<GunData> defaultSecondaryGunData() const;
    std::vector<const GunData*> replaceablePrimaryGuns() const;
    std::vector<const GunData*> replaceableSecondaryGuns() const;
    // Takes a reference, so a gun pointer must be tested for null before it is dereferenced for
    // this call.
    bool CanEquipGun(const GunData& gun) const;

    // Chips.
    ChipPtr GetAccessoryBySlot(std::int32_t slotIndex) const;
    // The returned pointer is a strong one: while a caller holds it the chip object stays alive,
    // even if the proxy has dropped it. Storing it would therefore defeat the purpose of
    // ChipHandle.
    ChipPtr slotAccessory1() const;
    ChipPtr slotAccessory2() const;
    ChipPtr slotAccessory3() const;
    bool isAccessoriesSuited() const;
    std::shared_ptr<const SkillData> accessorySuitSkill() const;
    std::vector<ChipPtr> replaceableAccessories() const;

    float GetPower() const;

    // Skill groups.
    const ProfessionSkillGroupData* GetSkillGroup(std::int32_t skillGroupID) const;
    const ProfessionSkillData* GetSkill(std::int32_t skillGroupID, std::int32_t skillID) const;
    // Gives write access to a group, which is why it is not const; the lookups above return
    // read-only pointers.
    ProfessionSkillGroupData* GetSkillGroupToChange(std::int32_t skillGroupID);
    const ProfessionSkillGroupData* activeSkillGroup() const;
    const ProfessionSkillData* activeSkill() const;
    const ProfessionSkillGroupData* ultimateSkillGroup() const;
    const ProfessionSkillData* ultimateSkill() const;
    std::vector<const ProfessionSkillGroupData*> professionSkillGroups() const;
    std::vector<const ProfessionSkillGroupData*> danSkillGroups() const;

private:
    // buildInfo and skills are pointers, so a caller with no message can pass null. isUnlocked has
    // the opposite sense to m_isLocked: true here corresponds to false in the field.
    void SetData(std::int32_t id, std::int32_t promote, std::int32_t level, bool isUnlocked,
                 std::int64_t levelExp, const message::ProfessionBuildInfo* buildInfo,
                 const google::protobuf::RepeatedPtrField<message::ProfessionSkillInfo>* skills,
                 std::int32_t cups);
    void SetBuild(const message::ProfessionBuildInfo* buildInfo);
    void SetBuildAccessories();
    // Const because the seen mark belongs to the guns and not to this hero's fields.
    void MarkBuildGunsSeen() const;
    void SetModelList();
    void SetSkills(const google::protobuf::RepeatedPtrField<message::ProfessionSkillInfo>* skills);
    // Takes a reference where SetSkills takes a pointer, so a skill list must exist to call it.
    void UpdateSkills(const google::protobuf::RepeatedPtrField<message::ProfessionSkillInfo>& skills);
    std::int64_t GetProfessionTotalExp(std::int32_t level) const;
    std::int32_t ProfessionOwnExpCanLevelUp2Level() const;
    bool IsPrimary(const GunData& gun) const;
    bool IsSecondary(const GunData& gun) const;
    std::vector<const GunData*> Replaceable(bool primary) const;
    // Takes the level as an argument, so rows of other levels can be read without touching
    // m_tableLevel.
    const config::TableProfessionLevel::RowPtr LevelRow(std::int32_t level) const;
    float GetHp() const;
    float GetDefense() const;
    float GetShield() const;
    float GetShieldRecover() const;
    float GetRecharge() const;
    float GetDefenseAvoid() const;
    // All four inputs are floats, so only their order tells them apart.
    float GetProfessionEffectiveHP(float hp, float shield, float avoidRatio, float shieldRecover) const;
    float GetViability(float effHp) const;
    float GetProfessionPower() const;
    float GetTotalPower(float professionPower, float gunPower) const;

    std::int32_t m_id = 0;
    std::int32_t m_level = DEFAULT_LEVEL;
    std::int32_t m_promote = DEFAULT_PROMOTE;
    std::int32_t m_cups = DEFAULT_CUPS;
    std::int64_t m_levelExp = DEFAULT_LEVEL_EXP;
    bool m_isLocked = true;
    config::TableProfessionData::RowPtr m_table;
    config::TableProfessionLevel::RowPtr m_tableLevel;
    ProfessionPromoteData m_promoteData;
    // Elements are stored by value, so refilling or growing the list invalidates pointers to them.
    std::vector<ProfessionModelData> m_modelDataList;
    GoodsDataCollection m_levelUpCost;
    // Weak handles keep this list from prolonging a chip's life. The build stores chip UIDs per
    // slot separately, so the two must be refreshed together or they will disagree about what is
    // equipped.
    std::vector<ChipHandle> m_accessories;
    ProfessionBuildData m_build;
    PropertyCollectionData m_baseProperties;
    PropertySpanCollectionData m_displayPropertySpan;
    // Each group is a separate heap object, so its address survives growth of the vector, but
    // clearing or replacing the entries ends every raw pointer to them.
    std::vector<std::unique_ptr<ProfessionSkillGroupData>> m_skillGroups;
};

}  // namespace kestrow::data
