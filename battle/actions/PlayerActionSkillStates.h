#pragma once
// The local player's skill and riot-shield states: a held skill pre-cast, held (with its placement
// preview) and cast or cancelled; an instant skill fired at once (the back-stab teleport and the
// hook among them); the remote detonator pressed; and the riot shield raised, held and dropped in
// the machine's second slot beside whatever the main slot does.

#include <cstdint>
#include <string>

#include "battle/actions/PlayerActionStateBase.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "config/rows/ArsenalRows.h"

namespace kestrow::data::battle {
class SlotData;
}  // namespace kestrow::data::battle

namespace kestrow::battle {

class ILocalPlayer;

// A held skill's and a raised shield's pre-cast, then their hold, on the real-time clock.
class HoldSkillPhases {
public:
    // The pre-cast begins now: its clip and the hold's events.
    void Begin(const IActionClock& clock, IActionPlayer& actor, IActionSkills& skills,
               const config::TableSkill& skill);
    // One step: the pre-cast runs out into the hold, whose clip starts. True on the steps of the
    // hold after the one it began on.
    bool Step(const IActionClock& clock, IActionPlayer& actor, IActionSkills& skills,
              const config::TableSkill& skill);
    EHoldSkillSubState subState() const { return m_subState; }

private:
    EHoldSkillSubState m_subState = EHoldSkillSubState::preCast;
    bool m_isSubStateEnter = false;
    float m_preCastBeginTime = 0;
    float m_preCastKeepTime = 0;
};

class PlayerActionHoldSkillState final
    : public ActionState<EActionState::HoldSkill, PlayerActionStateBase, IActionEntry, IActionPlayer,
                         IActionSkills, PlayerActionPlacement> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Exist() override;
    void Process() override;

    // One step of the pre-cast and hold phases; a pending cast becomes the successor when canCast.
    void UpdateSubState(bool canCast);
    EHoldSkillSubState holdSubState() const { return m_phases.subState(); }

private:
    EActionState m_nextState = EActionState::None;
    HoldSkillPhases m_phases;
    config::TableSkill::RowPtr m_tableSkill;
};

class PlayerActionCastSkillState final
    : public ActionState<EActionState::CastSkill, PlayerActionTimeStateBase, IActionEntry, IActionPlayer,
                         IActionSkills, PlayerActionPlacement> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Exist() override;
    void Process() override;

private:
    EActionState nextState = EActionState::None;
    data::battle::SlotData* slotData = nullptr;
    config::TableSkill::RowPtr tableSkill;
};

class PlayerActionChargeSkillState final
    : public ActionState<EActionState::ChargeSkill, PlayerActionTimeStateBase, IActionEntry,
                         PlayerActionTriggers, IActionPlayer, IActionSkills> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Exist() override;
    void Process() override;

    // The back-stab: puts the player on the spot behind its target, facing it, when it is off.
    void UpdateMainPlayerPosition();

private:
    EActionState m_nextState = EActionState::None;
    std::int32_t targetPlayerID = 0;
    std::string precondition;
    data::battle::SlotData* slotData = nullptr;
};

class PlayerActionDetonateC4State final
    : public ActionState<EActionState::DetonateC4, PlayerActionTimeStateBase, IActionEntry, IActionPlayer,
                         IActionSkills> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Exist() override;
    void Process() override;
};

// --- the riot-shield slot ---

class PlayerActionHoldRiot final
    : public ActionState<EActionState::HoldRiot, PlayerActionStateBase, IActionEntry, IActionPlayer,
                         IActionWorld, IActionSkills, PlayerActionPlacement> {
public:
    PlayerActionHoldRiot(StateController& controller, const IActionClock& clock, IActionEntry& entryFace,
                         IActionPlayer& playerFace, IActionWorld& worldFace, IActionSkills& skillsFace,
                         PlayerActionPlacement& preview);
    void Enter() override;
    void Exist() override;
    void Process() override;

    void UpdateSubState();
    EHoldSkillSubState holdSubState() const { return m_phases.subState(); }
    // The state the riot slot switched to from here (Exist reads it).
    EActionState nextState() const { return m_nextState; }
    // The local player the shield belongs to, as it was when the state was made.
    ILocalPlayer* player() const { return mainPlayer; }

private:
    EActionState m_nextState = EActionState::None;
    HoldSkillPhases m_phases;
    config::TableSkill::RowPtr m_tableSkill;
    ILocalPlayer* mainPlayer = nullptr;
};

class PlayerActionRiotIdleState final
    : public ActionState<EActionState::RiotIdle, PlayerActionStateBase, IActionEntry> {
public:
    using ActionState::ActionState;
    void Enter() override {}
    void Exist() override {}
    void Process() override;
};

class PlayerActionCancleUseRiot final
    : public ActionState<EActionState::CancelUseRiot, PlayerActionTimeStateBase, IActionEntry, IActionPlayer,
                         IActionWorld, IActionSkills> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Exist() override;
    void Process() override;
};

}  // namespace kestrow::battle
