/*
 * Battle packets wait here in one queue per player, sorted by server time, until the battle clock
 * less the main player's delay reaches them. updateFrame runs the due ones, then moves the remote
 * players, then the self-moving objects, whose move frames sit in a manager per object. Callbacks
 * can call back into this class in the middle of a pass, so a flush or a removal of replay frames
 * asked for then is only flagged, and done when the pass ends. A flush ignores the clock and
 * merges all queues into one time order. Once the battle's result is in, new packets are refused
 * and queued ones discarded.
 */
#include "battle/session/RoomFrameMgr.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

RoomFrameMgr::RoomFrameMgr(Sources sources) : m_sources(std::move(sources)) {}

RoomFrameMgr::~RoomFrameMgr() = default;

// A negative count reserves as zero players. The key lists get one entry more than the players, so
// 6 players reserve 7 keys.
void RoomFrameMgr::ReserveForRoom(int roomPlayers) {
    const auto players = static_cast<std::size_t>(std::max(0, roomPlayers));
    Queue::ReserveFreeNodes(players * kReservedFramesPerPlayer);
    m_playerPendingKeyList.reserve(players + 1);
    m_keyCopy.reserve(players + 1);
}

// Ids the world does not hold share the main player's queue instead of each opening one. A
// negative id becomes 0 first and is then looked up like any other, so -1 ends under
// MainPlayerID() when there is no player 0. Without a world the id is used as it is.
int RoomFrameMgr::FileUnder(int playerID) const {
    if (playerID < 0) {
        playerID = 0;  // the local player's replay copy
    }
    auto world = m_world.lock();
    if (world && world->GetPlayer(playerID) == nullptr) {
        return world->MainPlayerID();
    }
    return playerID;
}

void RoomFrameMgr::AddPendingFrame(ExecutePtr execute, int proto,
                                   std::shared_ptr<const google::protobuf::Message> msg, int requestID,
                                   float serverTime, int playerID, bool isPendingInReplay) {
    if (m_sources.battle.BattleEnded()) {
        engine::LogWarning(fmt::format("Battle packet {} after the battle's result; dropped", proto));
        return;
    }
    const float now = m_sources.battle.ServerTime();
    // NaN would pass both range tests, since comparisons with it are false, and would then break
    // the sorted order, so finiteness is tested first. A time already past is accepted and runs in
    // a following pass.
    if (!std::isfinite(serverTime) || serverTime < 0 || serverTime > now + kMaxAheadSeconds) {
        framework::LogComponent::LogException(
            nullptr, "Battle packet {0} dropped: server time {1} is out of range", proto, serverTime);
        return;
    }
    const int id = FileUnder(playerID);
    // The map and the key list must gain a player together: the pass and the flush find queues
    // through the list, so a queue without its key would never run.
    auto& slot = m_playerPendingQueue[id];
    if (!slot) {
        slot = std::make_unique<Queue>();
        m_playerPendingKeyList.push_back(id);
        // The pass walks a copy of the keys: it grows here, beside them, not in the pass.
        m_keyCopy.reserve(m_playerPendingKeyList.capacity());
    }
    Queue& queue = *slot;
    if (queue.Count() >= kMaxFramesPerPlayer) {
        framework::LogComponent::LogException(
            nullptr, "Battle packet {0} dropped: the queue of player {1} is full", proto, id);
        return;
    }
    // Taken before msg is moved into the frame. It stays valid for the revive test below because
    // the queued frame owns the message and nothing runs in between.
    const google::protobuf::Message* body = msg.get();
    PendingFrame frame{serverTime,        proto, std::move(msg), std::move(execute),
                       isPendingInReplay, id,    requestID};
    // Before the first later frame: equal times keep their arrival order.
    auto* node = queue.First();
    // With 1.0, 2.0 and 3.0 queued, a new 2.0 passes the first two and goes in before 3.0.
    while (node != nullptr && node->Value().serverTime <= serverTime) {
        node = node->Next();
    }
    if (node == nullptr) {
        queue.AddLast(std::move(frame));
    } else {
        queue.AddBefore(node, std::move(frame));
    }
    // The descriptor is compared as well as the id, because the static_cast is valid only for that
    // exact type. The flag is raised when the main player's revival is queued, not when it runs,
    // and from then on the pass stops waiting for the clock in every queue.
    if (proto == protocol::ids::SCP_PlayerRevive && body != nullptr &&
        body->GetDescriptor() == message::SCP_PlayerRevive::descriptor()) {
        const auto& revive = static_cast<const message::SCP_PlayerRevive&>(*body);
        if (auto world = m_world.lock()) {
            auto* player = world->GetPlayer(revive.playerid());
            auto* data = player != nullptr ? player->playerData() : nullptr;
            if (data != nullptr && data->isMain()) {
                m_isMainPlayerReviveMsgArrive = true;
            }
        }
    }
}

