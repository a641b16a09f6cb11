/*
 * Loads gun models under the showcase's weapon root, poses them and keeps them aligned with UI
 * rectangles. UIWeaponTransfer::Show gets a model from the container, the model starts a load, and
 * OnLoaded records the loaded pose and runs the callback that places it. Pose setters write target
 * values and set a dirty flag; Update copies the targets to the transform. A model runs one load
 * at a time with at most one request waiting behind it. The container owns the models while
 * transfers hold weak handles, so a model may go while a load or a screen still refers to it.
 */
#include "hall/arsenal/WeaponModel.h"

#include <algorithm>
#include <utility>

#include "app/events/EventNames.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "ui/UIModel.h"

namespace kestrow::hall {
namespace {

void DestroyChildrenOf(engine::Transform& root, const engine::GameObject* keep = nullptr) {
    // Runs from the last child down because DestroyImmediate removes a child at once and shifts
    // those after it. With three children and the middle one kept, it destroys 2, passes over 1
    // and destroys 0. A null keep matches no child, so the root is emptied.
    for (int i = root.childCount() - 1; i >= 0; --i) {
        engine::GameObject& child = root.GetChild(i).gameObject();
        if (&child != keep) {
            engine::Object::DestroyImmediate(&child);
        }
    }
}

}  // namespace

// ---- WeaponModel ----

engine::Transform* WeaponModel::weaponRootTrans() const {
    ui::Exhibition* showcase = m_owner->showcase();
    return showcase != nullptr ? showcase->weaponRootTrans.Get() : nullptr;
}

void WeaponModel::Show(std::int32_t gunID, std::int32_t promote, std::function<void()> callback) {
    if (m_isDestoried) {
        return;
    }
    // A load in progress is not cancelled. The new request overwrites one already waiting, whose
    // callback then never runs, and OnLoaded picks up the survivor.
    if (m_isResLoading) {
        m_waiting = Request{gunID, promote, std::move(callback)};
        return;
    }
    m_completedCallback = std::move(callback);
    m_tableGunModel = config::TableGunModel::Get(
        [&](const config::TableGunModel& row) { return row.gunID == gunID && row.promote == promote; });
    // Without a row the function returns before the stage is touched, so a gun already shown stays
    // there.
    if (!m_tableGunModel) {
        arsenal::Report("No gun model row for gun {0} promote {1}", gunID, promote);
        return;
    }
    SetStandaloneWeaponModel(m_tableGunModel->modelPath);
}

void WeaponModel::SetStandaloneWeaponModel(const std::string& path) {
    // Compared before anything is destroyed, so asking for the model already on the stage does not
    // tear it down and load it again.
    if (path == m_currentWeaponModelPath) {
        return;
    }
    // Both are checked before the path is stored. A request that fails here leaves the old path,
    // so a later try for the same gun is not mistaken for one already loaded.
    engine::Transform* root = weaponRootTrans();
    ui::IShowcaseAssets* assets = m_owner->assets();
    if (root == nullptr || assets == nullptr) {
        arsenal::Report("Weapon Model has no showcase to load into : {0}", path);
        return;
    }
    DestroyChildrenOf(*root);
    // The flag and path are set before LoadModel because its callback may run inside the call. Set
    // afterwards, the flag would stay true once OnLoaded had cleared it, and later requests would
    // wait for a load that had already ended.
    m_isResLoading = true;
    m_currentWeaponModelPath = path;
    assets->LoadModel(path, *root, [self = m_self](engine::GameObject* instance) {
        if (auto model = self.lock()) {
            model->OnLoaded(instance);
        } else if (instance != nullptr) {
            // Its model went while it loaded: nothing of it stays on the stage.
            engine::Object::DestroyImmediate(instance);
        }
    });
}

void WeaponModel::OnLoaded(engine::GameObject* instance) {
    m_isResLoading = false;
    // Reached when the model was destroyed but something still holds a shared pointer to it, so
    // the lock in the load callback succeeded.
    if (m_isDestoried) {
        if (instance != nullptr) {
            engine::Object::DestroyImmediate(instance);
        }
        return;
    }
    if (instance == nullptr) {
        arsenal::Report("Weapon Model doesn't exist at path : {0}", m_currentWeaponModelPath);
        // Forgotten, so that asking for the same gun again loads it again.
        m_currentWeaponModelPath.clear();
        RunWaiting();
        return;
    }
    if (m_waiting) {
        // A later request supersedes this load: its model never shows.
        engine::Object::DestroyImmediate(instance);
        // Clearing the path matters when the waiting request names the same model. Load A, ask for
        // B, then ask for A: this instance of A is gone, and a path still set to A would make the
        // new request return early with an empty stage.
        m_currentWeaponModelPath.clear();
        RunWaiting();
        return;
    }
    engine::Transform* root = weaponRootTrans();
    if (root == nullptr) {
        engine::Object::DestroyImmediate(instance);
        m_currentWeaponModelPath.clear();
        return;
    }
    // The loader was given the root, so the instance may already be among its children and has to
    // be spared here.
    DestroyChildrenOf(*root, instance);
    engine::Transform& trans = instance->transform();
    if (trans.parent() != root) {
        // The local pose is read before the parent changes and written back after, so the model
        // sits under the root with the pose it was loaded with.
        const engine::Vector3 pos = trans.localPosition();
        const engine::Quaternion rot = trans.localRotation();
        const engine::Vector3 scale = trans.localScale();
        trans.SetParent(root, false);
        trans.SetLocalPositionAndRotation(pos, rot);
        trans.SetLocalScale(scale);
    }
    // The handles and the target pose must be set before the callback runs.
    // UIWeaponTransfer::UpdatePosAndRot returns early without weaponTrans, and a placement made
    // earlier would be overwritten by the origin pose below.
    weaponTrans = &trans;
    rotateTrans = &trans;
    m_modelOriginRot = trans.localRotation();
    m_modelOriginPos = trans.localPosition();
    m_modelTargetRot = m_modelOriginRot;
    m_modelTargetPos = m_modelOriginPos;
    m_isDirty = true;
    if (m_completedCallback) {
        // Called through a copy because the callback may call Show, which assigns
        // m_completedCallback while it would still be running.
        std::function<void()> done = m_completedCallback;
        done();
    }
    // Starts from the weapon root and comes after parenting, so the new instance is already below
    // it.
    app::SceneObjectHelper::ChangeLayer(&root->gameObject(), kWeaponLayer, {}, true);
    if (auto* facade = m_owner->context().registryOrNull()) {
        facade->SendEvent(app::event::names::AvatarExhibition::STANDALONE_WEAPON_CHANGED);
    }
}

void WeaponModel::RunWaiting() {
    if (!m_waiting) {
        return;
    }
    // The request is taken out and the slot reset before Show. If that load finished inside the
    // call with the slot still filled, OnLoaded would discard the new model as superseded. Callers
    // have cleared m_isResLoading by now, otherwise Show would only queue the request again.
    Request next = std::move(*m_waiting);
    m_waiting.reset();
    Show(next.gunID, next.promote, std::move(next.callback));
}

// The two flags are unnamed and have no effect: the pose reaches the transform at the next Update,
// and the origin used by the reset methods stays as loaded.
void WeaponModel::SetModelPosAndRot(engine::Vector3 pos, engine::Vector3 rotEuler, bool, bool) {
    m_modelTargetPos = pos;
    m_modelTargetRot = engine::Quaternion::Euler(rotEuler);
    m_isDirty = true;
}

void WeaponModel::SetModelPos(engine::Vector3 pos, bool) {
    m_modelTargetPos = pos;
    m_isDirty = true;
}

void WeaponModel::SetModelRot(engine::Vector3 euler, bool) {
    m_modelTargetRot = engine::Quaternion::Euler(euler);
    m_isDirty = true;
}

void WeaponModel::RotateModel(float angle) {
    // Multiplying on the left turns about the parent's up axis. On the right, a tilted model would
    // turn about its own tilted axis.
    m_modelTargetRot = engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * m_modelTargetRot;
    m_isDirty = true;
}

void WeaponModel::ResetModelRot() {
    // The origin is the rotation OnLoaded captured, or identity before a first load.
    m_modelTargetRot = m_modelOriginRot;
    m_isDirty = true;
}

void WeaponModel::ResetModelPos() {
    m_modelTargetPos = m_modelOriginPos;
    m_isDirty = true;
}

void WeaponModel::ResetPosAndRot() {
    ResetModelRot();
    ResetModelPos();
}

void WeaponModel::Update() {
    engine::Transform* trans = rotateTrans.Get();
    // Without a transform the flag stays set, but a pose asked for before the load ends is lost
    // all the same, since OnLoaded replaces both targets with the loaded pose.
    if (!m_isDirty || trans == nullptr) {
        return;
    }
    trans->SetLocalPositionAndRotation(m_modelTargetPos, m_modelTargetRot);
    m_isDirty = false;
}

void WeaponModel::Destroy() {
    // Set first so that later Show calls return at once and a load still under way discards its
    // instance.
    m_isDestoried = true;
    m_waiting.reset();
    if (engine::Transform* trans = weaponTrans.Get()) {
        engine::Object::DestroyImmediate(&trans->gameObject());
    }
}

// ---- WeaponContainer ----

WeaponModel& WeaponContainer::NewWeapon() {
    auto model = std::make_shared<WeaponModel>(*this);
    // The model cannot make a weak pointer to itself while it is being constructed, so the
    // container fills it in here. Without it the load callback could not lock the model and would
    // destroy whatever it loaded.
    model->m_self = model;
    m_weapons.push_back(model);
    return *model;
}

void WeaponContainer::DestroyAvatar(WeaponModel* avatar) {
    if (avatar == nullptr) {
        return;
    }
    const auto it = std::find_if(m_weapons.begin(), m_weapons.end(),
                                 [avatar](const auto& model) { return model.get() == avatar; });
    if (it == m_weapons.end()) {
        return;
    }
    // This copy keeps the model alive after the erase, which drops the container's own reference.
    // Erasing first also means count() no longer includes it while Destroy runs.
    const std::shared_ptr<WeaponModel> gone = *it;
    m_weapons.erase(it);
    gone->Destroy();
}

void WeaponContainer::Update() {
    for (const auto& model : m_weapons) {
        model->Update();
    }
}

framework::Context WeaponContainer::context() const {
    return framework::ContextOf(*this);
}

ui::Exhibition* WeaponContainer::showcase() const {
    return context().get<ui::Exhibition>();
}

void WeaponContainer::OnDestroy() {
    for (const auto& model : m_weapons) {
        // Destroy removes the scene objects; the clear that follows releases the models, so the
        // transfers' weak handles read empty.
        model->Destroy();
    }
    m_weapons.clear();
    SingletonBehaviour::OnDestroy();
}

// ---- UIWeaponTransfer ----

WeaponContainer* UIWeaponTransfer::Container() const {
    return framework::ContextOf(*this).get<WeaponContainer>();
}

void UIWeaponTransfer::Show(std::int32_t gunID, std::int32_t gunPromote) {
    WeaponContainer* container = Container();
    if (container == nullptr) {
        arsenal::Report("No weapon container to show gun {0}", gunID);
        return;
    }
    // Tested before NewWeapon raises the count, so the stage is switched to weapons for the first
    // model and left alone for later ones.
    if (container->count() == 0) {
        if (ui::Exhibition* showcase = container->showcase()) {
            showcase->SetForWeapon();
        }
    }
    // A transfer reuses its model for later guns, so changing gun replaces the content of one
    // model instead of adding another.
    WeaponModel* model = weapon();
    if (model == nullptr) {
        WeaponModel& made = container->NewWeapon();
        m_weapon = made.handle();
        model = &made;
    }
    // Holds a handle, not a bare pointer, because this component may be destroyed before the load
    // ends.
    model->Show(gunID, gunPromote, [self = engine::Handle<UIWeaponTransfer>(this)] {
        if (UIWeaponTransfer* transfer = self.Get()) {
            transfer->OnComplete();
        }
    });
}

void UIWeaponTransfer::Hide() {
    WeaponContainer* container = Container();
    WeaponModel* model = weapon();
    m_weapon.reset();
    if (container == nullptr) {
        return;
    }
    container->DestroyAvatar(model);
    // The pointer is only compared here, as the model may be gone. A second Hide, such as
    // OnDestroy after OnDisable, finds no model and so leaves the stage alone. Models of other
    // transfers keep the count above zero and the stage visible.
    if (model != nullptr && container->count() == 0) {
        if (ui::Exhibition* showcase = container->showcase()) {
            showcase->SetHideAll();
        }
    }
}

void UIWeaponTransfer::OnComplete() {
    // No real height equals -1, so if the placement below returns early, LateUpdate sees a
    // difference and tries again.
    m_lastHeight = -1.0f;
    UpdatePosAndRot();
    if (onCompleteCallback) {
        onCompleteCallback();
    }
}

float UIWeaponTransfer::CurrentRatio() const {
    const ui::Exhibition* showcase = framework::ContextOf(*this).get<ui::Exhibition>();
    const engine::Camera* camera = showcase != nullptr ? showcase->weaponCamera.Get() : nullptr;
    if (camera == nullptr) {
        return 1.0f;
    }
    engine::Vector3 point = camera->WorldToScreenPoint({0, 1, 1});
    // The projected point is in pixels of the render texture, so it is scaled to the screen first:
    // with a texture 1440 high and a screen 1080 high, y = 400 becomes 300. The casts matter, as
    // integer division would give 0.
    if (const auto& texture = camera->targetTexture; texture && texture->height > 0) {
        point = point * (static_cast<float>(engine::Screen::height()) / static_cast<float>(texture->height));
    }
    return app::UIScreenSpace::FormatToVirtual(point.y);
}

void UIWeaponTransfer::UpdatePosAndRot() {
    WeaponModel* model = weapon();
    engine::ui::RectTransform* rect = m_rectTrans.Get();
    if (model == nullptr || rect == nullptr || model->weaponTrans.Get() == nullptr) {
        return;
    }
    m_modelTransferRatio = CurrentRatio();
    // Measured from the centre of the virtual screen, so a rectangle in the middle gives (0, 0).
    const engine::Vector2 p =
        app::UIScreenSpace::GetUIPosition(transform()) - app::UIConfig::virtualScreenCenter();
    const float height = rect->rect().height;
    // The avatar stage's rule: the same depth, offset and turn for a rectangle of that place.
    const ui::UIAvatarTransfer::Placement placement =
        ui::UIAvatarTransfer::Place(p, height, m_modelTransferRatio);
    model->SetModelPosAndRot(placement.position, engine::Vector3(0, placement.turn, 0), false, false);
    // These three values are what LateUpdate compares against, so they must be the ones this
    // placement used.
    m_lastPos = p;
    m_lastHeight = height;
    m_lastRatio = m_modelTransferRatio;
}

void UIWeaponTransfer::LateUpdate() {
    WeaponModel* model = weapon();
    engine::ui::RectTransform* rect = m_rectTrans.Get();
    if (model == nullptr || rect == nullptr || model->weaponTrans.Get() == nullptr) {
        return;
    }
    const engine::Vector2 p =
        app::UIScreenSpace::GetUIPosition(transform()) - app::UIConfig::virtualScreenCenter();
    // Exact comparison works because unchanged inputs give the same floats again. The ratio, which
    // needs a camera projection, is computed last and skipped when the place or height already
    // differs.
    if (p != m_lastPos || rect->rect().height != m_lastHeight || CurrentRatio() != m_lastRatio) {
        UpdatePosAndRot();
        // The container posed its models earlier this frame: the move shows now, not a frame late.
        model->Update();
    }
}

void UIWeaponTransfer::OnEnable() {
    // Until this runs the handle is empty and placement is skipped.
    m_rectTrans = GetComponent<engine::ui::RectTransform>();
}

void UIWeaponTransfer::OnDisable() {
    // Disabling drops the model, and OnEnable does not bring it back: Show has to be called again.
    Hide();
}

void UIWeaponTransfer::OnDestroy() {
    Hide();
}

// ---- WeaponPosConfig ----

engine::Vector3 WeaponPosConfig::GetPos(int index) const {
    // The order must match the array in GetRot, since callers use one index for both. Index 2
    // gives posPart2, while -1 or 4 gives posCenter.
    const engine::Vector3 poses[] = {posCenter, posPart1, posPart2, posPart3};
    return index >= 0 && index < 4 ? poses[index] : posCenter;
}

engine::Vector3 WeaponPosConfig::GetRot(int index) const {
    const engine::Vector3 rots[] = {rotCenter, rotPart1, rotPart2, rotPart3};
    return index >= 0 && index < 4 ? rots[index] : rotCenter;
}

}  // namespace kestrow::hall
