#pragma once
// Small helpers of the battle world: the camp helpers, the time-stamped base of samples that are
// interpolated by time, and the server status a summoned object keeps until its model is ready.
// The zones' oriented box is the data model's (data/battle).

#include <string>
#include <string_view>

#include "data/battle/CustomBounds.h"
#include "data/battle/EntityData.h"
#include "data/battle/SummonedData.h"
#include "engine/Math.h"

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

// The latest server status of a summoned object whose object does not exist yet; the object
// applies it once it is made. Hit points in thousandths, life time as sent (ms).
class UpdateInfo {
public:
    UpdateInfo() = default;
    UpdateInfo(float serverTime, bool isVisible, int lifeTime, data::battle::ESummonedState state,
               const engine::Vector3& position, const engine::Quaternion& rotation, int hpServer,
               int maxHpServer, int targetID, int targetType, bool isLifeTimeCosting)
        : serverTime(serverTime),
          infoForState(state),
          hpServer(hpServer),
          maxHpServer(maxHpServer),
          position(position),
          rotation(rotation),
          lifeTime(lifeTime),
          isVisible(isVisible),
          targetID(targetID),
          targetType(targetType),
          isLifeTimeCosting(isLifeTimeCosting) {}

    bool needUpdate() const { return m_needUpdate; }
    void SetUpdateFlag(bool value) { m_needUpdate = value; }

    float serverTime = 0;
    data::battle::ESummonedState infoForState = data::battle::ESummonedState::notActive;
    int hpServer = 0;
    int maxHpServer = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    int lifeTime = 0;
    bool isVisible = false;
    int targetID = 0;
    int targetType = 0;
    bool isLifeTimeCosting = false;

private:
    bool m_needUpdate = false;
};

struct TIntFloat {
    TIntFloat() = default;
    TIntFloat(int intValue, float floatValue) : intValue(intValue), floatValue(floatValue) {}
    int intValue = 0;
    float floatValue = 0;
};

}  // namespace kestrow::battle
