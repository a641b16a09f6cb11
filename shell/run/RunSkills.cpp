/*
 * Presses the HUD's skill buttons for a run driver and tells what the player's action machine, the
 * scene and the room made of it. Step reports first, every frame, and only then may look for a
 * ready button, choose one and press it, keeping the slot's last use time so that a later frame
 * can tell the room's answer. StepRiot follows a riot shield from raising to putting down and
 * presses the cancel button itself. Most reports are edges or firsts, held back by flags, so the
 * order of comparing, telling and storing matters throughout.
 */
#include "shell/run/RunSkills.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/modules/RunPresses.h"
#include "app/text/LT.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionPlacement.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/combat/AssistShadows.h"
#include "battle/combat/GrenadeTrackLine.h"
#include "battle/combat/InstructmentBehaviour.h"
#include "battle/combat/MineBehaviour.h"
#include "battle/combat/PathfindingMineBehaviour.h"
#include "battle/combat/RPGBehaviour.h"
#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/combat/SkillsSlotDataTransfer.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/hud/SkillSlotBase.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerCameraFollowCtrl.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SlotData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "net/health/ConnectionProxy.h"
#include "shell/run/RunHunt.h"

namespace kestrow::app {

namespace {

using battle::EActionState;

// The states a skill button leads to, by the names the run tells.
constexpr std::array<std::pair<EActionState, const char*>, 4> kSkillStates{{
    {EActionState::HoldSkill, "HoldSkill"},
    {EActionState::CastSkill, "CastSkill"},
    {EActionState::ChargeSkill, "ChargeSkill"},
    {EActionState::DetonateC4, "DetonateC4"},
}};

// Null means the state is none of a skill's, which ReportStates uses as its test for telling
// nothing.
const char* SkillStateName(EActionState state) {
    for (const auto& [known, name] : kSkillStates) {
        if (known == state) {
            return name;
        }
    }
    return nullptr;
}

// The guide's kind, as the run tells it.
const char* GuideName(const battle::AssistShadow* guide) {
    // The first type that matches names the guide, so a type derived from another has to be tested
    // before its base. A null guide fails every cast and ends as "other".
    if (dynamic_cast<const battle::FixedPositionTypeAssistShadow*>(guide) != nullptr) {
        return "fixed position";
    }
    if (dynamic_cast<const battle::PathFindingMineAssistShadow*>(guide) != nullptr) {
        return "path-finding mine";
    }
    if (dynamic_cast<const battle::MineTypeAssistShadow*>(guide) != nullptr) {
        return "mine";
    }
    if (dynamic_cast<const battle::AssistShadowInTheAir*>(guide) != nullptr) {
        return "in the air";
    }
    return "other";
}

// Null without a local player, or when its action behaviour is of another type; each caller checks
// for it before use.
battle::PlayerActionMachine* LocalMachine(battle::BattleSceneProxy& world) {
    const battle::ILocalPlayer* local = battle::AsLocalPlayer(world.mainPlayer());
    return local != nullptr ? dynamic_cast<battle::PlayerActionMachine*>(local->actionBehaviour()) : nullptr;
}

// With no gun data the id is 0, so the report line still has a number to show.
std::int32_t GunIn(const battle::PlayerActionMachine& machine) {
    const data::battle::GunData* gun = machine.currentWeaponData();
    return gun != nullptr ? gun->weaponID() : 0;
}

// A slot without a table row, or whose row has no name id, is told by its number: skill 42 without
// a row reads "42".
std::string SkillName(const data::battle::SlotData& slot) {
    const auto& row = slot.tableSkill();
    return row != nullptr && !row->nameId.empty() ? LT::GetText(row->nameId)
                                                  : std::to_string(slot.currentSkillID());
}

}  // namespace

// Two stretches make up one use: the press still waiting to be played, when the machine knows of
// no skill yet, and then the skill in use. Asking for only one of them would leave a gap.
bool RunSkillButtons::busy(battle::BattleSceneProxy& world) const {
    const RunPresses* press = m_press.Get();
    const battle::PlayerActionMachine* machine = LocalMachine(world);
    return (press != nullptr && press->pending()) ||
           (machine != nullptr && machine->currentUsingSkillID() != 0);
}

// A press still waiting would otherwise play on after the death, so its component goes with it.
// Lowering the trace flag lets StepDead tell one trace for this death too.
void RunSkillButtons::OnDeath() {
    if (RunPresses* press = m_press.Get()) {
        engine::Object::Destroy(press);
    }
    m_press = {};
    m_traceTold = false;
}

// The flag goes up only when there is someone to take the picture. It is kept apart from the
// report flags because some of those are lowered again with each new hold, while the picture is
// wanted once.
void RunSkillButtons::TakeOnce(std::string_view what, bool& taken) {
    if (!taken && m_picture) {
        taken = true;
        m_picture(what);
    }
}

// The first marker of a robot or a drone on the HUD: its picture.
void RunSkillButtons::ReportMarkers(const engine::GameObject& driver, const Report& report) {
    if (m_markerTold) {
        return;
    }
    // The visitor's result steers the scan: false passes on to the next marker, true ends it. A
    // hidden marker must give false, or it would keep a shown one behind it from being found.
    m_markers.Any(driver, [&](const battle::UIBatteryRobotPerceptionItem& marker) {
        if (!marker.isShowing()) {
            return false;
        }
        m_markerTold = true;
        report("battle: summoned marker shown");
        TakeOnce("battle-summoned-marker", m_markerPictured);
        return true;
    });
}

// The room's answer to a use: the slot's last use as the room stamps it.
void RunSkillButtons::ReportAnswer(battle::BattleSceneProxy& world, const Report& report) {
    // A negative slot means no answer is awaited: none was asked for, it has been told already, or
    // the last press was a riot shield.
    if (m_answerSlot < 0) {
        return;
    }
    const battle::PlayerEntity* own = world.mainPlayer();
    const auto* data = own != nullptr ? dynamic_cast<const data::PlayerData*>(own->data.get()) : nullptr;
    const data::battle::SlotData* slot = data != nullptr ? data->GetSlotInfo(m_answerSlot) : nullptr;
    // The time is compared with the one Step noted at the press, and any difference counts: noted
    // 0 and now 5120 is an answer. A further press before that moves the watch to the new slot,
    // and the earlier use then gets no line.
    if (slot != nullptr && slot->lastUsedTime() != m_answerLast) {
        report(fmt::format("battle: skill {} answered by the room", m_answerName));
        m_answerSlot = -1;
    }
}

void RunSkillButtons::ReportObjects(battle::BattleSceneProxy& world, const Report& report) {
    using data::battle::ESummonedState;
    // An object without a record counts as owned by 0, which is why the rocket and fire sea checks
    // rule out 0 besides the own id.
    const int own = world.MainPlayerID();
    const auto owner = [](const battle::SummonedBehaviourBase& object) {
        const auto* record = object.itemData();
        return record != nullptr ? record->ownerPlayerID : 0;
    };
    if (!m_othersRocketTold) {
        for (const auto* rocket : engine::Object::FindObjectsOfType<battle::RPGBehaviour>()) {
            // The search for rockets can also bring up a FlyKnifeBehaviour, which is no launcher's
            // rocket and is passed over.
            if (dynamic_cast<const battle::FlyKnifeBehaviour*>(rocket) == nullptr && owner(*rocket) != own &&
                owner(*rocket) != 0) {
                m_othersRocketTold = true;
                report(fmt::format("battle: rocket of player {} flies from its launcher", owner(*rocket)));
                break;
            }
        }
    }
    if (!m_thrownTold) {
        for (const auto* sea : engine::Object::FindObjectsOfType<battle::FireSeaBehaviour>()) {
            const auto* record = sea->itemData();
            // The record is tested first because its state is read at the end of the same
            // condition. A fire sea in another state is left for a later frame.
            if (record != nullptr && owner(*sea) != own && owner(*sea) != 0 &&
                record->summonedState == ESummonedState::working) {
                m_thrownTold = true;
                report(fmt::format("battle: fire sea of player {} burns", owner(*sea)));
                break;
            }
        }
    }
    // One pass serves both lines, as one mine may be armed while another has tripped. So the loop
    // has no break, and each line checks its own flag again inside it.
    if (!m_mineArmedTold || !m_mineTrippedTold) {
        for (const auto* mine : engine::Object::FindObjectsOfType<battle::MineBehaviour>()) {
            const auto* record = mine->itemData();
            if (record == nullptr || owner(*mine) == own) {
                continue;
            }
            if (!m_mineArmedTold && record->summonedState == ESummonedState::working &&
                mine->warningParticle() != nullptr) {
                m_mineArmedTold = true;
                report(fmt::format("battle: mine of player {} armed, its warning shows", owner(*mine)));
            }
            if (!m_mineTrippedTold && record->summonedState == ESummonedState::trigger &&
                mine->popUpFinished()) {
                m_mineTrippedTold = true;
                // Inside its scan the mine's warning turns to its explosion warning.
                const engine::GameObject* blast = mine->explosionWarningParticle();
                // Strictly nearer than the radius is inside: with a 3.0 m scan an enemy at 2.4 m
                // is "inside" and one at exactly 3.0 m "outside". The explosion warning is
                // mentioned only for the inside case, and only if its object is active.
                const bool near = mine->nearestEnemyDist() < mine->scanRadius();
                report(fmt::format(
                    "battle: mine of player {} popped up, beeping with the nearest enemy {:.1f} m away, {} "
                    "its "
                    "{:.1f} m scan{}",
                    owner(*mine), mine->nearestEnemyDist(), near ? "inside" : "outside", mine->scanRadius(),
                    near && blast != nullptr && blast->activeSelf() ? ", its explosion warning shows" : ""));
            }
        }
    }
    if (!m_seekerTold) {
        // The room's frames of the own seeker mine name the player it rolls after.
        for (const auto* seeker : engine::Object::FindObjectsOfType<battle::PathfindingMineBehaviour>()) {
            // The target id names a player only while the target type says so, hence the type is
            // tested before the id is told.
            if (owner(*seeker) == own &&
                seeker->lastTargetType == battle::PathfindingMineBehaviour::kTargetIsPlayer) {
                m_seekerTold = true;
                report(fmt::format("battle: own seeker mine rolls after player {}, marked with its caution",
                                   seeker->lastTargetID));
                break;
            }
        }
    }
    // Waits for the placing to be told, so the two lines come in that order. Standing before that
    // check, it first looks in the frame after it.
    if (m_instrumentTold && !m_instrumentHurtTold) {
        // The others' shots at it, as the room's hits lower its life.
        for (const auto* instrument : engine::Object::FindObjectsOfType<battle::InstructmentBehaviour>()) {
            const auto* record = instrument->itemData();
            if (record != nullptr && owner(*instrument) == own && record->hp() < record->maxHP()) {
                m_instrumentHurtTold = true;
                report(fmt::format("battle: own instrument hit by the others, its life {:.0f} of {:.0f}",
                                   record->hp(), record->maxHP()));
                break;
            }
        }
    }
    if (!m_instrumentTold) {
        for (const auto* instrument : engine::Object::FindObjectsOfType<battle::InstructmentBehaviour>()) {
            const auto* record = instrument->itemData();
            // Only the working state counts as placed; an own instrument in another state keeps
            // the flag down and is looked at again next frame.
            if (record != nullptr && owner(*instrument) == own &&
                record->summonedState == ESummonedState::working) {
                m_instrumentTold = true;
                report("battle: own instrument placed and working");
                break;
            }
        }
    }
}

void RunSkillButtons::ReportStates(const engine::GameObject& driver, battle::BattleSceneProxy& world,
                                   const Report& report) {
    battle::PlayerActionMachine* machine = LocalMachine(world);
    if (machine == nullptr) {
        return;
    }
    const EActionState state = machine->actionState();
    // Compares with the state seen at the previous call, so a state entered and left between two
    // calls is not told.
    if (state != m_state) {
        // Needs the state before this one, so it has to run before m_state is overwritten. Both
        // states it accepts are in kSkillStates, so their name is never null here; one added to
        // the condition needs an entry there too.
        if (state == EActionState::Drawout &&
            (m_state == EActionState::CastSkill || m_state == EActionState::DetonateC4)) {
            report(
                fmt::format("battle: gun {} drawn again after {}", GunIn(*machine), SkillStateName(m_state)));
        }
        m_state = state;
        if (const char* name = SkillStateName(state)) {
            report(fmt::format("battle: action {} (skill {})", name, machine->currentUsingSkillID()));
        }
        // Each new hold may tell its preview and its trajectory line again. The item and caution
        // flags are left as they are, so those lines do not repeat with every hold.
        if (state == EActionState::HoldSkill) {
            m_previewTold = false;
            m_lineTold = false;
        }
    }
    // What follows exists only while a skill is held in the hand; any other state has nothing more
    // to tell.
    if (state != EActionState::HoldSkill) {
        return;
    }
    // A held item's own model in the hand, the gun put away.
    if (!m_itemTold) {
        const data::battle::SlotData* slot = machine->currentUsingSlot();
        const battle::ILocalPlayer* local = battle::AsLocalPlayer(world.mainPlayer());
        const battle::IPlayerDisplayObject* display =
            local != nullptr ? local->playerDisplayObject() : nullptr;
        if (display != nullptr && slot != nullptr && display->slots().ItemInHand(slot->modelSlot())) {
            m_itemTold = true;
            report(fmt::format("battle: item model of {} in hand", SkillName(*slot)));
        }
    }
    const battle::PlayerActionPlacement& placement = machine->placement();
    // Both the guide and the ghost must exist, as they make up the preview together. Whether it
    // can be placed is read at this one moment, so a later change during the same hold is not
    // told.
    if (!m_previewTold && placement.guide() != nullptr && placement.ghost() != nullptr) {
        m_previewTold = true;
        report(fmt::format("battle: preview {} ({})", GuideName(placement.guide()),
                           placement.canPlace() ? "can place" : "cannot place"));
        TakeOnce("battle-placement-preview", m_previewPictured);
    }
    if (!m_lineTold) {
        m_lines.Any(driver, [&](const battle::GrenadeTrackLine& line) {
            // A line that has started but is not yet set up is passed over and asked again next
            // frame, so neither the report nor the picture comes before it can show.
            if (!line.isStart() || !line.isInited()) {
                return false;
            }
            m_lineTold = true;
            report("battle: trajectory line and warning sphere shown");
            TakeOnce("battle-trajectory-line", m_linePictured);
            return true;
        });
    }
    // The enemies standing where the throw would land, marked while the line shows.
    if (!m_cautionTold) {
        m_lines.Any(driver, [&](const battle::GrenadeTrackLine& line) {
            // Has its own flag and scan because an enemy may step into the sphere long after the
            // line was told. The test for an empty list also guards front() below, which needs at
            // least one id.
            if (!line.isStart() || line.lastCautionIds().empty()) {
                return false;
            }
            m_cautionTold = true;
            report(fmt::format("battle: caution mark on player {} inside the warning sphere",
                               line.lastCautionIds().front()));
            return true;
        });
    }
}

void RunSkillButtons::StepRiot(engine::GameObject& driver, battle::BattleSceneProxy& world,
                               const Report& report) {
    battle::PlayerActionMachine* machine = LocalMachine(world);
    if (machine == nullptr) {
        return;
    }
    // The machine's riot slot: raised (its pre-cast), held, put down.
    const RiotStep step = machine->isRiotPreCast()                                    ? RiotStep::Raised
                          : machine->isRiotHold()                                     ? RiotStep::Held
                          : machine->riotActionState() == EActionState::CancelUseRiot ? RiotStep::PutDown
                                                                                      : RiotStep::Away;
    if (step != m_riotStep) {
        // Raised straight from held: the reconnect's snapshot had the shield, and the machine took
        // it out again.
        const bool again = step == RiotStep::Raised && m_riotStep == RiotStep::Held;
        m_riotStep = step;
        // Counts from 0 while the shield is held; -1 means it is not held, and the count below
        // then stands still.
        m_riotHeldFrames = step == RiotStep::Held ? 0 : -1;
        if (again) {
            // The shield the room's snapshot named; the machine raises it anew.
            m_riotAgainUid = machine->currentUsedSummonedUID();
            // Kept until the Held step comes, which then tells the shield as held again instead of
            // as a new one.
            m_riotAgain = true;
        } else if (step == RiotStep::Raised) {
            report(fmt::format("battle: riot shield raised (skill {})", machine->currentUsingSkillID()));
            // A fresh raise forgets the former shield, with 0 for a uid not known yet, so the
            // search below finds the new one and tells its work and its hits anew. A raise after a
            // reconnect skips this and keeps all three.
            m_riotUid = 0;
            m_riotWorkTold = false;
            m_riotHurtTold = false;
        } else if (step == RiotStep::Held && m_riotAgain) {
            m_riotAgain = false;
            report(
                fmt::format("battle: riot shield held again after the reconnect (uid {})", m_riotAgainUid));
        } else if (step == RiotStep::Held) {
            report("battle: riot shield held");
        } else if (step == RiotStep::PutDown) {
            report("battle: riot shield put down");
        }
    }
    const bool up = step == RiotStep::Raised || step == RiotStep::Held;
    const battle::RiotShieldBehaviour* shield = nullptr;
    // Searches the scene only while the shield is up and one of its two lines is still to be told.
    if (up && (!m_riotWorkTold || !m_riotHurtTold)) {
        for (const auto* each : engine::Object::FindObjectsOfType<battle::RiotShieldBehaviour>()) {
            const auto* record = each->itemData();
            if (record == nullptr) {
                continue;
            }
            // Ties the run to the first own shield that is not dropped. From then on only the id
            // decides: once 57 is stored, the test below matches 57 alone, in this same pass
            // already.
            if (m_riotUid == 0 && record->ownerPlayerID == world.MainPlayerID() && !each->isDropped()) {
                m_riotUid = record->id;
            }
            if (record->id == m_riotUid) {
                shield = each;
            }
        }
    }
    // What the room made of the own shield: at work once it has it, hurt once the others' shots
    // meet it.
    const auto* record = shield != nullptr ? shield->itemData() : nullptr;
    // Work and hurt are tested apart, so a shield already hit when it is first seen at work gives
    // both lines in one frame.
    if (record != nullptr && !m_riotWorkTold &&
        record->summonedState == data::battle::ESummonedState::working) {
        m_riotWorkTold = true;
        report("battle: riot shield at work, as the room has it");
    }
    if (record != nullptr && !m_riotHurtTold && record->hp() < record->maxHP()) {
        m_riotHurtTold = true;
        report(fmt::format("battle: riot shield hit by the others, its life {:.0f} of {:.0f}", record->hp(),
                           record->maxHP()));
    }
    // The room heard lately: something came on the battle link within the last few frames.
    const auto* links = world.context().proxy<net::ConnectionProxy>();
    const auto* link = links != nullptr ? links->Record(net::EConnection::Gameplay) : nullptr;
    const std::int64_t heard = link != nullptr ? link->lastReceiveTime.load() : 0;
    // Counts frames since the receive time last moved: times of 500, 500 and 530 give one more
    // quiet frame, then 0. It runs before the returns below, so a silence is already measured when
    // the hold time is up. Without a link record the time stays 0 and the count climbs, which
    // holds the cancel back.
    m_quietFrames = heard != m_lastHeard ? 0 : m_quietFrames + 1;
    m_lastHeard = heard;
    // The first test keeps the count at -1 from being raised. Once the hold time is reached the
    // count is not cleared here, so a cancel that cannot be pressed yet is tried again each frame.
    if (m_riotHeldFrames < 0 || ++m_riotHeldFrames < kRiotHoldFrames) {
        return;
    }
    // Not while the room is silent or the link is being made again: it would not hear it put
    // down, and would hand the shield back with the room.
    const auto* session = world.context().proxy<battle::GamePlayLoginProxy>();
    if (m_quietFrames >= kQuietFrames || (session != nullptr && session->connectTime() >= 0)) {
        return;
    }
    // Held long enough: the cancel button, which shows while the shield is held, puts it down.
    const RunPresses* pending = m_cancelPress.Get();
    if ((pending == nullptr || !pending->pending()) && CheckPressTarget(kCancelButton).refusal.empty()) {
        // Uses its own handle, apart from the skill press in m_press, so that putting the shield
        // down and using a skill do not replace each other's press.
        ReplaceDriverPress(driver, m_cancelPress)
            .SetPresses(
                {TimedPress{std::string(kCancelButton), engine::Time::realtimeSinceStartupAsDouble()}});
        // Starts the hold time over: if the shield is still held after this tap, the next one
        // comes only after another full wait.
        m_riotHeldFrames = 0;
    }
}

void RunSkillButtons::Step(engine::GameObject& driver, battle::BattleSceneProxy& world, const Fight& fight,
                           const std::function<int(int)>& choose, const Report& report) {
    // The reports stand before every return below, so they go on while the thumb is busy, a press
    // is waiting or a skill is in use.
    ReportStates(driver, world, report);
    ReportMarkers(driver, report);
    ReportObjects(world, report);
    ReportAnswer(world, report);
    // A look waits for the thumb to leave the fire button, and in a fight for an enemy under the
    // crosshair: the first frame between two bursts may bring an aimed skill.
    if (++m_frames < kLookFrames || fight.fireDown || (fight.midFight && !fight.onEnemy)) {
        return;
    }
    // Cleared only when a look takes place. While the fire button is held the count stays past its
    // limit, so the look comes in the first frame that allows it and not a whole interval later.
    m_frames = 0;
    RunPresses* under = m_press.Get();
    // The count is already cleared, so a press still waiting puts the next look off by a full
    // interval.
    if (under != nullptr && under->pending()) {
        return;
    }
    // The played press is removed before another is added below, so the driver does not gather one
    // component for each skill used.
    if (under != nullptr) {
        engine::Object::Destroy(under);
        m_press = {};
    }
    battle::PlayerActionMachine* machine = LocalMachine(world);
    if (machine != nullptr && machine->currentUsingSkillID() != 0) {
        return;
    }
    // Every ready button is used; which first, the run's seed chooses. In a fight the thumb leaves
    // the fire button only for a skill aimed at the enemy under the crosshair.
    std::vector<const battle::SkillSlotBase*> ready;
    // Runs in step with the ready list: the same index gives a button and what it is aimed at. An
    // entry added to one needs its fellow in the other.
    std::vector<std::string> aimedAt;
    std::optional<std::size_t> shieldAt;
    for (const battle::SkillSlotBase* button : engine::Object::FindObjectsOfType<battle::SkillSlotBase>()) {
        const data::battle::SlotData* slot = button->slotData();
        if (slot == nullptr || !button->isShown() || !button->useable() || !button->canUse()) {
            continue;
        }
        const AimedSkillLook look = machine != nullptr && slot->tableSkill() != nullptr
                                        ? LookAimedSkill(*machine, *slot->tableSkill())
                                        : AimedSkillLook{};
        const bool shield =
            slot->tableSkill() != nullptr &&
            slot->tableSkill()->buttonType == static_cast<std::int32_t>(battle::SkillButtonType::DownUpRoit);
        // A riot shield is for a fight: it goes up in one as well.
        if (look.aimed ? !(fight.onEnemy && look.ready) : fight.midFight && !shield) {
            // Met by an aimed skill that is not ready or has no enemy under the crosshair, in a
            // fight or out of it, and by an unaimed one during a fight unless it is a shield.
            continue;
        }
        // A riot shield goes up from empty hands only (no vault, reload or shot under way).
        if (shield && (machine == nullptr || !machine->canHoldRiot())) {
            continue;
        }
        const std::string path = "GamePlayButtonView/" + button->gameObject().name();
        // A button worked by a click is checked as a tap target, any other as a drag target; a
        // refusal leaves it out of this look.
        const PressCheck check = button->isClickMode() ? CheckPressTarget(path) : CheckDragTarget(path);
        if (check.refusal.empty()) {
            ready.push_back(button);
            aimedAt.push_back(look.what);
            // Taken after the push, so size minus one is the shield's own index: a shield added
            // second gives 1. A later button that is no shield leaves it unchanged.
            shieldAt = shield ? std::optional<std::size_t>(ready.size() - 1) : shieldAt;
        }
    }
    if (ready.empty()) {
        return;
    }
    // A ready riot shield goes up first, while the others are about to shoot; then a skill not
    // tried yet this run, so a short battle sees each button's turn come round.
    std::vector<std::size_t> untried;
    // Collects indices into the ready list, not buttons, so a choice here still leads to the
    // matching aimedAt entry.
    for (std::size_t i = 0; i < ready.size(); ++i) {
        if (!m_pressedSkills.contains(ready[i]->slotData()->currentSkillID())) {
            untried.push_back(i);
        }
    }
    // With skills 11, 12 and 13 ready and 11 pressed before, untried holds 1 and 2; a choice of 1
    // out of 2 gives index 2, skill 13. The result of choose is used as an index directly, so it
    // must lie from 0 to one below the count it is given. A ready shield is taken without asking
    // choose.
    const auto chosen = shieldAt ? *shieldAt
                        : !untried.empty()
                            ? untried[static_cast<std::size_t>(choose(static_cast<int>(untried.size())))]
                            : static_cast<std::size_t>(choose(static_cast<int>(ready.size())));
    // Marked at the press, by skill and not by slot, so a use the room never answers counts as
    // tried as well.
    m_pressedSkills.insert(ready[chosen]->slotData()->currentSkillID());
    const battle::SkillSlotBase& button = *ready[chosen];
    const std::string path = "GamePlayButtonView/" + button.gameObject().name();
    auto& press = driver.AddComponent<RunPresses>();
    press.SetLetGo(true);
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    const auto& row = button.slotData()->tableSkill();
    const bool riot =
        row != nullptr && row->buttonType == static_cast<std::int32_t>(battle::SkillButtonType::DownUpRoit);
    if (button.isClickMode() || riot) {
        // A riot shield goes up on a tap's release, while the hands are still free.
        press.SetPresses({TimedPress{path, now}});
    } else {
        // Held, aimed a little lower with the thumb, and let go.
        press.SetDrags({TimedDrag{TimedPress{path, now}, engine::Vector2{0.0f, -12.0f}, kHoldSeconds}});
    }
    m_press = engine::Handle<RunPresses>(&press);
    // A held shield stamps its slot itself; the room's answer to it is the shield set to work.
    m_answerSlot = riot ? -1 : button.slotData()->slotId();
    // The time from before this use, which ReportAnswer waits to see change; read any later, it
    // could already be the room's new stamp and the answer would be missed.
    m_answerLast = button.slotData()->lastUsedTime();
    m_answerName = SkillName(*button.slotData());
    report(aimedAt[chosen].empty()
               ? fmt::format("battle: skill {}", SkillName(*button.slotData()))
               : fmt::format("battle: skill {} {}", SkillName(*button.slotData()), aimedAt[chosen]));
}

// Tried on each call until the camera has an object to trace to, since any link on the way to it
// may be missing at first. The flag goes up only with a uid in hand, and OnDeath lowers it for the
// next death.
void RunSkillButtons::StepDead(battle::BattleSceneProxy& world, const Report& report) {
    if (m_traceTold) {
        return;
    }
    const battle::ILocalPlayer* local = battle::AsLocalPlayer(world.mainPlayer());
    const auto* sight =
        local != nullptr ? dynamic_cast<const battle::PlayerSightMachine*>(local->sightBehaviour()) : nullptr;
    const battle::PlayerCameraFollowCtrl* follow = sight != nullptr ? sight->CameraFollowCtrl() : nullptr;
    if (const auto uid = follow != nullptr ? follow->traceSummonedItem() : std::nullopt) {
        m_traceTold = true;
        report(fmt::format("battle: death traced to summoned object {}", *uid));
    }
}

}  // namespace kestrow::app
