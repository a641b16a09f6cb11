#pragma once
// An explosion: at once when its object is in the scene and not a mine, else at its server time.
// Without an object (uid -1) the damage list is applied with the row's item type as hit kind;
// with one, the recorded effect plays, a live object sends "summonedExplode", shakes a near
// camera facing it, deals its damage (not while the death replay plays) and gives a grenade's
// holder its gun back; the object goes unless the explosion is only an explosion.

#include <memory>

#include "SCP_SummonedExplode.pb.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_MotionExplode final : public net::PacketOp<message::SCP_SummonedExplode> {
public:
    SC_MotionExplode(framework::Context client, std::weak_ptr<ReplayManager> replay,
                     SummonedPacketServices services);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_SummonedExplode>& obj) override;

    void DoSummonedExplode(const message::SCP_SummonedExplode& msg);
    void DoBuffExplode(const message::SCP_SummonedExplode& msg);
    // The damage list: items hear their hurt, players their hurt record with the hit kind.
    void DoExplodeDemage(const google::protobuf::RepeatedPtrField<message::ExplodeDamageInfo>& list,
                         const engine::Vector3& happenedPosition, std::int32_t triggerPlayerID,
                         data::battle::ESummoned itemType);
    // The player hurt record's hit kind of an item type (fire, grenade, C4, rocket).
    static int GetHitType(data::battle::ESummoned itemType);

private:
    SummonedPacketWorld m_world;
};

}  // namespace kestrow::battle
