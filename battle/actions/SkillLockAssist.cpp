/*
 * Keeps two lists of locked enemies for the local player, both fed by the same visibility query.
 * Update runs the precise strike check and then the visor check; each reads its switch from the
 * player data and refills the shared m_visible through CollectVisibleEnemies just before using it.
 * The precise strike compares that result with its list at intervals and reports only the
 * differences, while the visor takes a single snapshot when it turns on. Changes go out as events
 * on the registry and as calls to the gameplay proxy.
 */
#include "battle/actions/SkillLockAssist.h"

#include <algorithm>

#include "app/ui/UIConfig.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

SkillLockAssist* SkillLockAssist::In(const framework::RegistryBase& registry) {
    return static_cast<SkillLockAssist*>(registry.FindService(typeid(SkillLockAssist)));
}

SkillLockAssist& SkillLockAssist::MakeIn(framework::GameFacade& registry) {
    return *static_cast<SkillLockAssist*>(
        registry.SetService(typeid(SkillLockAssist), std::make_shared<SkillLockAssist>(registry.context())));
}

void SkillLockAssist::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(SkillLockAssist)).reset();
}

// The lock area is measured here and not updated afterwards, so it keeps the screen size of this
// moment for the object's whole life.
SkillLockAssist::SkillLockAssist(framework::Context client)
    : m_client(std::move(client)),
      checkEllipse(app::UIConfig::realScreenCenter(), app::UIConfig::realScreenSize()) {}

void SkillLockAssist::Update() {
    CheckPreciseStrike();
    CheckVisor();
}

// A missing assist or missing player data counts as switched off, which makes CheckPreciseStrike
// drop its locks.
bool SkillLockAssist::isUsePreciseStrike() const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    return own != nullptr && own->usingPreciseStrike;
}

bool SkillLockAssist::isUseVisor() const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    return own != nullptr && own->usingTacticalVisor;
}

void SkillLockAssist::CollectVisibleEnemies() {
    // Cleared before the aim is looked up, so without an aim nobody counts as visible and the next
    // precise strike check releases every lock.
    m_visible.clear();
    Aim* aim = m_client.get<Aim>();
    if (aim == nullptr) {
        return;
    }
    for (const engine::Handle<PlayerEntity>& handle : aim->GetPlayerListInCircle(checkEllipse)) {
        const PlayerEntity* player = handle.Get();
        // The cast gives null for an entity whose data is of another type, and such an entity is
        // skipped.
        const auto* data =
            player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        if (data != nullptr && !data->isBlockedByCamera) {
            m_visible.push_back(data->id);
        }
    }
}

bool SkillLockAssist::IsVisible(std::int32_t id) const {
    return std::find(m_visible.begin(), m_visible.end(), id) != m_visible.end();
}

void SkillLockAssist::SendEvent(framework::EventId<framework::Body> name, std::int32_t targetID) const {
    if (framework::GameFacade* registry = m_client.registryOrNull()) {
        // The players hear it as an untyped body holding the id.
        registry->SendEvent(name, framework::Body(targetID));
    }
}

void SkillLockAssist::CheckPreciseStrike() {
    m_preciseStrikeCheckCD = std::max(0.0f, m_preciseStrikeCheckCD - engine::Time::deltaTime());
    if (!isUsePreciseStrike()) {
        // The marks go; the server learns nothing of it.
        for (const SkillLockTarget& lock : m_preciseLockedPlayers) {
            SendEvent(MessageDefine::hideLocationLockEffect, lock.targetId);
        }
        m_preciseLockedPlayers.clear();
        // With no wait left over, the first frame after switching on again checks at once instead
        // of half a second later.
        m_preciseStrikeCheckCD = 0;
        return;
    }
    if (m_preciseStrikeCheckCD > 0) {
        return;
    }
    CollectVisibleEnemies();
    m_newLocks.clear();
    m_released.clear();
    const float now = engine::Time::time();
    // Example: with 3 and 5 locked and 5 and 8 in view, 8 is new, 3 is released, and 5 keeps its
    // entry and original start time without a new event.
    for (const std::int32_t id : m_visible) {
        const bool known = std::any_of(m_preciseLockedPlayers.begin(), m_preciseLockedPlayers.end(),
                                       [id](const SkillLockTarget& lock) { return lock.targetId == id; });
        if (!known) {
            m_newLocks.emplace_back(id, now, kPreciseLockDuration);
            SendEvent(MessageDefine::showLocationLockEffect, id);
        }
    }
    m_preciseLockedPlayers.insert(m_preciseLockedPlayers.end(), m_newLocks.begin(), m_newLocks.end());
    for (const SkillLockTarget& lock : m_preciseLockedPlayers) {
        if (!IsVisible(lock.targetId)) {
            m_released.push_back(lock);
            SendEvent(MessageDefine::hideLocationLockEffect, lock.targetId);
        }
    }
    // Uses the same test as the loop above, so exactly the locks copied to m_released are removed.
    std::erase_if(m_preciseLockedPlayers,
                  [this](const SkillLockTarget& lock) { return !IsVisible(lock.targetId); });
    // An unchanged set sends nothing to the proxy, though the wait below restarts either way.
    if (!m_newLocks.empty() || !m_released.empty()) {
        if (auto* gameplay = m_client.proxy<GamePlayProxy>()) {
            gameplay->SendSkillLock(SkillLockType::precise_strike_lock, &m_newLocks, &m_released);
        }
    }
    m_newLocks.clear();
    m_released.clear();
    m_preciseStrikeCheckCD = preciseStrikeCheckInterval;
}

void SkillLockAssist::CheckVisor() {
    const bool on = isUseVisor();
    // Only the change from off to on collects targets. Enemies who come into view later are not
    // added, and those who leave stay listed until the visor goes off.
    if (on && !m_isLastUseVisor) {
        m_visorLockedPlayers.clear();
        CollectVisibleEnemies();
        const float now = engine::Time::time();
        const std::weak_ptr<BattleSceneProxy> world = m_client.proxyHandle<BattleSceneProxy>();
        for (const std::int32_t id : m_visible) {
            m_visorLockedPlayers.emplace_back(id, now, world);
        }
        // Sent even when nobody is in view.
        if (auto* gameplay = m_client.proxy<GamePlayProxy>()) {
            gameplay->SendVisorLock(m_visorLockedPlayers);
        }
    } else if (!on) {
        m_visorLockedPlayers.clear();
    }
    // Must stay after the comparison above, which needs the previous frame's state.
    m_isLastUseVisor = on;
}

}  // namespace kestrow::battle
