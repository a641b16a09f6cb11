// What the local player sends through the players' proxy: its move frame once per physics step
// with the fire reports queued behind it, and its skill, resource, rescue, execution and
// revive-stop requests.

#include <algorithm>
#include <cmath>

#include "CSP_CancelRecoveryResource.pb.h"
#include "CSP_CancelSkill.pb.h"
#include "CSP_ExecutePlayer.pb.h"
#include "CSP_RecoveryResource.pb.h"
#include "CSP_ReviveStop.pb.h"
#include "CSP_SavePlayer.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/util/Utility.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/session/BattleEntity.h"
#include "battle/session/BattleSceneProxy.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/RecycleObjectPool.h"

namespace kestrow::battle {

namespace {

namespace senderIds = protocol::ids;

// Writes all three components, so a message taken from a pool keeps nothing of the vector it held
// before.
void SetSentVector(message::Vector3Msg& msg, const engine::Vector3& value) {
    msg.set_x(value.x);
    msg.set_y(value.y);
    msg.set_z(value.z);
}

using SyncMoveByValues = void (BattlePlayerProxy::*)(std::int64_t, const LocalMoveSample&);

}  // namespace

// Fills a reused message from the sample and hands it to the other overload, so a sampled frame
// and a ready-made message leave by the same path.
void BattlePlayerProxy::SyncMove(std::int64_t frameId, const LocalMoveSample& sample) {
    KESTROW_PATCHABLE_OVERLOAD(BattlePlayerProxy, static_cast<SyncMoveByValues>(&BattlePlayerProxy::SyncMove),
                               "SyncMoveValues", frameId, sample);
    // This frame's arena object comes back as its last user left it: every sent field is written.
    auto& msg = framework::RecycleObjectPool<message::CSP_MoveSync>::Get();
    msg.set_actmark(sample.actionMark);
    SetSentVector(*msg.mutable_offset(), sample.offset);
    msg.set_rotation(sample.rotation.eulerAngles().y);
    msg.set_clientframeid(static_cast<std::uint32_t>(frameId));
    SetSentVector(*msg.mutable_position(), sample.position);
    msg.set_cliientservertime(m_services.battle.ServerTime());
    // Truncation is toward zero, so 12.9 is sent as 12 and -12.9 as -12.
    msg.set_aimdirectionforanimation(static_cast<std::int32_t>(std::trunc(sample.aimDirection)));
    msg.set_currentusingskillid(sample.skillID);
    msg.set_currentusingslotid(sample.slotID);
    msg.set_isblink(sample.blink);
    SyncMove(msg);
}

// Sends the move first and then the shots in the order SendFire queued them. A shot waits in
// m_fireMsg until the next call here; with an empty queue only the move goes out.
void BattlePlayerProxy::SyncMove(const message::CSP_MoveSync& msg) {
    KESTROW_PATCHABLE_OVERLOAD(
        BattlePlayerProxy,
        static_cast<void (BattlePlayerProxy::*)(const message::CSP_MoveSync&)>(&BattlePlayerProxy::SyncMove),
        "SyncMoveMessage", msg);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_MoveSync, msg);
    for (auto& fire : m_fireMsg) {
        SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_FireSync, *fire);
    }
    // Gives the messages back once all are sent. ClearHitInfo has to run before Release, since it
    // needs the message and returns the hit records to their own pool instead of leaving them
    // inside the pooled shot.
    for (auto& fire : m_fireMsg) {
        ClearHitInfo(*fire);
        framework::CommonPool<message::CSP_FireSync>::Release(std::move(fire));
    }
    // The pointers were moved from above, so the entries must go: the next call would otherwise
    // dereference them.
    m_fireMsg.clear();
}

// Builds one shot report and queues it; nothing is sent until SyncMove runs. A shot with no hits
// is still queued, with an empty hit list.
void BattlePlayerProxy::SendFire(std::int32_t gunID, std::span<const THitInfo> hits, std::int32_t count,
                                 const engine::Vector3& firePos, std::int32_t attackType) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendFire, gunID, hits, count, firePos, attackType);
    std::unique_ptr<message::CSP_FireSync> msg = framework::CommonPool<message::CSP_FireSync>::Get();
    // Records are appended below, so the list must start empty or this shot would carry those of
    // an earlier one.
    ClearHitInfo(*msg);
    SetSentVector(*msg->mutable_firepos(), firePos);
    msg->set_servertime(m_services.battle.ServerTime());
    msg->set_gunid(gunID);
    // The count may not match the span: with 3 hits, a count of 5 gives 3 and -1 gives 0, so
    // first() stays within its bounds.
    const auto used =
        static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(hits.size())));
    const BattleSceneProxy* world = World();
    const bool aimMode = m_services.mainPlayerAimMode && m_services.mainPlayerAimMode();
    auto& records = *msg->mutable_hitinfolist();
    for (const THitInfo& hit : hits.first(used)) {
        // A pooled record comes back as its last shot left it, vectors included: every field is
        // written, and the vectors are reused in place rather than cleared (a clear frees them).
        std::unique_ptr<message::HitInfo> info = framework::CommonPool<message::HitInfo>::Get();
        // This method has no value for these two, so whatever a reused record held must not go out
        // with the new hit.
        info->clear_damageinfo();
        info->clear_iscrit();
        // A hitNone entry is still reported, with ishit false, so the list keeps one record per
        // used entry.
        info->set_ishit(hit.objectType != data::HitTypeEnum::hitNone);
        info->set_type(static_cast<message::CustomEnum::HitTypeEnum>(hit.objectType));
        info->set_objectuid(hit.hitObjectId);
        SetSentVector(*info->mutable_worldpos(), hit.hitPos);
        // Looked up for player hits alone; it stays null when there is no world or the id has no
        // entity, and then the record goes out without a local position.
        const BattleEntity* target = hit.objectType == data::HitTypeEnum::player && world != nullptr
                                         ? world->GetEntity(hit.hitObjectId)
                                         : nullptr;
        if (target != nullptr) {
            // A record that last served a hit without a local position gave its vector back, so
            // one is taken from the pool; the record owns it from then on.
            if (!info->has_localpos()) {
                info->set_allocated_localpos(framework::CommonPool<message::Vector3Msg>::Get().release());
            }
            // The hit point in the target's own space: for an unrotated, unscaled target at (10,
            // 0, 5), a hit at (10, 1.5, 5) becomes (0, 1.5, 0).
            SetSentVector(*info->mutable_localpos(), target->transform().InverseTransformPoint(hit.hitPos));
        } else if (info->has_localpos()) {
            // Absent on the wire, kept for the next record that hits a player.
            framework::CommonPool<message::Vector3Msg>::Release(
                std::unique_ptr<message::Vector3Msg>(info->release_localpos()));
        }
        info->set_part(static_cast<std::int32_t>(hit.hitPart));
        SetSentVector(*info->mutable_normal(), hit.hitNormal);
        info->set_isaimmode(aimMode);
        records.AddAllocated(info.release());
    }
    m_fireMsg.push_back(std::move(msg));
}

