/*
 * Keeps the latest server zone states for the conflict, conquer and resource modes and turns them
 * into owner changes, countdowns and visible ground effects. Zones are cut from the room rule at
 * construction, and OnEnterBattle asks for their effects. SetData stores what the server reports;
 * Update then compares it with what the previous update saw, or, in resource mode, works out the
 * phase from the battle clock alone. An effect may still be absent, so its users check for null
 * first.
 */
#include "data/battle/ZoneModeData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::data {

namespace {

// Cuts zone `index` out of the flat list, five vectors to a zone. Index 2 reads entries 10 to 14
// and so needs at least 15 entries; a shorter list, a negative index or no room rule gives no
// zone.
std::optional<CustomBounds> ZoneOf(const config::TableRoomRule* roomRule, int index) {
    if (roomRule == nullptr || index < 0) {
        return std::nullopt;
    }
    const auto& area = roomRule->AreaZoneInfo;
    const std::size_t first = static_cast<std::size_t>(index) * 5;
    if (first + 5 > area.size()) {
        return std::nullopt;
    }
    return CustomBounds(area[first], area[first + 1], area[first + 2], area[first + 3], area[first + 4]);
}

}  // namespace

// The rule is read here only and its pointer is not kept; a point without a zone stays valid and
// can still take server states.
OccupationPointInfo::OccupationPointInfo(int index, const config::TableRoomRule* roomRule)
    : m_index(index), m_zone(ZoneOf(roomRule, index)) {}

// The state is copied, so the point does not depend on the message afterwards. Setting the record
// flag lets the modes' Update tell a reported owner from the default of an empty message.
void OccupationPointInfo::SetData(float /*serverTime*/, const message::ConflictZoneInfo& conflictZoneInfo) {
    m_info.CopyFrom(conflictZoneInfo);
    m_hasRecord = true;
    m_occupyingProgress = static_cast<float>(conflictZoneInfo.occupyingprogress());
}

// A camp other than the two teams counts as having nobody in the zone.
int OccupationPointInfo::GetTeamInZoneCount(ECamp camp) const {
    return camp == ECamp::TeamA   ? m_info.teamaplayerinzonecount()
           : camp == ECamp::TeamB ? m_info.teambplayerinzonecount()
                                  : 0;
}

// --- conflict ---

OccupationPointData::OccupationPointData(ModeDataContext context, int pointIndex)
    : ModeDataBase(std::move(context)), m_point(pointIndex, m_context.roomRule.get()) {}

void OccupationPointData::OnEnterBattle() {
    if (m_point.occupationZone()) {
        GetZoneEffect(*m_point.occupationZone(),
                      [this](engine::GameObject& effect) { AddZoneEffect(effect); });
    }
}

void OccupationPointData::SetData(float serverTime, const message::BattleModeInfo& data) {
    ModeDataBase::SetData(serverTime, data);
    // A record without the zone's state keeps the last one.
    if (data.has_conflictzoneinfo()) {
        m_point.SetData(serverTime, data.conflictzoneinfo());
    }
}

// Compares this update's owner and scores with those of the update before, so it has to run
// regularly to notice changes. Before the first record the owner is just the message default, and
// no change is shown for it.
void OccupationPointData::Update() {
    const ECamp owner = m_point.conflictZoneCamp();
    const bool changed = owner != m_lastCamp;
    m_lastCamp = owner;
    if (changed && m_point.hasRecord()) {
        if (auto* effect = ZoneEffectAt(0)) {
            ShowOwnerChange(*effect, owner, false);
        }
    }
    // Held at its full length while a team stands between 90 and 98; runs from 99 on.
    const int a = teamAScore();
    const int b = teamBScore();
    // The left test uses the previous update's score. Going from 98 to 99 therefore refills the
    // countdown one last time, and it runs down from the next update, unless the other team still
    // meets its own test. Without a room rule the length is 0.
    if ((m_lastTeamAScore <= 98 && a >= 90) || (m_lastTeamBScore <= 98 && b >= 90)) {
        m_willWinCountDown =
            m_context.roomRule ? static_cast<float>(m_context.roomRule->scoreTimeForLastPoint) : 0.0f;
    }
    // Taken off in the same update as a refill, so a held countdown reads one frame short of its
    // full length; it stops at 0.
    m_willWinCountDown = std::max(0.0f, m_willWinCountDown - FrameDelta());
    // Stored after the test above: stored earlier, both sides would see the same score and the
    // refill on reaching 99 would be lost.
    m_lastTeamAScore = a;
    m_lastTeamBScore = b;
}

int OccupationPointData::GetOccupationNumByTeam(bool isTeamMate) const {
    return GetOccupationNumByTeam(isTeamMate ? mainCamp() : enemyCamp());
}

// --- conquer ---

