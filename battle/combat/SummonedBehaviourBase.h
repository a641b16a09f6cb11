#pragma once
// The base of every summoned object kind: its one set-up call, its cached rows, the server's
// hits and hurts lowering its hit points, and its registration in the world once thrown. It is
// also the face the owner's creation starts an object through.

#include <memory>
#include <optional>
#include <string>

#include "BattleServerMessageInfos.pb.h"
#include "CustomEnum.pb.h"
#include "app/events/EventNames.h"
#include "app/events/Payloads.h"
#include "battle/combat/MotionItemBehaviour.h"
#include "battle/combat/ParabolaMove.h"
#include "battle/player/PlayerSummoned.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SummonedBehaviourBase : public MotionItemBehaviour, public ISummonedBehaviour {
public:
    static constexpr int CAN_HIT_INJURE_TYPE = 1;
    static constexpr auto kHitInfoEvent = app::event::names::Battle::HitInfo::HIT;
    static constexpr auto kHurtEvent = app::event::names::Battle::Item::HURT;

    bool CanHit() override;
    // The owner's own placement: each kind aims, places and reports itself.
    void Throw() override {}
    // The positioned throw, then the object joins the world's summoned objects under its id (an
    // object already there under it is removed first).
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using MotionItemBehaviour::Throw;
    virtual void OnInit();
    // Hit points go down by `damage`, never below 0; the server ends the object, not the client.
    virtual void DoHurt(float damage);
    // Applies a status that came while the object had no behaviour, when its state differs.
    void CheckUpdateByCached() override;
    // Camera shake strength for a listener `distance` away; -1 for none.
    float GetShakeRatio(float distance) const;
    data::battle::ESummoned ItemType() const override;
    void ReplaceRecord(std::shared_ptr<data::battle::SummonedDataBase> record) override;

    // The set-up: the record, the rows, the model's pool path, then Init and OnInit.
    void Init(const std::string& path, std::shared_ptr<data::battle::SummonedDataBase> record) override;
    using MotionItemBehaviour::Init;

    // --- as the owner's creation starts it ---
    void SetSlotID(int slot) override { slotID = slot; }
    void Throw(const engine::Quaternion& rotation, const engine::Vector3& startPosition,
               const engine::Vector3& velocity, data::battle::EMotionType motionType) override;

    const std::optional<SummonedRow>& tableData() const { return row(); }

    int slotID = -1;
    int skillID = 0;
    // The flight from the start to the install pose of the kinds placed at a chosen spot; set by
    // the factory.
    ParabolaMove parabolMove;

    // The owner's points the shield, the hook and its rope hold on to; the owner's own place
    // while it shows no model.
    static engine::Transform& LeftHand(IBattlePlayer& owner);
    static engine::Transform& RightHand(IBattlePlayer& owner);
    static engine::Vector3 ChestPosition(const IBattlePlayer& owner);

protected:
    const std::optional<SummonedRow>& row() const override;
    void OnHit(const app::event::Battle::HitInfo& payload);
    // The owner's entity while it is in the world.
    IBattlePlayer* OwnerEntity() const;
    // The owner is the local player.
    bool OwnedByMainPlayer() const;
    // The owner's report of its placement: the motion record of this object (id, owner, uid,
    // the object's pose, `velocity`), sent with the slot use.
    void SendUseSlot(const engine::Vector3& velocity, message::CustomEnum::SkillCastType castType,
                     bool withInstall, message::CustomEnum::MotionTypeEnum motionType);
    // The slot use with a record of the kind's own (`skill_normal`, no target player).
    void SendUseSlot(const message::MotionInfo& motion, const message::Vector3Msg* targetAreaPoint);
    // The motion record of this object as the slot use sends it.
    message::MotionInfo MotionRecord(const engine::Vector3& velocity, bool withInstall,
                                     message::CustomEnum::MotionTypeEnum motionType) const;

private:
    mutable std::optional<SummonedRow> m_tableSummoned;
    mutable bool m_rowRead = false;
};

}  // namespace kestrow::battle
