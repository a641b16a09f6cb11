/*
 * Carries out the local player's skill throws, the search for a weapon drop to pick up, the
 * outline count and the hurt camera shake. A throw runs from ThrowExplode through a delayed
 * routine to ThrowConsumable, which builds the placement and hands it to the host. A change of a
 * slot's cast type first ends a held skill that no longer fits. The pick search filters the
 * world's drops by reach, view and a clear line, then takes the nearest. Player data, action
 * machine and display are fetched from the host on each call and checked for null.
 */
#include "battle/player/LocalPlayerWeapons.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "battle/player/PlayerActionBehaviour.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "framework/tasks/Tasks.h"

namespace kestrow::battle {

namespace {

using LocalSummoned = data::battle::ESummoned;
using LocalCastType = data::battle::SkillCastType;

// What a summoned object's maximum hit points grow with; any other name adds nothing.
struct SummonedHpBase {
    std::string_view name;
    bool hp;
    bool shield;
};
constexpr SummonedHpBase kSummonedHpBases[] = {
    {"heroMaxHp", true, false},
    {"heroMaxShield", false, true},
    {"heroMaxHpAndShield", true, true},
};

bool HeldSkillButton(int buttonType) {
    return buttonType == 2 || buttonType == 4;
}

// The throw of a skill's object, after the skill's delay.
class ThrowExplodeRoutine final : public framework::IRoutine {
public:
    ThrowExplodeRoutine(std::weak_ptr<LocalPlayerWeapons> owner, int skillID, int slotID, float delayTime,
                        bool rowsFound)
        : m_owner(owner),
          m_skillID(skillID),
          m_slotID(slotID),
          m_delayTime(delayTime),
          m_rowsFound(rowsFound) {}

