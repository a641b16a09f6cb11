/*
 * Common behaviour of summoned objects: it ties a scene object to its data record, takes damage
 * into that record, and builds and sends the messages for using its slot. The table row is looked
 * up on first need and cached, so each change of record must also drop the cache. Status updates
 * cached by the scene are applied later through CheckUpdateByCached. Most lookups go through the
 * record, the services and the scene, and give null or a neutral value when one is absent.
 */
#include "battle/combat/SummonedBehaviourBase.h"

#include <algorithm>

#include "BattleServerMessageInfos.pb.h"
#include "app/util/Utility.h"
#include "battle/combat/ParabolaMove.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/session/BattleSceneProxy.h"

namespace kestrow::battle {

const std::optional<SummonedRow>& SummonedBehaviourBase::row() const {
    // The row is marked as read only once the record and the tables were both there, so a call
    // made too early is simply tried again. A table id without a row is remembered as empty and
    // not looked up again.
    if (!m_rowRead) {
        const auto* record = itemData();
        const SummonedServices* live = services();
        if (record != nullptr && live != nullptr && live->tables) {
            m_tableSummoned = live->tables->Summoned(record->summonedTableID);
            m_rowRead = true;
        }
    }
    return m_tableSummoned;
}

bool SummonedBehaviourBase::CanHit() {
    const auto& summoned = row();
    // Without a row the object cannot be hit.
    return summoned && summoned->injuredType == CAN_HIT_INJURE_TYPE;
}

void SummonedBehaviourBase::Init(const std::string& path,
                                 std::shared_ptr<data::battle::SummonedDataBase> record) {
    // The record and the cleared row cache must be in place before Init and OnInit run, so that
    // anything they ask of the row is answered for the new record and not for the previous one.
    data = std::move(record);
    m_rowRead = false;
    m_tableSummoned.reset();
    realPath = path;
    Init();
    OnInit();
}

void SummonedBehaviourBase::OnInit() {
    // Damage arrives by two events: full hit messages, which OnHit filters, and a plain amount
    // that goes straight to DoHurt. Both callbacks hold a bare this, so they must not be called
    // after the object is gone.
    RegisterEntityEventOf<app::event::Battle::HitInfo>(
        kHitInfoEvent,
        framework::Callback<const app::event::Battle::HitInfo&>::Bind<&SummonedBehaviourBase::OnHit>(this));
    RegisterEntityEventOf<float>(
        kHurtEvent, framework::Callback<const float&>([this](const float& damage) { DoHurt(damage); }));
}

void SummonedBehaviourBase::OnHit(const app::event::Battle::HitInfo& payload) {
    for (const message::HitInfo* hit : payload.hitMsg) {
        // Null entries, misses and hits without damage info are passed over; the remaining hits
        // are applied one by one.
        if (hit != nullptr && hit->ishit() && hit->has_damageinfo()) {
            // The message carries thousandths of a hit point: 2500 takes off 2.5.
            DoHurt(static_cast<float>(hit->damageinfo().damagehp()) * 0.001f);
        }
    }
}

void SummonedBehaviourBase::DoHurt(float damage) {
    if (auto* record = itemData()) {
        // Health stops at 0: 3 points less 5 damage gives 0, not -2. Without a record the damage
        // is dropped.
        record->SetHp(std::max(0.0f, record->hp() - damage));
    }
}

void SummonedBehaviourBase::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                                  data::battle::EMotionType motionType) {
    MotionItemBehaviour::Throw(position, velocity, motionType);
    // The object is added to the scene's sub manager under its record's id, after the base throw
    // has run. Without a scene or a record it still flies but is not added.
    if (BattleSceneProxy* world = World(); world != nullptr && data) {
        world->summonSubManager().Add(data->id, *this, true);
    }
}

void SummonedBehaviourBase::Throw(const engine::Quaternion& rotation, const engine::Vector3& startPosition,
                                  const engine::Vector3& velocity, data::battle::EMotionType motionType) {
    // The rotation is set first, so the object already faces the right way when the shared throw
    // below starts.
    transform().SetRotation(rotation);
    Throw(startPosition, velocity, motionType);
}

// Applies a status the scene has stored for this object, if one is waiting and its state differs
// from the record's. When the states are equal the method returns without clearing the flag, so
// the entry stays pending for a later call.
void SummonedBehaviourBase::CheckUpdateByCached() {
    const auto* record = itemData();
    BattleSceneProxy* world = World();
    UpdateInfo* info = record != nullptr && world != nullptr ? world->GetUpdateInfo(record->id) : nullptr;
    if (info == nullptr || !info->needUpdate() || info->infoForState == record->summonedState) {
        return;
    }
    // The flag goes first: the entry operations may cache a newer status.
    info->SetUpdateFlag(false);
    // A copy is used because the update may change the stored entry while its values are still
    // being passed on.
    const UpdateInfo cached = *info;
    UpdateState(cached.serverTime, cached.isVisible, cached.lifeTime, cached.position, cached.rotation,
                cached.infoForState, cached.hpServer, cached.maxHpServer, cached.targetID, cached.targetType,
                cached.isLifeTimeCosting, true);
}

