/*
 * Ends a summoned object in one of two ways: through its behaviour when it has one, or by uid in
 * the scene proxy when it does not. Both branches work out the owner and the item type, which the
 * last step needs to decide whether the local player lets go of a riot shield.
 */
#include "battle/combat/SC_SummonedDead.h"

#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalRiotAndRescue.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/BattleSceneProxy.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

using data::battle::ESummoned;

SC_SummonedDead::SC_SummonedDead(framework::Context client, std::weak_ptr<ReplayManager> replay,
                                 SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_SummonedDead::ProcessMsg() {
    if (!msg) {
        return;
    }
    if (m_world.IsMainPlayer(msg->ownerplayeruid())) {
        DoExecute(msg);
        return;
    }
    // Queued under -1 and not under the owner's uid, unlike a creation.
    AddPendingFrame(msg->servertime(), -1, false);
}

void SC_SummonedDead::DoExecute(const std::shared_ptr<const message::SCP_SummonedDead>& obj) {
    if (!obj) {
        return;
    }
    const message::SCP_SummonedDead& m = *obj;
    // Sent before the world is looked up, so listeners also hear of a uid that has no object or
    // record here.
    if (auto* registry = m_world.client().registryOrNull()) {
        registry->SendEvent(
            MessageDefine::summonedDead,
            framework::Body(SummonedDeadInfo(m.summoneduid(), m.type(), m.damageplayeruid())));
    }
    BattleSceneProxy* world = m_world.world();
    if (world == nullptr) {
        return;
    }
    // Both keep these values when nothing is known of the uid, and the riot shield step is then
    // skipped.
    std::int32_t owner = -1;
    ESummoned itemType = ESummoned::None;
    if (SummonedBehaviourBase* behaviour = m_world.Behaviour(m.summoneduid())) {
        const auto* record = behaviour->itemData();
        owner = record != nullptr ? record->ownerPlayerID : -1;
        itemType = behaviour->ItemType();
        const SummonedServices* services = m_world.summoned();
        if (itemType != ESummoned::RiotShield && services != nullptr && record != nullptr) {
            const engine::Vector3 position = behaviour->transform().position();
            // An object that was replaced or ran out of time ends quietly; the other death types
            // get the explosion effect.
            const bool quiet =
                m.type() == message::CustomEnum::dead_replace || m.type() == message::CustomEnum::dead_time;
            if (quiet) {
                MotionItemBehaviour::PlayNeturalDeadParticles(*services, position, record->summonedTableID);
            } else {
                MotionItemBehaviour::PlayExplisionParticles(*services, position, record->summonedTableID);
            }
        }
        // Last in this branch, because the position, the record and the item type are all read
        // through the behaviour.
        behaviour->HandleDelete();
    } else {
        if (const auto* record = world->GetSummonedData(m.summoneduid())) {
            owner = record->ownerPlayerID;
            // The record holds a table id and not the type itself. Without a row the type is None,
            // so no shield is let go.
            const auto row = m_world.Row(record->summonedTableID);
            itemType = row ? row->itemType : ESummoned::None;
        }
        // Also without a record: the id has ended, and a creation still queued makes nothing.
        world->RemoveSummoned(m.summoneduid());
    }
    // Works from the copied owner and type, since the object or its record has been removed by
    // now.
    if (itemType == ESummoned::RiotShield && m_world.IsMainPlayer(owner)) {
        if (ILocalPlayer* main = m_world.mainPlayer()) {
            main->riotAndRescue().TryCancleHoldRiot();
        }
    }
}

}  // namespace kestrow::battle
