/*
 * Holds battle packets with the server time of their arrival and later feeds them back through the
 * network manager's message handling as a replay. Record fills a time-limited buffer plus
 * per-player histories of weapon changes and states; StopRecordDiscard ends the ageing out so the
 * window stays whole. Play fixes the time offset, DoUpdate hands over the packets that have come
 * due, and Stop handles what is left and runs the pending frames. Each held record may own a
 * message pool reference, so a record leaving a container must go through Release.
 */
#include "battle/session/ReplayManager.h"

#include <algorithm>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/RoomFrameMgr.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "net/pool/ProtoPoolManager.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

namespace ids = protocol::ids;

namespace {

// Selects the weapon changes that enter the per-player history used by RestoreWeapons. Other
// change types stay out of that history but can still enter the replay buffer.
bool RestoresWeapon(int changeType) {
    return changeType == message::CustomEnum::weapon_change ||
           changeType == message::CustomEnum::weapon_add_and_change ||
           changeType == message::CustomEnum::weapon_delete_and_change ||
           changeType == message::CustomEnum::weapon_delete_and_add_and_change;
}

// These packets are kept out of the replay buffer, yet their arrival still drives the trim in
// Record, which runs before this test.
bool NeverBuffered(int id) {
    return id == ids::SCP_PlayerWeaponInfo || id == ids::SCP_Ping || id == ids::SCP_ReviveStop ||
           id == ids::SCP_BattleScorePanel;
}

// Packets that Stop drops without handling when it catches up. They are still released with the
// rest of the buffer.
bool SkippedAtCatchUp(int id) {
    return id == ids::SCP_ChangeWeapon || id == ids::SCP_FireSync || id == ids::SCP_SkillSynchronization ||
           id == ids::SCP_PlayerDead || id == ids::SCP_PlayerStatusUpdate;
}

// Typed view of a record's message, null when the record holds another type. The pointer is for
// use while the record still holds its message, since Release empties it.
template <class T>
const T* As(const ReplayNetMessage& record) {
    return record.netMsg.As<T>();
}

}  // namespace

ReplayManager::ReplayManager(Sources sources) : m_sources(std::move(sources)) {}

ReplayManager::~ReplayManager() {
    Destroy();
}

net::MessagePools* ReplayManager::Pools() const {
    // The registry owns the network service, so one found alive outlives the caller's call.
    const auto network = m_network.lock();
    return network ? network->Connections().Pools().get() : nullptr;
}

// Makes a record that can outlive the network call by taking its own pool reference on the body.
// One packet may be held twice, in a history and in the buffer, and each record then releases its
// own reference.
ReplayNetMessage ReplayManager::Hold(const net::NetworkMessage& msg) const {
    ReplayNetMessage record;
    record.netMsg.msgType = msg.msgType;
    record.netMsg.msgHead = msg.msgHead;
    record.netMsg.message = msg.message;
    record.netMsg.requestId = 0;
    if (const net::MessagePtr* body = msg.Body(); body != nullptr && *body) {
        record.netMsg.requestId = net::ProtoPoolManager<>::AddReference(Pools(), *body, 0);
        // An id of 0 means no reference was obtained, so Release must not give one back.
        record.netMsg.requestIdFromPool = record.netMsg.requestId != 0;
    }
    // The stamp is the battle's server time at the moment of holding, not a time read from the
    // packet. Trimming and playback both compare against this value.
    record.serverTime = m_sources.battle.ServerTime();
    return record;
}

// Gives back the pool reference, if the record owns one, and empties the record. Clearing the id,
// the flag and the message makes a second call on the same record do nothing.
void ReplayManager::Release(ReplayNetMessage& record) const {
    if (record.netMsg.requestIdFromPool && record.netMsg.requestId != 0) {
        if (const net::MessagePtr* body = record.netMsg.Body(); body != nullptr && *body) {
            net::ProtoPoolManager<>::Release(Pools(), *body, record.netMsg.requestId);
        }
    }
    record.netMsg.requestId = 0;
    record.netMsg.requestIdFromPool = false;
    record.netMsg.message = std::monostate{};
}

