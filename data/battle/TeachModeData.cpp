/*
 * Runs the capture of a zone in the teaching battle: time spent inside fills a progress value,
 * time outside drains it, and a full value gives the zone to team A for good. Zones and their
 * effects sit in two vectors sharing one index, sized in the constructor before OnEnterBattle
 * requests the effects.
 */
#include "data/battle/TeachModeData.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace kestrow::data {

TeachModeData::TeachModeData(ModeDataContext context) : ModeDataBase(std::move(context)) {
    // Five numbers describe one zone, so 12 entries give 2 zones and the remainder is ignored.
    // Without a room rule there are none.
    const std::size_t count = m_context.roomRule ? m_context.roomRule->AreaZoneInfo.size() / 5 : 0;
    m_pointsInfo.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_pointsInfo.emplace_back(static_cast<int>(i), m_context.roomRule.get());
    }
    m_effectsByZone.resize(count);
}

void TeachModeData::OnEnterBattle() {
    for (std::size_t i = 0; i < m_pointsInfo.size(); ++i) {
        const auto& zone = m_pointsInfo[i].occupationZone();
        if (!zone) {
            continue;
        }
        // Kept by zone index: effects may come late or out of order, and the taking reads them by
        // the zone it took.
        GetZoneEffect(*zone, [this, i](engine::GameObject& effect) {
            AddZoneEffect(effect);
            // A handle is stored instead of a pointer, so the object is looked up again at each
            // use.
            m_effectsByZone[i] = effect.GetHandle();
        });
    }
    ModeDataBase::OnEnterBattle();
}

// Where zones overlap, the lowest index wins.
const OccupationPointInfo* TeachModeData::ZoneAt(const engine::Vector3& position) const {
    for (const auto& point : m_pointsInfo) {
        if (point.occupationZone() && point.occupationZone()->Contains(position, m_context.playerRadius)) {
            return &point;
        }
    }
    return nullptr;
}

engine::GameObject* TeachModeData::ZoneEffectOf(std::size_t index) const {
    return index < m_effectsByZone.size() ? m_effectsByZone[index].Get() : nullptr;
}

void TeachModeData::Update() {
    if (m_zoneCamp == ECamp::NoTeam) {
        const std::optional<engine::Vector3> position =
            m_context.mainPlayerPosition ? m_context.mainPlayerPosition() : std::nullopt;
        // Filling and draining share this step: at 0.01 a frame, 30 frames inside and then 10
        // outside leave about 0.2. An unknown player position drains too.
        const float step = FrameDelta() / ZONETIME;
        m_isInZone = false;
        for (std::size_t i = 0; position && i < m_pointsInfo.size(); ++i) {
            const auto& zone = m_pointsInfo[i].occupationZone();
            if (!zone || !zone->Contains(*position, m_context.playerRadius)) {
                continue;
            }
            m_isInZone = true;
            m_zoneProcess += step;
            if (m_zoneProcess > 1.0f) {
                m_zoneProcess = 1.0f;
                TakeZone(i);
            }
        }
        if (!m_isInZone) {
            m_zoneProcess = std::max(0.0f, m_zoneProcess - step);
        }
    }
    ModeDataBase::Update();
}

void TeachModeData::TakeZone(std::size_t index) {
    // Update keeps looping after a taking, so an overlapping zone can call again in the same
    // frame; the first one taken stands.
    if (m_zoneCamp != ECamp::NoTeam) {
        return;
    }
    m_zoneCamp = ECamp::TeamA;
    engine::LogInfo(fmt::format("teaching battle: zone {} taken", index));
    // A zone whose effect has not arrived is taken all the same, with nothing to play on.
    engine::GameObject* effect = ZoneEffectOf(index);
    if (effect == nullptr) {
        return;
    }
    // If the effect system is gone, only the played effect is skipped; the zone still changes
    // colour below.
    if (auto effects = m_context.effects.lock()) {
        effects->PlayOn(
            kTakenEffectId, effect->transform(), effect->transform().forward(), kTakenEffectKeepTime,
            [](engine::GameObject& played) { played.transform().SetLocalScale(engine::Vector3::one()); });
    }
    SetZoneEffectColor(*effect, friendStateColor);
}

}  // namespace kestrow::data
