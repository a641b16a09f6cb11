// The skill and riot-shield states: held, cast and instant skills, the detonator and the shield.

#include "battle/actions/PlayerActionSkillStates.h"

#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionPlacement.h"
#include "battle/actions/PlayerActionTriggers.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerGuns.h"
#include "battle/player/LocalPlayerMoves.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SlotData.h"
#include "engine/GameObject.h"

namespace kestrow::battle {

namespace {

using SkillCast = message::CustomEnum;
constexpr float kSkillMillisecond = 0.001f;
constexpr int kRiotButton = 3;
constexpr int kActiveCastButton = 4;
// Compared with a squared distance, so the tolerance is 0.5 units.
constexpr float kBlinkOffDistanceSqr = 0.25f;
constexpr float kBlinkOffDegrees = 10.0f;
constexpr const char* kHookPrecondition = "hook";
constexpr const char* kBackHuntPrecondition = "backHunt";

// Goes by the skill id in use at the moment of the call. Callers must look the row up before they
// clear the slot, and must be ready for null.
config::TableSkill::RowPtr SkillRowInUse(const IActionSkills& skills) {
    return config::TableSkill::Get(skills.currentUsingSkillID());
}

void ShowSkillItem(const IActionPlayer& actor, const IActionSkills& skills) {
    IPlayerDisplayObject* display = actor.displayObject();
    const data::battle::SlotData* slot = skills.currentUsingSlot();
    // Both are needed before anything changes, so the gun is not hidden when there is no item to
    // show in its place.
    if (display == nullptr || slot == nullptr) {
        return;
    }
    if (const data::battle::GunData* gun = actor.currentWeaponData()) {
        display->slots().ShowWeaponRender(gun->weaponSlot, false);
    }
    display->slots().ShowItem(slot->modelSlot());
}

// The skill's item back in the hand while its hook flies: true while the slot's object is a hook.
bool HookInFlight(const IActionPlayer& actor, const IActionSkills& skills,
                  const data::battle::SlotData* slot) {
    // A bound type is taken to mean that the slot is there too: below this test it is used without
    // a null check.
    const auto bound = skills.BoundItemType(slot);
    if (!bound) {
        return false;
    }
    // Done for every bound type, not only for a hook, and again on each step the caller asks.
    if (IPlayerDisplayObject* display = actor.displayObject()) {
        display->slots().TakeBackWeapon(slot->modelSlot());
    }
    return *bound == data::battle::ESummoned::Hook;
}

// Fills the key only while it is below 1, so a weapon already chosen during the skill wins: a key
// of 2 stays 2, a key of 0 is replaced.
void KeepNextWeapon(const IActionPlayer& actor, const IActionSkills& skills) {
    if (ILocalPlayer* player = actor.mainPlayer(); player != nullptr && player->guns().nextWeaponKey < 1) {
        player->guns().nextWeaponKey = skills.NextWeaponAfterSkill();
    }
}

}  // namespace

// --- the pre-cast and hold phases ---

void HoldSkillPhases::Begin(const IActionClock& clock, IActionPlayer& actor, IActionSkills& skills,
                            const config::TableSkill& skill) {
    m_preCastBeginTime = clock.realtime();
    m_preCastKeepTime = skill.preCastAnimationTime * kSkillMillisecond;
    m_subState = EHoldSkillSubState::preCast;
    m_isSubStateEnter = true;
    if (IPlayerDisplayObject* display = actor.displayObject()) {
        display->drive().PlayPreCastSkill(skill.id, m_preCastKeepTime, true);
    }
    skills.SendSkillEvent(MessageDefine::holdSkill);
    // Success is announced when the hold begins, not when the skill is cast. A hold that ends
    // without a cast sends mainPlayerUseSkillFailed afterwards.
    skills.SendSkillEvent(MessageDefine::mainPlayerUseSkillSucess, skill.id);
}

// A pre-cast of 0.5 s begun at 10.0 returns false at 10.4. A step at 10.5 moves on to the hold,
// starts its clip and still returns false; the step after that is the first to return true. A
// pre-cast of zero length reaches the hold on its first step.
bool HoldSkillPhases::Step(const IActionClock& clock, IActionPlayer& actor, IActionSkills& skills,
                           const config::TableSkill& skill) {
    if (m_subState == EHoldSkillSubState::preCast) {
        if (m_isSubStateEnter) {
            m_isSubStateEnter = false;
            // Only the shield asks for its throw from here, once, on the first step. Other held
            // skills ask for theirs when the cast state is entered.
            if (skill.buttonType == kRiotButton) {
                skills.ThrowAfter(skill.preCastAnimationTimeEvent * kSkillMillisecond);
            }
        }
        if (clock.realtime() < m_preCastBeginTime + m_preCastKeepTime) {
            return false;
        }
        m_subState = EHoldSkillSubState::hold;
        // Set again so that the block below runs in this same call and starts the hold clip
        // exactly once.
        m_isSubStateEnter = true;
    }
    if (m_isSubStateEnter) {
        m_isSubStateEnter = false;
        if (IPlayerDisplayObject* display = actor.displayObject()) {
            display->drive().PlayHoldSkill(skill.id);
        }
        return false;
    }
    return true;
}

// --- the held skill ---

void PlayerActionHoldSkillState::Enter() {
    m_nextState = EActionState::None;
    if (actor().inNormalMode()) {
        actor().AskAimMode(data::EAimMode::NormalMode);
    } else if (!actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::SightMode);
    }
    // Comes before the early return and before Begin, so a skill without a summoned row is not
    // held up by the placement need of an earlier one.
    placement().ClearNeed();
    m_tableSkill = SkillRowInUse(skills());
    if (m_tableSkill == nullptr) {
        return;
    }
    // These limits outlive the state when a cast follows: Exist then leaves them alone and the
    // cast state restores them.
    actor().SetCameraLimits(static_cast<float>(m_tableSkill->cameraMinVerticalAngle),
                            static_cast<float>(m_tableSkill->cameraMaxVerticalAngle));
    if (skills().SkillHasItemModel(*m_tableSkill)) {
        ShowSkillItem(actor(), skills());
    }
    if (const IPlayerTables* rows = skills().tables()) {
        // Without a summoned row no placement begins, and Process lets the cast through with
        // canCast left true.
        if (const auto summoned = rows->Summoned(m_tableSkill->summonedId)) {
            placement().Begin(*summoned);
        }
    }
    m_phases.Begin(clock(), actor(), skills(), *m_tableSkill);
    if (m_tableSkill->buttonType == kActiveCastButton) {
        skills().SendUseSlot(SkillCast::skill_active, 0);
    }
}

