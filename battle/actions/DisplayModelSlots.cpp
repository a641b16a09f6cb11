/*
 * Builds the player's model, hands it and the weapons to the view, and keeps track of the equipped
 * slot. SetHeroModel creates the view the first time it gets past its checks and reuses it
 * afterwards; before that, most calls here do nothing or return null. The equipped slot is kept
 * apart from the view, so it can change while there is no view, and the current weapon, fire point
 * and shell point are all looked up through it. DisplayLooks is told before a single weapon is
 * destroyed, so that its cache lets go of the renderers in time.
 */
#include "battle/actions/DisplayModelSlots.h"

#include <fmt/format.h>

#include "battle/actions/DisplayLooks.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/PlayerArms.h"
#include "battle/player/WeaponBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "framework/log/LogComponent.h"
#include "presentation/audio/PlayerAudios.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::battle {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// UpdateSkinningQuality works only on frames whose number divides by this: 0, 5, 10 and so on.
constexpr int kSkinningCheckFrames = 5;

}  // namespace

DisplayModelSlots::DisplayModelSlots(DisplayBasis& basis, IPlayerViewOwner& owner, DisplayLooks& looks)
    : m_basis(basis), m_owner(owner), m_looks(looks) {}

// Keeps the first problem until a model succeeds, and logs only once. A success clears the stored
// text but not the logged flag, so a later problem is stored without another log line.
void DisplayModelSlots::LogModelProblemOnce(const std::string& problem) {
    if (m_modelProblem.empty()) {
        m_modelProblem = problem;
    }
    if (!m_modelProblemLogged) {
        m_modelProblemLogged = true;
        framework::LogComponent::LogException(nullptr, problem);
    }
}

// Looks up the model and its animator controller, makes the instance under the player and gives it
// to the view. A failed lookup returns before anything is made and leaves the present model alone.
// The template's hit boxes are switched to match the outcome only once the view has taken or
// refused the instance.
void DisplayModelSlots::SetHeroModel(const PlayerResources& allRes, bool isFemale) {
    PlayerData* data = m_basis.playerData();
    if (data == nullptr || m_basis.playerCtrl == nullptr || !m_basis.player) {
        return;
    }
    const auto& tables = m_basis.playerCtrl->tables();
    const std::string path =
        tables ? tables->HeroModelPath(ProfessionIDOf(*data), data->skinID) : std::string();
    const auto model = allRes.find(path);
    if (model == allRes.end()) {
        LogModelProblemOnce(fmt::format("Key Not Found : {0} getting Player Model", path));
        return;
    }
    if (!model->second.prefab) {
        LogModelProblemOnce(fmt::format("Can't Find Player Model, path : {0}", path));
        return;
    }
    // The controller is checked before the model is made, so a refused model leaves nothing behind.
    const auto controllerAsset = allRes.find(kAnimatorControllerPath);
    std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller;
    if (controllerAsset != allRes.end() && controllerAsset->second.prefab) {
        // The controller comes as a prefab carrying an Animator, and only the controller is taken
        // from it.
        if (const auto* animator =
                controllerAsset->second.prefab->GetComponent<engine::animation::Animator>()) {
            controller = animator->runtimeAnimatorController();
        }
    }
    if (!controller) {
        LogModelProblemOnce(
            fmt::format("Key Not Found : {0} getting AnimatorController", kAnimatorControllerPath));
        return;
    }
    GameObject& instance = engine::Object::Instantiate(*model->second.prefab, m_basis.player.Get());
    // A prefab may bring its own audio component; adding another would leave two on the model.
    auto* audios = instance.GetComponent<presentation::PlayerAudiosMessage>();
    if (audios == nullptr) {
        audios = &instance.AddComponent<presentation::PlayerAudiosMessage>();
    }
    audios->clientID = data->id;
    audios->Init(data->isMain());
    instance.SetTag(m_basis.playerCtrl->gameObject().tag());
    // The instance is a child of the player, so clearing its local transform puts it exactly on
    // the player, whatever offset the prefab was saved with.
    instance.transform().SetLocalPosition(Vector3::zero());
    instance.transform().SetLocalRotation(Quaternion::identity());
    instance.transform().SetLocalScale(Vector3::one());
    isFemale = data::PlayerData::IsFemale(ProfessionIDOf(*data));
    // Stays 0 when no row matches both profession and skin, and the view is then given 0.
    int modelRowID = 0;
    if (const auto row = config::TableProfessionModel::Get([&](const config::TableProfessionModel& r) {
            return r.professionID == ProfessionIDOf(*data) && r.skinID == data->skinID;
        })) {
        modelRowID = row->id;
    }
    std::string refused;
    // An existing view changes its model and returns the reason for a refusal, empty on success. A
    // constructor can't return one, so after making a new view a missing model is read as the
    // refusal.
    if (m_basis.view) {
        refused = m_basis.view->ChangePlayerModel(instance, controller, data->isMain(), ProfessionIDOf(*data),
                                                  isFemale, modelRowID);
    } else {
        m_basis.view =
            std::make_unique<PlayerViewBase>(m_owner, instance, controller, data->isMain(), isFemale,
                                             ProfessionIDOf(*data), modelRowID, m_basis.services.view);
        refused = m_basis.view->modelController().playerModel() == nullptr ? "the model was refused" : "";
    }
    if (!refused.empty()) {
        // The refused model went with the one it was to replace: the player is hit where it stands.
        UseTemplateHitBoxes(true);
        LogModelProblemOnce(refused);
        return;
    }
    // Forgets an earlier problem, so the stored text speaks only of the model now in use.
    m_modelProblem.clear();
    UseTemplateHitBoxes(false);
}

