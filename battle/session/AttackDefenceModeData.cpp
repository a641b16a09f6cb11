/*
 * Buffers the server's attack-and-defence records and turns them into the state shown at the
 * current server time. SetData mends each record as it enters the buffer, so later readers can
 * rely on its ranges. Update then picks the samples around the clock, and DoInterpolation writes
 * the shown state that the getters read. The site list is filled once, in the constructor, and
 * both the mending of site ids and the site lookup depend on it.
 */
#include "battle/session/AttackDefenceModeData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/Log.h"

namespace kestrow::battle {

AttackDefenceModeData::AttackDefenceModeData(data::ModeDataContext context)
    : ModeDataBase(std::move(context)) {
    // Without a room rule the site list stays empty: currentAttackDefenceZone then finds no site,
    // and SanitizeRecord has no upper bound for site ids.
    if (m_context.roomRule) {
        m_attackDefenceZones = CustomBounds::ZonesOf(m_context.roomRule->AreaZoneInfo);
    }
    m_attackDefenceModeInfoBuffer.reserve(16);
}

void AttackDefenceModeData::OnEnterBattle() {
    for (const auto& zone : m_attackDefenceZones) {
        GetZoneEffect(zone, [this](engine::GameObject& effect) {
            effect.SetActive(false);
            AddZoneEffect(effect);
        });
    }
    ModeDataBase::OnEnterBattle();
}

void AttackDefenceModeData::SetData(float serverTime, const message::BattleModeInfo& data) {
    ModeDataBase::SetData(serverTime, data);
    // A record without the mode's state keeps the last one.
    if (!data.has_atkdefmodeinfo()) {
        return;
    }
    // Records can arrive without Update consuming them, so the oldest is dropped at the cap to
    // bound memory.
    if (m_attackDefenceModeInfoBuffer.size() >= kMaxBuffered) {
        m_attackDefenceModeInfoBuffer.erase(m_attackDefenceModeInfoBuffer.begin());
    }
    m_attackDefenceModeInfoBuffer.emplace_back(serverTime, data.atkdefmodeinfo());
    SanitizeRecord(m_attackDefenceModeInfoBuffer.back().attackDefenceModeInfo);
    // Markers follow the newest record at once, while the rest of the state waits for the clock in
    // Update. The id is taken after mending.
    const auto& effects = modeZoneEffect();
    const std::int64_t area = m_attackDefenceModeInfoBuffer.back().attackDefenceModeInfo.atkdefareaid();
    // A marker's index is compared with the site id, so markers have to be registered in site
    // order. With two markers, id 2 matches neither and hides both.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (auto* effect = effects[i].Get()) {
            effect->SetActive(static_cast<std::int64_t>(i) == area);
        }
    }
}

void AttackDefenceModeData::SanitizeRecord(message::AtkDefModeInfo& info) {
    // Past the last site means both have fallen; further ids and negative ones name no site.
    const auto sites = static_cast<std::int64_t>(m_attackDefenceZones.size());
    // With two sites, ids 0 to 2 pass, 5 becomes 2 and -1 becomes 0. With no sites known, only
    // negative ids are mended.
    if (info.atkdefareaid() < 0 || (sites > 0 && info.atkdefareaid() > sites)) {
        ReportBadRecord(fmt::format("a site id {} outside the rule's {} sites", info.atkdefareaid(), sites));
        info.set_atkdefareaid(info.atkdefareaid() < 0 ? 0 : static_cast<std::int32_t>(sites));
    }
    if (info.defteam() < 0 || info.defteam() > 2) {
        ReportBadRecord(fmt::format("a defending camp {}", static_cast<int>(info.defteam())));
        info.set_defteam(message::CustomEnum::noTeam);
    }
    if (info.occupyingprogress() < 0 || info.occupyingprogress() > 100) {
        ReportBadRecord(fmt::format("a capture progress of {}", info.occupyingprogress()));
        info.set_occupyingprogress(std::clamp(info.occupyingprogress(), 0, 100));
    }
    if (!std::isfinite(info.overtimeendtime())) {
        ReportBadRecord("an overtime end that is not a number");
        info.set_overtimeendtime(0);
    }
    for (int i = 0; i < info.areateam_size(); ++i) {
        if (info.areateam(i) < 0 || info.areateam(i) > 2) {
            ReportBadRecord(fmt::format("a site holder camp {}", static_cast<int>(info.areateam(i))));
            info.set_areateam(i, message::CustomEnum::noTeam);
        }
    }
    // This loop only reports; the two setters after it raise negative counts to zero.
    for (const std::int32_t count : {info.teamaplayerinzonecount(), info.teambplayerinzonecount()}) {
        if (count < 0) {
            ReportBadRecord(fmt::format("{} players in the site", count));
        }
    }
    info.set_teamaplayerinzonecount(std::max(0, info.teamaplayerinzonecount()));
    info.set_teambplayerinzonecount(std::max(0, info.teambplayerinzonecount()));
}