// Works by priority. A drawout ends the hold at once, even while the placement is pending; next
// comes a failed placement, then a cast. An Idle request is only noted at first, and is acted on
// at the end if nothing above has replaced it.
void PlayerActionHoldSkillState::Process() {
    m_nextState = EActionState::None;
    const bool pending = placement().pending();
    // While the ghost is on its way a leave request waits for it, kept rather than consumed.
    if (!pending && entry().CheckEnterState(EActionState::Idle)) {
        m_nextState = EActionState::Idle;
    }
    if (entry().CheckEnterState(EActionState::Drawout)) {
        m_nextState = EActionState::Drawout;
        SwitchTo(m_nextState);
        return;
    }
    if (pending) {
        return;
    }
    if (placement().needed() && placement().failed()) {
        // No ghost or guide will come: the item cannot be placed, so the hold ends as a failed use.
        if (ILocalPlayer* player = actor().mainPlayer()) {
            player->weapons().CancleUseItem(true);
        }
        m_nextState = EActionState::Idle;
        SwitchTo(m_nextState);
        return;
    }
    bool canCast = true;
    if (placement().needed()) {
        // This state is the hold, so the guide follows the aim.
        placement().Update(true);
        canCast = placement().canPlace();
    }
    UpdateSubState(canCast);
    // Here the successor is either Idle, noted at the top, or CastSkill, which overwrites it when
    // both are asked for in one step.
    if (m_nextState != EActionState::None) {
        SwitchTo(m_nextState);
    }
}

void PlayerActionHoldSkillState::UpdateSubState(bool canCast) {
    if (m_tableSkill == nullptr) {
        return;
    }
    // The order of the two tests matters: the cast request is not looked at until the hold has
    // been reached, so one made during the pre-cast is not taken too early.
    if (!m_phases.Step(clock(), actor(), skills(), *m_tableSkill) ||
        !entry().CheckEnterState(EActionState::CastSkill)) {
        return;
    }
    if (canCast) {
        m_nextState = EActionState::CastSkill;
        return;
    }
    // The cast was asked for but the item cannot stand where the player aims. The use is cancelled
    // and reported as failed, while m_nextState keeps the value Process gave it.
    if (ILocalPlayer* player = actor().mainPlayer()) {
        player->weapons().CancleUseItem(true);
    }
    skills().SendSkillEvent(MessageDefine::mainPlayerUseSkillFailed, m_tableSkill->id);
}