// A message without a body is queued with a null one, and its callback receives null.
void RoomFrameMgr::AddPendingFrame(ExecutePtr execute, const net::NetworkMessage& msg, float serverTime,
                                   int playerID, bool isPendingInReplay) {
    const net::MessagePtr* body = msg.Body();
    AddPendingFrame(std::move(execute), msg.msgType, body != nullptr ? *body : nullptr, msg.requestId,
                    serverTime, playerID, isPendingInReplay);
}

// Both the pointer and the function it holds may be empty; such a frame is used up without effect.
void RoomFrameMgr::RunFrame(const PendingFrame& frame) {
    if (frame.callBack && *frame.callBack) {
        (*frame.callBack)(frame.netMsg);
    }
}

// True means the battle is over and the caller must run nothing, whether or not anything was left
// to drop.
bool RoomFrameMgr::DropAfterBattleEnd() {
    if (!m_sources.battle.BattleEnded()) {
        return false;
    }
    const int dropped = TotalPending();
    // A pass walking the queues empties them itself.
    if (dropped == 0 || m_inPass) {
        return true;
    }
    // The result closed the link: a revival run now would thaw the player, who then moves and
    // reports into it.
    m_playerPendingQueue.clear();
    m_playerPendingKeyList.clear();
    engine::LogWarning(
        fmt::format("Battle queue: the battle's result is in; {} queued packets dropped", dropped));
    return true;
}

