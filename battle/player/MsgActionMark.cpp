/*
 * Packs the local player's current actions into one integer of flag bits. GetMsgActionMark first
 * asks the state facade for the flags that can hold side by side, then reads the action state once
 * and lets StateBits add what that state stands for. ReloadBits joins in only for the Reload
 * state. Nothing is stored between calls.
 */
#include "battle/player/MsgActionMark.h"

#include <array>
#include <utility>

#include "battle/player/LocalWeapon.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PackMsgOffset.h"

namespace kestrow::battle {

namespace {

// The bit each action state sets by itself.
constexpr std::array<std::pair<EActionState, std::int32_t>, 11> kStateBits{{
    {EActionState::Fire, PackMsgOffset::Fire},
    {EActionState::PutupGun, PackMsgOffset::Fire},
    {EActionState::Aim, PackMsgOffset::Fire},
    {EActionState::Assault, PackMsgOffset::Assault},
    {EActionState::Roll, PackMsgOffset::Roll},
    {EActionState::CastSkill, PackMsgOffset::CastSkill},
    {EActionState::DetonateC4, PackMsgOffset::PressC4Control},
    {EActionState::Execute, PackMsgOffset::Execute},
    {EActionState::ChargeSkill, PackMsgOffset::SkillFire},
    {EActionState::Rush, PackMsgOffset::Rush},
    {EActionState::PlaySaving, PackMsgOffset::PlaySaving},
}};

// Indexed by the number of the machine's reload sub-state, so the order must match that enum: 0
// gives ReloadBegin, 1 ReloadNormal, 2 ReloadEnd.
constexpr std::array<std::int32_t, 3> kStepReloadBits{PackMsgOffset::ReloadBegin, PackMsgOffset::ReloadNormal,
                                                      PackMsgOffset::ReloadEnd};

// The table supplies bits that follow from the state alone, and the switch handles states that
// need a second fact. A state found in neither adds nothing, so a new one has to be entered in one
// of them to show in the mark.
std::int32_t StateBits(const MainPlayerState& state, EActionState action) {
    std::int32_t mark = 0;
    for (const auto& [named, bit] : kStateBits) {
        if (named == action) {
            mark |= bit;
        }
    }
    const PlayerActionBehaviour* machine = state.actionBehaviour();
    switch (action) {
        case EActionState::Stagger: {
            const data::PlayerData* player = state.m_mainPlayerData();
            if (player != nullptr && player->stagger) {
                mark |= PackMsgOffset::Stagger;
            }
            break;
        }
        case EActionState::HoldSkill:
            if (machine != nullptr) {
                // Every sub-state other than hold is reported as the pre-cast.
                mark |= machine->holdSkillSubState() == EHoldSkillSubState::hold
                            ? PackMsgOffset::HoldSkill
                            : PackMsgOffset::PreCastSkill;
            }
            break;
        case EActionState::SpeedVault:
            if (machine != nullptr && machine->speedVaultBeginTrigger()) {
                mark |= PackMsgOffset::SpeedVault;
            }
            break;
        default:
            break;
    }
    return mark;
}

// Decided last: a plain reload, or the bit of the step reload's phase.
std::int32_t ReloadBits(const MainPlayerState& state) {
    const IMainPlayerCtrl* player = state.mainPlayer();
    const LocalWeapon* weapon = player != nullptr ? player->guns().currentLocalWeapon() : nullptr;
    // With no gun in hand the reload counts as a plain one.
    if (weapon == nullptr || !weapon->isStepReload()) {
        return PackMsgOffset::Reload;
    }
    const PlayerActionBehaviour* machine = state.actionBehaviour();
    if (machine == nullptr) {
        return 0;
    }
    // A negative value would wrap to a huge index in this unsigned type, so the single bound test
    // below covers both ends.
    const auto phase = static_cast<std::size_t>(machine->reloadSubState());
    return phase < kStepReloadBits.size() ? kStepReloadBits[phase] : 0;
}

}  // namespace

std::int32_t GetMsgActionMark(const MainPlayerState& state, bool battleEnded, bool autoFireOption) {
    if (battleEnded) {
        return 0;
    }
    std::int32_t mark = 0;
    if (state.jumping()) {
        mark |= PackMsgOffset::Jump;
    }
    if (autoFireOption) {
        mark |= PackMsgOffset::AutoFire;
    }
    if (state.isAimMode()) {
        mark |= PackMsgOffset::ZoomIn;
    }
    // One of the two is always added, so leaving aim mode is reported as a bit of its own and not
    // by a missing one.
    mark |=
        state.isFiring() || state.isAimFiring() ? PackMsgOffset::EnterAimMode : PackMsgOffset::ExitAimMode;
    if (state.isRiotPreCast()) {
        mark |= PackMsgOffset::PreCastRiot;
    }
    if (state.isRiotHold()) {
        mark |= PackMsgOffset::HoldRiot;
    }
    if (state.isRiotDrop()) {
        mark |= PackMsgOffset::DropRiot;
    }
    if (state.falling()) {
        mark |= PackMsgOffset::FreeFall;
        // FreeFall2 comes on top of FreeFall: type 2 sets both, other types only the first.
        if (state.fallingType() == 2) {
            mark |= PackMsgOffset::FreeFall2;
        }
    }
    if (state.isSquat()) {
        mark |= PackMsgOffset::isSquat;
    }
    const EActionState action = state.actionStateType();
    mark |= StateBits(state, action);
    if (action == EActionState::Reload) {
        mark |= ReloadBits(state);
    }
    return mark;
}

}  // namespace kestrow::battle
