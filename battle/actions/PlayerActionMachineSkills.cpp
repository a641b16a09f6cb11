// The action machine's skill side: the skill triggers, the riot-shield slot beside the main one,
// what the skill states ask of the player and the battle, and the step of the placement preview.

#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionSkillStates.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SlotData.h"
#include "engine/GameObject.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

namespace {

using SkillSummoned = data::battle::ESummoned;

}  // namespace

// --- triggers ---

void PlayerActionMachine::TryUseSkill(std::int32_t slotID, std::int32_t skillID) {
    // A press that comes while the trigger is still up is dropped whole, so the slot and skill of
    // the first press stay recorded until that trigger is lowered. Without this return a second
    // press would swap the ids under a use already asked for.
    if (m_triggers->skillTrigger) {
        return;
    }
    SetCurrentUsingSlotID(slotID, skillID);
    m_triggers->skillTrigger = true;
}

// Unlike TryUseSkill there is no early return: a repeated hold overwrites the recorded slot and
// skill, and the last call wins.
void PlayerActionMachine::TryHoldSkill(std::int32_t slotID, std::int32_t skillID) {
    SetCurrentUsingSlotID(slotID, skillID);
    m_triggers->holdSkillTrigger = true;
}

// Shares the one recorded slot and skill with the other two triggers; only the flag tells a shield
// request from an ordinary hold.
void PlayerActionMachine::TryHoldRiot(std::int32_t slotID, std::int32_t skillID) {
    SetCurrentUsingSlotID(slotID, skillID);
    m_triggers->m_holdRiotTrigger = true;
}

// Takes back a hold request together with the ids recorded for it, so nothing later reads a
// selection whose hold was given up.
void PlayerActionMachine::TryCancelHoldSkillInput() {
    m_triggers->holdSkillTrigger = false;
    ClearCurrentUsingSlotID();
}

// --- the riot-shield slot ---

void PlayerActionMachine::SetRiotState(EActionState state) {
    // The change happens inside this call: the old riot state's exit and the new one's entry have
    // both run when it returns. The main slot's state is not touched.
    m_riotSlot->Set(state, m_stateFactory.get());
}

EActionState PlayerActionMachine::riotActionState() const {
    return m_riotSlot->actionState();
}

// False also when the riot slot is empty or in another state, so a false answer does not mean the
// shield is already held.
bool PlayerActionMachine::isRiotPreCast() const {
    return m_riotSlot->preCast();
}

bool PlayerActionMachine::isRiotHold() const {
    return m_riotSlot->hold();
}

bool PlayerActionMachine::isRiotDrop() const {
    return m_riotSlot->drop();
}

// Looks at the main slot only. Any state other than a skill hold, or no state at all, also answers
// preCast, so check that a hold is running before trusting that value.
EHoldSkillSubState PlayerActionMachine::holdSkillSubState() const {
    const auto* hold = dynamic_cast<const PlayerActionHoldSkillState*>(m_currentState);
    return hold != nullptr ? hold->holdSubState() : EHoldSkillSubState::preCast;
}

// Without a factory, Set would empty the riot slot; returning first leaves the state and the
// recorded ids as they were.
void PlayerActionMachine::ChangeToHoldRiot(std::int32_t riotUID, std::int32_t slotID, std::int32_t skillID) {
    if (m_stateFactory == nullptr) {
        return;
    }
    // Through Idle's object, which the riot slot leaves again at once.
    SetRiotState(EActionState::Idle);
    // The ids and the shield's UID go in between the two state changes: the old state has left
    // before they change, and HoldRiot's Enter, which runs inside the next SetRiotState, finds
    // them in place.
    SetCurrentUsingSlotID(slotID, skillID);
    m_skillSlot->SetUsedSummonedUID(riotUID);
    SetRiotState(EActionState::HoldRiot);
}

void PlayerActionMachine::ChangeToRiotIdle() {
    if (m_stateFactory == nullptr) {
        return;
    }
    // The held state is left first and the shield dropped after it. Every early exit below
    // therefore still ends with the riot slot in RiotIdle, even when there is no world or record
    // to drop from.
    SetRiotState(EActionState::RiotIdle);
    ISummonedWorld* world = summonedWorld();
    if (world == nullptr) {
        return;
    }
    // The UID is kept in the skill slot, not in the riot slot, so the record's item type is
    // checked before the drop; a UID that names another kind of item is left alone.
    if (const auto record = world->GetSummonedData(m_skillSlot->usedSummonedUID())) {
        if (SummonedItemType(record->summonedTableID) == SkillSummoned::RiotShield) {
            world->DropRiotShield(m_skillSlot->usedSummonedUID());
        }
    }
}

// --- what the skill states share ---

data::battle::SlotData* PlayerActionMachine::currentUsingSlot() const {
    return m_playerData ? m_playerData->GetSlotInfo(m_skillSlot->slotID()) : nullptr;
}

// Ownership goes by slot id, not skill id: with a gun whose skill slot is 3, whatever skill is
// selected from slot 3 counts as the gun's.
bool PlayerActionMachine::SkillBelongsToGun() const {
    const data::battle::GunData* gun = currentWeaponData();
    return gun != nullptr && gun->skillSlotID() == m_skillSlot->slotID();
}

ISummonedWorld* PlayerActionMachine::summonedWorld() const {
    return m_mainPlayer != nullptr ? m_mainPlayer->battlePlayer().summonedWorld().get() : nullptr;
}

const IPlayerTables* PlayerActionMachine::tables() const {
    return m_mainPlayer != nullptr ? m_mainPlayer->battlePlayer().tables() : nullptr;
}

