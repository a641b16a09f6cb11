#pragma once
// What the battle data and the battle world read of the battle clock, the battle selection and
// the room rule row of the chosen map and mode. The data model's own clock, selection and row
// stand behind these faces; tests give doubles.

#include <memory>
#include <vector>

#include "engine/Math.h"

namespace kestrow::data {

// The game mode of a battle; equal to the room types of the hall protocol.
enum class EGameMode : int {
    None = 0,
    Time = 1,
    Kill = 2,
    Conflict = 3,
    Resource = 4,
    AttackDefense = 5,
    Conquer = 7,
    Teach = 8,
    PickWeapon = 9,
    QuickPlay = 100,
};

// The room rule columns the battle reads. Zones are groups of five vectors in `AreaZoneInfo`
// (centre, size, forward, up, right); times are whole seconds.
struct TableRoomRule {
    int id = 0;
    int time = 0;
    int scoreTimeForLastPoint = 0;
    int superDropCDTime = 0;
    int resourceDropCDTime = 0;
    std::vector<engine::Vector3> AreaZoneInfo;
    std::vector<int> resourceModeTime;
    std::vector<int> fixedDropId;
    std::vector<engine::Vector3> fixedDropPos;
};

// The battle selection: the chosen mode and its room rule (none when no row matched).
class IBattleSelection {
public:
    virtual ~IBattleSelection() = default;
    virtual EGameMode gameMode() const = 0;
    virtual std::shared_ptr<const TableRoomRule> tableRoomRule() const = 0;
    // The mode becomes None; the room rule stays.
    virtual void Clear() = 0;
};

// The battle clock of one battle: begin and end on the battle server's clock; frozen once the
// battle has ended.
class BattleTimeData {
public:
    virtual ~BattleTimeData() = default;
    virtual void Init(float beginTime, float endTime, bool isGameStarted) = 0;
    virtual bool isBattleEnd() const = 0;
    virtual void SetIsBattleEnd(bool value) = 0;
    // Seconds since the begin.
    virtual float elapse() const = 0;
    virtual float remain() const = 0;
};

}  // namespace kestrow::data
