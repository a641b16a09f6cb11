#pragma once
// The skill the local player is using: its slot and skill ids, and the ids of the objects its
// casts make (the last one made is the one the riot shield and the remote detonator speak of).

#include <cstdint>

namespace kestrow::battle {

class PlayerActionSkillSlot {
public:
    void Set(std::int32_t slotID, std::int32_t skillID) {
        m_slotID = slotID;
        m_skillID = skillID;
    }
    void Clear() {
        m_skillID = 0;
        m_slotID = -1;
    }
    // 0 without a skill in use.
    std::int32_t skillID() const { return m_skillID; }
    // -1 without a skill in use.
    std::int32_t slotID() const { return m_slotID; }
    std::int32_t usedSummonedUID() const { return m_usedSummonedUID; }
    // The riot shield's object arrives from the server with its own id.
    void SetUsedSummonedUID(std::int32_t uid) { m_usedSummonedUID = uid; }
    // The next object id for the player `playerID`: 9999 ids after the player's own, reused in turn.
    std::int32_t NextSummonedUID(std::int32_t playerID);

private:
    std::int32_t m_skillID = 0;
    std::int32_t m_slotID = -1;
    int m_summonedIndex = 0;
    std::int32_t m_usedSummonedUID = -1;
};

}  // namespace kestrow::battle
