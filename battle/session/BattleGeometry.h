#pragma once
// Small helpers of the battle world: the camp helpers and the time-stamped base of samples that
// are interpolated by time. The zones' oriented box is the data model's (data/battle).

#include <string>
#include <string_view>

#include "data/battle/CustomBounds.h"
#include "data/battle/EntityData.h"

namespace kestrow::battle {

using data::CustomBounds;

struct CampTools {
    // Two players of no team count as allies.
    static bool CheckIsAlly(data::ECamp selfCamp, data::ECamp judgeCamp) { return selfCamp == judgeCamp; }
    static std::string GetCampTag(data::ECamp camp) { return camp == data::ECamp::TeamA ? "Blue" : "Red"; }
    static data::ECamp GetCampEnum(std::string_view tag) {
        return tag == "Blue" ? data::ECamp::TeamA : data::ECamp::TeamB;
    }
};

struct InterpolationBase {
    float time = 0;  // server time of the sample, seconds
};

}  // namespace kestrow::battle