// Returns the strength of the camera shake at a distance, with -1 for no shake: full strength
// inside the work radius, then a straight fall to the minimum at the edge of the shake range.
float SummonedBehaviourBase::GetShakeRatio(float distance) const {
    const auto& summoned = row();
    if (!summoned) {
        return -1.0f;
    }
    const float workRadius = summoned->summonedTable().workRadius;
    const auto& motion = summoned->motionTable();
    // A shake range smaller than the work radius turns the shake off, even for a player right
    // beside the object.
    if (motion.maxShakeRange < workRadius) {
        return -1.0f;
    }
    if (distance <= workRadius) {
        return motion.maxShakeRatio;
    }
    if (distance >= motion.maxShakeRange) {
        return -1.0f;
    }
    // With a work radius of 5, a range of 15 and ratios from 0.2 to 1.0, a distance of 10 gives
    // 0.2 + 5 * 0.8 / 10 = 0.6. The divisor cannot be 0 here: if range and radius were equal, one
    // of the two returns above would have been taken.
    return motion.minShakeRatio + (motion.maxShakeRange - distance) *
                                      (motion.maxShakeRatio - motion.minShakeRatio) /
                                      (motion.maxShakeRange - workRadius);
}

data::battle::ESummoned SummonedBehaviourBase::ItemType() const {
    const auto& summoned = row();
    return summoned ? summoned->itemType : data::battle::ESummoned::None;
}

// Swaps the record without running Init again, so the event registrations stay as they are. A null
// record is ignored and the old one kept.
void SummonedBehaviourBase::ReplaceRecord(std::shared_ptr<data::battle::SummonedDataBase> record) {
    if (!record) {
        return;
    }
    data = std::move(record);
    m_rowRead = false;
    m_tableSummoned.reset();
}

// Null when the record or the scene is absent, or when the owner is not found as a battle player.
IBattlePlayer* SummonedBehaviourBase::OwnerEntity() const {
    const auto* record = itemData();
    BattleSceneProxy* world = World();
    return record != nullptr && world != nullptr ? AsBattlePlayer(world->GetPlayer(record->ownerPlayerID))
                                                 : nullptr;
}

bool SummonedBehaviourBase::OwnedByMainPlayer() const {
    const auto* record = itemData();
    const BattleSceneProxy* world = World();
    const auto* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    const auto* main = players != nullptr ? players->mainPlayerData() : nullptr;
    // Compares ids only, so it also works while the owner's entity is not in the scene. Without
    // own player data the answer is false.
    return record != nullptr && main != nullptr && main->id == record->ownerPlayerID;
}

// Falls back to the owner's root transform when there is no display object or the rig has no such
// node, so callers get a usable transform in either case. RightHand and ChestPosition fall back
// the same way.
engine::Transform& SummonedBehaviourBase::LeftHand(IBattlePlayer& owner) {
    const IPlayerDisplayObject* display = owner.playerDisplayObject();
    engine::Transform* node = display != nullptr ? display->rig().LeftHandNode() : nullptr;
    return node != nullptr ? *node : owner.transform();
}

engine::Transform& SummonedBehaviourBase::RightHand(IBattlePlayer& owner) {
    const IPlayerDisplayObject* display = owner.playerDisplayObject();
    engine::Transform* node = display != nullptr ? display->rig().RightHandNode() : nullptr;
    return node != nullptr ? *node : owner.transform();
}

engine::Vector3 SummonedBehaviourBase::ChestPosition(const IBattlePlayer& owner) {
    const IPlayerDisplayObject* display = owner.playerDisplayObject();
    const std::optional<engine::Vector3> chest =
        display != nullptr ? display->rig().ChestPosition() : std::nullopt;
    return chest ? *chest : owner.transform().position();
}

// Describes the object as it stands now: the start pose is read from its transform at the time of
// the call, so move it before calling. Without a record the three ids stay unset.
message::MotionInfo SummonedBehaviourBase::MotionRecord(
    const engine::Vector3& velocity, bool withInstall, message::CustomEnum::MotionTypeEnum motionType) const {
    message::MotionInfo motion;
    if (const auto* record = itemData()) {
        motion.set_id(record->summonedTableID);
        motion.set_ownerplayeruid(record->ownerPlayerID);
        motion.set_uid(record->id);
    }
    motion.set_type(motionType);
    *motion.mutable_startposition() = app::Utility::ToMessageVector3(transform().position());
    *motion.mutable_startrotation() = app::Utility::ToMessageRotation(transform().rotation());
    *motion.mutable_startvelocity() = app::Utility::ToMessageVector3(velocity);
    // The install pose is the same current pose as the start; a placement that ends elsewhere
    // needs a record with separate end values.
    if (withInstall) {
        *motion.mutable_installposition() = app::Utility::ToMessageVector3(transform().position());
        *motion.mutable_installrotation() = app::Utility::ToMessageRotation(transform().rotation());
    }
    return motion;
}

void SummonedBehaviourBase::SendUseSlot(const engine::Vector3& velocity,
                                        message::CustomEnum::SkillCastType castType, bool withInstall,
                                        message::CustomEnum::MotionTypeEnum motionType) {
    const auto* record = itemData();
    const SummonedServices* live = services();
    auto* players = live != nullptr ? live->client.proxy<BattlePlayerProxy>() : nullptr;
    // Without a record there would be no ids to send, so nothing goes out. The caller is not told.
    if (record == nullptr || players == nullptr) {
        return;
    }
    message::MotionInfo motion = MotionRecord(velocity, withInstall, motionType);
    players->SendUseSkill(Now(), slotID, skillID, &motion, nullptr, castType, 0);
}

// For callers that have built the motion themselves: the record is not needed here, an area point
// may be passed along, and the cast type is fixed to normal.
void SummonedBehaviourBase::SendUseSlot(const message::MotionInfo& motion,
                                        const message::Vector3Msg* targetAreaPoint) {
    const SummonedServices* live = services();
    if (auto* players = live != nullptr ? live->client.proxy<BattlePlayerProxy>() : nullptr) {
        players->SendUseSkill(Now(), slotID, skillID, &motion, targetAreaPoint,
                              message::CustomEnum::skill_normal, 0);
    }
}

}  // namespace kestrow::battle
