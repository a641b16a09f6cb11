// The local player's guns, skills, riot shield, pick-weapon drops, outline highlighting, energy
// and hurt camera shake.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/NetPlayerCtrl.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"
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
    ThrowExplodeRoutine(engine::Handle<LocalPlayerCtrl> owner, int skillID, int slotID, float delayTime, bool rowsFound)
        : m_owner(owner), m_skillID(skillID), m_slotID(slotID), m_delayTime(delayTime), m_rowsFound(rowsFound) {}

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
                if (LocalPlayerCtrl* owner = m_owner.Get(); owner != nullptr && owner->data) {
                    owner->ThrowConsumable(owner->data->id, m_skillID, m_slotID);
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
    engine::Handle<LocalPlayerCtrl> m_owner;
    int m_skillID;
    int m_slotID;
    float m_delayTime;
    bool m_rowsFound;
    int m_step = 0;
    framework::YieldValue m_current;
};

}  // namespace

// --- guns ---

void LocalPlayerCtrl::ChangeGun(int weaponKey) {
    if (m_actionBehaviour) {
        m_actionBehaviour->TryDrawout();
        m_actionBehaviour->TryAim(false);
    }
    if (currentWeapon() != nullptr) {
        CancleFire();
    }
    nextWeaponKey = weaponKey;
    PlayerCtrlBase::ChangeGun(weaponKey);
}

void LocalPlayerCtrl::CancleFire() {
    if (m_actionBehaviour) {
        m_actionBehaviour->TryFire(false);
    }
}

void LocalPlayerCtrl::ChangeGunModelAndData(int weaponKey) {
    if (auto* weapon = currentLocalWeapon()) {
        weapon->StopAll();
    }
    if (auto* own = playerData()) {
        own->ChangeGun(weaponKey);
    }
    if (WeaponBehaviour* weapon = currentWeapon()) {
        weapon->TakeOut();
        if (auto* display = playerDisplayObject()) {
            display->ChangeAnimation(weapon->gunID, 0, true, true);
        }
    }
    if (auto* facade = framework::GameFacade::instance()) {
        facade->SendEvent(MessageDefine::switchWeaponFinished);
    }
}

void LocalPlayerCtrl::DelGun(int weaponKey, int changeToWeaponKey) {
    const WeaponBehaviour* weapon = currentWeapon();
    if (m_actionBehaviour && weapon != nullptr && weapon->gunID == weaponKey) {
        const EActionState state = m_actionBehaviour->actionState();
        if (state == EActionState::PutupGun || state == EActionState::Aim || state == EActionState::Fire ||
            state == EActionState::Reload) {
            m_actionBehaviour->ForceChangeState(EActionState::Idle);
        }
    }
    PlayerCtrlBase::DelGun(weaponKey, changeToWeaponKey);
    if (const auto* gun = currentWeaponData(); m_actionBehaviour && gun != nullptr && gun->weaponID() == weaponKey) {
        m_actionBehaviour->ForceChangeState(EActionState::Drawout);
    }
}

void LocalPlayerCtrl::UpdateGunInfo(const TGunInfo& gunInfo) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    for (const auto& weapon : m_weapons) {
        if (weapon && weapon->gunID == gunInfo.gunID) {
            if (auto* gun = own->GetWeaponData(gunInfo.gunID)) {
                gun->SetGunData(gunInfo);
            }
        }
    }
}

void LocalPlayerCtrl::ResetGunData() {
    for (const auto& weapon : m_weapons) {
        if (auto* local = dynamic_cast<LocalWeapon*>(weapon.get())) {
            local->ResetWeaponData();
        }
    }
}

bool LocalPlayerCtrl::GetIsAutoSpinerFire() const {
    const WeaponBehaviour* weapon = currentWeapon();
    const auto& tables = services().tables;
    return weapon != nullptr && currentWeaponData() != nullptr && m_actionBehaviour && tables &&
           tables->WeaponType(weapon->gunID) == kAutoSniperWeaponType &&
           m_actionBehaviour->actionState() == EActionState::Fire;
}

// --- skills ---

void LocalPlayerCtrl::CancleUseItem(bool needCancleSkillState) {
    // Guns carry no skill of their own here: any skill being cast differs from the gun's.
    constexpr std::int32_t kGunSkillID = 0;
    const WeaponBehaviour* weapon = currentWeapon();
    if (kGunSkillID != m_playerState.currentCastingSkillID()) {
        if (weapon != nullptr) {
            ChangeGun(weapon->gunID);
        }
    } else if (needCancleSkillState && m_actionBehaviour) {
        m_actionBehaviour->TryExistHoldSkillState();
    }
}

