// The action machine's skill side: the skill triggers, the riot-shield slot beside the main one,
// the placement preview of a held skill's item, and the target checks of the targeted skills.

#include <algorithm>

#include "battle/actions/Aim.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionSkillStates.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleEntity.h"
#include "data/battle/SlotData.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

using SkillSummoned = data::battle::ESummoned;
using SkillLog = framework::LogComponent;
namespace skill_physics = engine::physics;

constexpr const char* kPathfindingAssistPath = "Prefabs/SkillEquipment/PathfindingAssist";
constexpr int kSummonedLayer = 11;
// Default, IngoreRaycast, HitBox, SummonedFriend, SummonedEnemy: what blocks the spot behind a
// back-stab target.
constexpr int kHuntSpotMask = 787461;
constexpr float kHuntBehindDistance = 1.2f;
constexpr float kHuntGroundRayLength = 273.0f;
constexpr float kSearchSphereRadius = 0.5f;
constexpr const char* kFlyKnifeMark = "wait_fly_knife_kill";

// How each item type with a preview sets its guide up; the other types need none.
struct AssistShadowRow {
    SkillSummoned itemType;
    AssistShadowKind kind;
    bool usesCheckLength;
    float maxPlaceHeight;
    float maxPlaceAngle;
    float maxPlaceHeightDifferent;
};
constexpr AssistShadowRow kAssistShadowRows[] = {
    {SkillSummoned::BatteryRobot, AssistShadowKind::FixedPosition, false, 2, 45, 0.15f},
    {SkillSummoned::PathfindingMine, AssistShadowKind::PathFindingMine, true, 100, 60, 0.1f},
    {SkillSummoned::Mine, AssistShadowKind::Mine, true, 100, 45, 0.5f},
    {SkillSummoned::Instrument, AssistShadowKind::Mine, true, 100, 45, 0.5f},
    {SkillSummoned::UAV, AssistShadowKind::InTheAir, false, 0, 0, 0},
};

const AssistShadowRow* FindAssistShadowRow(SkillSummoned itemType) {
    const auto* row = std::find_if(std::begin(kAssistShadowRows), std::end(kAssistShadowRows),
                                   [itemType](const AssistShadowRow& r) { return r.itemType == itemType; });
    return row != std::end(kAssistShadowRows) ? row : nullptr;
}

void SetLayerDeep(engine::Transform& root, int layer) {
    root.gameObject().SetLayer(layer);
    for (engine::Transform* child : root.children()) {
        if (child != nullptr) {
            SetLayerDeep(*child, layer);
        }
    }
}

engine::Quaternion FlatLookRotation(const engine::Vector3& direction) {
    engine::Vector3 flat{direction.x, 0, direction.z};
    if (flat.sqrMagnitude() <= 0) {
        return engine::Quaternion::identity();
    }
    return engine::Quaternion::LookRotation(flat);
}

}  // namespace

// --- triggers ---

void PlayerActionMachine::TryUseSkill(std::int32_t slotID, std::int32_t skillID) {
    if (m_triggers->skillTrigger) {
        return;
    }
    SetCurrentUsingSlotID(slotID, skillID);
    m_triggers->skillTrigger = true;
}

void PlayerActionMachine::TryHoldSkill(std::int32_t slotID, std::int32_t skillID) {
    SetCurrentUsingSlotID(slotID, skillID);
    m_triggers->holdSkillTrigger = true;
}

void PlayerActionMachine::TryHoldRiot(std::int32_t slotID, std::int32_t skillID) {
    SetCurrentUsingSlotID(slotID, skillID);
    m_triggers->m_holdRiotTrigger = true;
}

void PlayerActionMachine::TryCancelHoldSkillInput() {
    m_triggers->holdSkillTrigger = false;
    ClearCurrentUsingSlotID();
}

// --- the riot-shield slot ---

void PlayerActionMachine::SetRiotState(EActionState state) {
    m_riotSlot->Set(state, m_stateFactory.get());
}

EActionState PlayerActionMachine::riotActionState() const {
    return m_riotSlot->actionState();
}

bool PlayerActionMachine::isRiotPreCast() const {
    return m_riotSlot->preCast();
}

bool PlayerActionMachine::isRiotHold() const {
    return m_riotSlot->hold();
}

bool PlayerActionMachine::isRiotDrop() const {
    return m_riotSlot->drop();
}