// The entity template's own boxes stand in for a model's; while the model is there, shots find the
// model's boxes only.
void DisplayModelSlots::UseTemplateHitBoxes(bool use) {
    if (!m_basis.player) {
        return;
    }
    // The model is itself a child of the player, so it is skipped by address. The loop looks at
    // direct children only and never reaches the boxes inside the model.
    const Transform* model = m_basis.view ? m_basis.view->modelController().playerTransfrom() : nullptr;
    for (int i = 0; i < m_basis.player->childCount(); ++i) {
        Transform& child = m_basis.player->GetChild(i);
        if (&child == model || !IsBoxNode(child.gameObject())) {
            continue;
        }
        if (auto* box = child.gameObject().GetComponent<engine::physics::BoxCollider>()) {
            box->SetEnabled(use);
        }
    }
}

// Takes charge of the instance: it goes to the view, or is destroyed when there is none.
void DisplayModelSlots::SetWeapon(GameObject& instance, int slot, int weaponID, int modelID, bool isItem) {
    if (!m_basis.view) {
        // Nothing holds the weapon without a model: left alone it would stand in the scene for good.
        engine::Object::Destroy(&instance);
        return;
    }
    const PlayerData* data = m_basis.playerData();
    std::optional<AttachInfo::Item> attach;
    const auto& tables = m_basis.playerCtrl->tables();
    // Only guns look up an attach point, by the paths for the player's model sex and engineer
    // state. For an item, or a gun without paths, attach stays empty and the view is told so.
    if (!isItem && m_basis.services.attachPoint && tables && data != nullptr) {
        if (const auto paths =
                tables->GunModel(weaponID, modelID, data->isUsingFemaleModel(), data->isEngineer())) {
            attach = m_basis.services.attachPoint(paths->attachPoint);
        }
    }
    m_basis.view->SetWeapon(instance, slot, weaponID, modelID, attach, isItem);
}

// Makes one slot the shown one. The slots are recorded even without a view, so currentWeapon looks
// in the right place once a view exists.
void DisplayModelSlots::TakeOutWeapon(int slot) {
    m_lastEquipWeapon = m_currentEquipWeapon;
    m_currentEquipWeapon = slot;
    if (!m_basis.view) {
        return;
    }
    // The other slots are put away before the wanted one comes out, so two weapons are not out
    // together. A slot outside the range, such as -1, puts them all away and takes out none.
    for (int other = 0; other < PlayerViewBase::c_weaponSlotCount; ++other) {
        if (other != slot) {
            m_basis.view->TakeOutWeapon(other, false);
        }
    }
    if (slot >= 0 && slot < PlayerViewBase::c_weaponSlotCount) {
        m_basis.view->TakeOutWeapon(slot, true);
    }
}

// Puts the weapon away but leaves the equipped slot as it is, so currentWeapon still refers to it
// if it was the current one.
void DisplayModelSlots::TakeBackWeapon(int slot) {
    if (m_basis.view) {
        m_basis.view->TakeOutWeapon(slot, false);
    }
}

// Does nothing when the item's slot is already current, which keeps the last equipped slot from
// being overwritten with the item's own. Otherwise the item is taken out and weapon changes are
// disallowed.
void DisplayModelSlots::ShowItem(int modelSlot) {
    if (modelSlot != m_currentEquipWeapon) {
        TakeOutWeapon(modelSlot);
        m_allowPlayerChangeWeapon = false;
    }
}

// Changes the record only; nothing is shown or put away, unlike in TakeOutWeapon.
void DisplayModelSlots::SetCurrentEquipWeapon(int idx) {
    m_lastEquipWeapon = m_currentEquipWeapon;
    m_currentEquipWeapon = idx;
}

void DisplayModelSlots::DestroyWeapon(int slot) {
    if (!m_basis.view) {
        return;
    }
    // The looks find their entries through the weapon's live renderers, so they have to let go of
    // them before the view destroys it.
    if (WeaponDisplayBase* weapon = m_basis.view->GetWeaponDisplay(slot)) {
        m_looks.RemoveCacheWeaponMaterials(*weapon);
    }
    m_basis.view->DestroyWeapon(slot);
}

