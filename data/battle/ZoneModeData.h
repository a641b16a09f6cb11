#pragma once
// The mode data of the modes whose objectives are zones: one occupation point (conflict),
// several points (conquer), recovery zones on a timetable (resource), and the pick-weapon mode.

#include <optional>
#include <vector>

#include "app/events/EventNames.h"
#include "data/battle/ModeDataBase.h"

namespace kestrow::data {

// One occupation point: its zone from the room rule and the latest zone state from the server.
class OccupationPointInfo {
public:
    OccupationPointInfo(int index, const config::TableRoomRule* roomRule);

    void SetData(float serverTime, const message::ConflictZoneInfo& conflictZoneInfo);
    void Update() {}

    int index() const { return m_index; }
    const std::optional<CustomBounds>& occupationZone() const { return m_zone; }
    void SetOccupationZone(std::optional<CustomBounds> zone) { m_zone = std::move(zone); }
    const message::ConflictZoneInfo& m_currentInfo() const { return m_info; }
    bool hasRecord() const { return m_hasRecord; }
    float occupyingProgress() const { return m_occupyingProgress; }

    int state() const { return m_info.state(); }
    ECamp conflictZoneCamp() const { return static_cast<ECamp>(m_info.conflictzonecamp()); }
    bool isOverTime() const { return m_info.isovertime(); }
    ECamp occupyingProgressOwerCamp() const { return static_cast<ECamp>(m_info.occupyingprogresscamp()); }
    float unLockTime() const { return m_info.unlocktime(); }
    float overTimeEndTime() const { return m_info.overtimeendtime(); }
    int GetTeamInZoneCount(ECamp camp) const;
    // Unlocked once its unlock time has come; a time of 0 never counts.
    bool IsUnlocked(float serverTime) const { return unLockTime() > 0 && unLockTime() - serverTime <= 0; }

private:
    int m_index;
    std::optional<CustomBounds> m_zone;
    message::ConflictZoneInfo m_info;
    bool m_hasRecord = false;
    float m_occupyingProgress = 0;
};

// The conflict mode: one point, and the countdown of its last points.
class OccupationPointData : public ModeDataBase {
public:
    OccupationPointData(ModeDataContext context, int pointIndex);

    void OnEnterBattle() override;
    void SetData(float serverTime, const message::BattleModeInfo& data) override;
    void Update() override;
    int GetOccupationNumByTeam(bool isTeamMate) const override;
    int OccupationNum() const override { return 1; }
    int OccupationUnlockNum() const override { return m_point.IsUnlocked(ServerTime()) ? 1 : 0; }
    int GetOccupationNumByTeam(ECamp camp) const { return m_point.conflictZoneCamp() == camp ? 1 : 0; }

    const OccupationPointInfo& point() const { return m_point; }
    int state() const { return m_point.state(); }
    ECamp conflictZoneOwnerCamp() const { return m_point.conflictZoneCamp(); }
    bool isOverTime() const { return m_point.isOverTime(); }
    ECamp occupyingProgressOwerCamp() const { return m_point.occupyingProgressOwerCamp(); }
    float occupyingProgress() const { return m_point.occupyingProgress(); }
    float unLockTime() const { return m_point.unLockTime(); }
    float overTimeEndTime() const { return m_point.overTimeEndTime(); }
    int GetTeamInZoneCount(ECamp camp) const { return m_point.GetTeamInZoneCount(camp); }
    int teammateInZoneCount() const { return GetTeamInZoneCount(mainCamp()); }
    int enemyInZoneCount() const { return GetTeamInZoneCount(enemyCamp()); }
    float willWinCountDown() const { return m_willWinCountDown; }

private:
    OccupationPointInfo m_point;
    float m_willWinCountDown = 0;
    int m_lastTeamAScore = 0;
    int m_lastTeamBScore = 0;
    ECamp m_lastCamp = ECamp::NoTeam;
};

// The conquer mode: one point per whole zone of the room rule.
class ConquerModeData : public ModeDataBase {
public:
    explicit ConquerModeData(ModeDataContext context);

    void OnEnterBattle() override;
    void SetData(float serverTime, const message::BattleModeInfo& data) override;
    void Update() override;
    int GetOccupationNumByTeam(bool isTeamMate) const override;
    int OccupationNum() const override { return static_cast<int>(m_pointsInfo.size()); }
    int OccupationUnlockNum() const override;
    int GetOccupationNumByTeam(ECamp camp) const;
    // True with the owner when every point is held, and by the same team.
    bool GetIsAllPointOccupiedBySameTeam(ECamp& ownAllPointTeam) const;

    const std::vector<OccupationPointInfo>& pointsInfo() const { return m_pointsInfo; }

private:
    std::vector<OccupationPointInfo> m_pointsInfo;
    // The owner of each point at the previous update, sized by the point count.
    std::vector<ECamp> m_lastCamp;
};

// The resource mode: recovery zones and the timetable of the room rule.
class ResourceModeData : public ModeDataBase {
public:
    enum class EState {
        None = 0,
        ResourceWillAppear = 1,
        ResourceAppear = 2,
        PointWillAppear = 3,
        PointAppear = 4
    };
    static constexpr auto kStateChangedEvent = app::event::names::Battle::Message::resourceModeStateChanged;

    explicit ResourceModeData(ModeDataContext context);

    void OnEnterBattle() override;
    void SetData(float serverTime, const message::BattleModeInfo& data) override;
    void Update() override;

    EState state() const { return m_state; }
    float curStateCoolDown() const { return m_curStateCoolDown; }
    float curStateDuration() const { return m_curStateDuration; }
    // The share of the state still to run; 0 for a state of no length (a timetable whose times
    // meet or run backwards).
    float curStateFill() const;
    const std::optional<message::ResourceModeInfo>& resourceModeInfo() const { return m_resourceModeInfo; }
    const std::vector<CustomBounds>& resourceRecoveryZones() const { return m_zones; }
    // The zone the latest record opens; none before it, or for an id outside the zones.
    const CustomBounds* currentRecoveryZone() const;
    bool IsInRecoveryZone(const engine::Vector3& position) const;

private:
    void UpdateVisibility();

    EState m_state = EState::None;
    float m_curStateCoolDown = 0;
    float m_curStateDuration = 1;
    std::optional<message::ResourceModeInfo> m_resourceModeInfo;
    std::vector<CustomBounds> m_zones;
    bool m_reportedUnknownZone = false;
};

class PickWeaponModeData : public ModeDataBase {
public:
    using ModeDataBase::ModeDataBase;
};

}  // namespace kestrow::data
