/*
 * Holds one profession: its table rows, level, promotion, equipped guns and chips, skill groups,
 * and the stats and fighting power derived from them. The long SetData() stores the id first,
 * because the later lookups use it, then runs promotion, level, build, skills and models in turn.
 * SetProperties() is the shared recompute step, reached from SetPromote(), SetLevel() and
 * SetBuildAccessories(), so a change to a stat's inputs has to end there. Guns and chips are
 * fetched from their stores by unique id. At the end, IProfessionStore finds the profession
 * carrying a gun by scanning its professions.
 */
#include "data/profession/ProfessionData.h"

#include <algorithm>

#include "app/text/LT.h"
#include "config/constants/FormulaConfig.h"
#include "data/base/MissingService.h"
#include "data/gun/GunData.h"
#include "framework/log/LogComponent.h"
#include "scripting/PatchSlot.h"

namespace kestrow::data {
namespace {

using Log = framework::LogComponent;
using FC = config::FormulaConfig;

// A fighting-power quotient; a zero denominator (a table without its coefficients, a defence
// that cancels the level term) gives 0 and is reported once instead of an infinity or NaN.
float Quotient(float numerator, float denominator, std::string_view what) {
    if (denominator == 0.0f) {
        ReportOnce(what, std::string("Profession power: zero denominator in ") + std::string(what) +
                             ", answering 0");
        return 0.0f;
    }
    return numerator / denominator;
}

// Scans the whole table and returns the matching rows in the order GetIntAll() iterates them, or
// nothing when the table is not there. The shared pointers keep the rows alive for as long as the
// caller holds the result.
template <class Row>
std::vector<std::shared_ptr<const Row>> RowsWhere(auto predicate) {
    std::vector<std::shared_ptr<const Row>> rows;
    if (const auto* all = Row::GetIntAll()) {
        for (const auto& [key, row] : *all) {
            if (predicate(*row)) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

bool Holds(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// ---- companions ----

std::string ProfessionPromoteData::name() const {
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}

std::string ProfessionPromoteData::description() const {
    return m_table ? app::LT::GetText(m_table->detailInfo) : std::string();
}

// The row is matched by profession and promotion step together. A failed lookup also drops the
// earlier row, after which the name and description are empty and the promoted stats such as
// GetHp() read 0.
void ProfessionPromoteData::SetData(std::int32_t professionID, std::int32_t promote) {
    m_table = config::TableProfessionPromote::Get([&](const config::TableProfessionPromote& row) {
        return row.promote == promote && row.professionId == professionID;
    });
    if (!m_table) {
        Log::LogException(nullptr, "TableProfessionPromote is null professionID:{0} , prmote:{1}",
                          professionID, promote);
    }
}

// Replaces the whole build: both maps are emptied first, so a skill or chip absent from the
// message is gone afterwards. If two entries name the same slot or skill group, the later one
// stays.
void ProfessionBuildData::SetData(const message::ProfessionBuildInfo& info) {
    m_primaryGunUID = info.primarygununiqueid();
    m_secondaryGunUID = info.secondgununiqueid();
    m_skills.clear();
    for (const auto& skill : info.professionchooseskillinfo()) {
        m_skills[skill.professionskillid()] = skill.chooseskillid();
    }
    m_accessories.clear();
    for (const auto& chip : info.accessories()) {
        m_accessories[chip.indexofprofessionslots()] = chip.uniqueid();
    }
}

// Applies one change, and `type` decides which of the arguments are read: for ACCESSORY only the
// chip slot and chip id matter, and with isRemove only the slot. A removed gun is stored as id 0,
// which primaryGunData() and secondaryGunData() take as an empty hand.
void ProfessionBuildData::UpdateData(ProfessionBuildType type, bool isRemove, std::int64_t gunUID,
                                     std::int32_t skillGroup, std::int32_t skillID, std::int32_t chipSlot,
                                     std::int64_t chipUID) {
    switch (type) {
        case ProfessionBuildType::PRIM_GUN:
            m_primaryGunUID = isRemove ? 0 : gunUID;
            break;
        case ProfessionBuildType::SND_GUN:
            m_secondaryGunUID = isRemove ? 0 : gunUID;
            break;
        case ProfessionBuildType::ACCESSORY:
            if (isRemove) {
                // Erased rather than set to 0, because SetBuildAccessories() looks up every entry
                // left in the map.
                m_accessories.erase(chipSlot);
            } else {
                m_accessories[chipSlot] = chipUID;
            }
            break;
        case ProfessionBuildType::SKILL:
            if (isRemove) {
                m_skills.erase(skillGroup);
            } else {
                m_skills[skillGroup] = skillID;
            }
            break;
    }
}

// Returns 0 when no skill has been chosen for the group.
std::int32_t ProfessionBuildData::GetSelectedSkillID(std::int32_t groupID) const {
    const auto it = m_skills.find(groupID);
    return it != m_skills.end() ? it->second : 0;
}

// Returns 0 for an empty slot, which GetAccessoryBySlot() turns into null without asking the
// store.
std::int64_t ProfessionBuildData::GetAccessotyUID(std::int32_t slotIndex) const {
    const auto it = m_accessories.find(slotIndex);
    return it != m_accessories.end() ? it->second : 0;
}

// ---- the profession ----

ProfessionData::ProfessionData() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionData);
}

std::string ProfessionData::name() const {
    KESTROW_PATCHABLE(ProfessionData, name);
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}

std::string ProfessionData::description() const {
    KESTROW_PATCHABLE(ProfessionData, description);
    return m_table ? app::LT::GetText(m_table->descriptionID) : std::string();
}

std::string ProfessionData::image() const {
    KESTROW_PATCHABLE(ProfessionData, image);
    return m_table ? m_table->image : std::string();
}

std::string ProfessionData::icon() const {
    KESTROW_PATCHABLE(ProfessionData, icon);
    return m_table ? m_table->icon : std::string();
}

std::string ProfessionData::imageSmall() const {
    KESTROW_PATCHABLE(ProfessionData, imageSmall);
    return m_table ? m_table->imageSmall : std::string();
}

std::string ProfessionData::unlockDescription() const {
    KESTROW_PATCHABLE(ProfessionData, unlockDescription);
    return m_table ? app::LT::GetText(m_table->unlockDescriptionID) : std::string();
}

std::string ProfessionData::promoteName() const {
    KESTROW_PATCHABLE(ProfessionData, promoteName);
    return m_promoteData.name();
}

// Sets up a profession the player does not own yet: locked, at the default promotion and level,
// with no build and no skill records. The skill groups are still created from the table, so they
// can be shown.
void ProfessionData::SetDataDefault(std::int32_t id) {
    KESTROW_PATCHABLE(ProfessionData, SetDataDefault, id);
    SetData(id, DEFAULT_PROMOTE, DEFAULT_LEVEL, false, DEFAULT_LEVEL_EXP, nullptr, nullptr, DEFAULT_CUPS);
}

// A profession that comes in a server message counts as unlocked. When the message has no build,
// null is passed on and SetBuild() leaves the present build alone.
void ProfessionData::SetData(const message::ProfessionInfo& info) {
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionData,
        static_cast<void (ProfessionData::*)(const message::ProfessionInfo&)>(&ProfessionData::SetData),
        "SetData", info);
    SetData(info.professionid(), info.promote(), info.professionlevel(), true, info.exp_value(),
            info.has_professionbuildinfo() ? &info.professionbuildinfo() : nullptr,
            &info.professionskillinfo(), info.cups());
}

void ProfessionData::SetData(std::int32_t promoteID, std::int32_t levelID) {
    // &ProfessionData::SetData alone would be ambiguous among the overloads, so the cast picks
    // this one, and "SetDataBattle" names it apart from the message overload.
    KESTROW_PATCHABLE_OVERLOAD(
        ProfessionData,
        static_cast<void (ProfessionData::*)(std::int32_t, std::int32_t)>(&ProfessionData::SetData),
        "SetDataBattle", promoteID, levelID);
    // Both arguments are row ids, not a promotion step and a level number. The rows are resolved
    // before anything is stored, so a missing one leaves the object as it was; the step and number
    // found in them go to the long SetData().
    const auto promoteRow = config::TableProfessionPromote::Get(promoteID);
    if (!promoteRow) {
        Log::LogException(nullptr, "TableProfessionPromote is null promoteID:{0}", promoteID);
        return;
    }
    const auto levelRow = config::TableProfessionLevel::Get(levelID);
    if (!levelRow) {
        Log::LogException(nullptr, "TableProfessionLevel is null levelID:{0}", levelID);
        return;
    }
    SetData(promoteRow->professionId, promoteRow->promote, levelRow->level, false, 0, nullptr, nullptr, 0);
}

void ProfessionData::SetData(std::int32_t id, std::int32_t promote, std::int32_t level, bool isUnlocked,
                             std::int64_t levelExp, const message::ProfessionBuildInfo* buildInfo,
                             const google::protobuf::RepeatedPtrField<message::ProfessionSkillInfo>* skills,
                             std::int32_t cups) {
    // Set before the calls below, since the promotion, level, skill and model lookups all filter
    // by m_id.
    m_id = id;
    m_isLocked = !isUnlocked;
    m_levelExp = levelExp;
    m_cups = cups;
    m_table = config::TableProfessionData::Get(id);
    if (!m_table) {
        Log::LogException(nullptr, "TableProfessionData is null id:{0}", id);
        return;
    }
    // Promotion goes before level so that SetLevel() already finds the new multipliers when it
    // computes the stats. The build follows, because its chips are applied on top of those stats.
    SetPromote(promote);
    SetLevel(level);
    SetBuild(buildInfo);
    SetSkills(skills);
    SetModelList();
}

// On the first fill there is no level row yet, so the stats wait for SetLevel(). Later calls, such
// as the one from GetNextPromoteData(), recompute them straight away.
void ProfessionData::SetPromote(std::int32_t promote) {
    KESTROW_PATCHABLE(ProfessionData, SetPromote, promote);
    m_promote = promote;
    m_promoteData.SetData(m_id, promote);
    // The multipliers change the base values: a promotion preview has to show them.
    if (m_tableLevel) {
        SetProperties();
    }
}

// Looks up the row by m_id and level, then refreshes the upgrade cost and the stats. If the
// profession has no such level, the error is logged and neither is recomputed.
void ProfessionData::SetLevel(std::int32_t level) {
    KESTROW_PATCHABLE(ProfessionData, SetLevel, level);
    m_level = level;
    m_tableLevel = LevelRow(level);
    if (!m_tableLevel) {
        Log::LogException(nullptr, "TableProfessionLevel is null professionID:{0} , level:{1}", m_id, level);
        return;
    }
    m_levelUpCost.SetData(m_tableLevel->upgradeCostType, m_tableLevel->upgradeCostId,
                          m_tableLevel->upgradeCost);
    SetProperties();
}

// Null means "no build given", not "empty build": the guns and chips already held stay.
void ProfessionData::SetBuild(const message::ProfessionBuildInfo* buildInfo) {
    if (buildInfo == nullptr) {
        return;
    }
    m_build.SetData(*buildInfo);
    MarkBuildGunsSeen();
    SetBuildAccessories();
}

// Edits the local build without a server message. Chips and stats are rebuilt whatever the type,
// so callers need no further refresh after it.
void ProfessionData::UpdateBuild(ProfessionBuildType type, bool isRemove, std::int64_t gunUID,
                                 std::int32_t skillGroup, std::int32_t skillID, std::int32_t chipSlot,
                                 std::int64_t chipUID) {
    KESTROW_PATCHABLE(ProfessionData, UpdateBuild, type, isRemove, gunUID, skillGroup, skillID, chipSlot,
                      chipUID);
    m_build.UpdateData(type, isRemove, gunUID, skillGroup, skillID, chipSlot, chipUID);
    MarkBuildGunsSeen();
    SetBuildAccessories();
}

// A gun put in a build has been seen: it loses its new badge.
void ProfessionData::MarkBuildGunsSeen() const {
    for (const GunData* gun : {primaryGunData(), secondaryGunData()}) {
        if (gun != nullptr) {
            gun->stateTag(GoodsData::StateTag::NotNew);
        }
    }
}

void ProfessionData::SetBuildAccessories() {
    m_accessories.clear();
    // The store is asked for only when there is a chip to look up, so a profession without chips
    // does not need one.
    const IProfessionStore* store = m_build.accessories().empty() ? nullptr : ProfessionStore();
    for (const auto& [slot, uid] : m_build.accessories()) {
        ChipPtr chip = store != nullptr ? store->GetAccessoryData(uid) : nullptr;
        // A chip the store does not know is logged and left out, so m_accessories can be shorter
        // than the build's map and its positions are not slot numbers. Use GetAccessoryBySlot() to
        // find a chip by slot.
        if (!chip) {
            Log::LogException(nullptr,
                              "Profession {0} Equiped an Accessory is Null with slot {1} and uid {2}.", m_id,
                              slot, uid);
            continue;
        }
        m_accessories.push_back(chip);
    }
    // Runs for an empty chip list too; otherwise the bonus of a chip just removed would stay in
    // the displayed stats.
    SetProperties();
}

// Makes one entry for each model row of this profession. modelData() returns the first, so the
// table's iteration order decides which model that is.
void ProfessionData::SetModelList() {
    m_modelDataList.clear();
    for (const auto& row :
         RowsWhere<config::TableProfessionModel>([&](const auto& r) { return r.professionID == m_id; })) {
        m_modelDataList.emplace_back().SetData(row->id);
    }
}

void ProfessionData::SetProperties() {
    KESTROW_PATCHABLE(ProfessionData, SetProperties);
    m_baseProperties.Clear();
    m_baseProperties.Add(PropertyType::Hp, GetHp());
    m_baseProperties.Add(PropertyType::Defense, GetDefense());
    m_baseProperties.Add(PropertyType::Recharge, GetRecharge());

    PropertyCollectionData chips;
    for (const ChipHandle& handle : m_accessories) {
        // The handles do not keep chips alive, so a chip that no longer exists is skipped and adds
        // no bonus.
        if (const ChipPtr chip = handle.lock()) {
            chips.Add(chip->properties());
        }
    }
    struct Pair {
        PropertyType flat;
        PropertyType percent;
    };
    // Only these stats reach the display. A further one needs a pair here as well as a base value
    // added above; chip properties outside the pairs are summed but not shown.
    static constexpr Pair kPairs[] = {{PropertyType::Hp, PropertyType::Hp_Percent},
                                      {PropertyType::Defense, PropertyType::Defense_Percent},
                                      {PropertyType::Recharge, PropertyType::Recharge_Percent}};
    PropertyCollectionData withChips;
    for (const Pair& pair : kPairs) {
        withChips.Add(pair.flat,
                      m_baseProperties.GetValue(pair.flat) * (1.0f + chips.GetValue(pair.percent)) +
                          chips.GetValue(pair.flat));
    }
    m_displayPropertySpan = PropertySpanCollectionData::Generate(m_baseProperties, withChips);
}

// Adds to the experience within the current level and does not raise the level, even past
// nextLevelExp().
void ProfessionData::AddExp(std::int64_t exp) {
    KESTROW_PATCHABLE(ProfessionData, AddExp, exp);
    m_levelExp += exp;
}

void ProfessionData::DecreaseExp(std::int64_t exp) {
    KESTROW_PATCHABLE(ProfessionData, DecreaseExp, exp);
    // Stops at 0: taking 50 from 30 leaves 0, and no level is lost.
    m_levelExp = std::max<std::int64_t>(0, m_levelExp - exp);
}

// Copies by writing the fields into a message and reading it back through SetData(), so the copy
// looks up its own rows, chips, skill groups and models and shares no containers with this object.
// Because it takes the message path, the copy counts as unlocked.
std::unique_ptr<ProfessionData> ProfessionData::Clone() const {
    KESTROW_PATCHABLE(ProfessionData, Clone);
    message::ProfessionInfo info;
    info.set_professionid(m_id);
    info.set_professionlevel(m_level);
    info.set_exp_value(m_levelExp);
    info.set_promote(m_promote);
    auto* build = info.mutable_professionbuildinfo();
    build->set_primarygununiqueid(m_build.primaryGunUID());
    build->set_secondgununiqueid(m_build.secondaryGunUID());
    for (const auto& [slot, uid] : m_build.accessories()) {
        auto* chip = build->add_accessories();
        chip->set_indexofprofessionslots(slot);
        chip->set_uniqueid(uid);
    }
    // Copied as pairs of group and chosen skill, the same shape ProfessionBuildData::SetData()
    // reads back into its map.
    for (const auto& [group, skill] : m_build.skills()) {
        auto* chosen = build->add_professionchooseskillinfo();
        chosen->set_professionskillid(group);
        chosen->set_chooseskillid(skill);
    }
    auto copy = std::make_unique<ProfessionData>();
    copy->SetDataDefault(m_id);
    copy->SetData(info);
    return copy;
}

// Preview of the next level; this object does not change. Check isLevelMax() first: above the top
// level there is no row, so an error is logged and the copy's tableLevel() is null.
std::unique_ptr<ProfessionData> ProfessionData::GetNextLevelData() const {
    KESTROW_PATCHABLE(ProfessionData, GetNextLevelData);
    auto copy = Clone();
    copy->SetLevel(m_level + 1);
    return copy;
}

// Preview of the next promotion at the same level. The copy already has its level row, so
// SetPromote() recomputes the stats with the new multipliers.
std::unique_ptr<ProfessionData> ProfessionData::GetNextPromoteData() const {
    KESTROW_PATCHABLE(ProfessionData, GetNextPromoteData);
    auto copy = Clone();
    copy->SetPromote(m_promote + 1);
    return copy;
}

std::int32_t ProfessionData::id() const {
    KESTROW_PATCHABLE(ProfessionData, id);
    return m_id;
}
std::int32_t ProfessionData::level() const {
    KESTROW_PATCHABLE(ProfessionData, level);
    return m_level;
}
std::int32_t ProfessionData::promote() const {
    KESTROW_PATCHABLE(ProfessionData, promote);
    return m_promote;
}
std::int32_t ProfessionData::cups() const {
    KESTROW_PATCHABLE(ProfessionData, cups);
    return m_cups;
}
std::int64_t ProfessionData::levelExp() const {
    KESTROW_PATCHABLE(ProfessionData, levelExp);
    return m_levelExp;
}
bool ProfessionData::isLocked() const {
    KESTROW_PATCHABLE(ProfessionData, isLocked);
    return m_isLocked;
}
const config::TableProfessionData::RowPtr& ProfessionData::table() const {
    KESTROW_PATCHABLE(ProfessionData, table);
    return m_table;
}
const config::TableProfessionLevel::RowPtr& ProfessionData::tableLevel() const {
    KESTROW_PATCHABLE(ProfessionData, tableLevel);
    return m_tableLevel;
}
const ProfessionPromoteData& ProfessionData::promoteData() const {
    KESTROW_PATCHABLE(ProfessionData, promoteData);
    return m_promoteData;
}
const std::vector<ProfessionModelData>& ProfessionData::modelDataList() const {
    KESTROW_PATCHABLE(ProfessionData, modelDataList);
    return m_modelDataList;
}
const GoodsDataCollection& ProfessionData::levelUpCost() const {
    KESTROW_PATCHABLE(ProfessionData, levelUpCost);
    return m_levelUpCost;
}
const std::vector<ChipHandle>& ProfessionData::accessories() const {
    KESTROW_PATCHABLE(ProfessionData, accessories);
    return m_accessories;
}
const ProfessionBuildData& ProfessionData::build() const {
    KESTROW_PATCHABLE(ProfessionData, build);
    return m_build;
}
const PropertyCollectionData& ProfessionData::baseProperties() const {
    KESTROW_PATCHABLE(ProfessionData, baseProperties);
    return m_baseProperties;
}
const PropertySpanCollectionData& ProfessionData::displayPropertySpan() const {
    KESTROW_PATCHABLE(ProfessionData, displayPropertySpan);
    return m_displayPropertySpan;
}
const std::vector<std::unique_ptr<ProfessionSkillGroupData>>& ProfessionData::skillGroups() const {
    KESTROW_PATCHABLE(ProfessionData, skillGroups);
    return m_skillGroups;
}

// Gives null when the profession has no row for that level. isLevelMax() and
// nextLevelNeedPlayerLevel() depend on this when they ask for m_level + 1.
const config::TableProfessionLevel::RowPtr ProfessionData::LevelRow(std::int32_t level) const {
    return config::TableProfessionLevel::Get([&](const config::TableProfessionLevel& row) {
        return row.profession == m_id && row.level == level;
    });
}

std::int32_t ProfessionData::nextLevelExp() const {
    KESTROW_PATCHABLE(ProfessionData, nextLevelExp);
    return m_tableLevel ? m_tableLevel->nextExp : 0;
}

// Without a level row the need is 0 and the answer is true; canUpgrade() tests isLevelMax()
// separately.
bool ProfessionData::isExpEnough() const {
    KESTROW_PATCHABLE(ProfessionData, isExpEnough);
    return m_levelExp >= nextLevelExp();
}

// The top level is the one with no row after it, so a gap in the table's levels would end the
// climb there.
bool ProfessionData::isLevelMax() const {
    KESTROW_PATCHABLE(ProfessionData, isLevelMax);
    return LevelRow(m_level + 1) == nullptr;
}

// The requirement is taken from the next level's row, not the current one, and is 0 when there is
// no next level.
std::int32_t ProfessionData::nextLevelNeedPlayerLevel() const {
    KESTROW_PATCHABLE(ProfessionData, nextLevelNeedPlayerLevel);
    const auto next = LevelRow(m_level + 1);
    return next ? next->needPlayerLevel : 0;
}

// Covers the lock, the level cap, the experience and the player's level. It does not look at
// levelUpCost(), so a caller has to check separately whether the player can pay. Without the
// account service the answer is false.
bool ProfessionData::canUpgrade() const {
    KESTROW_PATCHABLE(ProfessionData, canUpgrade);
    if (m_isLocked || isLevelMax() || !isExpEnough()) {
        return false;
    }
    const IAccountProgress* account = AccountProgress();
    return account != nullptr && account->playerLevel() >= nextLevelNeedPlayerLevel();
}

std::int32_t ProfessionData::maxLevel() const {
    KESTROW_PATCHABLE(ProfessionData, maxLevel);
    // Stays 0 when the table has no level row for this profession.
    std::int32_t top = 0;
    for (const auto& row :
         RowsWhere<config::TableProfessionLevel>([&](const auto& r) { return r.profession == m_id; })) {
        top = std::max(top, row->level);
    }
    return top;
}

std::int64_t ProfessionData::levelTotalExp() const {
    KESTROW_PATCHABLE(ProfessionData, levelTotalExp);
    return GetProfessionTotalExp(m_level);
}

std::int32_t ProfessionData::curOwnProfExpCanLevelUp2MaxLevel() const {
    KESTROW_PATCHABLE(ProfessionData, curOwnProfExpCanLevelUp2MaxLevel);
    return ProfessionOwnExpCanLevelUp2Level();
}

// Adds the nextExp of the levels below `level` to the experience held in the current level. With
// nextExp 100, 200 and 400 for levels 1 to 3 and 50 held, level 3 gives 100 + 200 + 50 = 350.
std::int64_t ProfessionData::GetProfessionTotalExp(std::int32_t level) const {
    std::int64_t total = m_levelExp;
    for (const auto& row :
         RowsWhere<config::TableProfessionLevel>([&](const auto& r) { return r.profession == m_id; })) {
        if (row->level < level) {
            total += row->nextExp;
        }
    }
    return total;
}

// Finds the level the total experience would reach, ignoring cost and player level. It returns the
// first level whose running sum exceeds the total, so the rows must come in rising level order.
// With nextExp 100, 200 and 400, a total of 350 passes 100 and 300 but not 700 and gives level 3;
// exactly 300 also gives 3, since the comparison is strict. A total beyond all sums gives
// maxLevel().
std::int32_t ProfessionData::ProfessionOwnExpCanLevelUp2Level() const {
    const std::int64_t total = levelTotalExp();
    std::int64_t sum = 0;
    for (const auto& row :
         RowsWhere<config::TableProfessionLevel>([&](const auto& r) { return r.profession == m_id; })) {
        sum += row->nextExp;
        if (total < sum) {
            return row->level;
        }
    }
    return maxLevel();
}

// The pointer goes into m_modelDataList, so it is valid only until SetModelList() rebuilds that
// list.
const ProfessionModelData* ProfessionData::modelData() const {
    KESTROW_PATCHABLE(ProfessionData, modelData);
    return m_modelDataList.empty() ? nullptr : &m_modelDataList.front();
}

std::int64_t ProfessionData::primaryGunUID() const {
    KESTROW_PATCHABLE(ProfessionData, primaryGunUID);
    return m_build.primaryGunUID();
}

std::int64_t ProfessionData::secondaryGunUID() const {
    KESTROW_PATCHABLE(ProfessionData, secondaryGunUID);
    return m_build.secondaryGunUID();
}

// Null covers three cases: an empty hand (id 0), no gun store, and whatever the store answers for
// an id it does not have.
const GunData* ProfessionData::primaryGunData() const {
    KESTROW_PATCHABLE(ProfessionData, primaryGunData);
    if (m_build.primaryGunUID() == 0) {
        return nullptr;
    }
    const IGunStore* guns = GunStore();
    return guns != nullptr ? guns->GetData(m_build.primaryGunUID()) : nullptr;
}

const GunData* ProfessionData::secondaryGunData() const {
    KESTROW_PATCHABLE(ProfessionData, secondaryGunData);
    if (m_build.secondaryGunUID() == 0) {
        return nullptr;
    }
    const IGunStore* guns = GunStore();
    return guns != nullptr ? guns->GetData(m_build.secondaryGunUID()) : nullptr;
}

// The primary gun is preferred and the secondary is the fallback; null when neither can be found.
const GunData* ProfessionData::handHoldGun() const {
    KESTROW_PATCHABLE(ProfessionData, handHoldGun);
    const GunData* primary = primaryGunData();
    return primary != nullptr ? primary : secondaryGunData();
}

std::shared_ptr<GunData> ProfessionData::defaultPrimaryGunData() const {
    KESTROW_PATCHABLE(ProfessionData, defaultPrimaryGunData);
    // The store is fetched only with a profession row present, so the null check on `guns` below
    // also covers the use of m_table.
    const IGunStore* guns = m_table ? GunStore() : nullptr;
    return guns != nullptr ? guns->GetDefaultData(m_table->defaultPrimaryGun) : nullptr;
}

std::shared_ptr<GunData> ProfessionData::defaultSecondaryGunData() const {
    KESTROW_PATCHABLE(ProfessionData, defaultSecondaryGunData);
    const IGunStore* guns = m_table ? GunStore() : nullptr;
    return guns != nullptr ? guns->GetDefaultData(m_table->defaultSecondaryGun) : nullptr;
}

// Whether a gun fits a hand is listed on the gun's row, separately for primary and secondary, so
// one gun may fit both. A gun without a row fits neither.
bool ProfessionData::IsPrimary(const GunData& gun) const {
    return gun.tableGunData() && Holds(gun.tableGunData()->forProfessionAsPrimary, m_id);
}

bool ProfessionData::IsSecondary(const GunData& gun) const {
    return gun.tableGunData() && Holds(gun.tableGunData()->forProfessionAsSecond, m_id);
}

// Lists the guns that fit the chosen hand and are either free or already carried by this
// profession. The gun now in use is therefore in the list, while those of other professions are
// not. The level is not checked here.
std::vector<const GunData*> ProfessionData::Replaceable(bool primary) const {
    std::vector<const GunData*> out;
    const IGunStore* guns = GunStore();
    if (guns == nullptr) {
        return out;
    }
    for (const GunData* gun : guns->GetList()) {
        const bool fits = primary ? IsPrimary(*gun) : IsSecondary(*gun);
        if (fits && (!gun->isEquiped() || gun->equipedProfessionID() == m_id)) {
            out.push_back(gun);
        }
    }
    return out;
}

std::vector<const GunData*> ProfessionData::replaceablePrimaryGuns() const {
    KESTROW_PATCHABLE(ProfessionData, replaceablePrimaryGuns);
    return Replaceable(true);
}

std::vector<const GunData*> ProfessionData::replaceableSecondaryGuns() const {
    KESTROW_PATCHABLE(ProfessionData, replaceableSecondaryGuns);
    return Replaceable(false);
}

bool ProfessionData::CanEquipGun(const GunData& gun) const {
    KESTROW_PATCHABLE(ProfessionData, CanEquipGun, gun);
    // Stricter than Replaceable(): a gun this profession already carries is refused as well.
    if (gun.isEquiped()) {
        return false;
    }
    // The level limit is inclusive: a carrying level of 5 is met at level 5.
    return Holds(gun.canUseProfessions(), m_id) && m_level >= gun.carryingLevel();
}

ChipPtr ProfessionData::GetAccessoryBySlot(std::int32_t slotIndex) const {
    KESTROW_PATCHABLE(ProfessionData, GetAccessoryBySlot, slotIndex);
    const std::int64_t uid = m_build.GetAccessotyUID(slotIndex);
    if (uid == 0) {
        return nullptr;
    }
    const IProfessionStore* store = ProfessionStore();
    return store != nullptr ? store->GetAccessoryData(uid) : nullptr;
}

// The names count from 1 but the build's slots count from 0, so accessory 1 is slot 0.
ChipPtr ProfessionData::slotAccessory1() const {
    KESTROW_PATCHABLE(ProfessionData, slotAccessory1);
    return GetAccessoryBySlot(0);
}
ChipPtr ProfessionData::slotAccessory2() const {
    KESTROW_PATCHABLE(ProfessionData, slotAccessory2);
    return GetAccessoryBySlot(1);
}
ChipPtr ProfessionData::slotAccessory3() const {
    KESTROW_PATCHABLE(ProfessionData, slotAccessory3);
    return GetAccessoryBySlot(2);
}

bool ProfessionData::isAccessoriesSuited() const {
    KESTROW_PATCHABLE(ProfessionData, isAccessoriesSuited);
    const ChipPtr a = slotAccessory1(), b = slotAccessory2(), c = slotAccessory3();
    // The three null tests come first so that suitID() is reached only with all slots filled. Two
    // matching chips are not enough.
    return a && b && c && a->suitID() == b->suitID() && b->suitID() == c->suitID();
}

std::shared_ptr<const SkillData> ProfessionData::accessorySuitSkill() const {
    KESTROW_PATCHABLE(ProfessionData, accessorySuitSkill);
    // All chips share the suit at this point, so the first one can answer for the set.
    return isAccessoriesSuited() ? slotAccessory1()->suitSkillData() : nullptr;
}

std::vector<ChipPtr> ProfessionData::replaceableAccessories() const {
    KESTROW_PATCHABLE(ProfessionData, replaceableAccessories);
    std::vector<ChipPtr> out;
    if (const IProfessionStore* store = ProfessionStore()) {
        for (ChipPtr& chip : store->GetSortedAccessories()) {
            // A wearer id below 1 means that nobody wears the chip. Chips on this profession stay
            // in the list, those worn by others or needing a higher level are dropped, and the
            // store's sorting is kept.
            if (m_level >= chip->professionLevel() &&
                (chip->equipedProfessionID() < 1 || chip->equipedProfessionID() == m_id)) {
                out.push_back(std::move(chip));
            }
        }
    }
    return out;
}

// The level's value times the promotion's multiplier, for example 1000 * 1.2 = 1200. Without
// either row the result is 0; defence, shield and shield recovery follow the same pattern.
float ProfessionData::GetHp() const {
    return m_tableLevel && m_promoteData.table() ? m_tableLevel->hp * m_promoteData.table()->mulHp : 0.0f;
}
float ProfessionData::GetDefense() const {
    return m_tableLevel && m_promoteData.table() ? m_tableLevel->defense * m_promoteData.table()->mulDefense
                                                 : 0.0f;
}
float ProfessionData::GetShield() const {
    return m_tableLevel && m_promoteData.table() ? m_tableLevel->shield * m_promoteData.table()->mulShield
                                                 : 0.0f;
}
float ProfessionData::GetShieldRecover() const {
    return m_tableLevel && m_promoteData.table()
               ? m_tableLevel->shieldRecover * m_promoteData.table()->mulShieldRecover
               : 0.0f;
}
// Comes from the profession row itself, so neither level nor promotion changes it.
float ProfessionData::GetRecharge() const {
    return m_table ? m_table->energyIncreasePerSecond : 0.0f;
}

// The share of damage that defence takes away, with diminishing returns because defence is also in
// the denominator. Taking defRatio 1, adjustRatio 100 and lvRatio 10 as sample values, a defence
// of 100 at level 5 gives 100 / (100 + 100 + 50) = 0.4.
float ProfessionData::GetDefenseAvoid() const {
    const float d = GetDefense();
    return Quotient(d * FC::defRatio(), FC::adjustRatio() + (d + FC::lvRatio() * static_cast<float>(m_level)),
                    "defence avoidance");
}

float ProfessionData::GetProfessionEffectiveHP(float hp, float shield, float avoidRatio,
                                               float shieldRecover) const {
    // Scales the pool up by the share of damage that gets through: 900 hp, 200 shield and 100 from
    // recovery at an avoidance of 0.4 give 1200 / 0.6 = 2000. An avoidance of exactly 1 makes the
    // denominator zero, and Quotient() then answers 0.
    return Quotient(hp + shield + FC::shieldReplyRatio() * shieldRecover, 1.0f - avoidRatio, "effective HP");
}

float ProfessionData::GetViability(float effHp) const {
    return FC::professionBattleRatio() * effHp;
}

// Uses the stats from level and promotion directly, not the displayed span, so chip bonuses are
// not part of this figure.
float ProfessionData::GetProfessionPower() const {
    return GetViability(
        GetProfessionEffectiveHP(GetHp(), GetShield(), GetDefenseAvoid(), GetShieldRecover()));
}

float ProfessionData::GetTotalPower(float professionPower, float gunPower) const {
    return Quotient(professionPower * gunPower, FC::battleAdjustRatio2(), "fighting power");
}

// Each hand contributes half its gun's power, so guns of 400 and 600 give 500, while a single gun
// of 400 gives 200. The two powers are multiplied in GetTotalPower(), so a profession without guns
// has a power of 0.
float ProfessionData::GetPower() const {
    KESTROW_PATCHABLE(ProfessionData, GetPower);
    float gunPower = 0.0f;
    if (const GunData* primary = primaryGunData()) {
        gunPower += 0.5f * primary->GetPower();
    }
    if (const GunData* secondary = secondaryGunData()) {
        gunPower += 0.5f * secondary->GetPower();
    }
    return GetTotalPower(GetProfessionPower(), gunPower);
}

// ---- skill groups ----

void ProfessionData::SetSkills(
    const google::protobuf::RepeatedPtrField<message::ProfessionSkillInfo>* skills) {
    // Destroys the old groups, so pointers obtained from GetSkillGroup() or GetSkill() do not
    // survive this call.
    m_skillGroups.clear();
    for (const auto& row :
         RowsWhere<config::TableProfessionSkill>([&](const auto& r) { return r.professionId == m_id; })) {
        auto group = std::make_unique<ProfessionSkillGroupData>();
        // Each group of the table exists even without a server record; std::nullopt stands for
        // that, and UpdateSkills() fills in the records that did arrive.
        group->SetData(row->id, std::nullopt);
        m_skillGroups.push_back(std::move(group));
    }
    if (skills != nullptr) {
        UpdateSkills(*skills);
    }
}

void ProfessionData::UpdateSkills(
    const google::protobuf::RepeatedPtrField<message::ProfessionSkillInfo>& skills) {
    // Touches only the groups named in the records; the others keep their state. A record for a
    // group that is not in the table is logged and skipped, and the rest are still applied.
    for (const auto& record : skills) {
        ProfessionSkillGroupData* group = GetSkillGroupToChange(record.professionskillid());
        if (group == nullptr) {
            Log::LogException(nullptr, "ProfessionSkillID is not in SkillGroups: {0}",
                              record.professionskillid());
            continue;
        }
        group->SetData(record);
    }
}

// The group stays owned by m_skillGroups, so the pointer is only borrowed. Null for an id this
// profession does not have.
const ProfessionSkillGroupData* ProfessionData::GetSkillGroup(std::int32_t skillGroupID) const {
    KESTROW_PATCHABLE(ProfessionData, GetSkillGroup, skillGroupID);
    for (const auto& group : m_skillGroups) {
        if (group->id() == skillGroupID) {
            return group.get();
        }
    }
    return nullptr;
}

// The same search as GetSkillGroup(), but giving a group that can be modified, as UpdateSkills()
// needs.
ProfessionSkillGroupData* ProfessionData::GetSkillGroupToChange(std::int32_t skillGroupID) {
    KESTROW_PATCHABLE(ProfessionData, GetSkillGroupToChange, skillGroupID);
    for (const auto& group : m_skillGroups) {
        if (group->id() == skillGroupID) {
            return group.get();
        }
    }
    return nullptr;
}

// Searches within one group only, so a skill id that belongs to another group gives null.
const ProfessionSkillData* ProfessionData::GetSkill(std::int32_t skillGroupID, std::int32_t skillID) const {
    KESTROW_PATCHABLE(ProfessionData, GetSkill, skillGroupID, skillID);
    const ProfessionSkillGroupData* group = GetSkillGroup(skillGroupID);
    if (group == nullptr) {
        return nullptr;
    }
    for (const auto& skill : group->skills()) {
        if (skill->id() == skillID) {
            return skill.get();
        }
    }
    return nullptr;
}

// If several groups were marked Active, the first in table order would be used.
const ProfessionSkillGroupData* ProfessionData::activeSkillGroup() const {
    KESTROW_PATCHABLE(ProfessionData, activeSkillGroup);
    for (const auto& group : m_skillGroups) {
        if (group->displayType() == ProfessionSkillData::DisplayType::Active) {
            return group.get();
        }
    }
    return nullptr;
}

const ProfessionSkillData* ProfessionData::activeSkill() const {
    KESTROW_PATCHABLE(ProfessionData, activeSkill);
    const ProfessionSkillGroupData* group = activeSkillGroup();
    // The group's first skill stands for it. This is not the skill chosen in the build, which
    // ProfessionBuildData::GetSelectedSkillID() returns.
    return group != nullptr && !group->skills().empty() ? group->skills().front().get() : nullptr;
}

const ProfessionSkillGroupData* ProfessionData::ultimateSkillGroup() const {
    KESTROW_PATCHABLE(ProfessionData, ultimateSkillGroup);
    for (const auto& group : m_skillGroups) {
        if (group->displayType() == ProfessionSkillData::DisplayType::Ultimate) {
            return group.get();
        }
    }
    return nullptr;
}

const ProfessionSkillData* ProfessionData::ultimateSkill() const {
    KESTROW_PATCHABLE(ProfessionData, ultimateSkill);
    const ProfessionSkillGroupData* group = ultimateSkillGroup();
    return group != nullptr && !group->skills().empty() ? group->skills().front().get() : nullptr;
}

std::vector<const ProfessionSkillGroupData*> ProfessionData::professionSkillGroups() const {
    KESTROW_PATCHABLE(ProfessionData, professionSkillGroups);
    std::vector<const ProfessionSkillGroupData*> out;
    for (const auto& group : m_skillGroups) {
        // Groups opened by a profession level go here. danSkillGroups() takes those with a level
        // below 1, so the two lists divide the groups between them.
        if (group->unlockProfessionLevel() > 0) {
            out.push_back(group.get());
        }
    }
    return out;
}

std::vector<const ProfessionSkillGroupData*> ProfessionData::danSkillGroups() const {
    KESTROW_PATCHABLE(ProfessionData, danSkillGroups);
    std::vector<const ProfessionSkillGroupData*> out;
    for (const auto& group : m_skillGroups) {
        if (group->unlockProfessionLevel() < 1) {
            out.push_back(group.get());
        }
    }
    return out;
}

// Returns the profession's id with true for the primary hand and false for the secondary, or a
// default GunCarrier when nobody has the gun. Pass the id of a real gun: an empty hand is stored
// as 0 and would match 0.
GunCarrier IProfessionStore::CarrierOf(std::int64_t gunUID) const {
    for (const ProfessionData* profession : GetAllData()) {
        if (profession->primaryGunUID() == gunUID) {
            return {profession->id(), true};
        }
        if (profession->secondaryGunUID() == gunUID) {
            return {profession->id(), false};
        }
    }
    return {};
}

// Returns the first profession the matcher accepts, in the order of GetAllData(). The key is
// handed to the matcher as an argument, so the lambdas below need no captures.
const ProfessionData* IProfessionStore::FindProfession(ProfessionMatch match, std::int64_t key) const {
    for (const ProfessionData* profession : GetAllData()) {
        if (profession != nullptr && match(*profession, key)) {
            return profession;
        }
    }
    return nullptr;
}

bool IProfessionStore::HoldsAsPrimary(std::int64_t gunUID) const {
    return FindProfession([](const ProfessionData& p, std::int64_t uid) { return p.primaryGunUID() == uid; },
                          gunUID) != nullptr;
}

bool IProfessionStore::HoldsAsSecondary(std::int64_t gunUID) const {
    return FindProfession(
               [](const ProfessionData& p, std::int64_t uid) { return p.secondaryGunUID() == uid; },
               gunUID) != nullptr;
}

// Accepts either hand and does not say which; CarrierOf() gives that. The returned info points at
// the store's profession rather than a copy.
GunCarrierInfo IProfessionStore::EquippedWith(std::int64_t gunUID) const {
    const ProfessionData* profession = FindProfession(
        [](const ProfessionData& p, std::int64_t uid) {
            return p.primaryGunUID() == uid || p.secondaryGunUID() == uid;
        },
        gunUID);
    return profession != nullptr ? GunCarrierInfo{profession, profession->id(), profession->level()}
                                 : GunCarrierInfo{};
}

std::int32_t UnlockedProfessionCups() {
    const IProfessionStore* store = ProfessionStore();
    if (store == nullptr) {
        return 0;
    }
    std::int32_t cups = 0;
    for (const ProfessionData* profession : store->GetAllData()) {
        // Locked professions add nothing to the sum, whatever cups they hold.
        if (profession != nullptr && !profession->isLocked()) {
            cups += profession->cups();
        }
    }
    return cups;
}

}  // namespace kestrow::data
