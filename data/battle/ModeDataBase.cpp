/*
 * Keeps the kill and score totals of a battle mode and places, tints and destroys the ground
 * effects that mark its zones. SetData copies the totals from a server message, and the per-camp
 * getters choose between them, with the local player's camp looked up afresh on each call.
 * GetZoneEffect poses a new effect and passes it to a callback; ShowOwnerChange later tints such
 * an effect by its owner's relation to the local player and plays a capture effect on it. Players
 * and effects are held weakly and locked at each use, so an absent one means no camp or no effect.
 */
#include "data/battle/ModeDataBase.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::data {

namespace {
constexpr int kEnemyCaptureEffect = 105;
constexpr int kFriendCaptureEffect = 106;
constexpr float kCaptureKeepTime = 4.0f;
constexpr float kFloorLift = 0.1f;
}  // namespace

const ZoneColors ModeDataBase::neturalStateColor = {engine::Color{0.5f, 0.5f, 0.5f, 0.5f},
                                                    engine::Color{1.0f, 1.0f, 1.0f, 0.5f}};
const ZoneColors ModeDataBase::friendStateColor = {
    engine::Color{0.0f, 128.0f / 255.0f, 1.0f, 128.0f / 255.0f},
    engine::Color{0.0f, 118.0f / 255.0f, 1.0f, 88.0f / 255.0f}};
const ZoneColors ModeDataBase::enemyStateColor = {
    engine::Color{119.0f / 255.0f, 0.0f, 0.0f, 186.0f / 255.0f},
    engine::Color{1.0f, 32.0f / 255.0f, 32.0f / 255.0f, 117.0f / 255.0f}};

ModeDataBase::ModeDataBase(ModeDataContext context) : m_context(std::move(context)) {}

float ModeDataBase::FrameDelta() const {
    return m_context.registry.frameTime().DeltaTime();
}

ModeDataBase::~ModeDataBase() {
    // The zone effects are copies handed to this object.
    for (const auto& effect : m_modeZoneEffect) {
        // Get can give null, so only objects that are still there are destroyed.
        if (auto* object = effect.Get()) {
            engine::Object::Destroy(object);
        }
    }
}

void ModeDataBase::SetData(float /*serverTime*/, const message::BattleModeInfo& data) {
    m_teamAKills = data.teamakills();
    m_teamBKills = data.teambkills();
    m_teamAScore = data.teamascore();
    m_teamBScore = data.teambscore();
}

ECamp ModeDataBase::mainCamp() const {
    // Without a registry or a main player the camp is NoTeam, for which GetTeamKills and
    // GetTeamSocre return 0.
    auto players = m_context.players.lock();
    const PlayerDataFace* main = players ? players->mainPlayerData() : nullptr;
    return main != nullptr ? main->camp() : ECamp::NoTeam;
}

int ModeDataBase::GetTeamKills(ECamp camp) const {
    return camp == ECamp::TeamA ? m_teamAKills : camp == ECamp::TeamB ? m_teamBKills : 0;
}

int ModeDataBase::GetTeamSocre(ECamp camp) const {
    return camp == ECamp::TeamA ? m_teamAScore : camp == ECamp::TeamB ? m_teamBScore : 0;
}

bool ModeDataBase::hasOccupation() const {
    switch (m_context.gameMode) {
        case EGameMode::Conflict:
        case EGameMode::Resource:
        case EGameMode::AttackDefense:
        case EGameMode::Conquer:
            return true;
        default:
            return false;
    }
}

void ModeDataBase::GetZoneEffect(const CustomBounds& zoneBounds,
                                 const std::function<void(engine::GameObject&)>& callBack) {
    auto effects = m_context.effects.lock();
    if (!effects) {
        return;
    }
    const engine::Vector3 up = zoneBounds.up();
    // Moves from the centre down to the bottom face, then back up by kFloorLift. With centre
    // height 5, a unit up axis and extends().y of 2, the effect sits at 5 - 2 + 0.1 = 3.1.
    // Normalizing up keeps the lift at 0.1 whatever the axis length.
    const engine::Vector3 position =
        zoneBounds.center() - up * zoneBounds.extends().y + up.normalized() * kFloorLift;
    const engine::Vector3 forward = zoneBounds.forward();
    const engine::Vector3 size = zoneBounds.size();
    effects->NewZoneEffect([&](engine::GameObject& effect) {
        engine::Transform& t = effect.transform();
        t.SetUp(up);
        t.SetForward(forward);
        t.SetLocalScale({size.x, 1.0f, size.z});
        t.SetPosition(position);
        // Called last, so the receiver gets the effect already posed and scaled and may override
        // either.
        if (callBack) {
            callBack(effect);
        }
    });
}

void ModeDataBase::SetZoneEffectColor(engine::GameObject& zoneEffect, const ZoneColors& colors) {
    m_cachedRenderers.clear();
    for (auto* renderer : zoneEffect.GetComponentsInChildren<engine::rendering::MeshRenderer>(true)) {
        m_cachedRenderers.push_back(renderer);
    }
    for (std::size_t i = 0; i < m_cachedRenderers.size() && i < colors.size(); ++i) {
        // The renderer's current block is read first, so writing it back changes only the tint and
        // keeps its other overrides.
        m_cachedRenderers[i]->GetPropertyBlock(m_cachedBlock);
        m_cachedBlock.SetColor("_TintColor", colors[i]);
        m_cachedRenderers[i]->SetPropertyBlock(m_cachedBlock);
    }
    // Scratch only: no renderer is kept past the call.
    m_cachedRenderers.clear();
}

engine::GameObject* ModeDataBase::ZoneEffectAt(std::size_t index) const {
    return index < m_modeZoneEffect.size() ? m_modeZoneEffect[index].Get() : nullptr;
}

void ModeDataBase::ShowOwnerChange(engine::GameObject& zoneEffect, ECamp owner, bool neutralRecolours) {
    int effectId = 0;
    if (owner == mainCamp()) {
        SetZoneEffectColor(zoneEffect, friendStateColor);
        effectId = kFriendCaptureEffect;
    } else if (owner == ECamp::NoTeam) {
        if (neutralRecolours) {
            SetZoneEffectColor(zoneEffect, neturalStateColor);
        }
        // A zone without an owner returns here, before any capture effect is played.
        return;
    } else {
        SetZoneEffectColor(zoneEffect, enemyStateColor);
        effectId = kEnemyCaptureEffect;
    }
    if (auto effects = m_context.effects.lock()) {
        effects->PlayOn(
            effectId, zoneEffect.transform(), zoneEffect.transform().forward(), kCaptureKeepTime,
            [](engine::GameObject& played) { played.transform().SetLocalScale(engine::Vector3::one()); });
    }
}

}  // namespace kestrow::data
