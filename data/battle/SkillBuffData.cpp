/*
 * Keeps the running buffs grouped by skill: m_workingSkills maps a skill id to a SkillInfo, whose
 * buffLst maps a buff id to the list of its stacked instances. AddBuff and RemoveBuff change that
 * tree and then work out the weapon-limit flag again from the skills left in it. AddBuff also
 * folds the instances' times into the skill's own, which the cooldown methods read against a
 * server time the caller passes. Records and lists come from pools, so a list has to be released
 * by hand before its map entry goes.
 */
#include "data/battle/SkillBuffData.h"

#include <algorithm>
#include <cstddef>

#include "config/rows/ArsenalRows.h"

namespace kestrow::data::battle {

namespace {
using BuffListPool = framework::ListPool<framework::PooledPtr<BuffInfo>>;

// Writes all four values, so none of them is left over from the pooled record's last use.
framework::PooledPtr<BuffInfo> NewBuff(std::int32_t buffID, std::int32_t castPlayerID, float createTime,
                                       float duration) {
    auto buff = BuffInfo::Create();
    buff->SetBuffID(buffID);
    buff->castPlayerID = castPlayerID;
    buff->createTime = createTime;
    buff->duration = duration;
    return buff;
}

// A share of a duration; 1 where nothing is left to share (a duration of 0 would be 0/0).
float ShareOf(float cooldown, float duration) {
    // 3 seconds left of 12 give 0.25.
    return duration == 0.0f ? 1.0f : cooldown / duration;
}

bool HasEffect(const BuffInfo& buff, std::string_view effectType) {
    return std::any_of(buff.effectList().begin(), buff.effectList().end(),
                       [effectType](const SkillEffectInfo& effect) { return effect.type() == effectType; });
}
}  // namespace

// --- SkillEffectInfo ---

SkillEffectInfo::SkillEffectInfo(std::int32_t effectID)
    : id(effectID), effectTable(config::TableSkillEffect::Get(effectID)) {}

// The view borrows the table row's text, so it must not outlive the row.
std::string_view SkillEffectInfo::type() const {
    return effectTable ? std::string_view(effectTable->upAction) : std::string_view();
}

// --- BuffInfo ---

void BuffInfo::SetBuffID(std::int32_t buffID) {
    // The row and its effects are looked up once here and kept, so the id must change only through
    // this method. The old effects are cleared first because a pooled record may still hold those
    // of another buff. Without a row the list stays empty and buffType is None.
    m_buffID = buffID;
    m_buffTable = config::TableSkillBuff::Get(buffID);
    m_effectList.clear();
    if (m_buffTable) {
        for (const std::int32_t effectID : m_buffTable->effectID) {
            m_effectList.emplace_back(effectID);
        }
    }
}

EBuffType BuffInfo::buffType() const {
    return m_buffTable ? static_cast<EBuffType>(m_buffTable->buffType) : EBuffType::None;
}

float BuffInfo::cooldown(float serverTime) const {
    return std::max(0.0f, duration - elapse(serverTime));
}

float BuffInfo::cooldownPercent(float serverTime) const {
    return ShareOf(cooldown(serverTime), duration);
}

// One entry per effect in list order, an empty one where the effect has no row, so positions match
// effectList.
framework::PooledList<std::string_view> BuffInfo::GetActions() const {
    framework::PooledList<std::string_view> actions;
    for (const SkillEffectInfo& effect : m_effectList) {
        actions->push_back(effect.type());
    }
    return actions;
}

// --- SkillInfo ---

float SkillInfo::cooldown(float serverTime) const {
    // With duration 10 and createTime 100, server time 104 gives 6 and 112 gives 0 rather than -2.
    return std::max(0.0f, duration - serverTime + createTime);
}

float SkillInfo::cooldownPercent(float serverTime) const {
    return ShareOf(cooldown(serverTime), duration);
}

// A negative duration has no countdown and shows as full. Through cooldownPercent a running skill
// with duration -1 would show as 0, because its cooldown is floored at 0.
float SkillInfo::uiCooldownPercent(float serverTime) const {
    return duration < 0.0f ? 1.0f : ShareOf(cooldown(serverTime), duration);
}

// A single Decr buff decides for the whole skill; a skill with no buffs counts as Incr.
EBuffType SkillInfo::actionType() const {
    for (const auto& [buffID, list] : buffLst) {
        for (const auto& buff : *list) {
            if (buff->buffType() == EBuffType::Decr) {
                return EBuffType::Decr;
            }
        }
    }
    return EBuffType::Incr;
}

void SkillInfo::AddBuff(framework::PooledPtr<BuffInfo> buff) {
    // Read before the buff is moved into the list, after which the pointer is empty.
    const std::int32_t buffID = buff->buffID();
    auto list = BuffListPool::Get();
    list->push_back(std::move(buff));
    // Replaces whatever list the id had; stacking onto an existing list is RefureshBuff's work.
    if (std::unique_ptr<BuffList> old; buffLst.Remove(buffID, &old)) {
        BuffListPool::Release(std::move(old));
    }
    buffLst.Set(buffID, std::move(list));
}

// Drops every instance with this buff's id, not just the one passed in.
void SkillInfo::RemoveBuff(const BuffInfo& buff) {
    if (std::unique_ptr<BuffList> list; buffLst.Remove(buff.buffID(), &list)) {
        BuffListPool::Release(std::move(list));
    }
}

void SkillInfo::RefureshBuff(std::int32_t buffID, std::int32_t castPlayerID, float newCreateTime,
                             float newDuration) {
    std::unique_ptr<BuffList>* list = buffLst.Find(buffID);
    if (list == nullptr) {
        return;
    }
    BuffList& buffs = **list;
    const auto row = config::TableSkillBuff::Get(buffID);
    // The stack limit picks the outcome. With a limit of 3, a list of 2 gains a third instance,
    // and a list of 3 has its last one rewritten. A limit of 0, or no row, means no stacking: the
    // list is emptied and holds just the new instance.
    const std::int32_t maxCover = row ? row->buffMaxCover : 0;
    // The max comes before the cast because a negative limit would turn into a huge unsigned
    // number and never be reached.
    if (maxCover != 0 && !buffs.empty() && buffs.size() >= static_cast<std::size_t>(std::max(maxCover, 0))) {
        // At the stack limit the newest instance is refreshed in place.
        BuffInfo& last = *buffs.back();
        last.createTime = newCreateTime;
        last.duration = newDuration;
        last.castPlayerID = castPlayerID;
        return;
    }
    if (maxCover == 0) {
        buffs.clear();
    }
    buffs.push_back(NewBuff(buffID, castPlayerID, newCreateTime, newDuration));
}

void SkillInfo::OnRelease() {
    // Clearing alone would destroy the lists instead of giving them back to the pool.
    for (auto& [buffID, list] : buffLst) {
        BuffListPool::Release(std::move(list));
    }
    buffLst.Clear();
}

// --- BuffCarry ---

BuffCarry BuffCarry::FromTables() {
    // Counts the worst case for one player: every skill running with all its buffs at full stack.
    // A skill listing two buffs with stacks of 1 and 3 adds 1 skill, 2 lists and 4 buffs.
    BuffCarry carry;
    const auto* buffRows = config::TableSkillBuff::GetIntAll();
    if (buffRows == nullptr) {
        return carry;
    }
    const auto stackOf = [](const config::TableSkillBuff& row) {
        // At least 1, since a buff that doesn't stack still holds one instance.
        return static_cast<std::size_t>(std::max(1, row.buffMaxCover));
    };
    for (const auto& [id, row] : *buffRows) {
        carry.stack = std::max(carry.stack, stackOf(*row));
        carry.effects = std::max(carry.effects, row->effectID.size());
    }
    std::vector<std::int32_t> listed;
    if (const auto* skillRows = config::TableSkill::GetIntAll()) {
        for (const auto& [id, skill] : *skillRows) {
            std::size_t buffIDs = 0;
            for (const std::int32_t buffID : skill->buffID) {
                // Ids without a buff row are left out of the count.
                if (const auto* row = buffRows->Find(buffID)) {
                    ++buffIDs;
                    carry.buffs += stackOf(**row);
                    listed.push_back(buffID);
                }
            }
            if (buffIDs > 0) {
                ++carry.skills;
                carry.buffLists += buffIDs;
                carry.buffsPerSkill = std::max(carry.buffsPerSkill, buffIDs);
            }
        }
    }
    // binary_search needs sorted input. A buff listed by several skills appears more than once,
    // which does no harm here.
    std::sort(listed.begin(), listed.end());
    for (const auto& [id, row] : *buffRows) {
        // A buff that no skill lists is counted as a skill of its own with one list.
        if (!std::binary_search(listed.begin(), listed.end(), id)) {
            ++carry.skills;
            ++carry.buffLists;
            carry.buffs += stackOf(*row);
            carry.buffsPerSkill = std::max<std::size_t>(carry.buffsPerSkill, 1);
        }
    }
    return carry;
}

// --- SkillBuffData ---

void SkillBuffData::ReserveRecords(const BuffCarry& carry, int players) {
    // A negative player count reserves nothing.
    const auto room = static_cast<std::size_t>(std::max(0, players));
    // Taken all at once and given back: the pools then hold that many, each sized here, and their
    // own stacks have room for them all.
    std::vector<framework::PooledPtr<SkillInfo>> skills;
    skills.reserve(room * carry.skills);
    while (skills.size() < room * carry.skills) {
        skills.push_back(SkillInfo::Create());
        skills.back()->buffLst.Reserve(carry.buffsPerSkill);
    }
    std::vector<std::unique_ptr<BuffList>> lists;
    lists.reserve(room * carry.buffLists);
    while (lists.size() < room * carry.buffLists) {
        lists.push_back(BuffListPool::Get());
        lists.back()->reserve(carry.stack);
    }
    std::vector<framework::PooledPtr<BuffInfo>> buffs;
    buffs.reserve(room * carry.buffs);
    while (buffs.size() < room * carry.buffs) {
        buffs.push_back(BuffInfo::Create());
        buffs.back()->ReserveEffects(carry.effects);
    }
    // These are plain unique_ptrs and would be deleted at the end of the scope; the PooledPtr
    // vectors need no such step.
    for (auto& list : lists) {
        BuffListPool::Release(std::move(list));
    }
}

SkillBuffData::~SkillBuffData() {
    Clear();
}

void SkillBuffData::AddBuff(std::int32_t skillID, std::int32_t buffID, std::int32_t castPlayerID,
                            float buffCreateTime, float buffDuration) {
    framework::PooledPtr<SkillInfo>* found = m_workingSkills.Find(skillID);
    if (found == nullptr) {
        // The table scan is costly, so it runs at most once per object, when the first skill is
        // added.
        if (!m_sized) {
            m_workingSkills.Reserve(BuffCarry::FromTables().skills);
            m_sized = true;
        }
        auto skill = SkillInfo::Create();
        skill->skillID = skillID;
        // A pooled record keeps the times of its last use; a new working skill starts from none.
        skill->createTime = 0;
        skill->duration = 0;
        // Points found at the entry stored in the map, as the local pointer has been moved from.
        found = &m_workingSkills.Set(skillID, std::move(skill));
    }
    SkillInfo& skill = **found;
    if (skill.buffLst.Contains(buffID)) {
        skill.RefureshBuff(buffID, castPlayerID, buffCreateTime, buffDuration);
    } else {
        skill.AddBuff(NewBuff(buffID, castPlayerID, buffCreateTime, buffDuration));
    }
    // Has to follow the list change, because it reads every instance the skill now holds.
    Summarize(skill);
    m_limitChangeWeapon = HasSkillLimitChangeWeapon();
}

// Folds all instances into one createTime and duration for the skill. An instance that ends later
// than the time held so far moves the start: 10 for 5 seconds, then 12 for 8, gives 12 and 8. A
// negative duration outranks any timed one, whichever comes first; among several negative ones the
// last visited sets the times.
void SkillBuffData::Summarize(SkillInfo& skill) const {
    float held = 0.0f;
    for (const auto& [buffID, list] : skill.buffLst) {
        for (const auto& buff : *list) {
            if (buff->duration < 0.0f) {
                skill.createTime = buff->createTime;
                held = buff->duration;
            } else if (held >= 0.0f && held + skill.createTime < buff->createTime + buff->duration) {
                skill.createTime = buff->createTime;
                held = std::max(held, buff->duration);
            }
        }
        skill.duration = held;
    }
}

// A buffID of -1 removes all the skill's buffs, whoever cast them. With a real buffID, a
// castPlayerID of -1 removes every instance, while any other value removes just the first instance
// from that caster.
void SkillBuffData::RemoveBuff(std::int32_t skillID, std::int32_t buffID, std::int32_t castPlayerID) {
    framework::PooledPtr<SkillInfo>* found = m_workingSkills.Find(skillID);
    if (found != nullptr) {
        SkillInfo& skill = **found;
        if (buffID == -1) {
            for (auto& [id, list] : skill.buffLst) {
                BuffListPool::Release(std::move(list));
            }
            skill.buffLst.Clear();
        } else if (std::unique_ptr<BuffList>* list = skill.buffLst.Find(buffID)) {
            BuffList& buffs = **list;
            if (castPlayerID == -1) {
                buffs.clear();
            } else {
                const auto it = std::find_if(buffs.begin(), buffs.end(), [castPlayerID](const auto& buff) {
                    return buff->castPlayerID == castPlayerID;
                });
                if (it != buffs.end()) {
                    buffs.erase(it);
                }
            }
            // An empty list must not stay in the map: the skill would never count as empty below
            // and would go on running.
            if (buffs.empty()) {
                std::unique_ptr<BuffList> emptied;
                // After this call list and buffs no longer refer to a live entry, so only emptied
                // may be used.
                skill.buffLst.Remove(buffID, &emptied);
                BuffListPool::Release(std::move(emptied));
            }
        }
        // The weapon limit depends on which skills are in the map, so a skill without buffs has to
        // leave it before the flag is worked out. The skill reference must not be used after the
        // removal.
        if (skill.buffLst.Empty()) {
            m_workingSkills.Remove(skillID);
        }
    }
    // Worked out afresh rather than set to false, as another running skill may still limit
    // weapons.
    m_limitChangeWeapon = HasSkillLimitChangeWeapon();
}

void SkillBuffData::Clear() {
    m_workingSkills.Clear();
    m_limitChangeWeapon = false;
}

// Gives the first instance from that caster; here -1 is compared like any other id, not read as a
// wildcard. The pointer is borrowed from a pooled record, so don't keep it past the buff's
// removal.
BuffInfo* SkillBuffData::GetBuff(std::int32_t skillID, std::int32_t buffID, std::int32_t castPlayerID) const {
    const framework::PooledPtr<SkillInfo>* skill = m_workingSkills.Find(skillID);
    if (skill == nullptr) {
        return nullptr;
    }
    const std::unique_ptr<BuffList>* list = (*skill)->buffLst.Find(buffID);
    if (list == nullptr) {
        return nullptr;
    }
    for (const auto& buff : **list) {
        if (buff->castPlayerID == castPlayerID) {
            return buff.get();
        }
    }
    return nullptr;
}

bool SkillBuffData::HaveBuffByEffectName(std::string_view effectType, std::int64_t formPlayerID,
                                         std::int32_t& effectID) const {
    // Set first, so a caller reads 0 whenever the answer is false.
    effectID = 0;
    for (const auto& [skillID, skill] : m_workingSkills) {
        for (const auto& [buffID, list] : skill->buffLst) {
            for (const auto& buff : *list) {
                if (buff->castPlayerID != formPlayerID || !buff->buffTable()) {
                    continue;
                }
                for (const std::int32_t id : buff->buffTable()->effectID) {
                    // An effect id without a row names no action.
                    const auto effect = config::TableSkillEffect::Get(id);
                    if (effect && effect->upAction == effectType) {
                        effectID = id;
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Finds the buff itself, through the effects stored with it, where HaveBuffByEffectName gives the
// effect id. With several matches, the maps' order decides.
BuffInfo* SkillBuffData::GetBuffInfoByEffectType(std::string_view effectType,
                                                 std::int32_t srcPlayerID) const {
    for (const auto& [skillID, skill] : m_workingSkills) {
        for (const auto& [buffID, list] : skill->buffLst) {
            for (const auto& buff : *list) {
                if (buff->castPlayerID == srcPlayerID && HasEffect(*buff, effectType)) {
                    return buff.get();
                }
            }
        }
    }
    return nullptr;
}

bool SkillBuffData::HasSkillLimitChangeWeapon() const {
    for (const auto& [skillID, skill] : m_workingSkills) {
        const auto row = config::TableSkill::Get(skillID);
        // Any nonzero limit counts, whichever weapon it asks for; a skill without a row is passed
        // over.
        if (row && row->weaponLimit != 0) {
            return true;
        }
    }
    return false;
}

// Adds the scaled effect to baseValue, then clamps it. With effectValue 10 and scale 2, a
// baseValue of 200 becomes 220 as absolute, 200.2 as hundredths, and 240 as a percentage of an
// originValue of 200.
float SkillBuffData::GetResult(float originValue, float baseValue,
                               const config::TableSkillEffect& tableEffect, std::int32_t scale) {
    float result = 0.0f;
    switch (tableEffect.effectPer) {
        // Multiplied as unsigned because signed overflow is undefined in C++.
        case config::TableSkillEffect::kAbsolute: {
            // The product in 32-bit integers, wrapping as the servers' does.
            const auto product = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(scale) * static_cast<std::uint32_t>(tableEffect.effectValue));
            result = baseValue + static_cast<float>(product);
            break;
        }
        case config::TableSkillEffect::kHundredths:
            result =
                baseValue + static_cast<float>(tableEffect.effectValue) * 0.01f * static_cast<float>(scale);
            break;
        case config::TableSkillEffect::kPercentOfRaw:
            result = baseValue + static_cast<float>(tableEffect.effectValue) * originValue / 100.0f *
                                     static_cast<float>(scale);
            break;
        // An unknown kind gives 0, not baseValue, and skips the clamp.
        default:
            return 0.0f;
    }
    // The bounds are multiples of originValue: 0.5 and 1.5 on 200 allow 100 to 300, so 340 becomes
    // 300. An originValue of 0 would make both bounds 0 and wipe out the result, so it is not
    // clamped.
    if (originValue != 0.0f && tableEffect.clampValueID != 0) {
        // A clamp id without a row clamps nothing.
        if (const auto clamp = config::TableSkillEffectClampValue::Get(tableEffect.clampValueID)) {
            const float lo = clamp->minValue * originValue;
            const float hi = clamp->maxValue * originValue;
            if (result < lo) {
                result = lo;
            } else if (result > hi) {
                result = hi;
            }
        }
    }
    return result;
}

bool SkillBuffData::SkillCanUseWithWeapon(std::int32_t skillID, bool currentWeaponIsPrimary) {
    const auto row = config::TableSkill::Get(skillID);
    if (!row) {
        return false;
    }
    // 1 asks for the primary weapon and 2 for any other. A limit outside 0 to 2 refuses the skill,
    // as does a missing row.
    switch (row->weaponLimit) {
        case 0:
            return true;
        case 1:
            return currentWeaponIsPrimary;
        case 2:
            return !currentWeaponIsPrimary;
        default:
            return false;
    }
}

}  // namespace kestrow::data::battle