void RoomFrameMgr::updateFrame() {
    m_serverSync = true;
    // After the result remote players still move, but the managers of self-moving objects are no
    // longer updated.
    if (DropAfterBattleEnd()) {
        if (auto world = m_world.lock()) {
            world->UpdateRemotePlayers();
        }
        return;
    }
    // The mark is taken off by a destructor so that it also goes when a callback throws. The
    // exception then leaves updateFrame, and the remote players and objects are not moved in that
    // call.
    struct PassScope {
        RoomFrameMgr& self;
        explicit PassScope(RoomFrameMgr& s) : self(s) { self.m_inPass = true; }
        ~PassScope() {
            // Must come before the flush, which would otherwise see a running pass, set its flag
            // again and return.
            self.m_inPass = false;
            // What a callback asked for while the pass held a queue runs now; a failure there
            // must not escape a destructor.
            try {
                if (self.m_flushAfterPass) {
                    self.m_flushAfterPass = false;
                    self.ExcuteAllPendingFrame();
                }
            } catch (const std::exception& e) {
                framework::LogComponent::LogException(nullptr, "Battle queue flush failed: {0}", e.what());
            } catch (...) {
                framework::LogComponent::LogException(nullptr, "Battle queue flush failed");
            }
            // Done after the flush: when both were asked for, the replay frames queued so far have
            // gone with the rest, and this removes what is still left.
            if (self.m_dropReplayAfterPass) {
                self.m_dropReplayAfterPass = false;
                self.RemovePendingFrameInReplay();
            }
        }
    };
    {
        PassScope pass(*this);
        m_keyCopy.assign(m_playerPendingKeyList.begin(), m_playerPendingKeyList.end());
        for (int key : m_keyCopy) {
            if (m_flushAfterPass) {
                break;  // the queues are about to run all at once
            }
            auto it = m_playerPendingQueue.find(key);
            if (it == m_playerPendingQueue.end() || it->second->Count() == 0) {
                continue;
            }
            // The queue sits behind its own pointer, so a callback that opens a queue for another
            // player does not move it.
            Queue& queue = *it->second;
            float delay = m_sources.battle.MainPlayerDelay();
            // While the replay plays, frames are held back by its back time too, until the main
            // player's revival arrives.
            if (m_sources.battle.ReplayPlaying() && !m_isMainPlayerReviveMsgArrive) {
                delay += m_sources.battle.ReplayBackTime();
            }
            // The flag is tested before each frame, so a callback that asks for a flush is the
            // last to run here; what remains goes out in time order across all players.
            while (queue.Count() > 0 && !m_flushAfterPass) {
                const float now = m_sources.battle.ServerTime();
                // At server time 100 with a delay of 0.2, frames up to 99.8 run; with a replay
                // back time of 3, only those up to 96.8. The clock is read again for each frame,
                // while the delay is fixed per queue.
                if (!(m_isMainPlayerReviveMsgArrive || queue.First()->Value().serverTime <= now - delay)) {
                    break;
                }
                // Removed before it runs, so a failing callback loses only its own frame.
                PendingFrame frame = std::move(queue.First()->Value());
                // The frame is a local by now, so a callback that takes nodes out of this queue
                // cannot destroy the one being run.
                queue.RemoveFirst();
                RunFrame(frame);
            }
        }
    }
    // Remote players move after the packets of their time, then the self-moving objects.
    if (auto world = m_world.lock()) {
        world->UpdateRemotePlayers();
    }
    UpdateItemManagers(m_batteryRototMoveFrameManager);
    UpdateItemManagers(m_pathfindingMinedMoveFrameManager);
}

bool RoomFrameMgr::AddBatteryRobotMoveFrame(int uID, const ItemMoveFrame& frame) {
    return AddItemFrame(m_batteryRototMoveFrameManager, ItemFrameKind::batteryRobot, uID, frame, true);
}

bool RoomFrameMgr::AddPathfindingMinedMoveFrame(int uID, const ItemMoveFrame& frame) {
    return AddItemFrame(m_pathfindingMinedMoveFrameManager, ItemFrameKind::pathfindingMine, uID, frame, true);
}

// Gives the queue's player and the server time of a creation still waiting for this object. It
// scans the queued frames one by one, and AddItemFrame calls it only when the world lacks the
// object.
std::optional<std::pair<int, float>> RoomFrameMgr::PendingCreation(int uID) const {
    for (const auto& [player, queue] : m_playerPendingQueue) {
        for (const PendingFrame& pending : *queue) {
            const google::protobuf::Message* body = pending.netMsg.get();
            if (body != nullptr && body->GetDescriptor() == message::SCP_SummonedCreate::descriptor() &&
                static_cast<const message::SCP_SummonedCreate&>(*body).motioninfo().uid() == uID) {
                return std::pair{pending.playerID, pending.serverTime};
            }
        }
    }
    return std::nullopt;
}

