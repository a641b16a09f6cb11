/*
 * Applies the battle server's packets about players' deaths, revivals, departures and guns to the
 * battle's world and data. ProcessMsg decides whether a packet acts now, is dropped, or is queued
 * by AddPendingFrame under a server time and a player id; DoExecute does the work for deaths,
 * revivals and gun updates. Players are looked up again in DoExecute, since the world may have
 * changed while an entry waited. The replay's state can keep queued entries, take over a departure
 * or suppress packets.
 */
#include "battle/player/PlayerOperators.h"

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/util/Utility.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerEvents.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/ReplayManager.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/GameDataManager.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

// Looked up at each call and may be null, so every caller checks it.
BattleSceneProxy* World(const PlayerOperatorServices& services) {
    return services.context.proxy<BattleSceneProxy>();
}

// Queued entries of a replay that has started are kept for it.
bool KeepInReplay(const std::weak_ptr<ReplayManager>& replay) {
    auto manager = replay.lock();
    return manager && manager->IsStart();
}

// Like KeepInReplay, false once the replay is gone, so packets then take their normal path.
bool HandlesAll(const std::weak_ptr<ReplayManager>& replay) {
    auto manager = replay.lock();
    return manager && manager->needHandleAllMsg();
}

}  // namespace

void SC_PlayerDead::ProcessMsg() {
    if (!msg) {
        return;
    }
    auto* world = World(m_services);
    PlayerEntity* victim = world != nullptr ? world->GetPlayer(msg->playeruuid()) : nullptr;
    // A victim that was found proves the world is there, so the lines below use it unchecked. The
    // local player's own death is dropped while the replay has all messages handled.
    if (victim == nullptr || (HandlesAll(m_services.replay) && world->IsMainPlayerEntity(*victim))) {
        return;
    }
    PlayerEntity* killer = world->GetPlayer(msg->fireplayeruuid());
    if (killer != nullptr && world->IsMainPlayerEntity(*killer)) {
        DoExecute(msg);
        return;
    }
    AddPendingFrame(msg->servertime(), msg->playeruuid(), KeepInReplay(m_services.replay));
}

void SC_PlayerDead::DoExecute(const std::shared_ptr<const message::SCP_PlayerDead>& obj) {
    if (!obj) {
        return;
    }
    auto* world = World(m_services);
    PlayerEntity* victim = world != nullptr ? world->GetPlayer(obj->playeruuid()) : nullptr;
    // A victim without a display skips the whole death, including the revive time and the tutorial
    // event further down.
    if (victim == nullptr || !victim->HasDisplay()) {
        return;
    }
    PlayerDeath death;
    death.killType = static_cast<data::KillType>(obj->killtype());
    death.killWay = static_cast<data::KillWay>(obj->killway());
    death.firePosition = app::Utility::ToVec3(obj->damagesrcposition());
    // Points from the victim to the damage source and keeps its length: a source at (5, 0, 0) and
    // a victim at (2, 0, 0) give (3, 0, 0). The victim's position is the one at execution, not at
    // arrival.
    death.fireDirection = death.firePosition - victim->GetPosition();
    death.killer = engine::Handle<PlayerEntity>(world->GetPlayer(obj->fireplayeruuid()));
    death.repulseRatio = obj->damage();
    death.summonedId = obj->objectuid();
    death.itemId = obj->useitemid();
    victim->BeDead(death);
    // The cast gives null for missing data or data of another type; the death has played by then
    // and only the revive time is left out.
    if (auto* data = dynamic_cast<data::PlayerData*>(victim->playerData())) {
        data->SetReviveTime(obj->revivetime());
    }
    if (!data::Tutorial().isOverTeachBattle()) {
        if (auto* facade = m_services.context.registryOrNull()) {
            facade->SendEvent(app::event::names::BattleTutorialEvent::PLAYER_DEAD);
        }
    }
}

void SC_PlayerRevive::ProcessMsg() {
    if (!msg) {
        return;
    }
    auto* info = m_services.context.proxy<BattleInfoProxy>();
    // Missing battle info counts as not ready, so the revival runs at once instead of being
    // queued.
    if (info == nullptr || !info->isBattleReadyBegin()) {
        DoExecute(msg);
        return;
    }
    AddPendingFrame(msg->servertime(), msg->playerid(), KeepInReplay(m_services.replay));
}

void SC_PlayerRevive::DoExecute(const std::shared_ptr<const message::SCP_PlayerRevive>& obj) {
    if (!obj) {
        return;
    }
    auto* world = World(m_services);
    PlayerEntity* player = world != nullptr ? world->GetPlayer(obj->playerid()) : nullptr;
    if (player == nullptr) {
        return;
    }
    const bool isMain = world->IsMainPlayerEntity(*player);
    // Tested here and not in ProcessMsg, so a queued revival is judged by the replay's state when
    // it runs.
    if (isMain && HandlesAll(m_services.replay)) {
        return;
    }
    player->Revive(*obj);
    if (isMain) {
        // The replay's copy of the local player, when there is one, is revived by the same message
        // so that both stay in step.
        if (PlayerEntity* copy = world->GetPlayer(BattlePlayerProxy::kReplayCopyId)) {
            copy->Revive(*obj);
        }
    }
}