ConquerModeData::ConquerModeData(ModeDataContext context) : ModeDataBase(std::move(context)) {
    // Only whole groups of five make a point: 12 vectors give 2 points and the last two vectors
    // are ignored. This is the same split as in ZoneOf, so each point made here has a zone.
    const std::size_t count = m_context.roomRule ? m_context.roomRule->AreaZoneInfo.size() / 5 : 0;
    m_pointsInfo.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_pointsInfo.emplace_back(static_cast<int>(i), m_context.roomRule.get());
    }
    // Needs one entry per point, because Update indexes both lists with the same number.
    m_lastCamp.assign(count, ECamp::NoTeam);
}

void ConquerModeData::OnEnterBattle() {
    for (const auto& point : m_pointsInfo) {
        if (point.occupationZone()) {
            GetZoneEffect(*point.occupationZone(),
                          [this](engine::GameObject& effect) { AddZoneEffect(effect); });
        }
    }
}

void ConquerModeData::SetData(float serverTime, const message::BattleModeInfo& data) {
    // A record with fewer zone states than points leaves the others as they were.
    const auto& states = data.conquermodeinfo().conflictinfo();
    // The smaller count bounds both lists; states beyond the last point are ignored. States are
    // matched to points by position, not by an id.
    const std::size_t n = std::min<std::size_t>(m_pointsInfo.size(), static_cast<std::size_t>(states.size()));
    for (std::size_t i = 0; i < n; ++i) {
        m_pointsInfo[i].SetData(serverTime, states[static_cast<int>(i)]);
    }
    ModeDataBase::SetData(serverTime, data);
}

// Each point is compared with its own entry in m_lastCamp, so several owners can change in one
// update.
void ConquerModeData::Update() {
    for (std::size_t i = 0; i < m_pointsInfo.size(); ++i) {
        const auto& point = m_pointsInfo[i];
        const ECamp owner = point.conflictZoneCamp();
        const bool changed = owner != m_lastCamp[i];
        m_lastCamp[i] = owner;
        if (changed && point.hasRecord()) {
            if (auto* effect = ZoneEffectAt(i)) {
                ShowOwnerChange(*effect, owner, true);
            }
        }
    }
}

int ConquerModeData::GetOccupationNumByTeam(ECamp camp) const {
    return static_cast<int>(std::count_if(m_pointsInfo.begin(), m_pointsInfo.end(),
                                          [camp](const auto& p) { return p.conflictZoneCamp() == camp; }));
}

int ConquerModeData::GetOccupationNumByTeam(bool isTeamMate) const {
    return GetOccupationNumByTeam(isTeamMate ? mainCamp() : enemyCamp());
}

int ConquerModeData::OccupationUnlockNum() const {
    // Read once, so that all points are judged at the same moment.
    const float now = ServerTime();
    return static_cast<int>(std::count_if(m_pointsInfo.begin(), m_pointsInfo.end(),
                                          [now](const auto& p) { return p.IsUnlocked(now); }));
}

// Walks the points and carries the owner of the one before, stopping at the first point that is
// not occupied or has another owner. The output is reset to NoTeam on each failure, so it never
// holds a partial answer. With no points the result is true with NoTeam.
bool ConquerModeData::GetIsAllPointOccupiedBySameTeam(ECamp& ownAllPointTeam) const {
    ownAllPointTeam = ECamp::NoTeam;
    for (const auto& point : m_pointsInfo) {
        if (point.state() != message::CustomEnum::alreadyOccupied) {
            ownAllPointTeam = ECamp::NoTeam;
            return false;
        }
        // The first point has no predecessor to match; its owner becomes the one the others must
        // share.
        if (&point != &m_pointsInfo.front() && point.conflictZoneCamp() != ownAllPointTeam) {
            ownAllPointTeam = ECamp::NoTeam;
            return false;
        }
        ownAllPointTeam = point.conflictZoneCamp();
    }
    return true;
}

// --- resource ---

ResourceModeData::ResourceModeData(ModeDataContext context) : ModeDataBase(std::move(context)) {
    // Without a room rule the zone list stays empty, and currentRecoveryZone then returns null for
    // any id.
    if (m_context.roomRule) {
        m_zones = CustomBounds::ZonesOf(m_context.roomRule->AreaZoneInfo);
    }
}

void ResourceModeData::OnEnterBattle() {
    for (const auto& zone : m_zones) {
        // Hidden on arrival; UpdateVisibility, which runs with each record, switches on the one
        // whose zone is open.
        GetZoneEffect(zone, [this](engine::GameObject& effect) {
            effect.SetActive(false);
            AddZoneEffect(effect);
        });
    }
}

