#pragma once
// The skills whose buffs work on one battle player: each working skill with its buffs by buff id,
// each buff instance with its effects, and the one formula by which an effect changes a value.
// The records are pooled: a holder of a BuffInfo must not keep it past the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/rows/BattleRows.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/pool/ListPool.h"
#include "framework/pool/ObjectPool.h"

namespace kestrow::data::battle {

enum class EBuffType : std::int32_t { None = 0, Incr = 1, Decr = 2 };
enum class EBuffChangeType : std::int32_t { add = 0, remove = 1 };

// One effect of a buff with its row.
struct SkillEffectInfo {
    explicit SkillEffectInfo(std::int32_t effectID);

    std::int32_t id = 0;
    config::TableSkillEffect::RowPtr effectTable;

    // The row's `upAction`; empty without a row.
    std::string_view type() const;
    std::int32_t skillGroupId() const { return effectTable ? effectTable->effectValue : 0; }
};

// One instance of a buff on a player.
class BuffInfo : public framework::CommonPoolItem<BuffInfo> {
public:
    std::int32_t buffID() const { return m_buffID; }
    // Loads the row and rebuilds the effect list.
    void SetBuffID(std::int32_t buffID);
    const config::TableSkillBuff::RowPtr& buffTable() const { return m_buffTable; }
    const std::vector<SkillEffectInfo>& effectList() const { return m_effectList; }
    void ReserveEffects(std::size_t count) { m_effectList.reserve(count); }

    std::int32_t castPlayerID = 0;
    float createTime = 0;  // battle server time
    float duration = 0;    // seconds; negative: permanent

    EBuffType buffType() const;
    float elapse(float serverTime) const { return serverTime - createTime; }
    float cooldown(float serverTime) const;
    // 1 at a duration of exactly 0.
    float cooldownPercent(float serverTime) const;
    // The action of each effect, in effect order.
    framework::PooledList<std::string_view> GetActions() const;

protected:
    void OnRelease() override { m_effectList.clear(); }

private:
    std::int32_t m_buffID = 0;
    config::TableSkillBuff::RowPtr m_buffTable;
    std::vector<SkillEffectInfo> m_effectList;
};

using BuffList = std::vector<framework::PooledPtr<BuffInfo>>;

// One working skill: its buffs by buff id and the summary of their times.
class SkillInfo : public framework::CommonPoolItem<SkillInfo> {
public:
    using BuffMap = framework::OrderedSlotMap<std::int32_t, std::unique_ptr<BuffList>>;

    std::int32_t skillID = 0;
    float createTime = 0;
    float duration = 0;  // negative: permanent
    BuffMap buffLst;

    float cooldown(float serverTime) const;
    // 1 at a duration of 0.
    float cooldownPercent(float serverTime) const;
    // 1 for a permanent skill.
    float uiCooldownPercent(float serverTime) const;
    EBuffType actionType() const;

    // Files the instance in a new list under its buff id.
    void AddBuff(framework::PooledPtr<BuffInfo> buff);
    // Drops the instance's buff id and gives the instance back.
    void RemoveBuff(const BuffInfo& buff);
    void RefureshBuff(std::int32_t buffID, std::int32_t castPlayerID, float createTime, float duration);

protected:
    void OnRelease() override;
};

// What one player can carry at once by the buff and skill tables: every skill whose row lists
// buffs, each listed buff to its stack limit; a buff no skill row lists may come under a skill of
// its own outside the table (a blast's stagger comes under none).
struct BuffCarry {
    std::size_t skills = 0;         // working skills
    std::size_t buffLists = 0;      // one per buff id of a working skill
    std::size_t buffs = 0;          // instances
    std::size_t buffsPerSkill = 0;  // buff ids of the skill with most
    std::size_t stack = 0;          // instances of the buff that stacks most
    std::size_t effects = 0;        // effects of the buff with most

    static BuffCarry FromTables();
};

class SkillBuffData {
public:
    using SkillMap = framework::OrderedSlotMap<std::int32_t, framework::PooledPtr<SkillInfo>>;

    SkillBuffData() = default;
    SkillBuffData(const SkillBuffData&) = delete;
    SkillBuffData& operator=(const SkillBuffData&) = delete;
    ~SkillBuffData();

    void AddBuff(std::int32_t skillID, std::int32_t buffID, std::int32_t castPlayerID, float buffCreateTime,
                 float buffDuration);
    // -1 as `buffID`: every buff of the skill; -1 as `castPlayerID`: every caster.
    void RemoveBuff(std::int32_t skillID, std::int32_t buffID, std::int32_t castPlayerID);
    // Every working skill goes.
    void Clear();
    BuffInfo* GetBuff(std::int32_t skillID, std::int32_t buffID, std::int32_t castPlayerID) const;
    const SkillMap& GetWorkingSkills() const { return m_workingSkills; }
    bool HaveBuffByEffectName(std::string_view effectType, std::int64_t formPlayerID,
                              std::int32_t& effectID) const;
    BuffInfo* GetBuffInfoByEffectType(std::string_view effectType, std::int32_t srcPlayerID) const;
    bool HasSkillLimitChangeWeapon() const;
    bool limitChangeWeapon() const { return m_limitChangeWeapon; }

    // The value after one effect: `originValue` is the raw value, `baseValue` the value so far.
    static float GetResult(float originValue, float baseValue, const config::TableSkillEffect& tableEffect,
                           std::int32_t scale);
    static bool SkillCanUseWithWeapon(std::int32_t skillID, bool currentWeaponIsPrimary);
    // Fills the shared record pools with what `players` players carrying `carry` each hold at
    // once, each record sized for it, so a battle's buffs up to that peak take no new record; more
    // still come, from new ones.
    static void ReserveRecords(const BuffCarry& carry, int players);

private:
    void Summarize(SkillInfo& skill) const;

    bool m_limitChangeWeapon = false;
    // The map is sized for what the tables let a player carry at its first working skill, once.
    bool m_sized = false;
    SkillMap m_workingSkills;
};

// The payload of "refreshBuff": a buff just recorded on a player.
struct TSkillInfoBase {
    std::int32_t skillID = 0;
    std::int32_t buffID = 0;
    std::int32_t scale = 0;
    float duration = 0;
    std::int32_t castPlayerID = 0;
};

struct TSkillInfoFull {
    std::int32_t targetPlayerUID = 0;
    float triggerTime = 0;
    TSkillInfoBase skillInfo;

    std::int32_t castPlayerID() const { return skillInfo.castPlayerID; }
};

}  // namespace kestrow::data::battle
