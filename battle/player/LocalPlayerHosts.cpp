/*
 * Answers questions about the local player by forwarding them to the object that knows.
 * MoveContext reads the controller through a const reference, mostly from its player state, and
 * turns missing pieces into neutral answers such as false, null or an empty optional. VaultRunner
 * reads the movement alone, while PartsHost holds a mutable controller because gun changes and
 * summoning pass through it. The views keep references and no copies, so each call gives the
 * present state and the object behind a view must outlive it.
 */
#include "battle/player/LocalPlayerHosts.h"

#include <utility>

#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"

namespace kestrow::battle {

namespace {

// The action states the movement tells apart.
constexpr std::pair<EActionState, MoveActionKind> kLocalMoveKinds[] = {
    {EActionState::Roll, MoveActionKind::Roll},
    {EActionState::Assault, MoveActionKind::Assault},
    {EActionState::Rush, MoveActionKind::Rush},
    {EActionState::PutupGun, MoveActionKind::PutupGun},
    {EActionState::CastSkill, MoveActionKind::CastSkill},
    {EActionState::ChargeSkill, MoveActionKind::ChargeSkill},
    {EActionState::AimRotate, MoveActionKind::AimRotate},
};

}  // namespace

// Looks the current action state up in the table above, taking the first match. Roll gives
// MoveActionKind::Roll, while Fire has no entry, runs through the loop and comes out as Other. A
// new state the movement must tell apart therefore needs its own row.
MoveActionKind LocalPlayerCtrl::MoveContext::actionKind() const {
    const EActionState state = m_owner.m_playerState.actionStateType();
    for (const auto& [action, kind] : kLocalMoveKinds) {
        if (action == state) {
            return kind;
        }
    }
    return MoveActionKind::Other;
}

bool LocalPlayerCtrl::MoveContext::isWASDMove() const {
    return m_owner.m_playerState.isWASDMove();
}

bool LocalPlayerCtrl::MoveContext::isRolling() const {
    return m_owner.m_playerState.isRolling();
}

// The roll's clip paces it: fast at its start, slowing to a stop at its end.
float LocalPlayerCtrl::MoveContext::rollSpeedFactor() const {
    const IPlayerDisplayObject* display = m_owner.playerDisplayObject();
    // Without a display there is no clip to pace the roll, so the configured constant speed stands
    // in.
    return display != nullptr ? display->drive().GetRollSpeedFactor() : PlayerConfig::playerRollSpeed;
}

bool LocalPlayerCtrl::MoveContext::isAssault() const {
    return m_owner.m_playerState.isAssault();
}

bool LocalPlayerCtrl::MoveContext::autoRush() const {
    return m_owner.m_playerState.autoRush();
}

bool LocalPlayerCtrl::MoveContext::useItemMoveParam() const {
    return m_owner.m_playerState.useItemMoveParam();
}

bool LocalPlayerCtrl::MoveContext::isUsingSkill() const {
    return m_owner.m_playerState.isUsingSkill();
}

int LocalPlayerCtrl::MoveContext::currentCastingSkillID() const {
    return m_owner.m_playerState.currentCastingSkillID();
}

float LocalPlayerCtrl::MoveContext::actionProcessPercent() const {
    return m_owner.m_playerState.actionProcessPercent();
}

bool LocalPlayerCtrl::MoveContext::isInExistFire() const {
    return m_owner.m_playerState.isInExistFire();
}

float LocalPlayerCtrl::MoveContext::existFirePercent() const {
    return m_owner.m_playerState.existFirePercent();
}

bool LocalPlayerCtrl::MoveContext::isAimMode() const {
    return m_owner.m_playerState.isAimMode();
}

bool LocalPlayerCtrl::MoveContext::isFiring() const {
    return m_owner.m_playerState.isFiring();
}

bool LocalPlayerCtrl::MoveContext::currentActionCanMove() const {
    return m_owner.currentActionCanMove();
}

bool LocalPlayerCtrl::MoveContext::onlyVecticalMove() const {
    // A player without an action machine counts as not free falling, so the test for the machine
    // must come first.
    return m_owner.m_actionBehaviour && m_owner.m_actionBehaviour->isParallelFreeFalling();
}

const config::TableGun* LocalPlayerCtrl::MoveContext::currentGunRow() const {
    // The guns part is dereferenced untested, so it must exist before the movement asks for a row;
    // only the gun's data may be missing.
    const auto* gun = m_owner.m_guns->currentWeaponData();
    // Points at the attribute the gun data holds, not at a copy, so a caller should ask again
    // after a gun change instead of keeping it.
    return gun != nullptr ? &gun->currentGunAttribute() : nullptr;
}

// Empty means the skill has no row, which differs from a row that forbids moving: castCanMove 0
// gives a filled result with false, and 1 or another nonzero value gives true. The other fields of
// the result keep their defaults.
std::optional<CastingSkillMove> LocalPlayerCtrl::MoveContext::CastingSkill(int skillID) const {
    const auto row = config::TableSkill::Get(skillID);
    if (!row) {
        return std::nullopt;
    }
    CastingSkillMove move;
    move.castCanMove = row->castCanMove != 0;
    return move;
}

std::optional<engine::Ray> LocalPlayerCtrl::MoveContext::cameraRay() const {
    // Without a sight machine the ray is empty, so callers must check it before use.
    return m_owner.m_sightBehaviour ? m_owner.m_sightBehaviour->cameraRay() : std::nullopt;
}

int LocalPlayerCtrl::MoveContext::Neighbours(MoveNeighbour* out, int capacity) const {
    return m_owner.m_world->Neighbours(out, capacity);
}

engine::Vector3 LocalPlayerCtrl::VaultRunner::position() const {
    const auto* physic = m_move.physicTransform();
    // Falls back to the origin while the movement has no physics transform; a caller cannot tell
    // this from a body really standing there.
    return physic != nullptr ? physic->position() : engine::Vector3::zero();
}

float LocalPlayerCtrl::VaultRunner::radius() const {
    return m_move.moveControllerRadius();
}

engine::Vector3 LocalPlayerCtrl::VaultRunner::supposedMotionVelocity() const {
    return m_move.supposedMotionVelocity();
}

data::PlayerData* LocalPlayerCtrl::PartsHost::ownData() const {
    return m_owner.playerData();
}

PlayerActionBehaviour* LocalPlayerCtrl::PartsHost::actionMachine() const {
    // Lends the machine without giving up ownership; the result is null while the controller has
    // none.
    return m_owner.m_actionBehaviour.get();
}

WeaponBehaviour* LocalPlayerCtrl::PartsHost::heldWeapon() const {
    return m_owner.currentWeapon();
}

const std::vector<std::unique_ptr<WeaponBehaviour>>& LocalPlayerCtrl::PartsHost::carriedWeapons() const {
    // Hands out the live list by reference, so a caller must not add or remove weapons while
    // looping over it.
    return m_owner.Arms().carried();
}

IPlayerDisplayObject* LocalPlayerCtrl::PartsHost::display() const {
    return m_owner.playerDisplayObject();
}

engine::Transform& LocalPlayerCtrl::PartsHost::body() const {
    // The transform is mutable although the method is const: constness of the view does not reach
    // through its reference to the controller.
    return m_owner.transform();
}

engine::Vector3 LocalPlayerCtrl::PartsHost::headPosition() const {
    return m_owner.GetHeadPosition();
}

bool LocalPlayerCtrl::PartsHost::squatting() const {
    return m_owner.isSquat();
}

int LocalPlayerCtrl::PartsHost::castingSkillID() const {
    return m_owner.m_playerState.currentCastingSkillID();
}

void LocalPlayerCtrl::PartsHost::ChangeGun(int weaponKey) {
    m_owner.ChangeGun(weaponKey);
}

void LocalPlayerCtrl::PartsHost::InstantiateSummoned(float createdTime, int lifeTime, bool isLifeTimeCosting,
                                                     int summonedID, int uuID, float currentHp,
                                                     const SummonedPlacement& placement, int skillID,
                                                     int slotID) {
    // Passes the caller's values on in the same order and fixes the last two itself: the item is
    // created as notActive, with false as the final flag.
    m_owner.summonedItems().InstantiateSummonedItem(createdTime, lifeTime, isLifeTimeCosting, summonedID,
                                                    uuID, currentHp, placement, skillID, slotID,
                                                    data::battle::ESummonedState::notActive, false);
}

// The face's reads the sight machine and the states make every frame.
LocalPlayerGuns& LocalPlayerCtrl::guns() const {
    // Needs the guns part to exist, whereas moves() returns a pointer that may be null.
    return *m_guns;
}

LocalPlayerMoves* LocalPlayerCtrl::moves() const {
    return m_moves.get();
}

const MainPlayerState& LocalPlayerCtrl::playerState() const {
    return m_playerState;
}

IBattlePlayer& LocalPlayerCtrl::battlePlayer() {
    return *this;
}

const IBattlePlayer& LocalPlayerCtrl::battlePlayer() const {
    return *this;
}

data::PlayerData* LocalPlayerCtrl::playerData() const {
    // The base class is named on purpose: an unqualified call would find this method again and
    // recurse without end. The two methods below do the same for the same reason.
    return PlayerCtrlBase::playerData();
}

IPlayerDisplayObject* LocalPlayerCtrl::playerDisplayObject() const {
    return PlayerCtrlBase::playerDisplayObject();
}

engine::Vector3 LocalPlayerCtrl::GetHeadPosition() const {
    return PlayerCtrlBase::GetHeadPosition();
}

}  // namespace kestrow::battle
