#pragma once
// A shot the battle server confirmed (the local player's own included) becomes events: one
// "fire" for the shooter, then one "hit" per object hit, carrying all of that object's hits of
// the shot in packet order, objects in the order of their first hit. The local player's own
// shots run at once; every other shot waits in the server-time queue under its shooter.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "SCP_FireSync.pb.h"
#include "app/events/Payloads.h"
#include "battle/combat/HitObjectInfo.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/registry/Context.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_AttackSync final : public net::SC_CommonNetPacketOp<message::SCP_FireSync> {
public:
    // More hits than any gun's shot holds: the rest of a longer list is dropped.
    static constexpr int kMaxHitsPerShot = 64;

    // The shots and hits go to the bus of `client`, whose world says who the main player is.
    explicit SC_AttackSync(framework::Context client);

    // Refuses, with a log line, a shot no shooter could make (unknown shooter kind, a muzzle
    // that is not a finite point) before it is run or queued.
    void ProcessMsg() override;
    void ProcessMsgImmediately(const message::SCP_FireSync& msg) override;

private:
    using HitList = std::vector<const message::HitInfo*>;

    bool IsMainPlayer(std::int32_t id) const;
    // The hit entries worth handing on: a known kind and finite points.
    static bool Usable(const message::HitInfo& hit);
    void SendFire(const message::SCP_FireSync& msg);
    void SendHits(const message::SCP_FireSync& msg);

    framework::Context m_client;
    framework::OrderedSlotMap<HitObjectInfo, std::unique_ptr<HitList>, HitObjectInfoComparer,
                              HitObjectInfoComparer>
        damageMap;
    // Refilled for every hit event; the fire payload too, so a shot allocates nothing.
    std::unique_ptr<app::event::Battle::HitInfo> cachedMessage;
    std::unique_ptr<app::event::Battle::FireSync> m_cachedFire;
    // A receiver that makes another shot run inside a send gets payloads of its own.
    int m_sending = 0;
};

}  // namespace kestrow::battle
