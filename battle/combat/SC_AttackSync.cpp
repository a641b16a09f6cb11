/*
 * Checks the server's fire messages and turns each shot into one fire event, followed by one hit
 * event per object hit. Messages with an impossible shooter or fire point are dropped whole, while
 * a bad hit costs only itself. The depth counter m_sending lets a listener process another shot
 * during delivery: the outermost shot reuses the cached payloads and map, nested ones use their
 * own. Payloads point into the message and pooled lists, so listeners must not keep them after the
 * call.
 */
#include "battle/combat/SC_AttackSync.h"

#include <cmath>

#include "battle/session/BattleSceneProxy.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "framework/pool/ListPool.h"

namespace kestrow::battle {

namespace {

using Log = framework::LogComponent;
using HitListPool = framework::ListPool<const message::HitInfo*>;

bool FiniteVector(const message::Vector3Msg& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

engine::Vector3 AttackVector(const message::Vector3Msg& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// Hands the base three readers: the server time, whether the shot is the main player's own, and
// the shooter's id. The kind is tested as well as the id, so a summoned object whose id equals the
// player's is not taken for the player.
SC_AttackSync::SC_AttackSync(framework::Context client)
    : SC_CommonNetPacketOp([](const message::SCP_FireSync& m) { return m.servertime(); },
                           [this](const message::SCP_FireSync& m) {
                               return m.firesourcetype() == message::CustomEnum::player &&
                                      IsMainPlayer(m.fireobjectuid());
                           },
                           [](const message::SCP_FireSync& m) { return m.fireobjectuid(); }),
      m_client(std::move(client)) {}

// False for everyone while there is no scene proxy.
bool SC_AttackSync::IsMainPlayer(std::int32_t id) const {
    const auto* world = m_client.proxy<BattleSceneProxy>();
    return world != nullptr && world->IsMainPlayer(id);
}

void SC_AttackSync::ProcessMsg() {
    if (!msg) {
        return;
    }
    const auto source = msg->firesourcetype();
    if (source != message::CustomEnum::player && source != message::CustomEnum::summoned) {
        Log::LogException(nullptr, "SCP_FireSync: shooter {0} of kind {1} cannot shoot; dropped",
                          msg->fireobjectuid(), static_cast<int>(source));
        return;
    }
    // A message without a fire point passes; only one that is present must be finite.
    if (msg->has_firepos() && !FiniteVector(msg->firepos())) {
        Log::LogException(nullptr, "SCP_FireSync: shooter {0} fired from a point that is not finite; dropped",
                          msg->fireobjectuid());
        return;
    }
    SC_CommonNetPacketOp::ProcessMsg();
}

// A position or normal that is absent counts as usable. The kind is checked because a protobuf
// enum field can carry a number the enum does not define.
bool SC_AttackSync::Usable(const message::HitInfo& hit) {
    if (!message::CustomEnum::HitTypeEnum_IsValid(hit.type())) {
        return false;
    }
    return (!hit.has_worldpos() || FiniteVector(hit.worldpos())) &&
           (!hit.has_localpos() || FiniteVector(hit.localpos())) &&
           (!hit.has_normal() || FiniteVector(hit.normal()));
}

void SC_AttackSync::ProcessMsgImmediately(const message::SCP_FireSync& msg) {
    // Counted before the first event, so a shot processed from inside a listener sees 2 and leaves
    // the cached objects alone.
    ++m_sending;
    SendFire(msg);
    SendHits(msg);
    --m_sending;
}

void SC_AttackSync::SendFire(const message::SCP_FireSync& msg) {
    auto* events = m_client.events();
    if (events == nullptr) {
        return;
    }
    if (m_sending > 1) {
        // The cached event is still being delivered to the outer shot's listeners, so changing its
        // key or message here would alter what they read.
        const app::event::Battle::FireSync own(msg.firesourcetype(), msg.fireobjectuid(), msg);
        events->Send(own.KeyView(), framework::Body(&own));
        return;
    }
    if (!m_cachedFire) {
        m_cachedFire =
            std::make_unique<app::event::Battle::FireSync>(msg.firesourcetype(), msg.fireobjectuid(), msg);
    }
    app::event::Battle::FireSync& fire = *m_cachedFire;
    fire.SetKey(static_cast<std::int32_t>(msg.firesourcetype()));
    fire.SetSubKey(msg.fireobjectuid());
    fire.fireSync = &msg;
    events->Send(fire.KeyView(), framework::Body(static_cast<const app::event::Battle::FireSync*>(&fire)));
    // The message belongs to the caller, and the cached event outlives it.
    fire.fireSync = nullptr;
}

void SC_AttackSync::SendHits(const message::SCP_FireSync& msg) {
    auto* events = m_client.events();
    if (events == nullptr || msg.hitinfolst().empty()) {
        return;
    }
    // A nested shot groups into a map of its own, so the outer shot's groups stay intact.
    framework::OrderedSlotMap<HitObjectInfo, std::unique_ptr<HitList>, HitObjectInfoComparer,
                              HitObjectInfoComparer>
        nested;
    auto& groups = m_sending > 1 ? nested : damageMap;
    int skipped = 0;
    int taken = 0;
    for (const message::HitInfo& hit : msg.hitinfolst()) {
        // Unusable hits count towards the limit too. A message with exactly the maximum ends the
        // loop without logging; one more hit triggers the message.
        if (taken == kMaxHitsPerShot) {
            Log::LogException(nullptr, "SCP_FireSync: shooter {0} reported {1} hits; the first {2} kept",
                              msg.fireobjectuid(), msg.hitinfolst_size(), kMaxHitsPerShot);
            break;
        }
        ++taken;
        if (!Usable(hit)) {
            ++skipped;
            continue;
        }
        // Kind and id together name the object: two hits of one kind on id 7 and one of another
        // kind on id 7 give two groups, of two hits and one.
        const HitObjectInfo key(hit.type(), hit.objectuid());
        std::unique_ptr<HitList>* list = groups.Find(key);
        if (list == nullptr) {
            list = &groups.Set(key, HitListPool::Get());
        }
        (*list)->push_back(&hit);
    }
    if (skipped > 0) {
        Log::LogException(nullptr,
                          "SCP_FireSync: shooter {0}: {1} hits of no known kind or not finite; skipped",
                          msg.fireobjectuid(), skipped);
    }
    std::unique_ptr<app::event::Battle::HitInfo> nestedPayload;
    auto& payload = m_sending > 1 ? nestedPayload : cachedMessage;
    if (!payload) {
        payload = std::make_unique<app::event::Battle::HitInfo>();
    }
    // One payload serves all groups in turn, with its fields rewritten before each send.
    for (auto& [key, list] : groups) {
        app::event::Battle::HitInfo& hit = *payload;
        // An absent fire point reads as zero here.
        hit.firePos = AttackVector(msg.firepos());
        hit.hurtId = key.hitId;
        hit.hurtObjType = key.hitType;
        hit.hurtFromId = msg.fireobjectuid();
        hit.hurtFromObjType = msg.firesourcetype();
        hit.hitMsg = std::span<const message::HitInfo* const>(*list);
        events->Send(app::event::Battle::HitInfo::HIT.At(static_cast<std::int32_t>(key.hitType), key.hitId),
                     framework::Body(static_cast<const app::event::Battle::HitInfo*>(&hit)));
        // The span views the list, so it is emptied before the list returns to the pool.
        hit.hitMsg = {};
        HitListPool::Release(std::move(list));
    }
    // The moved-out lists leave null pointers behind; a key left in the map would make the next
    // shot's push_back go through one.
    groups.Clear();
}

}  // namespace kestrow::battle