void ResourceModeData::SetData(float serverTime, const message::BattleModeInfo& data) {
    ModeDataBase::SetData(serverTime, data);
    const auto& next = data.resourcemodeinfo();
    // The first record has nothing to compare with and sends no event; later ones send it only
    // when the state differs.
    if (m_resourceModeInfo && m_resourceModeInfo->state() != next.state()) {
        if (auto* facade = m_context.registry.registryOrNull()) {
            facade->SendEventT<int>(kStateChangedEvent, static_cast<int>(next.state()));
        }
    }
    // Stored before the steps below, since currentRecoveryZone and UpdateVisibility both read the
    // kept record.
    m_resourceModeInfo = next;
    const auto area = next.recoveryareaid();
    if (next.state() == message::CustomEnum::resource_recovery && currentRecoveryZone() == nullptr &&
        !m_reportedUnknownZone) {
        // The HUD shows no recovery point for it; one line per battle names the server's fault.
        m_reportedUnknownZone = true;
        engine::LogWarning("Battle: resource mode opens recovery zone " + std::to_string(area) + " of " +
                           std::to_string(m_zones.size()) + "; no point shown");
    }
    UpdateVisibility();
}

// Shows at most one effect, the one whose position in the list equals the open area's id, and
// hides the others. An id outside the list hides them all.
void ResourceModeData::UpdateVisibility() {
    const bool open =
        m_resourceModeInfo && m_resourceModeInfo->state() == message::CustomEnum::resource_recovery;
    const auto& effects = modeZoneEffect();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (auto* effect = effects[i].Get()) {
            // `open` comes first because it also proves that the record exists before it is read.
            const bool show = open && static_cast<std::int64_t>(i) == m_resourceModeInfo->recoveryareaid();
            if (effect->activeSelf() != show) {
                effect->SetActive(show);
            }
        }
    }
}

// Works out the phase afresh from the timetable on each call, with no memory of the last one. The
// times are taken in groups of three from index 1 on; index 0 is not read. With times 0, 60, 120,
// 180, 240, 300 and a battle of 600, the groups are 60/120/180 and 240/300/600.
void ResourceModeData::Update() {
    // The answer when no window matches, as between c and the next group's a - 10. The duration of
    // 1 keeps curStateFill at 0/1 = 0.
    m_state = EState::None;
    m_curStateCoolDown = 0;
    m_curStateDuration = 1;
    if (!m_context.roomRule) {
        return;
    }
    auto clock = m_context.clock.lock();
    const float elapse = clock ? clock->elapse() : 0.0f;
    const auto& times = m_context.roomRule->resourceModeTime;
    const std::size_t length = times.size() + 1;  // with the battle length appended
    auto at = [&](std::size_t i) {
        return static_cast<float>(i < times.size() ? times[i] : m_context.roomRule->time);
    };
    for (std::size_t t = 0; t < length / 3; ++t) {
        const float a = at(3 * t + 1);
        const float b = at(3 * t + 2);
        const float c = 3 * t + 3 < length ? at(3 * t + 3) : static_cast<float>(m_context.roomRule->time);
        // For a = 60, b = 120, c = 180: at 55 resources are 5 seconds away, at 100 they have 10 of
        // 50 seconds left, at 115 the point is 5 seconds away, and at 150 it has 30 of 60 left.
        // The comparisons are strict, so a time exactly on a border matches neither neighbour.
        if (a - 10 < elapse && elapse < a) {
            m_state = EState::ResourceWillAppear;
            m_curStateCoolDown = a - elapse;
            m_curStateDuration = 10;
        } else if (a < elapse && elapse < b - 10) {
            m_state = EState::ResourceAppear;
            m_curStateCoolDown = b - 10 - elapse;
            m_curStateDuration = b - a - 10;
        } else if (b - 10 < elapse && elapse < b) {
            m_state = EState::PointWillAppear;
            m_curStateCoolDown = b - elapse;
            m_curStateDuration = 10;
        } else if (b < elapse && elapse < c) {
            m_state = EState::PointAppear;
            m_curStateCoolDown = c - elapse;
            m_curStateDuration = c - b;
        }
    }
}

float ResourceModeData::curStateFill() const {
    // With 10 of 50 seconds left this gives 0.2. A zero duration yields infinity or NaN here,
    // which the next line turns into 0.
    const float fill = m_curStateCoolDown / m_curStateDuration;
    return m_curStateDuration > 0 && std::isfinite(fill) ? fill : 0.0f;
}

const CustomBounds* ResourceModeData::currentRecoveryZone() const {
    if (!m_resourceModeInfo) {
        return nullptr;
    }
    const auto id = m_resourceModeInfo->recoveryareaid();
    // The sign is tested before the cast, since a negative id would become a huge unsigned index.
    return id >= 0 && static_cast<std::size_t>(id) < m_zones.size() ? &m_zones[static_cast<std::size_t>(id)]
                                                                    : nullptr;
}

bool ResourceModeData::IsInRecoveryZone(const engine::Vector3& position) const {
    // The state is tested first because the kept record still carries an area id when no recovery
    // is running.
    if (!m_resourceModeInfo || m_resourceModeInfo->state() != message::CustomEnum::resource_recovery) {
        return false;
    }
    const CustomBounds* zone = currentRecoveryZone();
    return zone != nullptr && zone->Contains(position, m_context.playerRadius);
}

}  // namespace kestrow::data