void LocalPlayerCtrl::CheckCancelUseItem(int slotID, LocalCastType skillCastType) {
    const auto* own = playerData();
    const auto* slot = own != nullptr ? own->GetSlotInfo(slotID) : nullptr;
    if (slot == nullptr || !m_actionBehaviour) {
        return;
    }
    const LocalCastType current = slot->castType;
    const bool endsActive = current == LocalCastType::skill_active && skillCastType != LocalCastType::skill_active;
    const bool endsContinuous =
        current == LocalCastType::skill_continuous && skillCastType != LocalCastType::skill_continuous;
    if (!endsActive && !endsContinuous) {
        return;
    }
    if (slot->currentSkillID() != m_actionBehaviour->currentUsingSkillID() ||
        m_actionBehaviour->actionState() != EActionState::HoldSkill || !services().tables) {
        return;
    }
    if (const auto skill = services().tables->Skill(slot->currentSkillID()); skill && HeldSkillButton(skill->buttonType)) {
        CancleUseItem(true);
    }
}

void LocalPlayerCtrl::SetSkillCastType(int slotID, LocalCastType skillCastType, float lastTime,
                                       float continusLastTime) {
    CheckCancelUseItem(slotID, skillCastType);
    if (auto* own = playerData()) {
        own->ResetSkillState(slotID, skillCastType, lastTime, continusLastTime);
    }
}

void LocalPlayerCtrl::UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) {
    CheckCancelUseItem(slotInfo.slotid(), static_cast<LocalCastType>(slotInfo.skillcasttype()));
    PlayerCtrlBase::UpdateSlot(slotInfo, serverTime);
}

framework::TaskPtr LocalPlayerCtrl::ThrowExplode(int skillID, int slotID, float delayTime) {
    bool found = false;
    if (const auto& tables = services().tables) {
        if (const auto skill = tables->Skill(skillID)) {
            // The table's summoned answer is empty without its motion row too.
            found = tables->Summoned(skill->summonedId).has_value();
        }
    }
    return std::make_shared<ThrowExplodeRoutine>(engine::Handle<LocalPlayerCtrl>(this), skillID, slotID, delayTime,
                                                 found);
}

void LocalPlayerCtrl::ThrowConsumable(int clientID, int skillID, int slotID) {
    const auto* own = playerData();
    const auto& tables = services().tables;
    if (own == nullptr || clientID != own->id || !tables || !tables->Skill(skillID)) {
        return;
    }
    const auto row = SummonedOfSkill(skillID);
    if (!row) {
        return;
    }
    const LocalSummoned type = row->itemType;
    SummonedPlacement placement;
    placement.motionType = type == LocalSummoned::RPG || type == LocalSummoned::FlyKnife || type == LocalSummoned::Hook
                               ? data::battle::EMotionType::straight
                               : data::battle::EMotionType::parabola;
    placement.installRotation = engine::Quaternion::identity();
    if (m_actionBehaviour) {
        if (type == LocalSummoned::Mine || type == LocalSummoned::Instrument || type == LocalSummoned::BatteryRobot ||
            type == LocalSummoned::UAV) {
            placement.installPosition = m_actionBehaviour->assistShadowPosition();
            placement.installRotation = m_actionBehaviour->assistShadowRotataion();
        } else if (type == LocalSummoned::PathfindingMine) {
            placement.installPosition = m_actionBehaviour->assistShadowPosition();
        }
    }
    placement.startRotation = engine::Quaternion::identity();
    placement.startPosition = transform().TransformPoint(isSquat() ? row->createPosOffsetForSquat : row->createPosOffset);
    placement.velocity = engine::Vector3::zero();
    const float now = services().serverTime ? services().serverTime() : 0.0f;
    const int uid = m_actionBehaviour ? m_actionBehaviour->generateMotionItemUID() : 0;
    InstantiateSummonedItem(now, row->stayTime, type != LocalSummoned::PathfindingMine, row->id, uid,
                            GetSummonedMaxHp(*row), placement, skillID, slotID,
                            data::battle::ESummonedState::notActive, false);
}

float LocalPlayerCtrl::GetSummonedMaxHp(const SummonedRow& tableSummoned) const {
    float value = tableSummoned.maxHpFixed;
    const auto* own = playerData();
    for (const auto& base : kSummonedHpBases) {
        if (own != nullptr && base.name == tableSummoned.maxHpBaseAttribute) {
            const float grown = (base.hp ? own->maxHP() : 0.0f) + (base.shield ? own->maxShield() : 0.0f);
            value += grown * tableSummoned.maxHpMultiplier;
        }
    }
    if (m_local->buffResult) {
        if (const auto buffed = m_local->buffResult(kSummonedInstallHpEffect, value)) {
            return *buffed;
        }
    }
    return value;
}

void LocalPlayerCtrl::ClearSummonedAssistShadow() {
    if (m_actionBehaviour) {
        m_actionBehaviour->ClearAssistShadow();
    }
}

std::int32_t LocalPlayerCtrl::GetSkillSummonedType(int skillID) const {
    const auto row = SummonedOfSkill(skillID);
    return row ? static_cast<std::int32_t>(row->itemType) : 0;
}

// --- riot shield ---

void LocalPlayerCtrl::PreloadRiotShield(ISummonedBehaviour& riot) {
    if (NetPlayerCtrl* copy = ReplayCopy(); copy != nullptr && copy->playerDisplayObject() != nullptr) {
        copy->playerDisplayObject()->PreloadRiotShield(riot);
    }
}