// Hands the frame to the object's manager, making one on first use. For an object not yet made,
// mayWait lets the frame queue behind the pending creation; the second try passes false, so a
// frame waits once at most and is dropped if the object is still absent.
bool RoomFrameMgr::AddItemFrame(ItemManagers& managers, ItemFrameKind kind, int uID,
                                const ItemMoveFrame& frame, bool mayWait) {
    using Log = framework::LogComponent;
    auto it = managers.find(uID);
    if (it == managers.end()) {
        // Only an object the world holds gets a manager: unknown ids would each keep one.
        auto world = m_world.lock();
        if (!world || world->GetSummonedData(uID) == nullptr) {
            // A creation still waiting for its server time (the clock behind the room's, a slow
            // frame) keeps the frame behind it, to be added once the object is made.
            const auto creation = mayWait ? PendingCreation(uID) : std::nullopt;
            if (creation) {
                // Robots and seeker mines both move by the robot's move packet.
                const int proto = protocol::ids::SCP_BatteryRobotMoveSync;
                // Filed under the creation's player, at the later of the two times. A move at 11.9
                // whose creation is due at 12.0 is queued at 12.0, and since equal times keep
                // arrival order it runs after the creation.
                AddPendingFrame(
                    [this, &managers, kind, uID,
                     frame](const std::shared_ptr<const google::protobuf::Message>&) {
                        AddItemFrame(managers, kind, uID, frame, false);
                    },
                    proto, nullptr, 0, std::max(frame.serverTime, creation->second), creation->first, false);
                return true;
            }
            // The death replay runs recorded frames again, of objects long gone among them.
            if (!m_sources.battle.ReplayStarted()) {
                Log::LogException(
                    nullptr, "move frame of summoned object {0}, which the battle does not hold; dropped",
                    uID);
            }
            return false;
        }
        RoomItemSyncFrameManager::Sources sources;
        sources.battle = m_sources.battle;
        // The weak reference keeps the manager from holding the world alive, and the object is
        // looked up afresh on each call; null means the world or the object is gone.
        sources.controller = [weak = m_world](int uid) -> SummonedEntity* {
            auto live = weak.lock();
            return live ? live->GetSummonedController(uid) : nullptr;
        };
        // The maker gets the sources unmoved because it may return null, and the default manager
        // below then needs them.
        auto manager = m_itemMaker ? m_itemMaker(kind, sources) : nullptr;
        if (!manager) {
            manager = std::make_unique<RoomItemSyncFrameManager>(std::move(sources));
        }
        it = managers.emplace(uID, std::move(manager)).first;
    }
    if (!it->second->Add(frame)) {
        Log::LogException(nullptr, "summoned object {0} holds {1} move frames; a frame is dropped", uID,
                          RoomItemSyncFrameManager::kMaxFrames);
        return false;
    }
    return true;
}

// Without a world all managers are erased. An object that is later made again under the same id
// starts with a new manager and none of the old frames.
void RoomFrameMgr::UpdateItemManagers(ItemManagers& managers) {
    auto world = m_world.lock();
    for (auto it = managers.begin(); it != managers.end();) {
        // A manager goes with its object.
        if (!world || world->GetSummonedData(it->first) == nullptr) {
            it = managers.erase(it);
            continue;
        }
        it->second->UpdateFrame();
        ++it;
    }
}