void AttackDefenceModeData::ReportBadRecord(const std::string& what) {
    // One line per battle is enough to find the server's fault; the record is mended either way.
    if (!m_reportedBadRecord) {
        m_reportedBadRecord = true;
        engine::LogWarning("Battle: attack-and-defence state with " + what + "; clamped");
    }
}

void AttackDefenceModeData::Update() {
    UpdateAttackDefenceState();
    ModeDataBase::Update();
}

void AttackDefenceModeData::UpdateAttackDefenceState() {
    // The shown state is a copy, so with nothing buffered the last one simply stays.
    if (m_attackDefenceModeInfoBuffer.empty()) {
        return;
    }
    const float t = ServerTime();
    std::size_t counted = 0;
    // Counts the samples strictly older than the clock, stopping at the first that is not; this
    // relies on the buffer being in ascending time order.
    while (counted < m_attackDefenceModeInfoBuffer.size() &&
           m_attackDefenceModeInfoBuffer[counted].time < t) {
        ++counted;
    }
    const auto& buffer = m_attackDefenceModeInfoBuffer;
    // A clock at or before the first sample shows that sample unblended, and one past the last
    // shows the last, so progress is never extrapolated.
    if (counted == 0) {
        DoInterpolation(buffer.front(), buffer.front(), 1.0f);
    } else if (counted == buffer.size()) {
        DoInterpolation(buffer.back(), buffer.back(), 1.0f);
    } else {
        const auto& prev = buffer[counted - 1];
        const auto& next = buffer[counted];
        const float span = next.time - prev.time;
        // Nearly equal times would mean dividing by almost zero, so the later sample's progress is
        // taken outright.
        const float f =
            engine::Mathf::Approximately(span, 0.0f) ? 1.0f : std::clamp((t - prev.time) / span, 0.0f, 1.0f);
        DoInterpolation(prev, next, f);
    }
    m_attackDefenceModeInfoBuffer.erase(
        m_attackDefenceModeInfoBuffer.begin(),
        m_attackDefenceModeInfoBuffer.begin() + static_cast<std::ptrdiff_t>(counted));
}

// Only the capture progress is blended; ids, camps and counts come whole from the earlier sample.
// Progress 20 at time 10 and 40 at time 12, read at 10.5, gives f = 0.25 and a progress of 25.
void AttackDefenceModeData::DoInterpolation(const AttackDefenceModeInfoForInterpolation& a,
                                            const AttackDefenceModeInfoForInterpolation& b, float f) {
    m_attackDefenceModeInfo.CopyFrom(a.attackDefenceModeInfo);
    m_hasInfo = true;
    const float from = static_cast<float>(a.attackDefenceModeInfo.occupyingprogress());
    const float to = static_cast<float>(b.attackDefenceModeInfo.occupyingprogress());
    m_currentOccupyingProgress = from + (to - from) * f;
}

int AttackDefenceModeData::GetTeamInZoneCount(data::ECamp camp) const {
    return camp == data::ECamp::TeamB   ? m_attackDefenceModeInfo.teambplayerinzonecount()
           : camp == data::ECamp::TeamA ? m_attackDefenceModeInfo.teamaplayerinzonecount()
                                        : 0;
}

// An index outside the record's list, including any index before the first sample, gives NoTeam.
data::ECamp AttackDefenceModeData::GetZoneTeam(int index) const {
    const auto& teams = m_attackDefenceModeInfo.areateam();
    return index >= 0 && index < teams.size() ? static_cast<data::ECamp>(teams[index]) : data::ECamp::NoTeam;
}

// Null before the first sample, and also when the id equals the number of sites, which
// SanitizeRecord lets through. The pointer refers into this object's own list, so it must not
// outlive the object.
const CustomBounds* AttackDefenceModeData::currentAttackDefenceZone() const {
    if (!m_hasInfo) {
        return nullptr;
    }
    const auto id = m_attackDefenceModeInfo.atkdefareaid();
    return id >= 0 && static_cast<std::size_t>(id) < m_attackDefenceZones.size()
               ? &m_attackDefenceZones[static_cast<std::size_t>(id)]
               : nullptr;
}

}  // namespace kestrow::battle
