/*
 * Builds a gun from its table rows and answers questions about its texts, properties, upgrades and
 * carrier. An output ID and a GunInfo message both end in the long SetData, which finds the gun's
 * rows first and then fills the values that depend on them. Previews leave the gun itself
 * unchanged: they pack it into a GunInfo, alter a value and build a second GunData, or swap a part
 * in the copy and recompute it. Items, guns and professions come from services that may be null,
 * and each use checks for that.
 */
#include "data/gun/GunData.h"

#include <algorithm>

#include "app/text/LT.h"
#include "config/constants/CommonConfig.h"
#include "config/constants/FormulaCalculator.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/GoodsFactory.h"
#include "data/gun/GunPartData.h"
#include "engine/Time.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

using Log = framework::LogComponent;
using Calc = config::FormulaCalculator;

// Visits the level rows of a gun's level group in table order until `visit` returns true; the
// guns' questions run this for every gun of a list, so it walks the table without making a list.
template <class Visit>
config::TableGunLevel::RowPtr FindGunLevelOfGroup(const config::TableGunData::RowPtr& gun, Visit visit) {
    // A visitor that returns false throughout turns this into a walk over the whole group with a
    // null result; SetLevel and GetNextStageData collect their values that way. A gun without a
    // data row also gives null, so callers need no check of their own.
    const auto* all = config::TableGunLevel::GetIntAll();
    if (all == nullptr || !gun) {
        return nullptr;
    }
    for (const auto& [key, row] : *all) {
        if (row->gunLevelGroupId == gun->gunLevelGroupId && visit(row)) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

// Without the item service the amount reads 0, the same as owning none.
std::int64_t GunPromoteData::upgradeItemAmount() const {
    const IArsenalItems* items = ArsenalItems();
    return items != nullptr ? items->GetItemAmount(upgradeItemID()) : 0;
}

void GunDecomposeData::SetData(std::int32_t type, std::int32_t promote, std::int32_t level) {
    m_table = config::TableGunDecompose::Get([&](const config::TableGunDecompose& row) {
        return row.gunType == type && row.promote == promote && row.level == level;
    });
    // The old gains go before the row is checked, so a failed lookup leaves an empty collection
    // and not the gains of an earlier level.
    m_gains = GoodsDataCollection();
    if (!m_table) {
        Log::LogException(nullptr, "TableGunDecompose is null with type:{0}  level:{1}  promote:{2}", type,
                          level, promote);
        return;
    }
    m_gains.SetData(m_table->gainsType, m_table->gainsSubType, m_table->gainsAmount);
}

void GunData::SetData(std::int64_t uid, std::int32_t outputID, std::int64_t amount, Extensions extensions) {
    m_outputID = outputID;
    const auto output = config::TableGunOutput::Get(outputID);
    if (!output) {
        // Without an output row the gun ID is unknown, so just the values given by the caller are
        // stored and no gun rows are looked up.
        GoodsData::uid(uid);
        GoodsData::amount(amount);
        GoodsData::extensions(std::move(extensions));
        Log::LogException(nullptr, "Gun UID: {0}, OutputID: {1} is not in TableGunOutput", uid, outputID);
        return;
    }
    // Copied and not moved, because the same list is passed on below as the skill IDs.
    GoodsData::extensions(extensions);
    // An output row brings no exp and no installed parts: exp starts at 0, and nullopt leaves the
    // part lists as they are, while gunPartNumber still sets the slot count.
    SetData(uid, output->gunDataId, output->initLevel, output->initPromote,
            static_cast<GunDurabilityType>(output->gunDurabilityType), output->gunDurabilityValue, amount, 0,
            extensions, std::nullopt, output->gunPartNumber);
}

// A gun from a message counts as amount 1. Skills and parts are passed as lists even when the
// message has none, so an empty field clears what the gun held before.
void GunData::SetData(const message::GunInfo& info) {
    SetData(info.uniqueid(), info.gunid(), info.gunlevel(), info.gunpromotelevel(),
            static_cast<GunDurabilityType>(info.durabilitytype()), info.durabilityvalue(), 1, info.exp(),
            std::vector<std::int32_t>(info.skills().begin(), info.skills().end()),
            std::vector<std::int64_t>(info.parts().begin(), info.parts().end()), info.gunpartslotnum());
}

void GunData::SetData(std::int64_t uid, std::int32_t id, std::int32_t level, std::int32_t promote,
                      GunDurabilityType durability, std::int64_t durabilityValue, std::int64_t amount,
                      std::int32_t exp, const std::optional<std::vector<std::int32_t>>& skillIDs,
                      const std::optional<std::vector<std::int64_t>>& gunPartUIDs,
                      std::int32_t partSlotCount) {
    // Stored before the first lookup, so a gun with missing rows still has its identity. A missing
    // row in one of the three tables below ends the call, and none of the Set steps run.
    GoodsData::uid(uid);
    GoodsData::id(id);
    GoodsData::amount(amount);
    m_tableGun = config::TableGun::Get(id);
    if (!m_tableGun) {
        Log::LogException(nullptr, "Gun {0} is NOT in TableGun", id);
        return;
    }
    m_tableGunData = config::TableGunData::Get(id);
    if (!m_tableGunData) {
        Log::LogException(nullptr, "Gun {0} is NOT in TableGunData", id);
        return;
    }
    m_tableGunType = config::TableGunType::Get(m_tableGunData->gunTypeID);
    if (!m_tableGunType) {
        Log::LogException(nullptr, "Gun {0} Type {1} is NOT in TableGunType", id, m_tableGunData->gunTypeID);
        return;
    }
    // The order matters: SetLevel and SetPromote find the rows that SetStageUpCosts and
    // SetProperties read, and SetParts must run before SetProperties, or the parts' values would
    // be missing from the sum.
    SetDurability(durability, durabilityValue);
    SetLevel(level, exp);
    SetPromote(promote);
    SetModel(promote);
    SetStageUpCosts();
    SetSkills(skillIDs);
    SetParts(partSlotCount, gunPartUIDs);
    SetDecompose(level, promote);
    SetProperties();
    SetSuitableProfession();
    TagCreateTime();
}

void GunData::SetDurability(GunDurabilityType type, std::int64_t value) {
    m_durabilityType = type;
    m_durabilityValue = value;
    // The countdown starts with this call: for a time limit the value is the time left from now,
    // so setting the same value again restarts it.
    m_durabiltyValueTimeStart = engine::Time::timeAsDouble();
}

config::TableGunLevel::RowPtr GunData::LevelRow(std::int32_t level) const {
    return FindGunLevelOfGroup(m_tableGunData, [level](const auto& row) { return row->gunLevel == level; });
}

// Finds the level's row, then walks the group once for the highest level and stage, the highest
// display level of the current stage and the exp still needed to finish that stage.
void GunData::SetLevel(std::int32_t level, std::int32_t exp) {
    m_exp = exp;
    m_tableGunLevel = LevelRow(level);
    if (!m_tableGunLevel) {
        Log::LogException(nullptr, "TableGunLevel is NULL -> LevelGroupID: {0}  level: {1}",
                          m_tableGunData ? m_tableGunData->gunLevelGroupId : 0, level);
    }
    m_maxLevel = 0;
    m_maxStage = 0;
    m_displayMaxLevel = 0;
    // Starts below zero by the exp already gained, and the walk adds upgradeExp for this level and
    // the later ones of the same stage. At level 4 with 30 exp, in a stage whose levels 3, 4 and 5
    // need 100, 120 and 150, the result is -30 + 120 + 150 = 240.
    m_stageNeedExp = -exp;
    // stage() reads m_tableGunLevel, so the row must be set before this line; without a row the
    // stage is 0.
    const std::int32_t currentStage = stage();
    FindGunLevelOfGroup(m_tableGunData, [&](const auto& row) {
        m_maxLevel = std::max(m_maxLevel, row->gunLevel);
        m_maxStage = std::max(m_maxStage, row->gunStage);
        if (row->gunStage == currentStage) {
            m_displayMaxLevel = std::max(m_displayMaxLevel, row->displayLevel);
            if (row->gunLevel >= level) {
                m_stageNeedExp += row->upgradeExp;
            }
        }
        return false;
    });
}

void GunData::SetPromote(std::int32_t promote) {
    const auto row = config::TableGunPromote::Get(
        [&](const config::TableGunPromote& r) { return r.gunDataId == id() && r.promote == promote; });
    if (!row) {
        Log::LogException(nullptr, "TableGunPromote is NULL -> gunID: {0}  promote: {1}", id(), promote);
        // An empty record replaces the old one, so the multipliers of an earlier promote level
        // don't stay behind.
        m_promoteData = GunPromoteData();
        return;
    }
    m_promoteData.SetData(row->id);
}

// The model depends on both gun and promote level; a pair without a row is logged and leaves no
// model row.
void GunData::SetModel(std::int32_t promote) {
    m_tableGunModel = config::TableGunModel::Get(
        [&](const config::TableGunModel& r) { return r.gunID == id() && r.promote == promote; });
    if (!m_tableGunModel) {
        Log::LogException(nullptr, "TableGunModel is NULL -> gunID: {0}  promote: {1}", id(), promote);
    }
}

void GunData::SetStageUpCosts() {
    // Without a level row the cost set earlier stays as it is.
    if (m_tableGunLevel) {
        m_stageUpCost.SetData(m_tableGunLevel->UpgradeCostType, m_tableGunLevel->UpgradeCostId,
                              m_tableGunLevel->UpgradeCost);
    }
}

void GunData::SetSkills(const std::optional<std::vector<std::int32_t>>& skillIDs) {
    // No list means "leave the skills alone", while an empty list goes on and clears them.
    if (!skillIDs) {
        return;
    }
    m_skills.clear();
    for (const std::int32_t skillID : *skillIDs) {
        auto skill = std::make_unique<SkillData>();
        skill->SetData(skillID);
        m_skills.push_back(std::move(skill));
    }
}

void GunData::SetParts(std::int32_t slotCount, const std::optional<std::vector<std::int64_t>>& gunPartUIDs) {
    m_partSlotCount = slotCount;
    // As with the skills, nullopt keeps the current parts and an empty list removes them; the slot
    // count is updated in both cases.
    if (!gunPartUIDs) {
        return;
    }
    m_partUIDs = *gunPartUIDs;
    m_parts.clear();
    m_previewParts.clear();
    // The store is asked for only when there are parts to find. If it is null, each part is logged
    // as missing and skipped.
    const IGunStore* store = m_partUIDs.empty() ? nullptr : GunStore();
    for (const std::int64_t partUID : m_partUIDs) {
        std::shared_ptr<GunPartData> part = store != nullptr ? store->GetGunPartData(partUID) : nullptr;
        if (!part) {
            Log::LogException(nullptr, "GunPart is null with uid: {0}", partUID);
            continue;
        }
        m_parts.push_back(part);
    }
}

void GunData::SetDecompose(std::int32_t level, std::int32_t promote) {
    // A special gun gets no decompose lookup, so no missing row is logged for it.
    if (!isSpecial()) {
        m_decomposeData.SetData(typeID(), promote, level);
    }
}

// The level's value times the promote multiplier: 200 attack with a multiplier of 1.5 gives 300.
// If either row is missing the result is 0. The next three methods follow the same pattern.
float GunData::BaseAttack() const {
    const auto& promote = m_promoteData.table();
    return m_tableGunLevel && promote ? m_tableGunLevel->attack * promote->mulAttack : 0.0f;
}
float GunData::BaseHitValue() const {
    const auto& promote = m_promoteData.table();
    return m_tableGunLevel && promote ? m_tableGunLevel->hit * promote->mulHit : 0.0f;
}
float GunData::BaseCritValue() const {
    const auto& promote = m_promoteData.table();
    return m_tableGunLevel && promote ? m_tableGunLevel->crit * promote->mulCrit : 0.0f;
}
float GunData::BaseCritDamageValue() const {
    const auto& promote = m_promoteData.table();
    return m_tableGunLevel && promote ? m_tableGunLevel->critDamage * promote->mulCritDamage : 0.0f;
}
// From here to BaseAccuracy the values come from the gun's own rows alone, so level and promote
// don't change them; upgrades show in the four values above.
float GunData::BaseReload() const {
    const auto& d = m_tableGunData;
    return d ? Calc::GetGunReloadSpeed(static_cast<float>(d->loadBulletNumOnce), d->rechargeCd,
                                       static_cast<float>(d->magazineCapacity))
             : 0.0f;
}
float GunData::BaseFireRange() const {
    return m_tableGunData ? m_tableGunData->maxAimLength : 0.0f;
}
float GunData::BaseFireRate() const {
    return m_tableGunData ? m_tableGunData->fireRate : 0.0f;
}
float GunData::BaseMagazine() const {
    return m_tableGunData ? static_cast<float>(m_tableGunData->magazineCapacity) : 0.0f;
}
float GunData::BaseOneShotBullets() const {
    return m_tableGunData ? static_cast<float>(m_tableGunData->oneShotBulletNumber) : 0.0f;
}
float GunData::BaseStability() const {
    const auto& g = m_tableGun;
    return g ? Calc::GetGunStability(g->recoilUp, g->recoilLeft, g->recoilRight, g->recoilDec,
                                     static_cast<float>(g->recoilChangeBullet), g->recoilUpSecond,
                                     g->recoilLeftSecond, g->recoilRightSecond, g->recoilDecSecond)
             : 0.0f;
}
float GunData::BaseAccuracy() const {
    const auto& g = m_tableGun;
    return g ? Calc::GetGunAccurary(g->accuracyMinNormal, g->accuracyMaxNormal, g->accuracyMinSight,
                                    g->accuracyMaxSight, g->recoilForceNormal, g->recoilDampingNormal,
                                    g->recoilForceSight, g->recoilDampingSight)
             : 0.0f;
}

// Works out the base values, adds the parts and picks the properties to display. It clears its
// three collections first, so it can run again after m_parts changes, as the part previews do.
void GunData::SetProperties() {
    struct Base {
        PropertyType type;
        float (GunData::*value)() const;
    };
    // Pairs each property type with the method that computes it. A type left out of this table
    // gets no base value, though a part may still bring one.
    static constexpr Base kBase[] = {
        {PropertyType::Attack, &GunData::BaseAttack},
        {PropertyType::HitValue, &GunData::BaseHitValue},
        {PropertyType::CritValue, &GunData::BaseCritValue},
        {PropertyType::CritDamageValue, &GunData::BaseCritDamageValue},
        {PropertyType::Reload, &GunData::BaseReload},
        {PropertyType::FireRange, &GunData::BaseFireRange},
        {PropertyType::FireRate, &GunData::BaseFireRate},
        {PropertyType::Magazine, &GunData::BaseMagazine},
        {PropertyType::OneShotBullets, &GunData::BaseOneShotBullets},
        {PropertyType::Stability, &GunData::BaseStability},
        {PropertyType::Accuracy, &GunData::BaseAccuracy},
    };
    m_baseProperty.Clear();
    for (const Base& base : kBase) {
        m_baseProperty.Add(base.type, (this->*base.value)());
    }
    m_property.Clear();
    // The total starts from the base values, which stay in m_baseProperty without the parts'
    // share.
    m_property.Add(m_baseProperty);
    for (const auto& handle : m_parts) {
        // The gun holds its parts by handles that don't keep them alive; a part that is gone is
        // left out of the sum.
        if (const auto part = handle.lock()) {
            m_property.Add(part->property());
        }
    }
    // Runs once, after the base and all parts are added and before the display values are read
    // from the result.
    m_property.Calculate();
    m_displayProperty.Clear();
    if (m_tableGunData) {
        // The gun's row sets which properties are shown and in what order; a listed type that the
        // total doesn't hold is skipped.
        for (const std::int32_t type : m_tableGunData->displayProperties) {
            if (const PropertyData* shown = m_property.Get(type)) {
                m_displayProperty.Add(*shown);
            }
        }
    }
}

void GunData::SetSuitableProfession() {
    m_canUseProfessions.clear();
    if (!m_tableGunData) {
        return;
    }
    // Professions that carry the gun as primary come first, then those that carry it as second,
    // each listed once: {1, 2} and {2, 3} give 1, 2, 3.
    for (const auto* list :
         {&m_tableGunData->forProfessionAsPrimary, &m_tableGunData->forProfessionAsSecond}) {
        for (const std::int32_t profession : *list) {
            if (std::find(m_canUseProfessions.begin(), m_canUseProfessions.end(), profession) ==
                m_canUseProfessions.end()) {
                m_canUseProfessions.push_back(profession);
            }
        }
    }
}

std::string GunData::name() const {
    return m_tableGunData ? app::LT::GetText(m_tableGunData->nameId) : std::string();
}
std::string GunData::description() const {
    return m_tableGunData ? app::LT::GetText(m_tableGunData->descriptionID) : std::string();
}
std::string GunData::image() const {
    return m_tableGunData ? m_tableGunData->image : std::string();
}
std::string GunData::icon() const {
    return m_tableGunData ? m_tableGunData->icon : std::string();
}
// Read back from the row and not from the requested level, so a level without a row reads 0.
// stage() works the same way.
std::int32_t GunData::level() const {
    return m_tableGunLevel ? m_tableGunLevel->gunLevel : 0;
}
std::int32_t GunData::stage() const {
    return m_tableGunLevel ? m_tableGunLevel->gunStage : 0;
}
// The promote level serves as the quality, and the promote previews count up from it.
std::int32_t GunData::quality() const {
    return m_promoteData.table() ? m_promoteData.table()->promote : 0;
}
std::string GunData::typeName() const {
    return m_tableGunType ? app::LT::GetText(m_tableGunType->nameID) : std::string();
}

float GunData::durabilityTime() const {
    if (m_durabilityType != GunDurabilityType::TIME_LIMIT) {
        return 0.0f;
    }
    // The value is in milliseconds and the engine time in seconds. A value of 5000 set at time 100
    // gives 3.0 at time 102, and the result goes negative once the limit has passed.
    return static_cast<float>(m_durabiltyValueTimeStart + static_cast<double>(m_durabilityValue) * 0.001 -
                              engine::Time::timeAsDouble());
}

bool GunData::isOverdue() const {
    // A use limit is overdue at 0 uses left and still valid at 1; a time limit is overdue from the
    // moment the remaining time reaches 0. A gun without a limit is never overdue.
    switch (m_durabilityType) {
        case GunDurabilityType::USE_FREQUENCY_LIMIT:
            return m_durabilityValue < 1;
        case GunDurabilityType::TIME_LIMIT:
            return durabilityTime() <= 0.0f;
        case GunDurabilityType::DURABILITY_NONE:
            break;
    }
    return false;
}

// Looks just for the next level number in the group, so a gap in the numbers counts as the maximum
// even if higher rows follow. A gun without a data row is also at its maximum.
bool GunData::isLevelMax() const {
    return LevelRow(level() + 1) == nullptr;
}

// Asks for the next stage number, whatever the level: a gun can be at its last stage and still
// have levels to gain.
bool GunData::isStageMax() const {
    const std::int32_t next = stage() + 1;
    return FindGunLevelOfGroup(m_tableGunData, [next](const auto& row) { return row->gunStage == next; }) ==
           nullptr;
}

std::int32_t GunData::stageUpCostGunCount() const {
    const std::int32_t current = stage();
    const auto& counts = config::CommonConfig::gunStageUpgradeNum();
    // Stages count from 1 and the list from 0, so stage 1 reads entry 0. The test for less than 1
    // comes first, which keeps a negative number out of the unsigned cast. Stages outside the list
    // cost no guns.
    if (current < 1 || static_cast<std::size_t>(current) > counts.size()) {
        return 0;
    }
    return counts[static_cast<std::size_t>(current - 1)];
}

bool GunData::isPrim() const {
    const IProfessionStore* store = ProfessionStore();
    return store != nullptr && store->HoldsAsPrimary(uid());
}

bool GunData::isSnd() const {
    const IProfessionStore* store = ProfessionStore();
    return store != nullptr && store->HoldsAsSecondary(uid());
}

// Asks the store on each call and keeps nothing, so the answer follows a change of equipment.
// Without a store the default carrier info is returned.
GunCarrierInfo GunData::carrier() const {
    const IProfessionStore* store = ProfessionStore();
    return store != nullptr ? store->EquippedWith(uid()) : GunCarrierInfo{};
}

const ProfessionData* GunData::equipedProfession() const {
    return carrier().profession;
}

std::int32_t GunData::equipedProfessionID() const {
    return carrier().id;
}

// True when the exp for the next level is full and that level belongs to a higher stage. If stage
// 2 starts at level 11, a gun with full exp needs a stage-up at level 10 but not at level 9.
bool GunData::needStageUp() const {
    // The maximum is checked first, because GetNextLevelData would then return a plain copy and
    // not a higher level.
    if (isLevelMax() || m_exp < upgradeExp()) {
        return false;
    }
    return GetNextLevelData()->stage() > stage();
}

bool GunData::canLevelUp() const {
    // A gun waiting for its stage-up can't take exp by cards until the stage-up is done.
    if (needStageUp() || isLevelMax()) {
        return false;
    }
    float cardExp = 0.0f;
    if (const IArsenalItems* items = ArsenalItems()) {
        for (const GunExpCard& card : items->GetGunExpCards()) {
            cardExp += card.value * static_cast<float>(card.amount);
        }
    }
    // All owned cards together must cover the exp still missing: three cards of 50 give 150,
    // enough for a level of 200 with 60 gained, where 140 are missing. Without the item service
    // the cards count as 0.
    return cardExp >= static_cast<float>(upgradeExp() - m_exp);
}

// Needs three things: a carrier, if there is one, whose level reaches the next level's
// carryingLevel, a pending stage-up, and enough spare guns to pay for it.
bool GunData::canStageUp() const {
    if (const GunCarrierInfo held = carrier(); held.profession != nullptr) {
        if (held.level < GetNextLevelData()->carryingLevel()) {
            return false;
        }
    }
    if (!needStageUp()) {
        return false;
    }
    const IGunStore* store = GunStore();
    if (store == nullptr) {
        return false;
    }
    std::int32_t spare = 0;
    for (const GunData* gun : store->GetList()) {
        // A spare gun has the same stage, is not equipped and is not this gun; its gun ID doesn't
        // matter. The comparison is by pointer, so it excludes the very object held by the store.
        if (gun != this && !gun->isEquiped() && gun->stage() == stage()) {
            ++spare;
        }
    }
    return spare >= stageUpCostGunCount();
}

// The ratios and the power read m_property, so they include the parts, and in a preview they
// follow its altered level or part.
float GunData::GetHitRatio() const {
    return Calc::GetGunHitRatio(level(), m_property.GetValue(PropertyType::HitValue));
}
float GunData::GetCritRatio() const {
    return Calc::GetGunCritRatio(level(), m_property.GetValue(PropertyType::CritValue));
}
float GunData::GetCritDamageRatio() const {
    return Calc::GetGunCritDamageRatio(level(), m_property.GetValue(PropertyType::CritDamageValue));
}
float GunData::GetPower() const {
    return Calc::GetGunPower(GetCritRatio(), GetCritDamageRatio(), m_property.GetValue(PropertyType::Attack),
                             GetHitRatio(), m_property.GetValue(PropertyType::FireRate), typeRatio(),
                             m_property.GetValue(PropertyType::OneShotBullets));
}

// Writes the state that Clone rebuilds a gun from. Durability and slot count are not written, so a
// copy takes the message's defaults for them.
message::GunInfo GunData::PackInfo() const {
    message::GunInfo info;
    info.set_uniqueid(uid());
    info.set_gunid(id());
    info.set_gunlevel(level());
    info.set_gunpromotelevel(quality());
    info.set_exp(m_exp);
    // The UIDs are packed, not the part objects, so a copy looks its parts up in the store again.
    for (const std::int64_t part : m_partUIDs) {
        info.add_parts(part);
    }
    if (extensions()) {
        for (const std::int32_t skill : *extensions()) {
            info.add_skills(skill);
        }
    }
    return info;
}

// Without a message the gun's own packed state is used. The copy runs through the full SetData, so
// its rows and properties are computed anew.
std::shared_ptr<GunData> GunData::Clone(const message::GunInfo* info) const {
    auto copy = GoodsFactory::Empty<GunData>();
    copy->SetData(info != nullptr ? *info : PackInfo());
    return copy;
}

// At the maximum the result is an unchanged copy, so callers can use it without a null check.
// Otherwise the next level starts with 0 exp.
std::shared_ptr<GunData> GunData::GetNextLevelData() const {
    if (isLevelMax()) {
        return Clone();
    }
    message::GunInfo info = PackInfo();
    info.set_gunlevel(level() + 1);
    info.set_exp(0);
    return Clone(&info);
}

// Shows the gun at the top level of the next stage, not at its first: if stage 2 covers levels 11
// to 20, the copy has level 20. At the last stage it is an unchanged copy.
std::shared_ptr<GunData> GunData::GetNextStageData() const {
    config::TableGunLevel::RowPtr top;
    FindGunLevelOfGroup(m_tableGunData, [&](const auto& row) {
        if (row->gunStage == stage() + 1 && (!top || row->gunLevel > top->gunLevel)) {
            top = row;
        }
        return false;
    });
    if (!top) {
        return Clone();
    }
    message::GunInfo info = PackInfo();
    info.set_gunlevel(top->gunLevel);
    info.set_exp(0);
    return Clone(&info);
}

std::shared_ptr<GunData> GunData::GetNextPromoteData() const {
    const std::int32_t next = quality() + 1;
    const auto row = config::TableGunPromote::Get(
        [&](const config::TableGunPromote& r) { return r.gunDataId == id() && r.promote == next; });
    // The row is checked before packing, so at the last promote level the caller gets an unchanged
    // copy and no missing row is logged.
    if (!row) {
        return Clone();
    }
    message::GunInfo info = PackInfo();
    info.set_gunpromotelevel(next);
    return Clone(&info);
}

// Returns a copy in which one part is a level higher. An unknown UID, a part that is gone or one
// at its maximum gives the plain copy.
std::shared_ptr<GunData> GunData::GetPartNextLevelData(std::int64_t partUID) const {
    auto copy = Clone();
    const auto at = std::find(m_partUIDs.begin(), m_partUIDs.end(), partUID);
    const auto index = static_cast<std::size_t>(at - m_partUIDs.begin());
    if (at == m_partUIDs.end() || index >= copy->m_parts.size()) {
        return copy;
    }
    const auto part = copy->m_parts[index].lock();
    if (!part || part->isLevelMax()) {
        return copy;
    }
    auto next = part->GetNextLevelData();
    copy->m_parts[index] = next;
    // The handle in m_parts doesn't keep the new part alive and the store doesn't hold it, so the
    // copy keeps it in m_previewParts.
    copy->m_previewParts.push_back(std::move(next));
    // Clone computed the properties with the old part, so they are worked out again after the
    // swap.
    copy->SetProperties();
    return copy;
}

std::shared_ptr<GunData> GunData::GetPartInstallData(const std::shared_ptr<GunPartData>& part) const {
    // Asked of this gun and not of the copy, because PackInfo doesn't carry the slot count over.
    const bool full = isPartSlotFull();
    auto copy = Clone();
    if (!full && part) {
        // The part joins the copy's handles but not its UID list, so packing the copy would leave
        // this part out.
        copy->m_parts.push_back(part);
        copy->m_previewParts.push_back(part);
        copy->SetProperties();
    }
    return copy;
}

// The four spans subtract this gun's displayed values from those of a temporary preview. When
// there is nothing to upgrade or install, the preview is a plain copy.
PropertySpanCollectionData GunData::levelUpPropertySpan() const {
    return GetNextLevelData()->displayProperty() - m_displayProperty;
}
PropertySpanCollectionData GunData::stageUpPropertySpan() const {
    return GetNextStageData()->displayProperty() - m_displayProperty;
}
PropertySpanCollectionData GunData::GetPartNextLevelPropertySpan(std::int64_t partUID) const {
    return GetPartNextLevelData(partUID)->displayProperty() - m_displayProperty;
}
PropertySpanCollectionData GunData::GetPartInstallSpanData(const std::shared_ptr<GunPartData>& part) const {
    return GetPartInstallData(part)->displayProperty() - m_displayProperty;
}

}  // namespace kestrow::data