// Runs everything queued at once, replay frames included, whatever their time. Called from a
// callback of the pass, it only leaves a request.
void RoomFrameMgr::ExcuteAllPendingFrame() {
    if (m_inPass) {
        m_flushAfterPass = true;
        return;
    }
    if (DropAfterBattleEnd()) {
        return;
    }
    m_flushList.clear();
    for (int key : m_playerPendingKeyList) {
        auto it = m_playerPendingQueue.find(key);
        if (it == m_playerPendingQueue.end()) {
            continue;
        }
        for (auto& frame : *it->second) {
            m_flushList.push_back(std::move(frame));
        }
    }
    // Emptied before any callback runs, so frames that the callbacks queue land in fresh queues
    // and wait for a later pass.
    m_playerPendingQueue.clear();
    m_playerPendingKeyList.clear();
    // With 5.0 and 7.0 queued for one player and 6.0 for another, the order is 5.0, 6.0, 7.0,
    // where a pass would finish the first player before starting the next. Equal times stay in key
    // list order.
    std::stable_sort(
        m_flushList.begin(), m_flushList.end(),
        [](const PendingFrame& a, const PendingFrame& b) { return a.serverTime < b.serverTime; });
    // A failing frame does not keep the later ones from running; the first failure is passed on.
    std::exception_ptr failure;
    for (const auto& frame : m_flushList) {
        try {
            RunFrame(frame);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    m_flushList.clear();
    // A direct caller gets the exception; a flush put off by a pass has it logged in PassScope
    // instead.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Takes the shots of one firing object out of all queues and runs them in time order without
// waiting for the clock; other packets stay queued. It may run inside a pass, which reads the head
// of its queue again after each callback.
void RoomFrameMgr::PlayAllBufferedFireMessage(int firePlayerID) {
    if (DropAfterBattleEnd()) {
        return;
    }
    // Taken out first: a shot's handler may queue or flush frames of its own.
    std::vector<PendingFrame> fires = std::move(m_fireList);
    fires.clear();
    for (int key : m_playerPendingKeyList) {
        auto it = m_playerPendingQueue.find(key);
        if (it == m_playerPendingQueue.end()) {
            continue;
        }
        for (auto* node = it->second->First(); node != nullptr;) {
            // Read before the node may be removed, since a removed node can no longer lead to its
            // neighbour.
            auto* next = node->Next();
            const PendingFrame& frame = node->Value();
            const auto* fire = frame.msgType == protocol::ids::SCP_FireSync
                                   ? dynamic_cast<const message::SCP_FireSync*>(frame.netMsg.get())
                                   : nullptr;
            if (fire != nullptr && fire->fireobjectuid() == firePlayerID) {
                fires.push_back(std::move(node->Value()));
                it->second->Remove(node);
            }
            node = next;
        }
    }
    std::stable_sort(fires.begin(), fires.end(), [](const PendingFrame& a, const PendingFrame& b) {
        return a.serverTime < b.serverTime;
    });
    for (const auto& frame : fires) {
        // A shot that throws a std::exception is logged and the later ones still run, whereas the
        // flush hands its first failure to the caller.
        try {
            RunFrame(frame);
        } catch (const std::exception& e) {
            framework::LogComponent::LogException(nullptr, "Battle queue fire replay failed: {0}", e.what());
        }
    }
    fires.clear();
    // Handed back so that the next call can reuse the storage.
    m_fireList = std::move(fires);
}

// Only frames flagged as replay copies go; live packets keep their places, and emptied queues stay
// with their keys.
void RoomFrameMgr::RemovePendingFrameInReplay() {
    if (m_inPass) {
        m_dropReplayAfterPass = true;
        return;
    }
    for (auto& [key, queue] : m_playerPendingQueue) {
        for (auto* node = queue->First(); node != nullptr;) {
            auto* next = node->Next();
            if (node->Value().isPendingInReplay) {
                queue->Remove(node);
            }
            node = next;
        }
    }
}

// Compares addresses, not contents, so an equal copy does not count. A frame already taken out to
// run is no longer found.
bool RoomFrameMgr::HavePendingFrameByMsg(const google::protobuf::Message* msg) const {
    if (msg == nullptr) {
        return false;
    }
    for (const auto& [key, queue] : m_playerPendingQueue) {
        for (const auto& frame : *queue) {
            if (frame.netMsg.get() == msg) {
                return true;
            }
        }
    }
    return false;
}

void RoomFrameMgr::Destroy() {
    isInited = false;
    m_batteryRototMoveFrameManager.clear();
    m_pathfindingMinedMoveFrameManager.clear();
    m_playerPendingQueue.clear();
    m_playerPendingKeyList.clear();
    // Requests left by a pass are dropped too, or the next pass would act on them against new
    // queues.
    m_flushAfterPass = false;
    m_dropReplayAfterPass = false;
}

// The id is looked up as given, without FileUnder, so frames of an unknown player count under the
// main player's id.
int RoomFrameMgr::PendingCount(int playerID) const {
    auto it = m_playerPendingQueue.find(playerID);
    return it != m_playerPendingQueue.end() ? it->second->Count() : 0;
}

// Replay copies are counted; move frames already held by the object managers are not.
int RoomFrameMgr::TotalPending() const {
    int total = 0;
    for (const auto& [key, queue] : m_playerPendingQueue) {
        total += queue->Count();
    }
    return total;
}

}  // namespace kestrow::battle
