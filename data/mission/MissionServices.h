#pragma once

// What the data model reads of the daily mission proxy: its missions by id. The proxy implements
// it and sets itself in the registry while it is registered.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class DailyMissionData;

class IDailyMissions {
public:
    // The proxy's mission of that id, or null. Valid within the call.
    virtual const DailyMissionData* GetMission(std::int32_t missionID) const = 0;

protected:
    ~IDailyMissions() = default;
};

// The implementer, or null after reporting the missing service once.
const IDailyMissions* DailyMissions();

inline void SetDailyMissions(std::weak_ptr<const IDailyMissions> missions) {
    app::SetFace<const IDailyMissions>(std::move(missions));
}

}  // namespace kestrow::data