// Missing tables and a missing row both come back as None, so a caller comparing with a specific
// type simply gets no match.
SkillSummoned PlayerActionMachine::SummonedItemType(std::int32_t summonedTableID) const {
    const IPlayerTables* rows = tables();
    const auto row = rows != nullptr ? rows->Summoned(summonedTableID) : std::nullopt;
    return row ? row->itemType : SkillSummoned::None;
}

// Two kinds of absence are kept apart: nullopt means no slot, world or summoned record, while a
// record whose table row is missing gives a value, None. Having a value is thus no proof of a
// known type.
std::optional<SkillSummoned> PlayerActionMachine::BoundItemType(const data::battle::SlotData* slot) const {
    ISummonedWorld* world = summonedWorld();
    if (slot == nullptr || world == nullptr) {
        return std::nullopt;
    }
    const auto record = world->GetSummonedData(slot->bindSummoned());
    if (!record) {
        return std::nullopt;
    }
    return SummonedItemType(record->summonedTableID);
}

// The table marks a skill without a model by the text "null", not by a missing value; any other
// text counts as a model. Without tables the row's own path is tested as it stands.
bool PlayerActionMachine::SkillHasItemModel(const config::TableSkill& row) const {
    const IPlayerTables* rows = tables();
    const std::string path =
        rows != nullptr ? rows->NonWeaponPath(row.animationModelPath) : row.animationModelPath;
    return path != "null";
}

void PlayerActionMachine::AskAimMode(data::EAimMode mode) const {
    if (m_mainPlayer != nullptr) {
        m_mainPlayer->UIChangeAimMode(mode);
    }
}

// Without a main player both this and inNormalMode are false, so neither can be taken as the
// opposite of the other.
bool PlayerActionMachine::inSightMode() const {
    return m_mainPlayer != nullptr && m_mainPlayer->playerState().isAimMode();
}

bool PlayerActionMachine::inNormalMode() const {
    return m_mainPlayer != nullptr && m_mainPlayer->playerState().isNormalMode();
}

// The camera is reached through the player's sight behaviour and is null when that is not a
// PlayerSightMachine; the two limit calls below then do nothing.
CameraController* PlayerActionMachine::camera() const {
    const auto* sight = m_mainPlayer != nullptr
                            ? dynamic_cast<const PlayerSightMachine*>(m_mainPlayer->sightBehaviour())
                            : nullptr;
    return sight != nullptr ? sight->cameraCtrl() : nullptr;
}

void PlayerActionMachine::SetCameraLimits(float minAngle, float maxAngle) const {
    if (CameraController* cam = camera()) {
        cam->SetVerticalLimits(minAngle, maxAngle);
    }
}

// Nothing is remembered here from SetCameraLimits; which limits come back is the camera's own
// business.
void PlayerActionMachine::RestoreCameraLimits() const {
    if (CameraController* cam = camera()) {
        cam->RestoreVerticalLimits();
    }
}

// The event's body type picks the overload: an id declared without a body comes here, one carrying
// an integer goes to the version that takes the skill id.
void PlayerActionMachine::SendSkillEvent(framework::EventId<framework::NoBody> name) const {
    if (auto* events = m_services.client.events()) {
        events->Send(name);
    }
}

void PlayerActionMachine::SendSkillEvent(framework::EventId<std::int32_t> name, std::int32_t skillID) const {
    if (auto* events = m_services.client.events()) {
        events->SendT<std::int32_t>(name, skillID);
    }
}

// Slot and skill are read from the skill slot at this moment, so send before the selection is
// cleared or replaced. If the proxy is gone, nothing is sent.
void PlayerActionMachine::SendUseSlot(message::CustomEnum::SkillCastType castType,
                                      std::int32_t targetPlayerID) const {
    if (auto senders = m_services.senders.lock()) {
        senders->SendUseSkill(serverTime(), m_skillSlot->slotID(), m_skillSlot->skillID(), nullptr, nullptr,
                              castType, targetPlayerID);
    }
}

// The ids are read now, before the delay runs, so the selection must still be the one being thrown
// when this is called.
void PlayerActionMachine::ThrowAfter(float delay) {
    if (m_mainPlayer != nullptr) {
        StartCoroutine(
            m_mainPlayer->weapons().ThrowExplode(m_skillSlot->skillID(), m_skillSlot->slotID(), delay));
    }
}

// A castEffect of zero or less means the skill shows no effect.
void PlayerActionMachine::PlaySkillLooks(const config::TableSkill& row) const {
    if (m_mainPlayer == nullptr || row.castEffect <= 0) {
        return;
    }
    // The cast's sound has no player-side source yet; the effect plays facing forward.
    if (const auto& shown = m_mainPlayer->battlePlayer().effects()) {
        engine::Transform& body = m_mainPlayer->battlePlayer().transform();
        PlayerEffectRequest effect;
        effect.id = row.castEffect;
        effect.root = &body;
        effect.forward = body.forward();
        shown->Play(effect);
    }
}

// The value -1 means no gun is in use, and the last used one is taken: current -1 with last 12
// gives 12, while current 7 gives 7 whatever the last was. Without player data the answer is 0.
int PlayerActionMachine::NextWeaponAfterSkill() const {
    if (m_playerData == nullptr) {
        return 0;
    }
    return m_playerData->currentUseGunID != -1 ? m_playerData->currentUseGunID : m_playerData->lastUsedGunID;
}

// --- the placement preview ---

void PlayerActionMachine::UpdateAssistShadow() {
    // The cast counts as placing too, so the spot keeps following the aim after the hold ends; in
    // any other state the placement gets false and drops its guide.
    const EActionState state = actionState();
    m_placement->Update(state == EActionState::HoldSkill || state == EActionState::CastSkill);
}

}  // namespace kestrow::battle
