#pragma once
// The attack-and-defence mode: the sites of the map, one marker per site with only the contested
// one shown, and the server's samples shown by the battle clock.

#include <string>
#include <vector>

#include "battle/session/BattleGeometry.h"
#include "data/battle/ModeDataBase.h"

namespace kestrow::battle {

struct AttackDefenceModeInfoForInterpolation : InterpolationBase {
    AttackDefenceModeInfoForInterpolation() = default;
    AttackDefenceModeInfoForInterpolation(float t, const message::AtkDefModeInfo& info)
        : attackDefenceModeInfo(info) {
        time = t;
    }
    message::AtkDefModeInfo attackDefenceModeInfo;
};

class AttackDefenceModeData final : public data::ModeDataBase {
public:
    // Samples kept at most; the oldest give way to a flood.
    static constexpr std::size_t kMaxBuffered = 256;

    explicit AttackDefenceModeData(data::ModeDataContext context);

    void OnEnterBattle() override;
    void SetData(float serverTime, const message::BattleModeInfo& data) override;
    void Update() override;

    // Neutral values (camp 0, state 0, counts 0) before the first sample is shown.
    const message::AtkDefModeInfo& currentAtkDefModeInfo() const { return m_attackDefenceModeInfo; }
    bool hasCurrentInfo() const { return m_hasInfo; }
    data::ECamp defenceTeam() const { return static_cast<data::ECamp>(m_attackDefenceModeInfo.defteam()); }
    bool isOverTime() const { return m_attackDefenceModeInfo.isovertime(); }
    float overTimeEndTime() const { return m_attackDefenceModeInfo.overtimeendtime(); }
    int currentZoneState() const { return m_attackDefenceModeInfo.state(); }
    float currentOccupyingProgress() const { return m_currentOccupyingProgress; }
    int GetTeamInZoneCount(data::ECamp camp) const;
    int teammateInZoneCount() const { return GetTeamInZoneCount(mainCamp()); }
    int enemyInZoneCount() const { return GetTeamInZoneCount(enemyCamp()); }
    data::ECamp GetZoneTeam(int index) const;
    const std::vector<CustomBounds>& attackDefenceZones() const { return m_attackDefenceZones; }
    const std::vector<AttackDefenceModeInfoForInterpolation>& attackDefenceModeInfoBuffer() const {
        return m_attackDefenceModeInfoBuffer;
    }
    const CustomBounds* currentAttackDefenceZone() const;

private:
    void UpdateAttackDefenceState();
    // Unknown sites or camps, progress outside 0..100 and times that are not numbers are mended
    // in place, with one line per battle.
    void SanitizeRecord(message::AtkDefModeInfo& info);
    void ReportBadRecord(const std::string& what);
    void DoInterpolation(const AttackDefenceModeInfoForInterpolation& a,
                         const AttackDefenceModeInfoForInterpolation& b, float f);

    std::vector<AttackDefenceModeInfoForInterpolation> m_attackDefenceModeInfoBuffer;
    message::AtkDefModeInfo m_attackDefenceModeInfo;
    bool m_hasInfo = false;
    std::vector<CustomBounds> m_attackDefenceZones;
    float m_currentOccupyingProgress = 0;
    bool m_reportedBadRecord = false;
};

}  // namespace kestrow::battle