void BattlePlayerProxy::ClearHitInfo(message::CSP_FireSync& msg) {
    KESTROW_PATCHABLE_STATIC(BattlePlayerProxy, ClearHitInfo, msg);
    // Released, not cleared: the list only ever holds this shot's records, and a record keeps
    // its vectors in the pool.
    auto& records = *msg.mutable_hitinfolist();
    while (!records.empty()) {
        framework::CommonPool<message::HitInfo>::Release(
            std::unique_ptr<message::HitInfo>(records.ReleaseLast()));
    }
}

// Sends the cast, then, if it carries motion info, ties that motion's uid to the slot in the local
// player's data.
void BattlePlayerProxy::SendUseSkill(float serverTime, std::int32_t slotId, std::int32_t skillId,
                                     const message::MotionInfo* motionInfo,
                                     const message::Vector3Msg* targetAreaPoint,
                                     message::CustomEnum::SkillCastType castType,
                                     std::int32_t targetPlayerID) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendUseSkill, serverTime, slotId, skillId, motionInfo,
                      targetAreaPoint, castType, targetPlayerID);
    message::CSP_UseSlot msg;
    msg.set_servertime(serverTime);
    msg.set_slotid(slotId);
    msg.set_skillid(skillId);
    // The message is a fresh local, so a null pointer leaves its field absent rather than
    // zero-filled.
    if (motionInfo != nullptr) {
        *msg.mutable_motioninfo() = *motionInfo;
    }
    if (targetAreaPoint != nullptr) {
        *msg.mutable_targetareapoint() = *targetAreaPoint;
    }
    msg.set_type(castType);
    msg.set_targetplayerid(targetPlayerID);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_UseSlot, msg);
    if (motionInfo == nullptr) {
        return;
    }
    auto* players = Players();
    auto* main = players != nullptr ? players->mainPlayerData() : nullptr;
    // dynamic_cast gives null for a null pointer or for another data type, so a missing player or
    // slot skips the binding; the request is already sent by then.
    auto* self = dynamic_cast<data::PlayerData*>(main);
    if (auto* slot = self != nullptr ? self->GetSlotInfo(slotId) : nullptr) {
        slot->SetBindSumoned(motionInfo->uid());
    }
}

// summonedUID goes out in the motion uid field. Nothing local changes here, so a slot binding made
// by SendUseSkill is left as it is.
void BattlePlayerProxy::SendCancleUseSkill(float serverTime, std::int32_t slotId, std::int32_t skillId,
                                           std::int32_t summonedUID) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendCancleUseSkill, serverTime, slotId, skillId, summonedUID);
    message::CSP_CancelSkill msg;
    msg.set_slotid(slotId);
    msg.set_servertime(serverTime);
    msg.set_skillid(skillId);
    msg.set_motionuid(summonedUID);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_CancelSkill, msg);
}

void BattlePlayerProxy::SendRecoveryResource() {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendRecoveryResource);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_RecoveryResource,
                       message::CSP_RecoveryResource());
}

void BattlePlayerProxy::SendCancleRecoveryResource() {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendCancleRecoveryResource);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_CancelRecoveryResource,
                       message::CSP_CancelRecoveryResource());
}

void BattlePlayerProxy::SendReviveStop() {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendReviveStop);
    message::CSP_ReviveStop msg;
    // Stamped from the battle's ServerTime(), the clock SyncMove and SendFire also use.
    msg.set_clienttime(m_services.battle.ServerTime());
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_ReviveStop, msg);
}

void BattlePlayerProxy::SendSavePlayer(std::int32_t targetPlayerId) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendSavePlayer, targetPlayerId);
    message::CSP_SavePlayer msg;
    msg.set_targetplayerid(targetPlayerId);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_SavePlayer, msg);
}

void BattlePlayerProxy::SendExecutePlayer(std::int32_t targetPlayerId) {
    KESTROW_PATCHABLE(BattlePlayerProxy, SendExecutePlayer, targetPlayerId);
    message::CSP_ExecutePlayer msg;
    msg.set_targetplayerid(targetPlayerId);
    SendNetworkMessage(EConnection::Gameplay, senderIds::CSP_ExecutePlayer, msg);
}

}  // namespace kestrow::battle
