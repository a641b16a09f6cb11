// The machine's half of what its states report to and time themselves on: each call reaches the
// service behind it through the machine's client, so a state holds faces only.

#include "battle/actions/Aim.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/InputManager.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "battle/session/PlayerEntity.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

// Without a registry or an aim in it, the caller gets a default AimShot instead of an error.
AimShot PlayerActionMachine::FireBullet() const {
    const framework::GameFacade* registry = m_services.client.registryOrNull();
    Aim* aim = registry != nullptr ? Aim::In(*registry) : nullptr;
    return aim != nullptr ? aim->FireBullet() : AimShot{};
}

// The id is looked up anew on each call; null when there is no battle scene proxy.
IBattlePlayer* PlayerActionMachine::HitPlayer(std::int32_t playerID) const {
    BattleSceneProxy* world = m_services.client.proxy<BattleSceneProxy>();
    return world != nullptr ? AsBattlePlayer(world->GetPlayer(playerID)) : nullptr;
}

bool PlayerActionMachine::IsPlayerEntity(std::int32_t entityID) const {
    const BattleSceneProxy* world = m_services.client.proxy<BattleSceneProxy>();
    // The entity's runtime type decides. An id with no entity behind it gives false too, since
    // casting a null pointer yields null.
    return world != nullptr && dynamic_cast<const PlayerEntity*>(world->GetEntity(entityID)) != nullptr;
}

void PlayerActionMachine::ReportBullet(const THitInfo& record) const {
    if (framework::EventManager* events = m_services.client.events()) {
        const THitInfo copy = record;
        // The event is addressed by what was hit: a record with object type 2 and object id 45
        // goes out under At(2, 45), not under one common name.
        events->SendT(MessageDefine::mainPlayerFireOneBullet.At(static_cast<std::int32_t>(record.objectType),
                                                                record.hitObjectId),
                      copy);
    }
}

// Goes out through the registry, not through the event manager that ReportBullet uses.
void PlayerActionMachine::ReportFiredOnce() const {
    if (framework::GameFacade* registry = m_services.client.registryOrNull()) {
        registry->SendEvent(MessageDefine::playerFireOnce);
    }
}

void PlayerActionMachine::DropQueuedFirePresses() const {
    if (auto* input = m_services.client.get<InputManager>()) {
        // Presses and releases are removed together, so no release is left queued without its
        // press.
        input->RemoveByInputType(EInputType::FireButtonPress);
        input->RemoveByInputType(EInputType::FireButtonRelease);
    }
}

void PlayerActionMachine::SendFire(std::int32_t gunID, const AimShot& shot,
                                   const engine::Vector3& headPos) const {
    // An unset function is tested first because calling an empty std::function throws; unset thus
    // counts as not in step, and the shot is not reported.
    if (!m_services.serverSync || !m_services.serverSync()) {
        return;
    }
    if (auto senders = m_services.senders.lock()) {
        senders->SendFire(gunID, shot.records, shot.count, headPos, 0);
    }
}

// Not held back by serverSync as fire is; it goes out whenever the proxy still exists. The lock
// keeps the proxy alive during the call.
void PlayerActionMachine::SendSavePlayer(std::int32_t playerID) const {
    if (auto senders = m_services.senders.lock()) {
        senders->SendSavePlayer(playerID);
    }
}

void PlayerActionMachine::SendExecutePlayer(std::int32_t playerID) const {
    if (auto senders = m_services.senders.lock()) {
        senders->SendExecutePlayer(playerID);
    }
}

// Takes the proxy from the client on each call, not from the senders handle the other reports use.
void PlayerActionMachine::SendReloadComplete() const {
    if (auto* play = m_services.client.proxy<GamePlayProxy>()) {
        play->SendReloadComplete();
    }
}

// This and gameTime read different clocks, so take both ends of an interval from the same one.
float PlayerActionMachine::realtime() const {
    return m_services.client.frameTime().Realtime();
}

float PlayerActionMachine::gameTime() const {
    return m_services.client.frameTime().GameTime();
}

float PlayerActionMachine::fixedDeltaTime() const {
    return m_services.client.frameTime().FixedDeltaTime();
}

}  // namespace kestrow::battle