// m_nextState tells why the hold ends: CastSkill hands over to the cast, Idle or Drawout is a
// leave chosen by Process, and None means that the state was left from outside.
void PlayerActionHoldSkillState::Exist() {
    // The cast still needs the slot, the camera limits and the placement, so nothing is undone
    // here; its own Exist does that.
    if (m_nextState == EActionState::CastSkill) {
        return;
    }
    actor().RestoreCameraLimits();
    // Process did not choose this exit, so the use has not been cancelled on the way out and is
    // cancelled here.
    if (m_nextState == EActionState::None) {
        if (ILocalPlayer* player = actor().mainPlayer()) {
            player->weapons().CancleUseItem(false);
        }
        actor().AskAimMode(data::EAimMode::None);
    }
    skills().SendSkillEvent(MessageDefine::cancleHoldItem);
    // Reads the skill id, so it has to stay ahead of ClearCurrentUsingSlotID below.
    skills().SendSkillEvent(MessageDefine::mainPlayerUseSkillFailed, skills().currentUsingSkillID());
    if (actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::NormalMode);
    }
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayCancelSkill();
    }
    skills().ClearCurrentUsingSlotID();
    placement().Hide();
}

// --- the cast of a held skill ---

void PlayerActionCastSkillState::Enter() {
    tableSkill = SkillRowInUse(skills());
    slotData = skills().currentUsingSlot();
    // Runs before the null check so that the timer is set in either case; without a row its length
    // is zero.
    Init(tableSkill != nullptr ? tableSkill->castAnimationTime * kSkillMillisecond : 0.0f);
    if (tableSkill == nullptr) {
        return;
    }
    IPlayerDisplayObject* display = actor().displayObject();
    if (display != nullptr && tableSkill->precondition == kHookPrecondition) {
        display->drive().PlayHook(true);
    }
    skills().PlaySkillLooks(*tableSkill);
    if (display != nullptr) {
        display->drive().PlayCastSkill(tableSkill->id, true, keepTime());
    }
    // The throw is delayed to its moment within the cast clip, while the cost below is taken at
    // once on entry.
    skills().ThrowAfter(tableSkill->castAnimationTimeEvent * kSkillMillisecond);
    ILocalPlayer* player = actor().mainPlayer();
    if (slotData != nullptr) {
        slotData->CostOne();
        if (slotData->skillCastType() == data::battle::SkillCastType::skill_normal &&
            slotData->costType() == data::battle::SlotCostType::energy && player != nullptr &&
            actor().playerData()) {
            // Passes the new total, not the difference: with 100 energy and a powerCos of 30 the
            // call gets 70.
            player->battlePlayer().EnergyChange(actor().playerData()->currentEnergy() - tableSkill->powerCos);
        }
    }
    if (player != nullptr) {
        player->weapons().SetUpdateEnergyFlag(false);
    }
    skills().SendSkillEvent(MessageDefine::OnGrenadeThrowOut);
    if (tableSkill->buttonType == kActiveCastButton) {
        skills().SendUseSlot(SkillCast::skill_active, 0);
    }
}

void PlayerActionCastSkillState::Process() {
    nextState = EActionState::None;
    // A hook in flight keeps the state alive even after the cast time has run out.
    if (HookInFlight(actor(), skills(), slotData)) {
        return;
    }
    if (!IsProcessFinished()) {
        return;
    }
    // A skill that belongs to the gun returns to Idle. After any other skill a weapon has to be
    // drawn, so the state stays, asking again on each step, until the drawout is granted.
    if (skills().SkillBelongsToGun()) {
        nextState = EActionState::Idle;
        SwitchTo(nextState);
        return;
    }
    entry().TryDrawout();
    if (entry().CheckEnterState(EActionState::Drawout)) {
        nextState = EActionState::Drawout;
        SwitchTo(nextState);
    }
}