void SC_PlayerExitOther::ProcessMsg() {
    if (!msg) {
        return;
    }
    // In either replay state the live world and data stay untouched and no exit event is sent.
    if (auto replay = m_services.replay.lock(); replay && (replay->IsPlay() || replay->IsStopRecord())) {
        net::NetworkMessage record;
        record.msgType = protocol::ids::SCP_PlayerExitOther;
        // The message is held as const but the record takes a mutable one; the casts share the
        // same object and copy nothing.
        record.message = std::const_pointer_cast<google::protobuf::Message>(
            std::static_pointer_cast<const google::protobuf::Message>(msg));
        replay->Record(record);
        return;
    }
    const std::int32_t id = msg->playerid();
    PlayerExitInfo exit{id, {}};
    auto* players = m_services.context.get<data::GameDataManager>();
    // Name and camp are read before RemovePlayerData takes their entry away. A player without data
    // still leaves, with only the id filled in.
    if (const auto* data = players != nullptr ? players->GetPlayerData(std::int64_t{id}) : nullptr) {
        exit.name = data->name();
        exit.camp = data->camp();
    }
    if (auto* world = World(m_services)) {
        world->RemovePlayer(id, true);
    }
    if (players != nullptr) {
        players->RemovePlayerData(std::int64_t{id});
    }
    // Sent last, so listeners run after the removals from the world and the data, and must take
    // what they need from the event itself.
    exit.Send(m_services.context.registryOrNull());
}

void SC_PlayerExitReply::ProcessMsg() {
    // Only the answer to the player's own leave ends the battle.
    const auto* session = m_services.context.proxy<GamePlayLoginProxy>();
    // A missing session counts as no leave asked.
    if (session == nullptr || !session->exitRequested()) {
        engine::LogWarning("Battle session: an exit reply came without a leave asked in this room; ignored");
        return;
    }
    // The connection is closed before the hall is loaded; if one of the two services is gone, the
    // other step still runs.
    if (auto* network = m_services.context.get<net::NetworkManager>()) {
        network->Disconnect(net::EConnection::Gameplay);
    }
    if (auto states = m_services.gameStates.lock()) {
        states->ReturnToHallFromBattle(false);
    }
}

void SC_ReviveNow::ProcessMsg() {
    if (!msg || HandlesAll(m_services.replay)) {
        return;
    }
    // Only a result above 0 is a grant. A refusal is passed on before the alive check, so it is
    // announced whatever state the local player is in.
    if (msg->result() <= 0) {
        if (auto* facade = m_services.context.registryOrNull()) {
            facade->SendEvent(MessageDefine::playerRebornNowRefused);
        }
        return;
    }
    auto* world = World(m_services);
    const PlayerEntity* main = world != nullptr ? world->mainPlayer() : nullptr;
    const auto* own = main != nullptr ? dynamic_cast<const data::PlayerData*>(main->playerData()) : nullptr;
    // A missing world, main player or data leaves own null and ends here too, with the same log
    // line.
    if (own == nullptr || own->isAlive()) {
        framework::LogComponent::LogException(nullptr,
                                              "SCP_ReviveNow: the local player is not dead; ignored");
        return;
    }
    if (auto* facade = m_services.context.registryOrNull()) {
        // Announces the grant only; the player is not revived by this method.
        facade->SendEvent(MessageDefine::playerRebornNow);
    }
}

void SC_PlayerGunUpdate::ProcessMsg() {
    if (msg) {
        // The false means a started replay does not keep this entry, unlike deaths and revivals.
        AddPendingFrame(msg->servertime(), BattlePlayerProxy::kReplayCopyId, false);
    }
}

void SC_PlayerGunUpdate::DoExecute(const std::shared_ptr<const message::SCP_PlayerWeaponInfo>& obj) {
    auto* world = World(m_services);
    PlayerEntity* main = world != nullptr ? world->mainPlayer() : nullptr;
    if (!obj || main == nullptr) {
        return;
    }
    const auto* own = dynamic_cast<const data::PlayerData*>(main->playerData());
    // Checked when the entry runs, because the gun may have left the player's data while the
    // update waited.
    if (own == nullptr || own->GetWeaponData(obj->weaponid()) == nullptr) {
        framework::LogComponent::LogException(
            nullptr, "SCP_PlayerWeaponInfo: the local player carries no gun {0}; ignored", obj->weaponid());
        return;
    }
    main->UpdateGunInfo(BattlePlayerProxy::TranslateToGunInfo(*obj));
}

}  // namespace kestrow::battle