// Goes straight to the view without telling the looks slot by slot; ForgetGoneRenderers drops
// those entries before the cache is next walked.
void DisplayModelSlots::DestroyAllWeapons() {
    if (m_basis.view) {
        m_basis.view->DestroyAllWeapon();
    }
}

void DisplayModelSlots::ShowWeaponRender(int slot, bool show) {
    WeaponDisplayBase* weapon = m_basis.view ? m_basis.view->GetWeaponDisplay(slot) : nullptr;
    if (weapon == nullptr) {
        return;
    }
    if (show) {
        weapon->ShowRender();
    } else {
        weapon->HideRender();
    }
}

void DisplayModelSlots::ShowSecondWeapon(bool show) {
    if (m_basis.view) {
        m_basis.view->ShowSecondWeapon(show);
    }
}

// Null without a view, and whatever the view gives for the slot otherwise, so callers have to
// check it.
WeaponDisplayBase* DisplayModelSlots::currentWeapon() const {
    return m_basis.view ? m_basis.view->GetWeaponDisplay(m_currentEquipWeapon) : nullptr;
}

Transform* DisplayModelSlots::GetFireTransform() const {
    return m_basis.view ? m_basis.view->GetFireTransform(m_currentEquipWeapon) : nullptr;
}

Transform* DisplayModelSlots::GetShellPointTransform() const {
    return m_basis.view ? m_basis.view->GetShellPointTransform(m_currentEquipWeapon) : nullptr;
}

// Empty when there is no fire transform, so a caller can tell a missing muzzle from one at the
// origin.
std::optional<Vector3> DisplayModelSlots::FirePointPosition() const {
    if (const Transform* fire = GetFireTransform()) {
        return fire->position();
    }
    return std::nullopt;
}

void DisplayModelSlots::ChangeAnimation(int gunID, int /*switchGunTime*/, bool playAnimation,
                                        bool applyAnimation) {
    if (m_basis.view) {
        m_basis.view->ChangeAnimation(gunID, playAnimation, applyAnimation);
    }
}

void DisplayModelSlots::ShowAll(bool show) {
    if (m_basis.view) {
        m_basis.view->Show(show);
    }
}

GameObject* DisplayModelSlots::HeroModel() const {
    return m_basis.view ? m_basis.view->modelController().playerModel() : nullptr;
}

// The slot has to hold an item, not a gun, that is in use and is the one the view shows now. The
// view's shown slot is asked rather than the equipped slot kept here, as SetCurrentEquipWeapon can
// change the latter alone.
bool DisplayModelSlots::ItemInHand(int modelSlot) const {
    const WeaponDisplayBase* item = m_basis.view ? m_basis.view->GetWeaponDisplay(modelSlot) : nullptr;
    return item != nullptr && item->IsItem() && item->isUse() && m_basis.view->currentShowSlot() == modelSlot;
}

void DisplayModelSlots::ShowRenderers(bool show) {
    if (m_basis.view) {
        m_basis.view->ShowRenderer(show);
    }
}

void DisplayModelSlots::SetBlendWeightsQuality(int quality) {
    if (m_basis.view) {
        m_basis.view->SetCurrentBlendWeightsQuality(quality);
    }
}

// Sets a remote player's skinning quality by distance from the camera. The main player is left
// out, as is a player the scene no longer knows.
void DisplayModelSlots::UpdateSkinningQuality() {
    if (engine::Time::frameCount() % kSkinningCheckFrames != 0 || m_basis.IsMain() || !m_basis.player) {
        return;
    }
    const auto* quality = m_basis.services.client.get<presentation::QualityManager>();
    const Transform* camera = m_basis.services.mainCamera ? m_basis.services.mainCamera() : nullptr;
    if (quality == nullptr || camera == nullptr) {
        return;
    }
    const auto* world = m_basis.services.client.proxy<BattleSceneProxy>();
    if (world == nullptr || world->GetPlayer(m_basis.PlayerID()) == nullptr) {
        return;
    }
    // The distance stays squared, which spares a square root: an offset of (3, 0, 4) gives 25, not
    // 5. Thresholds compared with it have to be squared as well.
    const float sqrDistance = (camera->position() - m_basis.player->position()).sqrMagnitude();
    SetBlendWeightsQuality(quality->ApplyBlendWeightQuality(sqrDistance));
}

// Returns 0 unless the gun has a row in both tables. TableGun only proves that the gun exists; the
// type is read from TableGunData.
int DisplayModelSlots::WeaponTypeOfGun(int gunID) {
    if (!config::TableGun::Get(gunID)) {
        return 0;
    }
    const auto row = config::TableGunData::Get(gunID);
    return row ? row->gunTypeID : 0;
}

}  // namespace kestrow::battle