    // The first call yields the wait, the second throws and ends. The counter moves on before the
    // case body runs, so each case runs once until Reset.
    bool Step() override {
        switch (m_step++) {
            case 0:
                if (!m_rowsFound) {
                    return false;
                }
                m_current = framework::Task::Seconds(m_delayTime);
                return true;
            case 1:
                m_current = nullptr;
                // The routine holds only a weak pointer: if the weapons part is gone when the wait
                // ends, nothing is thrown.
                if (auto owner = m_owner.lock()) {
                    owner->ThrowAtDelay(m_skillID, m_slotID);
                }
                return false;
            default:
                return false;
        }
    }
    framework::YieldValue Current() const override { return m_current; }
    void Reset() override {
        m_step = 0;
        m_current = nullptr;
    }

private:
    std::weak_ptr<LocalPlayerWeapons> m_owner;
    int m_skillID;
    int m_slotID;
    float m_delayTime;
    bool m_rowsFound;
    int m_step = 0;
    framework::YieldValue m_current;
};

}  // namespace

LocalPlayerWeapons::LocalPlayerWeapons(ILocalWeaponsHost& host, const PlayerServices& services,
                                       ILocalPlayerWorld& world)
    : m_host(host), m_services(services), m_world(world) {}

// --- skills ---

void LocalPlayerWeapons::CancleUseItem(bool needCancleSkillState) {
    auto* action = m_host.actionMachine();
    // Guns carry no skill of their own here: any skill being cast differs from the gun's.
    constexpr std::int32_t kGunSkillID = 0;
    const WeaponBehaviour* weapon = m_host.heldWeapon();
    // The flag counts only while the casting id is 0. During a cast the held gun is selected again
    // instead, and with no gun held nothing happens.
    if (kGunSkillID != m_host.castingSkillID()) {
        if (weapon != nullptr) {
            m_host.ChangeGun(weapon->gunID);
        }
    } else if (needCancleSkillState && action != nullptr) {
        action->TryExistHoldSkillState();
    }
}

void LocalPlayerWeapons::CheckCancelUseItem(int slotID, LocalCastType skillCastType) {
    auto* action = m_host.actionMachine();
    const auto* own = m_host.ownData();
    const auto* slot = own != nullptr ? own->GetSlotInfo(slotID) : nullptr;
    if (slot == nullptr || action == nullptr) {
        return;
    }
    const LocalCastType current = slot->skillCastType();
    // The slot still has its old type here, so these two catch it leaving active or continuous.
    // Active to continuous sets endsActive; active to active sets neither.
    const bool endsActive =
        current == LocalCastType::skill_active && skillCastType != LocalCastType::skill_active;
    const bool endsContinuous =
        current == LocalCastType::skill_continuous && skillCastType != LocalCastType::skill_continuous;
    if (!endsActive && !endsContinuous) {
        return;
    }
    // Only the skill now in use, and only in the hold state, may be ended; a change on a slot with
    // another skill leaves it running.
    if (slot->currentSkillID() != action->currentUsingSkillID() ||
        action->actionState() != EActionState::HoldSkill || !m_services.tables) {
        return;
    }
    if (const auto skill = m_services.tables->Skill(slot->currentSkillID());
        skill && HeldSkillButton(skill->buttonType)) {
        CancleUseItem(true);
    }
}

void LocalPlayerWeapons::SetSkillCastType(int slotID, LocalCastType skillCastType, float lastTime,
                                          float continusLastTime) {
    // Must come before ResetSkillState, since the check compares the new type with the one the
    // slot still has.
    CheckCancelUseItem(slotID, skillCastType);
    if (auto* own = m_host.ownData()) {
        own->ResetSkillState(slotID, skillCastType, lastTime, continusLastTime);
    }
}

// The rows are checked now, but ThrowConsumable reads the tables and the player again after the
// wait. The part has to be owned by a shared_ptr: otherwise weak_from_this gives an empty pointer
// and the throw is silently lost.
framework::TaskPtr LocalPlayerWeapons::ThrowExplode(int skillID, int slotID, float delayTime) {
    bool found = false;
    if (const auto& tables = m_services.tables) {
        if (const auto skill = tables->Skill(skillID)) {
            // The table's summoned answer is empty without its motion row too.
            found = tables->Summoned(skill->summonedId).has_value();
        }
    }
    return std::make_shared<ThrowExplodeRoutine>(weak_from_this(), skillID, slotID, delayTime, found);
}

void LocalPlayerWeapons::ThrowConsumable(int clientID, int skillID, int slotID) {
    auto* action = m_host.actionMachine();
    const auto* own = m_host.ownData();
    const auto& tables = m_services.tables;
    if (own == nullptr || clientID != own->id || !tables || !tables->Skill(skillID)) {
        return;
    }
    const auto row = SummonedOfSkill(skillID);
    if (!row) {
        return;
    }
    const LocalSummoned type = row->itemType;
    SummonedPlacement placement;
    placement.motionType =
        type == LocalSummoned::RPG || type == LocalSummoned::FlyKnife || type == LocalSummoned::Hook
            ? data::battle::EMotionType::straight
            : data::battle::EMotionType::parabola;
    placement.installRotation = engine::Quaternion::identity();
    // Without an action machine the install position stays as constructed, the rotation stays
    // identity and the uid below is 0.
    if (action != nullptr) {
        if (type == LocalSummoned::Mine || type == LocalSummoned::Instrument ||
            type == LocalSummoned::BatteryRobot || type == LocalSummoned::UAV) {
            placement.installPosition = action->assistShadowPosition();
            placement.installRotation = action->assistShadowRotataion();
        } else if (type == LocalSummoned::PathfindingMine) {
            // Takes the shadow's position but keeps the identity rotation set above.
            placement.installPosition = action->assistShadowPosition();
        }
    }
    placement.startRotation = engine::Quaternion::identity();
    // The offset is in the body's local space, so the start point turns with the body.
    placement.startPosition = m_host.body().TransformPoint(m_host.squatting() ? row->createPosOffsetForSquat
                                                                              : row->createPosOffset);
    placement.velocity = engine::Vector3::zero();
    const float now = m_services.battle.ServerTime();
    const int uid = action != nullptr ? action->generateMotionItemUID() : 0;
    m_host.InstantiateSummoned(now, row->stayTime, type != LocalSummoned::PathfindingMine, row->id, uid,
                               GetSummonedMaxHp(*row), placement, skillID, slotID);
}

void LocalPlayerWeapons::ThrowAtDelay(int skillID, int slotID) {
    if (const auto* own = m_host.ownData()) {
        ThrowConsumable(own->id, skillID, slotID);
    }
}

std::optional<SummonedRow> SummonedOfSkill(const IPlayerTables* tables, int skillID) {
    if (tables == nullptr) {
        return std::nullopt;
    }
    const auto skill = tables->Skill(skillID);
    return skill ? tables->Summoned(skill->summonedId) : std::nullopt;
}

std::optional<SummonedRow> LocalPlayerWeapons::SummonedOfSkill(int skillID) const {
    return battle::SummonedOfSkill(m_services.tables.get(), skillID);
}

// Adds a share of the player's maxima to the fixed part, then lets the buff work on the sum. With
// 100 fixed, multiplier 0.5, base heroMaxHpAndShield, 200 hit points and 50 shield, 100 + 250 *
// 0.5 = 225 goes to the buff. Without player data only the fixed part does.
float LocalPlayerWeapons::GetSummonedMaxHp(const SummonedRow& tableSummoned) const {
    float value = tableSummoned.maxHpFixed;
    const auto* own = m_host.ownData();
    for (const auto& base : kSummonedHpBases) {
        if (own != nullptr && base.name == tableSummoned.maxHpBaseAttribute) {
            const float grown = (base.hp ? own->maxHP() : 0.0f) + (base.shield ? own->maxShield() : 0.0f);
            value += grown * tableSummoned.maxHpMultiplier;
        }
    }
    if (const auto buffed = m_world.BuffResult(kSummonedInstallHpEffect, value)) {
        return *buffed;
    }
    return value;
}

void LocalPlayerWeapons::ClearSummonedAssistShadow() {
    auto* action = m_host.actionMachine();
    if (action != nullptr) {
        action->ClearAssistShadow();
    }
}

std::int32_t LocalPlayerWeapons::GetSkillSummonedType(int skillID) const {
    const auto row = SummonedOfSkill(skillID);
    return row ? static_cast<std::int32_t>(row->itemType) : 0;
}

// --- pick-weapon drops ---

std::int32_t LocalPlayerWeapons::GetPickWeaponDropItemID() {
    // WeaponDrops appends, so the last call's drops must go first.
    m_drops.clear();
    m_pickable.clear();
    m_world.WeaponDrops(m_drops);
    const engine::Vector3 root = m_host.body().position();
    for (const WeaponDropSpot& drop : m_drops) {
        if (drop.type == kWeaponDropType && SuppliesItemInRadius(drop) &&
            SuppliesItemPhysicsCheckIsRight(drop)) {
            // Distances are compared as rounded squares: 1.6 and 2.4 both become 2, and
            // min_element then keeps the drop listed first.
            const auto squared =
                static_cast<std::int64_t>(std::lround((drop.position - root).sqrMagnitude()));
            m_pickable.emplace_back(squared, drop.entityID);
        }
    }
    if (m_pickable.empty()) {
        return -1;
    }
    const auto nearest = std::min_element(m_pickable.begin(), m_pickable.end(),
                                          [](const auto& a, const auto& b) { return a.first < b.first; });
    return nearest->second;
}

bool LocalPlayerWeapons::SuppliesItemInRadius(const WeaponDropSpot& supplyItem) const {
    const auto* own = m_host.ownData();
    if (own == nullptr) {
        return false;
    }
    // The radius bounds the full 3D distance, edge included, while the height limit is strict.
    // With radius 3 and height offset 1, an offset of (2, 0.5, 2) passes (8.25 <= 9, 0.25 < 1) and
    // (0, 1, 0) fails. A zero reach therefore admits no drop.
    const PickWeaponReach reach =
        m_world.PickReach(own->professionData() != nullptr ? own->professionData()->professionID : 0);
    const engine::Vector3 d = supplyItem.position - m_host.body().position();
    if (d.sqrMagnitude() > reach.radius * reach.radius ||
        !(d.y * d.y < reach.heightOffset * reach.heightOffset)) {
        return false;
    }
    const auto camera = m_world.Camera();
    // Without a camera no drop passes. With a field of view of 60, a drop 50 degrees off the
    // camera's forward passes and one at 60 does not.
    return camera && engine::Vector3::Angle(supplyItem.position - camera->position, camera->forward) <
                         camera->fieldOfView;
}

bool LocalPlayerWeapons::SuppliesItemPhysicsCheckIsRight(const WeaponDropSpot& supplyItem) const {
    engine::physics::RaycastHit hit;
    // Linecast is true when something on the mask lies between, so a clear line from drop to head
    // gives true.
    return !engine::physics::Physics::Linecast(supplyItem.position, m_host.headPosition(), hit,
                                               kEnvironmentMask);
}

bool LocalPlayerWeapons::PlayerPhysicsCheckIsRight(const IBattlePlayer& player) const {
    engine::physics::RaycastHit hit;
    return !engine::physics::Physics::Linecast(player.GetHeadPosition(), m_host.headPosition(), hit,
                                               kEnvironmentMask);
}

// --- outline highlighting ---

void LocalPlayerWeapons::UpdateHighlightNum(bool add) {
    m_highlightNum += add ? 1 : -1;
    // The renderer switches only on the edges between none and one.
    if (m_highlightNum != 0 && m_highlightNum != 1) {
        return;
    }
    // A fall from two to one also gets here and switches the renderer on again; a rise to two does
    // not.
    m_world.SetOutlineRenderer(m_highlightNum == 1);
    ChangeHighlightOccluder(false);
}

void LocalPlayerWeapons::ChangeHighlightOccluder(bool needReinitMaterial) {
    engine::rendering::OutlineOccluder* occluder = m_occluder.Get();
    if (m_highlightNum >= 1) {
        if (occluder == nullptr) {
            // The component is added once, on the first highlight, and afterwards only enabled or
            // disabled. needReinitMaterial acts only on an occluder that is already enabled.
            m_occluder = engine::Handle<engine::rendering::OutlineOccluder>(
                &m_host.body().gameObject().AddComponent<engine::rendering::OutlineOccluder>());
        } else if (occluder->enabled() && needReinitMaterial) {
            occluder->ReinitMaterials();
        } else if (!occluder->enabled()) {
            occluder->SetEnabled(true);
        }
    } else if (occluder != nullptr) {
        occluder->SetEnabled(false);
    }
}

// --- energy and camera shake ---

void LocalPlayerWeapons::PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir,
                                             float shakeRatio) {
    IPlayerDisplayObject* display = m_host.display();
    // hurtCameraShake only gates the shake, from 1 upward; the clip comes from the direction and
    // the strength from shakeRatio.
    if (hurtCameraShake < 1 || display == nullptr) {
        return;
    }
    // The sign tells which side the shot travels toward. With the body's right at (1, 0, 0), a
    // fireDir of (3, 0, 4) normalizes to (0.6, 0, 0.8), so d is 0.6 and RightShake plays. From
    // -0.1 to 0.1 the shot counts as central.
    const float d = engine::Vector3::Dot(m_host.body().right(), fireDir.normalized());
    LocalCameraShake shake = LocalCameraShake::CenterShake;
    if (d > 0.1f) {
        shake = LocalCameraShake::RightShake;
    } else if (d < -0.1f) {
        shake = LocalCameraShake::LeftShake;
    }
    display->rig().PlayCameraShake(static_cast<int>(shake), shakeRatio);
}

}  // namespace kestrow::battle
