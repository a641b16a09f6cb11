#pragma once
// What the summoned objects' packets reach of the battle: the players and the death replay (as
// the skill packets do), the objects' shared services (rows, effects, clocks) and the frame
// queue that holds the self-moving objects' frames.

#include <cstdint>
#include <memory>
#include <string_view>

#include "BattleServerMessageInfos.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "battle/combat/MotionItemBehaviour.h"
#include "battle/combat/SkillPacketWorld.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class RoomFrameMgr;
class SummonedBehaviourBase;

// The end and explosion events' bodies: the object, why it ended, who ended it.
struct SummonedDeadInfo {
    SummonedDeadInfo(std::int32_t summonedUID, std::int32_t deadType, std::int32_t killerUID)
        : summonedUID(summonedUID), deadType(deadType), killerUID(killerUID) {}
    std::int32_t summonedUID = 0;
    std::int32_t deadType = 0;
    std::int32_t killerUID = 0;
};

struct SummonedExplodeInfo {
    SummonedExplodeInfo(std::int32_t summonedUID, std::int32_t deadType, std::int32_t killerUID)
        : summonedUID(summonedUID), deadType(deadType), killerUID(killerUID) {}
    std::int32_t summonedUID = 0;
    std::int32_t deadType = 0;
    std::int32_t killerUID = 0;
};

struct SummonedPacketServices {
    std::shared_ptr<const SummonedServices> summoned;
    std::weak_ptr<RoomFrameMgr> queue;
};

class SummonedPacketWorld : public SkillPacketWorld {
public:
    SummonedPacketWorld(framework::Context client, std::weak_ptr<ReplayManager> replay,
                        SummonedPacketServices services)
        : SkillPacketWorld(std::move(client), std::move(replay)), m_services(std::move(services)) {}

    const SummonedServices* summoned() const { return m_services.summoned.get(); }
    std::shared_ptr<RoomFrameMgr> queue() const { return m_services.queue.lock(); }
    ReplayManager* replay() const;
    // The object's behaviour while it is in the scene.
    SummonedBehaviourBase* Behaviour(std::int32_t uid) const;
    // The summoned row of `summonedID`; none without it or its motion row.
    std::optional<SummonedRow> Row(std::int32_t summonedID) const;

    // Bounds of a sound motion record: life times up to an hour, hit points up to 10^5 points.
    static constexpr std::int32_t kMaxLifeTimeMs = 3'600'000;
    static constexpr std::int32_t kMaxHpServer = 100'000'000;
    // False, with one line naming `packet`, for a record with a non-finite vector or time, an id
    // of 0 or less, an unknown state, an absurd life time or hit points, or (`withRow`) an
    // unknown row.
    bool CheckMotionInfo(const message::MotionInfo& info, std::string_view packet, bool withRow = true) const;
    static bool Finite(const message::Vector3Msg& v);
    static bool Finite(const message::QuaternionMsg& q);

    // The creation of another player's (or a listed) object from the server's motion record;
    // nothing when its owner is not in the battle.
    void CreateFromMotionInfo(const message::MotionInfo& info, std::int32_t skillID, bool reconnected) const;
    // A listed object (load end, reconnect, a turret's projectile): made once, as a reconnect's;
    // `ownerAbsent` when its owner is not (yet) an entity of the world.
    enum class Listed { made, skipped, ownerAbsent };
    Listed InitSummonedByMotionInfo(const message::MotionInfo& info, std::string_view packet) const;
    // A server status: a live object takes it; an object still without its model keeps the state
    // on its record and the whole status in the world's cache. The pose is the install pose for
    // rows with an install type.
    void DoStatusUpdate(const message::SCP_MotionStatusUpdate& msg) const;

private:
    SummonedPacketServices m_services;
};

}  // namespace kestrow::battle
