#pragma once
// The throw preview of the local player's grenade skills: while the skill is held it draws the
// predicted path, puts the warning sphere where the path ends and marks the enemies inside it.
// The line itself lives with the summoned objects; the aim assist starts and stops it here.

#include <memory>

#include "engine/Math.h"

namespace kestrow::battle {

struct SummonedRow;

class IGrenadeTrackLine {
public:
    virtual ~IGrenadeTrackLine() = default;

    // The skill's summoned row (its motion row comes with it).
    virtual void SetTableData(const SummonedRow& row) = 0;
    // Drawing is wanted (true) or not; the line hides itself when not.
    virtual void SetStart(bool start) = 0;
    virtual bool isStart() const = 0;
    // Hides at once for a delay of 0 or less, else after `delay` seconds.
    virtual void HideTrackLine(float delay) = 0;
    // Both templates (the line and the warning sphere) have arrived.
    virtual bool isInited() const = 0;
    // Where the drawn path ends.
    virtual engine::Vector3 landPosition() const = 0;
};

// Makes the local player's line once per battle; none while the summoned objects lack it.
class IGrenadeTrackLineMaker {
public:
    virtual ~IGrenadeTrackLineMaker() = default;
    virtual std::unique_ptr<IGrenadeTrackLine> Make() = 0;
};

}  // namespace kestrow::battle