void LocalPlayerCtrl::ChangeToHoldRiot(int currentHoldRiotUID) {
    const auto* own = playerData();
    if (own == nullptr || !m_actionBehaviour) {
        return;
    }
    for (const auto& slot : own->slotsData()) {
        if (!slot) {
            continue;
        }
        if (const auto row = SummonedOfSkill(slot->currentSkillID()); row && row->itemType == LocalSummoned::RiotShield) {
            m_actionBehaviour->ChangeToHoldRiot(currentHoldRiotUID, slot->slotID(), slot->currentSkillID());
        }
    }
}

void LocalPlayerCtrl::ChangeToRiotIdle() {
    if (m_actionBehaviour) {
        m_actionBehaviour->ChangeToRiotIdle();
    }
}

void LocalPlayerCtrl::TryCancleHoldRiot() {
    if (m_actionBehaviour) {
        m_actionBehaviour->TryCancleHoldRiot();
    }
}

void LocalPlayerCtrl::TryPlaySaving(std::int32_t playerID) {
    if (m_actionBehaviour) {
        m_actionBehaviour->TryPlaySaving(playerID);
    }
}

void LocalPlayerCtrl::TryExecute(std::int32_t playerID) {
    if (m_actionBehaviour) {
        m_actionBehaviour->TryExecute(playerID);
    }
}

// --- pick-weapon drops ---

std::int32_t LocalPlayerCtrl::GetPickWeaponDropItemID() {
    m_drops.clear();
    m_pickable.clear();
    if (m_local->weaponDrops) {
        m_local->weaponDrops(m_drops);
    }
    const engine::Vector3 root = transform().position();
    for (const WeaponDropSpot& drop : m_drops) {
        if (drop.type == kWeaponDropType && SuppliesItemInRadius(drop) && SuppliesItemPhysicsCheckIsRight(drop)) {
            const auto squared = static_cast<std::int64_t>(std::lround((drop.position - root).sqrMagnitude()));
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

bool LocalPlayerCtrl::SuppliesItemInRadius(const WeaponDropSpot& supplyItem) const {
    const auto* own = playerData();
    if (own == nullptr || !m_local->pickReach || !m_local->camera) {
        return false;
    }
    const PickWeaponReach reach = m_local->pickReach(own->professionData() != nullptr ? own->professionData()->professionID : 0);
    const engine::Vector3 d = supplyItem.position - transform().position();
    if (d.sqrMagnitude() > reach.radius * reach.radius || !(d.y * d.y < reach.heightOffset * reach.heightOffset)) {
        return false;
    }
    const auto camera = m_local->camera();
    return camera && engine::Vector3::Angle(supplyItem.position - camera->position, camera->forward) < camera->fieldOfView;
}

bool LocalPlayerCtrl::SuppliesItemPhysicsCheckIsRight(const WeaponDropSpot& supplyItem) const {
    engine::physics::RaycastHit hit;
    return !engine::physics::Physics::Linecast(supplyItem.position, GetHeadPosition(), hit, kEnvironmentMask);
}

bool LocalPlayerCtrl::PlayerPhysicsCheckIsRight(const PlayerCtrlBase& player) const {
    engine::physics::RaycastHit hit;
    return !engine::physics::Physics::Linecast(player.GetHeadPosition(), GetHeadPosition(), hit, kEnvironmentMask);
}

// --- outline highlighting ---

void LocalPlayerCtrl::UpdateHighlightNum(bool add) {
    m_highlightNum += add ? 1 : -1;
    // The renderer switches only on the edges between none and one.
    if (m_highlightNum != 0 && m_highlightNum != 1) {
        return;
    }
    if (m_local->outlineRenderer) {
        m_local->outlineRenderer(m_highlightNum == 1);
    }
    ChangeHighlightOccluder(false);
}

void LocalPlayerCtrl::ChangeHighlightOccluder(bool needReinitMaterial) {
    engine::rendering::OutlineOccluder* occluder = m_occluder.Get();
    if (m_highlightNum >= 1) {
        if (occluder == nullptr) {
            m_occluder = engine::Handle<engine::rendering::OutlineOccluder>(
                &gameObject().AddComponent<engine::rendering::OutlineOccluder>());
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

void LocalPlayerCtrl::EnergyChange(float currentEnergy) {
    if (m_needUpdateEnergy) {
        PlayerCtrlBase::EnergyChange(currentEnergy);
    }
}

void LocalPlayerCtrl::PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir, float shakeRatio) {
    PlayerDisplayObject* display = playerDisplayObject();
    if (hurtCameraShake < 1 || display == nullptr) {
        return;
    }
    const float d = engine::Vector3::Dot(transform().right(), fireDir.normalized());
    LocalCameraShake shake = LocalCameraShake::CenterShake;
    if (d > 0.1f) {
        shake = LocalCameraShake::RightShake;
    } else if (d < -0.1f) {
        shake = LocalCameraShake::LeftShake;
    }
    display->PlayCameraShake(static_cast<int>(shake), shakeRatio);
}

}  // namespace kestrow::battle
