/*
 * Turns the server's motion records into summoned objects and status changes. A listed record
 * passes CheckMotionInfo and an owner test before CreateFromMotionInfo hands it to the owner's
 * summoned items. A status goes either to the live object or, while there is none, to the record
 * and the scene's cache. The scene's record of an object is what ties the two paths together: it
 * stops a second creation and is required for a status.
 */
#include "battle/combat/SummonedPacketWorld.h"

#include <cmath>
#include <string>

#include "SCP_MotionStatusUpdate.pb.h"
#include "app/util/Utility.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/player/PlayerSummonedItems.h"
#include "battle/session/BattleGeometry.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

ReplayManager* SummonedPacketWorld::replay() const {
    // The battle session keeps the replay for the battle's life; the pointer is for this call.
    return replayManager().get();
}

// Null covers three cases: no scene, no object under the uid, and an object that is not a
// SummonedBehaviourBase, because dynamic_cast passes null through and fails to null.
SummonedBehaviourBase* SummonedPacketWorld::Behaviour(std::int32_t uid) const {
    auto* live = world();
    return live != nullptr ? dynamic_cast<SummonedBehaviourBase*>(live->GetSummonedController(uid)) : nullptr;
}

// Missing services or tables give the same empty result as an unknown id, so CheckMotionInfo with
// `withRow` then refuses every record.
std::optional<SummonedRow> SummonedPacketWorld::Row(std::int32_t summonedID) const {
    const SummonedServices* services = summoned();
    return services != nullptr && services->tables ? services->tables->Summoned(summonedID) : std::nullopt;
}