void PlayerActionCastSkillState::Exist() {
    actor().RestoreCameraLimits();
    if (actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::NormalMode);
    }
    // Asked while the skill is still the one in use; the slot is cleared on the next line.
    KeepNextWeapon(actor(), skills());
    skills().ClearCurrentUsingSlotID();
    if (ILocalPlayer* player = actor().mainPlayer()) {
        player->guns().lastFireOrCancelSkill = true;
    }
    placement().Clear();
    // Uses the row kept since Enter, because the slot has been cleared by now and a fresh lookup
    // would no longer find this skill. It undoes the PlayHook(true) of Enter.
    if (IPlayerDisplayObject* display = actor().displayObject();
        display != nullptr && tableSkill != nullptr && tableSkill->precondition == kHookPrecondition) {
        display->drive().PlayHook(false);
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the instant skill ---

void PlayerActionChargeSkillState::Enter() {
    m_nextState = EActionState::None;
    slotData = skills().currentUsingSlot();
    const auto row = SkillRowInUse(skills());
    ILocalPlayer* player = actor().mainPlayer();
    // Energy is taken in this block only, so the skill needs an item model as well as a slot that
    // costs energy.
    if (row != nullptr && skills().SkillHasItemModel(*row)) {
        ShowSkillItem(actor(), skills());
        if (slotData != nullptr && slotData->costType() == data::battle::SlotCostType::energy) {
            if (slotData->skillCastType() == data::battle::SkillCastType::skill_normal && player != nullptr &&
                actor().playerData()) {
                player->battlePlayer().EnergyChange(actor().playerData()->currentEnergy() - row->powerCos);
            }
            if (player != nullptr) {
                player->weapons().SetUpdateEnergyFlag(false);
            }
        }
    }
    Init(row != nullptr ? row->castAnimationTime * kSkillMillisecond : 0.0f);
    if (player != nullptr) {
        player->guns().lastFireOrCancelSkill = true;
    }
    if (row == nullptr) {
        return;
    }
    skills().PlaySkillLooks(*row);
    skills().SendSkillEvent(MessageDefine::mainPlayerUseSkillSucess, row->id);
    // Copied on entry, so a later aim check that rewrites the triggers does not change whom this
    // skill is used on. It must be set before UpdateMainPlayerPosition, which reads it.
    targetPlayerID = triggers().skillTargetPlayerID;
    IPlayerDisplayObject* display = actor().displayObject();
    // The precondition picks the clip: a back-hunt moves the player before its own clip, a hook
    // turns the hook pose on, and the rest play the normal cast clip for the length of the timer.
    if (row->precondition == kBackHuntPrecondition) {
        UpdateMainPlayerPosition();
        if (display != nullptr) {
            display->drive().PlayHunt();
        }
    } else if (row->precondition == kHookPrecondition) {
        if (display != nullptr) {
            display->drive().PlayHook(true);
        }
    } else if (display != nullptr) {
        display->drive().PlayCastSkill(row->id, true, keepTime());
    }
    // Kept as text so that Process and Exist can tell the kind of skill without looking the row up
    // again.
    precondition = row->precondition;
    // A skill that makes no object takes effect at once and names its target. One with a summoned
    // id waits for the throw moment of its clip instead.
    if (row->summonedId < 1) {
        skills().SendUseSlot(SkillCast::skill_normal, targetPlayerID);
    } else {
        skills().ThrowAfter(row->castAnimationTimeEvent * kSkillMillisecond);
    }
}

// Called on entry and then on every waiting step of a back-hunt. The spot is the one stored in the
// triggers, while the facing follows the target's present position.
void PlayerActionChargeSkillState::UpdateMainPlayerPosition() {
    ILocalPlayer* player = actor().mainPlayer();
    if (player == nullptr) {
        return;
    }
    const auto& players = player->battlePlayer().world();
    const IBattlePlayer* target = players ? players->Player(targetPlayerID) : nullptr;
    if (target == nullptr) {
        return;
    }
    engine::Vector3 toTarget = target->transform().position() - triggers().skillCastPosition;
    toTarget.y = 0;
    // Height was dropped above, so a target straight over the spot leaves no direction to look
    // along; the identity rotation stands in for it.
    const engine::Quaternion facing = toTarget.sqrMagnitude() > 0 ? engine::Quaternion::LookRotation(toTarget)
                                                                  : engine::Quaternion::identity();
    const engine::GameObject* body = player->physicPlayer();
    // The physics body is measured when there is one, and the battle player's own transform
    // otherwise.
    const engine::Transform& placed =
        body != nullptr ? body->transform() : player->battlePlayer().transform();
    // Small errors are left alone so that the player is not moved on every step. Being 0.4 units
    // off gives 0.16 and passes; 0.6 gives 0.36, over 0.25, and blinks. A turn of 10 degrees or
    // more also blinks, even on the right spot.
    if ((placed.position() - triggers().skillCastPosition).sqrMagnitude() > kBlinkOffDistanceSqr ||
        engine::Quaternion::Angle(placed.rotation(), facing) >= kBlinkOffDegrees) {
        if (LocalPlayerMoves* moves = player->moves()) {
            moves->Blink(triggers().skillCastPosition, facing);
        }
    }
}

void PlayerActionChargeSkillState::Process() {
    // Called on every step, before the timer is looked at, because it also takes the item back
    // into the hand.
    const bool hookFlying = HookInFlight(actor(), skills(), slotData);
    if (hookFlying || !IsProcessFinished()) {
        if (precondition == kBackHuntPrecondition) {
            UpdateMainPlayerPosition();
        }
        return;
    }
    const auto row = SkillRowInUse(skills());
    // The item replaced the gun in the hand, so the way out is a drawout, tried on each step until
    // it is granted. A skill without an item has nothing to put away and goes straight to Idle.
    if (row != nullptr && skills().SkillHasItemModel(*row)) {
        entry().TryDrawout();
        if (entry().CheckEnterState(EActionState::Drawout)) {
            m_nextState = EActionState::Drawout;
            SwitchTo(m_nextState);
        }
        return;
    }
    m_nextState = EActionState::Idle;
    SwitchTo(m_nextState);
}

void PlayerActionChargeSkillState::Exist() {
    // Has to come before ClearCurrentUsingSlotID, since the lookup goes by the skill in use.
    const auto row = SkillRowInUse(skills());
    if (row != nullptr && skills().SkillHasItemModel(*row)) {
        KeepNextWeapon(actor(), skills());
    }
    skills().ClearCurrentUsingSlotID();
    if (IPlayerDisplayObject* display = actor().displayObject();
        display != nullptr && precondition == kHookPrecondition) {
        display->drive().PlayHook(false);
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the detonator ---

// The remote control shows on its summoned object: the body plays no clip of its own for it.
void PlayerActionDetonateC4State::Enter() {
    skills().SendSkillEvent(MessageDefine::OnLandMineThrowOut);
}

void PlayerActionDetonateC4State::Process() {
    // Taken from the preset on each step instead of once on entry, so the length in force is the
    // preset's current one.
    SetKeepTime(actor().actionPreset().pressC4Time);
    if (!IsProcessFinished()) {
        return;
    }
    if (ILocalPlayer* player = actor().mainPlayer(); player != nullptr && actor().playerData()) {
        player->battlePlayer().ChangeGun(actor().playerData()->currentUseGunID);
    }
    // Asked before the completion event goes out, so whatever listens to the event cannot change
    // the answer; the switch itself comes last.
    const bool drawout = entry().CheckEnterState(EActionState::Drawout);
    skills().SendSkillEvent(MessageDefine::pressC4ControlComplete);
    if (drawout) {
        SwitchTo(EActionState::Drawout);
    }
}

void PlayerActionDetonateC4State::Exist() {
    if (ILocalPlayer* player = actor().mainPlayer()) {
        // Overwrites any key already waiting, unlike KeepNextWeapon, which leaves a chosen one in
        // place.
        player->guns().nextWeaponKey = skills().NextWeaponAfterSkill();
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the riot shield ---

PlayerActionHoldRiot::PlayerActionHoldRiot(StateController& controller, const IActionClock& clock,
                                           IActionEntry& entryFace, IActionPlayer& playerFace,
                                           IActionWorld& worldFace, IActionSkills& skillsFace,
                                           PlayerActionPlacement& preview)
    : ActionState(controller, clock, entryFace, playerFace, worldFace, skillsFace, preview),
      mainPlayer(playerFace.mainPlayer()) {}

void PlayerActionHoldRiot::Enter() {
    m_nextState = EActionState::None;
    if (!actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::SightMode);
    }
    m_tableSkill = SkillRowInUse(skills());
    if (m_tableSkill == nullptr) {
        return;
    }
    skills().PlaySkillLooks(*m_tableSkill);
    m_phases.Begin(clock(), actor(), skills(), *m_tableSkill);
}

void PlayerActionHoldRiot::Process() {
    // Sight mode is asked for again on any step that finds it gone, so it lasts as long as the
    // shield is up.
    if (!actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::SightMode);
    }
    // A shield of a cool-down skill holds its cool-down back while it is up.
    if (data::battle::SlotData* slot = skills().currentUsingSlot();
        slot != nullptr && m_tableSkill != nullptr &&
        m_tableSkill->skillType == static_cast<std::int32_t>(data::battle::SkillTypeEnum::cdSkill)) {
        slot->SetLastUsedTime(reports().serverTime());
    }
    m_nextState = EActionState::None;
    if (entry().CheckEnterState(EActionState::CancelUseRiot)) {
        // Must be set before SetRiotState, because Exist reads it to decide whether the slot is
        // kept. SetRiotState moves the shield's own slot and leaves the main state alone.
        m_nextState = EActionState::CancelUseRiot;
        entry().SetRiotState(m_nextState);
        return;
    }
    UpdateSubState();
}

void PlayerActionHoldRiot::UpdateSubState() {
    if (m_tableSkill != nullptr) {
        // The result is ignored, as a shield has no cast to release. The steps are still needed:
        // they throw the shield and start the hold clip.
        m_phases.Step(clock(), actor(), skills(), *m_tableSkill);
    }
}

void PlayerActionHoldRiot::Exist() {
    skills().SendSkillEvent(MessageDefine::cancleHoldItem);
    skills().SendSkillEvent(MessageDefine::mainPlayerUseSkillFailed, skills().currentUsingSkillID());
    if (actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::NormalMode);
    }
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayCancelSkill();
    }
    placement().Clear();
    // On the way to CancelUseRiot the slot is kept, because that state reads the skill row and the
    // slot and clears them when it ends. On any other exit nobody else would, so it is done here.
    if (m_nextState != EActionState::CancelUseRiot) {
        skills().ClearCurrentUsingSlotID();
    }
}

// The resting point of the shield's cycle: HoldRiot leads to CancelUseRiot, which returns here
// once its clip has run.
void PlayerActionRiotIdleState::Process() {
    if (entry().CheckEnterState(EActionState::HoldRiot)) {
        entry().SetRiotState(EActionState::HoldRiot);
    }
}

void PlayerActionCancleUseRiot::Enter() {
    const auto row = SkillRowInUse(skills());
    SetKeepTime(row != nullptr ? row->castAnimationTime * kSkillMillisecond : 0.0f);
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        if (const data::battle::GunData* gun = actor().currentWeaponData()) {
            display->slots().ChangeAnimation(gun->weaponID(), 0, false, true);
        }
        display->drive().PlayCastSkill(skills().currentUsingSkillID(), true, keepTime());
    }
    if (ISummonedWorld* world = skills().summonedWorld()) {
        const std::int32_t uid = skills().currentUsedSummonedUID();
        if (const auto record = world->GetSummonedData(uid)) {
            // With data but no object in the world there is nothing to drop, so just the record
            // goes. An existing object is dropped only if its type is a riot shield, since the
            // remembered id is simply that of the last object used.
            if (!world->HasSummonedBehaviour(uid)) {
                world->RemoveSummonedData(uid);
            } else if (skills().SummonedItemType(record->summonedTableID) ==
                       data::battle::ESummoned::RiotShield) {
                world->DropRiotShield(uid);
            }
        }
    }
    if (data::battle::SlotData* slot = skills().currentUsingSlot()) {
        // Stamped once more as the shield goes down, for every type of skill, so the time of last
        // use is that of the drop and not of the raise.
        slot->SetLastUsedTime(reports().serverTime());
    }
}

void PlayerActionCancleUseRiot::Process() {
    if (IsProcessFinished()) {
        entry().SetRiotState(EActionState::RiotIdle);
    }
}

void PlayerActionCancleUseRiot::Exist() {
    // Unlike the hold and the cast, which ask it only from sight mode.
    if (!actor().inSightMode()) {
        actor().AskAimMode(data::EAimMode::NormalMode);
    }
    // Ends the use that HoldRiot left open; Enter needed the skill and its slot until now.
    skills().ClearCurrentUsingSlotID();
    if (ILocalPlayer* player = actor().mainPlayer()) {
        player->guns().lastFireOrCancelSkill = true;
    }
    PlayerActionTimeStateBase::Exist();
}

}  // namespace kestrow::battle
