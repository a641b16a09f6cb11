#pragma once
// The data side of every object in the battle world, and hit points that announce each change.

#include <cstdint>
#include <utility>

#include "engine/Math.h"
#include "framework/registry/Context.h"

namespace kestrow::data {

// The side of a battle entity; equal to the battle protocol's camps.
enum class ECamp : int { NoTeam = 0, TeamA = 1, TeamB = 2 };

// The battle protocol's entity types.
inline constexpr int kEntityTypeNone = 0;
inline constexpr int kEntityTypePlayer = 1;
inline constexpr int kEntityTypeSummoned = 2;
inline constexpr int kEntityTypeItem = 3;

ECamp EnemyCampOf(ECamp camp);

class PlayerDataFace;

class EntityData {
public:
    explicit EntityData(int type) : m_type(type) {}
    virtual ~EntityData() = default;

    int type() const { return m_type; }

    virtual ECamp camp() const { return ECamp::NoTeam; }
    virtual void SetCamp(ECamp) {}
    virtual int ownerID() const { return id; }
    virtual bool isAlive() const { return true; }
    virtual void SetIsAlive(bool) {}

    ECamp enemyCamp() const { return EnemyCampOf(camp()); }
    // Whether the camp is the local player's; false without local player data.
    bool isFriend(const PlayerDataFace* mainPlayerData) const;

    std::int32_t id = 0;
    float createTime = 0;
    engine::Vector3 startPos;
    engine::Vector3 startDirection;
    float distToMainPlayer = 0;

private:
    int m_type;
};

class LiveEntityData : public EntityData {
public:
    explicit LiveEntityData(int type, framework::Context context = {})
        : EntityData(type), m_context(std::move(context)) {}

    bool isAlive() const override { return m_hp > 0; }

    float hp() const { return m_hp; }
    float maxHP() const { return m_maxHP; }
    // Both store before they send "Event.Battle.HPChanged" keyed (type, id), so a receiver reads
    // the new values; a value approximately equal to the stored one sends nothing.
    void SetHp(float value);
    void SetMaxHP(float value);

    // The registry the changes are announced to, handed in by the maker; an empty one hears
    // nothing.
    const framework::Context& context() const { return m_context; }
    void SetContext(framework::Context context) { m_context = std::move(context); }

private:
    void SendChanged() const;

    framework::Context m_context;

    float m_hp = 0;
    float m_maxHP = 0;
};

}  // namespace kestrow::data