EHoldSkillSubState PlayerActionMachine::holdSkillSubState() const {
    const auto* hold = dynamic_cast<const PlayerActionHoldSkillState*>(m_currentState);
    return hold != nullptr ? hold->holdSubState() : EHoldSkillSubState::preCast;
}

void PlayerActionMachine::ChangeToHoldRiot(std::int32_t riotUID, std::int32_t slotID, std::int32_t skillID) {
    if (m_stateFactory == nullptr) {
        return;
    }
    // Through Idle's object, which the riot slot leaves again at once.
    SetRiotState(EActionState::Idle);
    SetCurrentUsingSlotID(slotID, skillID);
    m_skillSlot->SetUsedSummonedUID(riotUID);
    SetRiotState(EActionState::HoldRiot);
}

void PlayerActionMachine::ChangeToRiotIdle() {
    if (m_stateFactory == nullptr) {
        return;
    }
    SetRiotState(EActionState::RiotIdle);
    ISummonedWorld* world = summonedWorld();
    if (world == nullptr) {
        return;
    }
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

bool PlayerActionMachine::SkillBelongsToGun() const {
    const data::battle::GunData* gun = currentWeaponData();
    return gun != nullptr && gun->skillSlotID() == m_skillSlot->slotID();
}

ISummonedWorld* PlayerActionMachine::summonedWorld() const {
    return m_mainPlayer != nullptr ? m_mainPlayer->entity().services().summoned.get() : nullptr;
}

const IPlayerTables* PlayerActionMachine::tables() const {
    return m_mainPlayer != nullptr ? m_mainPlayer->entity().services().tables.get() : nullptr;
}

SkillSummoned PlayerActionMachine::SummonedItemType(std::int32_t summonedTableID) const {
    const IPlayerTables* rows = tables();
    const auto row = rows != nullptr ? rows->Summoned(summonedTableID) : std::nullopt;
    return row ? row->itemType : SkillSummoned::None;
}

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

bool PlayerActionMachine::inSightMode() const {
    return m_mainPlayer != nullptr && m_mainPlayer->playerState().isAimMode();
}

bool PlayerActionMachine::inNormalMode() const {
    return m_mainPlayer != nullptr && m_mainPlayer->playerState().isNormalMode();
}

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

void PlayerActionMachine::RestoreCameraLimits() const {
    if (CameraController* cam = camera()) {
        cam->RestoreVerticalLimits();
    }
}

void PlayerActionMachine::SendSkillEvent(const char* name) const {
    if (auto* events = m_services.client.events()) {
        events->Send(framework::DispatchableKeyView(name));
    }
}

void PlayerActionMachine::SendSkillEvent(const char* name, std::int32_t skillID) const {
    if (auto* events = m_services.client.events()) {
        events->SendT<std::int32_t>(framework::DispatchableKeyView(name), skillID);
    }
}

void PlayerActionMachine::SendUseSlot(message::CustomEnum::SkillCastType castType,
                                      std::int32_t targetPlayerID) const {
    if (auto senders = m_services.senders.lock()) {
        senders->SendUseSkill(serverTime(), m_skillSlot->slotID(), m_skillSlot->skillID(), nullptr, nullptr,
                              castType, targetPlayerID);
    }
}

void PlayerActionMachine::ThrowAfter(float delay) {
    if (m_mainPlayer != nullptr) {
        StartCoroutine(
            m_mainPlayer->weapons().ThrowExplode(m_skillSlot->skillID(), m_skillSlot->slotID(), delay));
    }
}

void PlayerActionMachine::PlaySkillLooks(const config::TableSkill& row) const {
    if (m_mainPlayer == nullptr || row.castEffect <= 0) {
        return;
    }
    // The cast's sound has no player-side source yet; the effect plays facing forward.
    if (const auto& shown = m_mainPlayer->entity().services().effects) {
        engine::Transform& body = m_mainPlayer->entity().transform();
        PlayerEffectRequest effect;
        effect.id = row.castEffect;
        effect.root = &body;
        effect.forward = body.forward();
        shown->Play(effect);
    }
}

int PlayerActionMachine::NextWeaponAfterSkill() const {
    if (m_playerData == nullptr) {
        return 0;
    }
    return m_playerData->currentUseGunID != -1 ? m_playerData->currentUseGunID : m_playerData->lastUsedGunID;
}

// --- the placement preview ---

void PlayerActionMachine::SetAssisitShadowBehaviour(const SummonedRow& tableSummoned) {
    needAssistShadow = FindAssistShadowRow(tableSummoned.itemType) != nullptr;
    m_assistShadowFailed = false;
    if (!needAssistShadow) {
        return;
    }
    const SummonedRow row = tableSummoned;
    const int load = ++m_assistShadowLoad;
    LoadAssistShadow(row, [this, row, load](engine::GameObject& ghost) {
        if (load != m_assistShadowLoad) {
            return;
        }
        if (auto* collider = ghost.GetComponent<skill_physics::Collider>()) {
            collider->SetEnabled(false);
        }
        SetLayerDeep(ghost.transform(), kSummonedLayer);
        const AssistShadowRow* kind = FindAssistShadowRow(row.itemType);
        if (kind == nullptr || m_services.assistShadows == nullptr) {
            SkillLog::LogException(nullptr, "Battle: no placement guide for summoned {0}", row.id);
            m_assistShadowFailed = true;
            return;
        }
        const bool squat = m_mainPlayer != nullptr && m_mainPlayer->isSquat();
        AssistShadowSettings settings;
        settings.kind = kind->kind;
        settings.itemType = row.itemType;
        settings.checkLength = kind->usesCheckLength ? row.targetAreaCenterLength : 0.0f;
        settings.offset = squat ? row.createPosOffsetForSquat : row.createPosOffset;
        settings.maxPlaceHeight = kind->maxPlaceHeight;
        settings.maxPlaceAngle = kind->maxPlaceAngle;
        settings.maxPlaceHeightDifferent = kind->maxPlaceHeightDifferent;
        assistShadow = m_services.assistShadows->Make(settings, ghost, row);
        if (assistShadow == nullptr) {
            m_assistShadowFailed = true;
        }
    });
}

void PlayerActionMachine::LoadAssistShadow(const SummonedRow& tableSummoned,
                                           std::function<void(engine::GameObject&)> callBack) {
    ISummonedWorld* world = summonedWorld();
    if (world == nullptr) {
        SkillLog::LogException(nullptr, "Battle: no ghost for summoned {0}: no summoned world",
                               tableSummoned.id);
        m_assistShadowFailed = true;
        return;
    }
    const bool pathFinding = tableSummoned.itemType == SkillSummoned::PathfindingMine;
    const IPlayerTables* rows = tables();
    const std::string path = pathFinding       ? std::string(kPathfindingAssistPath)
                             : rows != nullptr ? rows->NonWeaponPath(tableSummoned.motionPrefabPath)
                                               : tableSummoned.motionPrefabPath;
    const int load = m_assistShadowLoad;
    const float scale = tableSummoned.triggerRadius;
    world->LoadModel(path, [this, load, pathFinding, scale, path,
                            callBack = std::move(callBack)](engine::GameObject* ghost) {
        if (load != m_assistShadowLoad) {
            if (ghost != nullptr) {
                engine::Object::Destroy(ghost);
            }
            return;
        }
        if (ghost == nullptr) {
            SkillLog::LogException(nullptr, "Battle: the ghost {0} did not load", path);
            m_assistShadowFailed = true;
            return;
        }
        summonedAssistShadow_ = engine::Handle<engine::GameObject>(ghost);
        if (pathFinding) {
            ghost->transform().SetLocalScale(ghost->transform().localScale() * scale);
        }
        if (callBack) {
            callBack(*ghost);
        }
    });
}

void PlayerActionMachine::UpdateAssistShadow() {
    const EActionState state = actionState();
    if ((state == EActionState::HoldSkill || state == EActionState::CastSkill) && needAssistShadow &&
        assistShadow != nullptr && summonedAssistShadow_.Get() != nullptr) {
        assistShadow->UpdateAssistShadow();
        assistShadowPosition_ = assistShadow->placePositionInfo.position;
        assistShadowRotataion_ = assistShadow->placePositionInfo.rotateion;
    } else if (assistShadow != nullptr) {
        assistShadow->Reset();
        assistShadow.reset();
    }
}

void PlayerActionMachine::HideAssistShadow() {
    // A load still under way lands on a stale count and is dropped.
    ++m_assistShadowLoad;
    if (assistShadow != nullptr) {
        assistShadow->Reset();
    }
    if (engine::GameObject* ghost = summonedAssistShadow_.Get()) {
        engine::Object::Destroy(ghost);
        summonedAssistShadow_ = {};
        assistShadowPosition_ = engine::Vector3::zero();
        assistShadowRotataion_ = engine::Quaternion::identity();
    }
}

void PlayerActionMachine::ClearAssistShadow() {
    ++m_assistShadowLoad;
    if (engine::GameObject* ghost = summonedAssistShadow_.Get()) {
        engine::Object::Destroy(ghost);
        summonedAssistShadow_ = {};
    }
}

bool PlayerActionMachine::assistShadowPending() const {
    return needAssistShadow && !m_assistShadowFailed &&
           (summonedAssistShadow_.Get() == nullptr || assistShadow == nullptr);
}

// --- the skill-target checks ---

bool PlayerActionMachine::SearchAimPlayerInRange(float range, std::int32_t& playerID) const {
    playerID = -1;
    const framework::GameFacade* registry = m_services.client.registryOrNull();
    const Aim* aim = registry != nullptr ? Aim::In(*registry) : nullptr;
    if (aim == nullptr || m_mainPlayer == nullptr) {
        return false;
    }
    const engine::Ray& ray = aim->aimScreenPointToRay();
    skill_physics::RaycastHit hit;
    if (!skill_physics::Physics::SphereCast(ray.origin, kSearchSphereRadius, ray.direction, hit, range + 1.0f,
                                            ECustomLayerMask::CanHit)) {
        return false;
    }
    const skill_physics::Collider* collider = hit.collider.Get();
    if (collider == nullptr || collider->gameObject().layer() != ECustomLayerMask::HitBoxLayer) {
        return false;
    }
    engine::GameObject* root = hit.rootObject();
    const auto* entity = root != nullptr ? root->GetComponent<BattleEntity>() : nullptr;
    if (entity == nullptr || entity->data == nullptr) {
        return false;
    }
    playerID = entity->data->id;
    const engine::Vector3 offset =
        root->transform().position() - m_mainPlayer->entity().transform().position();
    return offset.magnitude() <= range;
}

bool PlayerActionMachine::CheckHuntPlayer(float range, std::int32_t& playerID,
                                          engine::Vector3& castSkillPosition,
                                          engine::Quaternion& castSkillRotataion) const {
    castSkillPosition = engine::Vector3::zero();
    castSkillRotataion = engine::Quaternion::identity();
    if (!SearchAimPlayerInRange(range, playerID) || m_mainPlayer == nullptr) {
        return false;
    }
    const auto& players = m_mainPlayer->entity().services().world;
    const PlayerCtrlBase* target = players ? players->Player(playerID) : nullptr;
    const data::PlayerData* targetData = target != nullptr ? target->playerData() : nullptr;
    if (target == nullptr || !target->IsActive() || targetData == nullptr || m_playerData == nullptr ||
        targetData->camp() == m_playerData->camp()) {
        return false;
    }
    const engine::Transform& body = target->transform();
    const engine::Vector3 spot = body.position() - body.forward() * kHuntBehindDistance;
    const engine::Vector3 boxCentre = spot + engine::Vector3::up() * PlayerConfig::playerExtend.y;
    if (!skill_physics::Physics::OverlapBox(boxCentre, PlayerConfig::playerExtend,
                                            engine::Quaternion::identity(), kHuntSpotMask,
                                            skill_physics::QueryTriggerInteraction::Collide)
             .empty()) {
        return false;
    }
    skill_physics::RaycastHit ground;
    if (!skill_physics::Physics::Raycast(spot + engine::Vector3::up(), engine::Vector3::down(), ground,
                                         kHuntGroundRayLength)) {
        return false;
    }
    castSkillPosition = ground.point;
    castSkillRotataion = FlatLookRotation(body.position() - ground.point);
    return true;
}

bool PlayerActionMachine::CheckHuntPlayer(float range, std::int32_t& playerID) {
    const bool found =
        CheckHuntPlayer(range, playerID, m_triggers->skillCastPosition, m_triggers->skillCastRotation);
    m_triggers->skillTargetPlayerID = playerID;
    return found;
}

bool PlayerActionMachine::CheckCutterPlayer(float range, std::int32_t& playerID) {
    if (!SearchAimPlayerInRange(range, playerID) || m_mainPlayer == nullptr || m_playerData == nullptr) {
        return false;
    }
    m_triggers->skillTargetPlayerID = playerID;
    const auto& players = m_mainPlayer->entity().services().world;
    const PlayerCtrlBase* target = players ? players->Player(playerID) : nullptr;
    const data::PlayerData* targetData = target != nullptr ? target->playerData() : nullptr;
    return targetData != nullptr &&
           targetData->skillBuffData().GetBuffInfoByEffectType(kFlyKnifeMark, m_playerData->id) != nullptr;
}

}  // namespace kestrow::battle