bool SummonedPacketWorld::Finite(const message::Vector3Msg& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool SummonedPacketWorld::Finite(const message::QuaternionMsg& q) {
    return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// The tests form one chain, so the log names only the first fault found. A pose the packet leaves
// out reads as the message's default values and does not count as a fault here;
// CreateFromMotionInfo fills in for it.
bool SummonedPacketWorld::CheckMotionInfo(const message::MotionInfo& info, std::string_view packet,
                                          bool withRow) const {
    using Log = framework::LogComponent;
    const char* fault = nullptr;
    if (info.uid() <= 0) {
        fault = "no object id";
    } else if (!Finite(info.startposition()) || !Finite(info.startrotation()) ||
               !Finite(info.startvelocity()) || !Finite(info.installposition()) ||
               !Finite(info.installrotation()) || !std::isfinite(info.createtime())) {
        fault = "a value that is not finite";
    } else if (info.lifetime() < 0 || info.lifetime() > kMaxLifeTimeMs) {
        // Both ends are allowed: 0 and 3,600,000 ms pass, 3,600,001 is refused.
        fault = "an absurd life time";
    } else if (info.hp() < 0 || info.hp() > kMaxHpServer || info.maxhp() < 0 || info.maxhp() > kMaxHpServer) {
        // The server counts hit points in thousandths, so the limit of 100,000,000 stands for
        // 100,000 points.
        fault = "absurd hit points";
    } else if (info.state() < message::CustomEnum::notActive || info.state() > message::CustomEnum::trigger) {
        // Creation and status update both cast this number straight to ESummonedState, so a value
        // outside the range has to stop here.
        fault = "an unknown state";
    } else if (withRow && !Row(info.id())) {
        fault = "an unknown summoned row";
    }
    if (fault == nullptr) {
        return true;
    }
    Log::LogException(nullptr, "{0}: summoned object {1} (row {2}) has {3}; ignored", std::string(packet),
                      info.uid(), info.id(), std::string(fault));
    return false;
}

// The record is not checked here; a caller must have run CheckMotionInfo first, as
// InitSummonedByMotionInfo does. An absent owner ends the call without any sign to the caller.
void SummonedPacketWorld::CreateFromMotionInfo(const message::MotionInfo& info, std::int32_t skillID,
                                               bool reconnected) const {
    IBattlePlayer* owner = Player(info.ownerplayeruid());
    if (owner == nullptr) {
        return;
    }
    // Each absent part gets a neutral value. For rotations this matters most: an unset quaternion
    // message reads as four zeros, which is no rotation, so identity is used instead.
    SummonedPlacement placement;
    placement.startRotation = info.has_startrotation() ? app::Utility::ToRotation(info.startrotation())
                                                       : engine::Quaternion::identity();
    placement.startPosition =
        info.has_startposition() ? app::Utility::ToVec3(info.startposition()) : engine::Vector3::zero();
    placement.velocity =
        info.has_startvelocity() ? app::Utility::ToVec3(info.startvelocity()) : engine::Vector3::zero();
    placement.installPosition =
        info.has_installposition() ? app::Utility::ToVec3(info.installposition()) : engine::Vector3::zero();
    placement.installRotation = info.has_installrotation() ? app::Utility::ToRotation(info.installrotation())
                                                           : engine::Quaternion::identity();
    placement.motionType = static_cast<data::battle::EMotionType>(info.type());
    // Hit points change from the server's thousandths to points here: 2,500 becomes 2.5.
    owner->summonedItems().InstantiateSummonedItem(
        info.createtime(), info.lifetime(), info.islifetimework(), info.id(), info.uid(),
        static_cast<float>(info.hp()) * 0.001f, placement, skillID, -1,
        static_cast<data::battle::ESummonedState>(info.state()), reconnected);
}

// A record already in the scene gives `skipped`, so the same list can arrive twice without making
// a second object. A faulty record also gives `skipped`, even when its owner is absent, because
// the check comes before the owner test.
SummonedPacketWorld::Listed SummonedPacketWorld::InitSummonedByMotionInfo(const message::MotionInfo& info,
                                                                          std::string_view packet) const {
    const BattleSceneProxy* scene = world();
    if (scene == nullptr || scene->GetSummonedData(info.uid()) != nullptr || !CheckMotionInfo(info, packet)) {
        return Listed::skipped;
    }
    // Asked here although CreateFromMotionInfo asks again, since that method returns nothing and
    // the caller needs to tell a missing owner from a skipped record.
    if (Player(info.ownerplayeruid()) == nullptr) {
        return Listed::ownerAbsent;
    }
    CreateFromMotionInfo(info, 0, true);
    return Listed::made;
}

void SummonedPacketWorld::DoStatusUpdate(const message::SCP_MotionStatusUpdate& msg) const {
    using data::battle::ESummonedState;
    BattleSceneProxy* scene = world();
    const message::MotionInfo& info = msg.motioninfo();
    data::battle::SummonedDataBase* record = scene != nullptr ? scene->GetSummonedData(info.uid()) : nullptr;
    // The row comes from the id on the scene's own record, not from the packet's id. That is why
    // CheckMotionInfo is called below with `withRow` false. An object without a record, or whose
    // row is not found, drops the status.
    const auto row = record != nullptr ? Row(record->summonedTableID) : std::nullopt;
    if (!row) {
        return;
    }
    if (!std::isfinite(msg.servertime()) || !CheckMotionInfo(info, "SCP_MotionStatusUpdate", false)) {
        return;
    }
    // Position and rotation must come from the same pose, so this one flag picks both.
    const bool install = row->summonedTable().installType != 0;
    const engine::Vector3 position =
        app::Utility::ToVec3(install ? info.installposition() : info.startposition());
    const bool hasRotation = install ? info.has_installrotation() : info.has_startrotation();
    const engine::Quaternion rotation =
        hasRotation ? app::Utility::ToRotation(install ? info.installrotation() : info.startrotation())
                    : engine::Quaternion::identity();
    const auto state = static_cast<ESummonedState>(info.state());
    // A live object takes the whole status itself, and neither its record nor the cache is touched
    // here. Hit points are passed on in the packet's own unit, as they are in the cached copy
    // below.
    if (SummonedEntity* live = scene->GetSummonedController(info.uid())) {
        live->UpdateState(msg.servertime(), info.isvisible(), info.lifetime(), position, rotation, state,
                          info.hp(), info.maxhp(), info.targetid(), static_cast<int>(info.targettype()),
                          info.islifetimework(), false);
        return;
    }
    // The state is written at once so that whoever reads the record before the object is live sees
    // the new one.
    record->summonedState = state;
    UpdateInfo cached(msg.servertime(), info.isvisible(), info.lifetime(), state, position, rotation,
                      info.hp(), info.maxhp(), info.targetid(), static_cast<int>(info.targettype()),
                      info.islifetimework());
    cached.SetUpdateFlag(true);
    scene->CacheUpdateInfo(info.uid(), cached);
}

}  // namespace kestrow::battle
