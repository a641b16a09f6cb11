#pragma once
// The teaching battle's mode data: the capture zones of the teaching map and the progress of
// taking one of them, counted on this client only (the server is not told).

#include <cstddef>
#include <vector>

#include "data/battle/ModeDataBase.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Handle.h"

namespace kestrow::data {

class TeachModeData : public ModeDataBase {
public:
    // Seconds to fill the progress from 0 to 1, and to drain it again.
    static constexpr float ZONETIME = 10.0f;
    static constexpr int kTakenEffectId = 106;
    static constexpr float kTakenEffectKeepTime = 4.0f;

    // One zone per whole group of five vectors of the room rule's `AreaZoneInfo`.
    explicit TeachModeData(ModeDataContext context);

    // Asks for every zone's ground effect; each is kept under its zone's index, whatever order
    // they arrive in.
    void OnEnterBattle() override;
    void Update() override;

    const std::vector<OccupationPointInfo>& pointsInfo() const { return m_pointsInfo; }
    float zoneProcess() const { return m_zoneProcess; }
    bool isInZone() const { return m_isInZone; }
    ECamp zoneCamp() const { return m_zoneCamp; }
    const config::TableRoomRule* roomRule() const { return m_context.roomRule.get(); }

    // The first zone, in list order, whose box widened by the player radius holds `position`.
    const OccupationPointInfo* ZoneAt(const engine::Vector3& position) const;
    // The ground effect of zone `index`, or null while it has not arrived.
    engine::GameObject* ZoneEffectOf(std::size_t index) const;

private:
    void TakeZone(std::size_t index);

    std::vector<OccupationPointInfo> m_pointsInfo;
    std::vector<engine::Handle<engine::GameObject>> m_effectsByZone;
    float m_zoneProcess = 0.0f;
    bool m_isInZone = false;
    ECamp m_zoneCamp = ECamp::NoTeam;
};

}  // namespace kestrow::data
