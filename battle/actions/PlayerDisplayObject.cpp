/*
 * Builds a player's display from its parts and keeps them in step. The constructor makes the parts
 * over one shared basis, loads the hero model, then adds shadow, light and camera clips as the
 * player's role and the settings ask. Each frame, Update runs effects, rig, drive and looks, and
 * LateUpdate goes to the view. The view lives in the basis and can be absent, so code here tests
 * it before use. Destroy ends the shared lifetime before it tears anything down.
 */
#include "battle/actions/PlayerDisplayObject.h"

#include <utility>

#include "battle/actions/WeaponDisplayBase.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerArms.h"
#include "battle/player/WeaponBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::battle {

// Each part takes references to parts built before it, so the members' order is a dependency
// order: effects need slots and rig, the drive needs rig and slots. The slots also receive this
// object half built, so their constructor must not call back into it.
PlayerDisplayObject::PlayerDisplayObject(PlayerViewType viewType, PlayerData& data,
                                         engine::GameObject& player, IBattlePlayer& playerCtrl,
                                         const PlayerResources& allRes, PlayerDisplayServices services)
    : m_basis(std::move(services), player.transform(), playerCtrl),
      m_rig(std::make_unique<DisplayRig>(m_basis)),
      m_looks(std::make_unique<DisplayLooks>(m_basis, *m_rig)),
      m_slots(std::make_unique<DisplayModelSlots>(m_basis, *this, *m_looks)),
      m_effects(std::make_unique<DisplayEffects>(m_basis, *m_slots, *m_rig)),
      m_drive(std::make_unique<DisplayAnimationDrive>(m_basis, *m_rig, *m_slots)),
      m_absentDrive([this] { return m_basis.PlayerID(); }) {
    m_slots->SetHeroModel(allRes, data::PlayerData::IsFemale(ProfessionIDOf(data)));
    SetViewType(viewType);
    m_effects->InitFixedEffect();
    const auto* quality = m_basis.services.client.get<presentation::QualityManager>();
    // With no realtimeShadows callback this counts as false and the blob shadow is loaded. With
    // realtime shadows on, it is loaded only if a quality manager exists and has ShowFakeShadow
    // set.
    const bool realtime = m_basis.services.realtimeShadows ? m_basis.services.realtimeShadows() : false;
    if (!realtime || (quality != nullptr && quality->ShowFakeShadow)) {
        m_rig->LoadShadow();
    }
    if (data.isMain()) {
        m_rig->LoadFireLight();
        m_rig->LoadCameraAnimation();
    }
    const auto* world = m_basis.services.client.proxy<BattleSceneProxy>();
    const PlayerEntity* local = world != nullptr ? world->mainPlayer() : nullptr;
    const bool teammate = local != nullptr && local->data && local->data->camp() == data.camp();
    // Without a scene proxy or main player nobody counts as a teammate, so then only a non-main
    // player with id 0 gets the visor effect turned off here.
    if (!data.isMain() && (teammate || data.id == 0)) {
        m_effects->ShowTacticalVisorEffect(false);
    }
}

PlayerDisplayObject::~PlayerDisplayObject() {
    Destroy();
}

// Chosen anew on each call: a reference kept from before the view came or went would still point
// at the other drive.
IDisplayDrive& PlayerDisplayObject::drive() {
    return m_basis.view ? static_cast<IDisplayDrive&>(*m_drive) : m_absentDrive;
}

const IDisplayDrive& PlayerDisplayObject::drive() const {
    return m_basis.view ? static_cast<const IDisplayDrive&>(*m_drive) : m_absentDrive;
}

void PlayerDisplayObject::SetViewType(PlayerViewType viewType) {
    m_basis.viewType = viewType;
    if (m_basis.view) {
        m_basis.view->Show(true);
    }
    if (engine::GameObject* shadow = m_rig->shadow()) {
        // A player with id 0 gets no ground shadow, whatever the view type.
        shadow->SetActive(m_basis.PlayerID() != 0);
    }
    m_slots->TakeOutWeapon(m_slots->currentEquipWeaponSlot());
}

bool PlayerDisplayObject::startFly() const {
    return m_basis.viewType == PlayerViewType::PVT_3P && m_basis.view && m_basis.view->startFly();
}

void PlayerDisplayObject::Destroy() {
    // Comes first, so work guarded by this token already finds it expired while the parts go. The
    // destructor calls Destroy again after an explicit call, so the parts' own Destroy must bear a
    // second run.
    m_basis.lifetime.Expire();
    if (m_basis.view) {
        m_basis.view->Destroy();
        m_basis.view.reset();
    }
    m_rig->Destroy();
    m_effects->Destroy();
    m_looks->Destroy();
}

void PlayerDisplayObject::SetPhysicPlayer(engine::GameObject* physicPlayer) {
    m_physicPlayer = engine::Handle<engine::GameObject>(physicPlayer);
}

// Effects first (they follow last frame's pose), then the living player's shadow, blend and cloak.
void PlayerDisplayObject::Update() {
    m_effects->UpdateBuffEffect();
    m_effects->UpdateFixedEffect();
    m_slots->UpdateSkinningQuality();
    // Stands before the alive check, so a dead main player's camera aim and muzzle light are still
    // followed.
    if (m_basis.IsMain()) {
        m_drive->FollowCameraAim();
        m_rig->FollowMuzzle(m_slots->GetFireTransform());
    }
    if (!m_basis.IsAlive()) {
        return;
    }
    m_rig->UpdateShadowFollow();
    m_drive->Update();
    m_looks->UpdateInvisibleFade();
}

void PlayerDisplayObject::LateUpdate() {
    if (m_basis.view) {
        m_basis.view->LateUpdate();
    }
}

bool PlayerDisplayObject::CastSkillNeedsAimPose() const {
    const auto* local = AsLocalPlayer(m_basis.playerCtrl);
    if (local == nullptr || local->playerState().actionStateType() != EActionState::CastSkill) {
        return false;
    }
    const auto summoned = m_basis.SkillSummoned(local->playerState().currentCastingSkillID());
    if (!summoned) {
        return false;
    }
    using data::battle::ESummoned;
    return summoned->itemType == ESummoned::Grenade || summoned->itemType == ESummoned::Instrument ||
           summoned->itemType == ESummoned::Hook;
}

bool PlayerDisplayObject::HoldsGunOutsidePutUp() const {
    const auto* local = AsLocalPlayer(m_basis.playerCtrl);
    const PlayerData* data = m_basis.playerData();
    return local != nullptr && data != nullptr && data->GetCurrentWeaponData() != nullptr &&
           local->playerState().actionStateType() != EActionState::PutupGun;
}

// The hand stays where the skill or the death clip puts it.
void PlayerDisplayObject::OnAnimationIK(PlayerViewBase& view, int layer) {
    const auto* local = AsLocalPlayer(m_basis.playerCtrl);
    const auto* remote = dynamic_cast<const NetPlayerCtrl*>(m_basis.playerCtrl);
    // The remote player's flag is read only when the controller is not a local player; a
    // controller that is neither counts as not using a skill.
    const bool usingSkill =
        local != nullptr ? local->playerState().isUsingSkill() : remote != nullptr && remote->isUsingSkill();
    if (usingSkill || !m_basis.IsAlive()) {
        return;
    }
    if (WeaponDisplayBase* weapon = m_slots->currentWeapon()) {
        weapon->RefreshScale();
    }
    view.OnAnimationIK(layer);
}

}  // namespace kestrow::battle