// Takes over the record and keeps the list at kMaxPerPlayer or fewer by dropping the oldest. The
// dropped entry is released before the erase, because erasing alone would not return its pool
// reference.
void ReplayManager::AppendBounded(std::vector<ReplayNetMessage>& list, ReplayNetMessage record) const {
    // A player's list takes its whole room at its first record: later deaths and revivals refill
    // it without the heap.
    list.reserve(kMaxPerPlayer);
    if (list.size() >= kMaxPerPlayer) {
        Release(list.front());
        list.erase(list.begin());
    }
    list.push_back(std::move(record));
}

int ReplayManager::MainPlayerId() const {
    auto world = m_sources.world.lock();
    return world ? world->MainPlayerID() : BattleSceneProxy::kNoMainPlayerID;
}

void ReplayManager::Trim(float now) {
    // Oldest first; flame records stay however old, and the first recent record ends the trim.
    std::size_t keep = 0;
    std::size_t i = 0;
    for (; i < m_replayBuffer.size(); ++i) {
        ReplayNetMessage& entry = m_replayBuffer[i];
        if (!(now - kReplayTime > entry.serverTime)) {
            break;
        }
        if (entry.netMsg.msgType == ids::SCP_SpoutFlames) {
            // Kept records slide forward over released slots. The test avoids moving a record onto
            // itself while nothing before it has been dropped.
            if (keep != i) {
                m_replayBuffer[keep] = std::move(entry);
            }
            ++keep;
        } else {
            Release(entry);
        }
    }
    // Example: with old packet A, old flame record B, old packet C and recent D, the loop stops at
    // i = 3 with keep = 1. B has moved to slot 0, slots 1 and 2 are erased, and B and D remain in
    // order.
    if (keep != i) {
        m_replayBuffer.erase(m_replayBuffer.begin() + static_cast<std::ptrdiff_t>(keep),
                             m_replayBuffer.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Updates the per-player histories first, so they also get packets that the buffer then refuses.
// The histories are bounded by count and not by age, which lets a replay restore a weapon or state
// set before its window began.
void ReplayManager::Record(const net::NetworkMessage& msg) {
    if (msg.msgType == ids::SCP_ChangeWeapon) {
        if (const auto* change = msg.As<message::SCP_ChangeWeapon>();
            change && RestoresWeapon(change->changetype())) {
            AppendBounded(m_recordChangeWeapon[change->playerid()], Hold(msg));
        }
    } else if (msg.msgType == ids::SCP_PlayerStatusUpdate) {
        if (const auto* status = msg.As<message::SCP_PlayerStatusUpdate>()) {
            AppendBounded(m_recordDeathState[status->playerid()], Hold(msg));
        }
    } else if (msg.msgType == ids::SCP_PlayerRevive) {
        if (const auto* revive = msg.As<message::SCP_PlayerRevive>()) {
            // A revival makes the stored states of that player obsolete, so RestoreStates finds
            // nothing to hand over until a new status arrives. The emptied list stays in the map
            // for reuse.
            if (auto it = m_recordDeathState.find(revive->playerid()); it != m_recordDeathState.end()) {
                for (auto& record : it->second) {
                    Release(record);
                }
                it->second.clear();
            }
        }
    }
    const float now = m_sources.battle.ServerTime();
    if (!m_stopDiscard) {
        Trim(now);
    }
    if (NeverBuffered(msg.msgType)) {
        return;
    }
    if (msg.msgType == ids::SCP_PlayerRevive) {
        const auto* revive = msg.As<message::SCP_PlayerRevive>();
        // The main player's own revival is never buffered, so a replay cannot run it again. A
        // revival without a readable body is left out too.
        if (revive == nullptr || revive->playerid() == MainPlayerId()) {
            return;
        }
    }
    // When full, the new packet is refused rather than the oldest one dropped, which keeps the
    // start of the window intact while discarding is stopped. Only the first refusal is logged.
    if (m_replayBuffer.size() >= kMaxBuffered) {
        if (!m_reportedFull) {
            m_reportedFull = true;
            framework::LogComponent::LogException(
                nullptr, "Replay buffer full: battle packet {0} not recorded", msg.msgType);
        }
        return;
    }
    m_replayBuffer.push_back(Hold(msg));
}

// From here the buffer grows until Stop clears the flag or kMaxBuffered is reached. It also
// collects the players, other than the main one, whose deaths lie in the buffer, for
// ProcessDeadState to show alive.
void ReplayManager::StopRecordDiscard() {
    m_stopDiscard = true;
    auto world = m_sources.world.lock();
    if (!world) {
        return;
    }
    for (const auto& record : m_replayBuffer) {
        if (const auto* dead = As<message::SCP_PlayerDead>(record)) {
            auto* player = world->GetPlayer(dead->playeruuid());
            if (player != nullptr && !world->IsMainPlayerEntity(*player)) {
                m_playerDeadlst.push_back(dead->playeruuid());
            }
        }
    }
}

void ReplayManager::Play() {
    if (!m_replayBuffer.empty() && !m_isPlay) {
        const float now = m_sources.battle.ServerTime();
        // Example: with the first record at 100 and now at 112, m_backTime is 12 - kStartMargin,
        // so DoUpdate starts at replay time 100 + kStartMargin and advances with the server clock.
        // A repeated Play keeps this offset, but the resets below make the next update restore
        // weapons and states again.
        m_backTime = now - m_replayBuffer.front().serverTime - kStartMargin;
    }
    m_isPlay = true;
    m_isExcuteChangeWeapon = false;
    m_isExcuteSetDeathState = false;
    // Items dropped since the main player's death are hidden, so they do not lie there before the
    // replay reaches their drop. A handle whose item is gone is skipped.
    for (auto& [id, drop] : m_dropItemDic) {
        if (auto* item = drop.Get()) {
            item->SetIsActive(false);
        }
    }
    m_dropItemDic.clear();
}

void ReplayManager::ProcessDeadState() {
    if (auto world = m_sources.world.lock()) {
        for (int id : m_playerDeadlst) {
            if (auto* player = world->GetPlayer(id)) {
                player->ShowAliveForReplay();
            }
        }
    }
    m_playerDeadlst.clear();
}

void ReplayManager::AddDropItem(int id, const engine::Handle<BattleEntity>& item) {
    auto world = m_sources.world.lock();
    auto* main = world ? world->mainPlayer() : nullptr;
    auto* data = main != nullptr ? main->playerData() : nullptr;
    // Drops are noted only while the main player is not known to be alive. The first handle given
    // for an id is kept.
    if (data != nullptr && data->isAlive()) {
        return;
    }
    m_dropItemDic.try_emplace(id, item);
}

void ReplayManager::Rehandle(const ReplayNetMessage& record) {
    if (auto network = m_router.lock()) {
        // The handler works on a copy, so the stored record keeps its own id and flag for the
        // later Release. Nothing happens until DoUpdate has set m_router.
        net::NetworkMessage msg = record.netMsg;
        network->HandleMsg(net::EConnection::Gameplay, msg);
    }
}

// Hands over one weapon change per player, so that each holds the weapon of replay time t before
// the buffered packets play.
void ReplayManager::RestoreWeapons(float t) {
    for (auto& [player, records] : m_recordChangeWeapon) {
        if (records.empty()) {
            continue;
        }
        std::size_t later = 0;
        while (later < records.size() && !(records[later].serverTime > t)) {
            ++later;
        }
        // Example: with changes at 5, 8 and 12, t = 10 gives later = 2 and picks the one at 8,
        // while t = 20 picks the one at 12. When every change is later than t, the newest is used
        // as well.
        const ReplayNetMessage* chosen =
            later == records.size() || later == 0 ? &records.back() : &records[later - 1];
        if (later < records.size()) {
            const auto* first = As<message::SCP_ChangeWeapon>(records[later]);
            // If the next change after t deletes a weapon, the player must still own it at t. The
            // newest earlier change that added the weapon with the same otherweaponkey is then
            // preferred.
            if (first != nullptr && first->changetype() == message::CustomEnum::weapon_delete_and_change) {
                for (std::size_t i = later; i-- > 0;) {
                    const auto* added = As<message::SCP_ChangeWeapon>(records[i]);
                    if (added != nullptr &&
                        added->changetype() == message::CustomEnum::weapon_add_and_change &&
                        added->otherweaponkey() == first->otherweaponkey()) {
                        chosen = &records[i];
                        break;
                    }
                }
            }
        }
        Rehandle(*chosen);
    }
}

// Uses the newest stored status of each player, whatever the replay time.
void ReplayManager::RestoreStates() {
    for (auto& [player, records] : m_recordDeathState) {
        if (!records.empty()) {
            Rehandle(records.back());
        }
    }
}

void ReplayManager::DoUpdate(net::NetworkManager& router) {
    // Refreshed even when nothing plays, because Stop handles the remaining packets only while
    // this reference is alive.
    m_router = router.weak_from_this();
    if (!m_isPlay || m_replayBuffer.empty()) {
        return;
    }
    const float t = m_sources.battle.ServerTime() - m_backTime;
    // The restores run once per Play and before any buffered packet, so the packets act on players
    // already set up for the start of the replay.
    if (!m_isExcuteChangeWeapon) {
        m_isExcuteChangeWeapon = true;
        RestoreWeapons(t);
    }
    if (!m_isExcuteSetDeathState) {
        m_isExcuteSetDeathState = true;
        RestoreStates();
    }
    std::size_t played = 0;
    // A handler may stop the replay, which empties the buffer: re-read it every step.
    while (played < m_replayBuffer.size() && m_replayBuffer[played].serverTime < t && m_isPlay) {
        // The record is moved out before handling, so it stays valid even if the handler empties
        // the buffer.
        ReplayNetMessage record = std::move(m_replayBuffer[played]);
        ++played;
        try {
            Rehandle(record);
        } catch (...) {
            // The failing packet and those before it are removed before the exception goes on, so
            // the next update does not meet them again.
            Release(record);
            m_replayBuffer.erase(m_replayBuffer.begin(),
                                 m_replayBuffer.begin() +
                                     static_cast<std::ptrdiff_t>(std::min(played, m_replayBuffer.size())));
            throw;
        }
        Release(record);
    }
    // If a handler called Stop, the buffer is now empty and played may be 3, for example; the
    // clamp brings it to 0 and keeps the erase in range.
    played = std::min(played, m_replayBuffer.size());
    m_replayBuffer.erase(m_replayBuffer.begin(),
                         m_replayBuffer.begin() + static_cast<std::ptrdiff_t>(played));
}

void ReplayManager::Stop() {
    // Told on the bus of the client whose world the replay plays.
    if (auto world = m_sources.world.lock()) {
        if (auto* registry = world->context().registryOrNull()) {
            registry->SendEvent(kReplayEndEvent);
        }
    }
    // A record that never played holds only packets already handled live: it is let go, not run
    // a second time.
    const bool played = m_isPlay;
    m_isPlay = false;
    m_stopDiscard = false;
    // Set for the whole catch-up, including the pending frames, and cleared at the end. The catch
    // blocks below keep an exception there from skipping the releases and this reset.
    m_needHandleAllMsg = true;
    auto queue = m_sources.queue.lock();
    // The buffer is taken whole first: what the catch-up handles may record nothing into it.
    std::vector<ReplayNetMessage> held;
    held.swap(m_replayBuffer);
    try {
        if (played && !m_router.expired()) {
            for (auto& record : held) {
                if (SkippedAtCatchUp(record.netMsg.msgType)) {
                    continue;
                }
                const net::MessagePtr* body = record.netMsg.Body();
                // A message still waiting in the frame queue is not handled here, since
                // ExcuteAllPendingFrame runs it below and it would otherwise take effect twice.
                const bool queued = queue && body != nullptr && queue->HavePendingFrameByMsg(body->get());
                if (!queued) {
                    // Each packet has its own catch, so one that fails with a standard exception
                    // does not cost the remaining ones.
                    try {
                        Rehandle(record);
                    } catch (const std::exception& e) {
                        framework::LogComponent::LogException(
                            nullptr, "Replay catch-up: battle packet {0} failed: {1}", record.netMsg.msgType,
                            e.what());
                    }
                }
            }
        }
        if (queue) {
            queue->ExcuteAllPendingFrame();
        }
    } catch (const std::exception& e) {
        framework::LogComponent::LogException(nullptr, "Replay catch-up failed: {0}", e.what());
    } catch (...) {
        framework::LogComponent::LogException(nullptr, "Replay catch-up failed");
    }
    for (auto& record : held) {
        Release(record);
    }
    if (queue) {
        queue->RemovePendingFrameInReplay();
        queue->SetIsMainPlayerReviveMsgArrive(false);
    }
    m_needHandleAllMsg = false;
}

// Releases the buffer and both histories before clearing them. Stop leaves the histories in place,
// so this is where they end as a whole.
void ReplayManager::Destroy() {
    for (auto& record : m_replayBuffer) {
        Release(record);
    }
    m_replayBuffer.clear();
    for (auto* lists : {&m_recordChangeWeapon, &m_recordDeathState}) {
        for (auto& [player, records] : *lists) {
            for (auto& record : records) {
                Release(record);
            }
        }
        lists->clear();
    }
    m_dropItemDic.clear();
    m_playerDeadlst.clear();
    m_motionExpodeDic.clear();
}

// --- summoned objects ---

void ReplayManager::AddMotionExplodeData(int uuid, const data::battle::ReplaySummonedItemCreate& item) {
    // Once full, new uuids are ignored; a uuid already present keeps its first record.
    if (m_motionExpodeDic.size() >= kMaxBuffered && !m_motionExpodeDic.contains(uuid)) {
        return;
    }
    m_motionExpodeDic.try_emplace(uuid, item);
}

int ReplayManager::GetMotionExplodeSummonedTableID(int uuid) const {
    const auto* record = GetMotionExplodeData(uuid);
    return record != nullptr ? record->summonedID : 0;
}

// The pointer leads into m_motionExpodeDic and must not be used after Destroy clears it. Null
// means no record exists for the uuid.
const data::battle::ReplaySummonedItemCreate* ReplayManager::GetMotionExplodeData(int uuid) const {
    auto it = m_motionExpodeDic.find(uuid);
    return it != m_motionExpodeDic.end() ? &it->second : nullptr;
}

// Returns true for a mine or battery robot whose record exists and whose owner is still in the
// world. The result stays true even when the mine could not be remade.
bool ReplayManager::BeginSummonedItemReplay(int summonedUUID, const engine::Vector3& pos) {
    using data::battle::ESummoned;
    const auto* record = GetMotionExplodeData(summonedUUID);
    auto world = m_sources.world.lock();
    if (record == nullptr || !world || world->GetPlayer(record->owerPlayerID) == nullptr) {
        return false;
    }
    const auto itemType =
        static_cast<ESummoned>(m_summonedHooks.itemType ? m_summonedHooks.itemType(record->summonedID) : 0);
    if (itemType != ESummoned::Mine && itemType != ESummoned::BatteryRobot) {
        return false;
    }
    if (m_summonedHooks.trace) {
        m_summonedHooks.trace(summonedUUID, pos);
    }
    if (itemType == ESummoned::Mine && m_summonedHooks.remake) {
        // The mine has ended (it killed): it is made once more for the replay.
        world->ForgetSummonedEnded(summonedUUID);
        if (m_summonedHooks.remake(*record)) {
            // Only mines that were really remade are listed, so EndSummonedItemReplay removes just
            // what the replay added.
            m_summonedDisplayItems.push_back(summonedUUID);
        }
    }
    return true;
}

void ReplayManager::EndSummonedItemReplay() {
    if (auto world = m_sources.world.lock()) {
        for (int uid : m_summonedDisplayItems) {
            world->RemoveSummoned(uid);
        }
    }
    m_summonedDisplayItems.clear();
}

}  // namespace kestrow::battle
