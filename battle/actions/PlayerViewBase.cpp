/*
 * Joins one player's model controller and animation controller behind a single set of calls.
 * SetPlayerModel wires both to a model and puts a receiver beside its animator; requests then go
 * to the animation, the weapon in the current slot, or both, many of them only while the model is
 * shown. LateUpdate runs once the controllers are wired, updating the model, then the animation,
 * then the aim pose. The animator's IK pass takes its own path, from the receiver through the
 * owner back to LeftHandIK. The current slot and the death push state are shared between these
 * paths.
 */
#include "battle/actions/PlayerViewBase.h"

#include <algorithm>
#include <utility>

#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleGunData.h"
#include "engine/Time.h"

namespace kestrow::battle {

namespace {

using data::KillType;
using engine::Vector3;

constexpr float kViewLeftHandCurveFree = 0.01f;  // above it the clip moves the left hand itself
constexpr float kViewShieldHeld = 0.5f;
// Pitch in degrees that gives an aim pose value of 1.
constexpr float kViewAimPoseFullAngle = 45.0f;
constexpr int kViewFlyingKillFront = 3;
constexpr int kViewFlyingKillBack = 4;
constexpr int kViewDefaultDeath = 2;

struct ViewDeathVariant {
    KillType kill;
    int randomDie;
};
// Kinds of kill without a row fall back to kViewDefaultDeath in RandomDieOf. Variants 3 and 4 must
// stay equal to the two flying constants above, since PlayDie picks the push speed by them.
constexpr ViewDeathVariant kViewDeathVariants[] = {
    {KillType::HeadShot, 5},    {KillType::Explode, 2},      {KillType::BloodLost, 2},
    {KillType::Hunt, 6},        {KillType::FrontKillFly, 3}, {KillType::BackKillFly, 4},
    {KillType::Level1DeadA, 0}, {KillType::Level1DeadB, 1},
};

// The model's side of the animator's IK pass: hands each layer's pass to the view while it lives.
class PlayerViewIKReceiver final : public engine::Cloneable<PlayerViewIKReceiver>,
                                   public engine::animation::IAnimatorIKReceiver {
public:
    PlayerViewIKReceiver() = default;

    void Bind(PlayerViewBase& view, framework::LifetimeWatch watch) {
        m_view = &view;
        m_watch = std::move(watch);
    }
    void OnAnimatorIK(int layerIndex) override {
        // The receiver sits on the model's object and can outlive the view, so the raw pointer is
        // used only while the watch on the view's lifetime token holds.
        if (m_view != nullptr && !m_watch.Expired()) {
            m_view->PassAnimationIKToOwner(layerIndex);
        }
    }

private:
    PlayerViewBase* m_view{nullptr};
    framework::LifetimeWatch m_watch;
};

}  // namespace

PlayerViewBase::PlayerViewBase(IPlayerViewOwner& owner, engine::GameObject& player,
                               std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller,
                               bool isMain, bool isFemale, int professionType, int professionModeID,
                               PlayerViewServices services)
    : m_owner(&owner), m_services(std::move(services)) {
    // Both controllers must exist before SetPlayerModel, which calls them without a null test. The
    // services are read from the member because the parameter has already been moved from. A
    // refused model does not stop construction; the reason is kept for modelRefusal().
    m_playerAnimationController = std::make_unique<PlayerAnimationController>(*this, m_services.animation);
    m_modelController = std::make_unique<PlayerModelController>(m_services.weapons);
    SetPlayerModel(player, std::move(controller), isMain, professionType, isFemale, professionModeID);
}

PlayerViewBase::~PlayerViewBase() = default;

std::string PlayerViewBase::SetPlayerModel(
    engine::GameObject& player,
    std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller, bool main, int profession,
    bool female, int professionModeID) {
    isMain = main;
    professionType = profession;
    isFemale = female;
    m_handleIK = true;
    m_professionModeID = professionModeID;
    // The old model is let go before the controller is set up on the new one, as the same
    // controller object serves every model this view is given.
    m_modelController->Destroy();
    m_modelController->Init(*this, player);
    auto* animator = player.GetComponentInChildren<engine::animation::Animator>(true);
    m_playerAnimationController->Init(*this, animator, std::move(controller));
    if (animator != nullptr) {
        // An existing receiver is bound again rather than joined by a second one, which would run
        // the IK pass twice for a model that is handed over again.
        auto* receiver = animator->gameObject().GetComponent<PlayerViewIKReceiver>();
        if (receiver == nullptr) {
            receiver = &animator->gameObject().AddComponent<PlayerViewIKReceiver>();
        }
        receiver->Bind(*this, m_lifetime.Watch());
    }
    m_modelRefusal = m_modelController->InitPlayerModelInfo(player, isMain);
    // A refused model gets no profession animation; the caller receives the reason instead.
    if (m_modelRefusal.empty()) {
        m_playerAnimationController->ChangeModelAnimation(professionModeID);
    }
    return m_modelRefusal;
}

void PlayerViewBase::Destroy() {
    m_modelController->Destroy();
    m_playerAnimationController->Destroy();
}

void PlayerViewBase::Reset() {
    m_modelController->Reset();
    m_playerAnimationController->Reset();
}

void PlayerViewBase::Show(bool show) {
    isShow = show;
    m_modelController->Show(show);
}

void PlayerViewBase::SetCastShadow(bool cast) {
    if (cast != castShadow) {
        m_modelController->SetCastShadow(cast);
        castShadow = cast;
    }
}

void PlayerViewBase::TakeOutWeapon(int slot, bool takeOut) {
    m_modelController->TakeOutWeapon(slot, takeOut);
    // The current slot moves only when a weapon is taken out and the slot has a display. Putting
    // one away leaves the slot as it was, so reload, fire and the left hand grip still refer to
    // it.
    if (takeOut && m_modelController->GetWeaponDisplay(slot) != nullptr) {
        m_currentShowSlot = slot;
    }
}

void PlayerViewBase::ShowSecondWeapon(bool show) {
    const auto& weapons = m_modelController->weapons();
    for (int slot = 0; slot < c_weaponSlotCount; ++slot) {
        WeaponDisplayBase* weapon = weapons[static_cast<std::size_t>(slot)].get();
        // Items and the weapon in the current slot keep their visibility; only the other guns are
        // switched.
        if (weapon == nullptr || weapon->IsItem() || slot == m_currentShowSlot) {
            continue;
        }
        if (show) {
            weapon->ShowRender();
        } else {
            weapon->HideRender();
        }
    }
}

Vector3 PlayerViewBase::GetPelvisPosition() const {
    const engine::Transform* pelvis = m_modelController->pelvisTransform();
    return pelvis != nullptr ? pelvis->position() : Vector3::zero();
}

void PlayerViewBase::SetAimMode(bool aimMode) {
    // While the model is hidden the stored flag stays as it was too, and UseAimPose then reads
    // that flag instead of the animator.
    if (isShow) {
        m_playerAnimationController->SetAimMode(aimMode);
        isAimMode = aimMode;
    }
}

void PlayerViewBase::SetZoomIn(bool zoomIn) {
    if (isShow) {
        m_playerAnimationController->SetZoomIn(zoomIn);
    }
}

void PlayerViewBase::SetMoveDir(float x, float z, float speed) {
    if (isShow) {
        m_playerAnimationController->SetMoveDir(x, z, speed);
    }
}

void PlayerViewBase::SetMoveDirImmediately(float x, float z, float speed) {
    if (isShow) {
        m_playerAnimationController->SetMoveDirImmediately(x, z, speed);
    }
}

void PlayerViewBase::SetStopMoveDir(float x, float z, bool isStopMoving) {
    if (isShow) {
        m_playerAnimationController->SetStopMoveDir(x, z, isStopMoving);
    }
}

void PlayerViewBase::SetAimPose(float x, float y) {
    if (isShow) {
        m_playerAnimationController->SetAimPose(x, y);
    }
}

void PlayerViewBase::PlayJump(float playTime) {
    if (isShow) {
        m_playerAnimationController->PlayJump(playTime);
    }
}

void PlayerViewBase::PlayNeardeath(float playTime) {
    if (isShow) {
        m_playerAnimationController->PlayNeardeath(playTime);
    }
}

void PlayerViewBase::PlayNeardeathForce() {
    if (isShow) {
        m_playerAnimationController->PlayNeardeathForce();
    }
}

void PlayerViewBase::PlayNeardeathNullForce() {
    if (isShow) {
        m_playerAnimationController->PlayNeardeathNullForce();
    }
}

void PlayerViewBase::PlayNeardeathStandUp() {
    if (isShow) {
        m_playerAnimationController->PlayNeardeathStandUp();
    }
}

void PlayerViewBase::PlaySaving(float playTime) {
    if (isShow) {
        m_playerAnimationController->PlaySaving(playTime);
    }
}

void PlayerViewBase::PlayExecute(float playTime) {
    if (isShow) {
        m_playerAnimationController->PlayExecute(playTime);
    }
}

void PlayerViewBase::PlayChangeGun(float playTime) {
    if (isShow) {
        m_playerAnimationController->PlayChangeGun(playTime);
    }
}

void PlayerViewBase::PlayReload(float playTime) {
    if (isShow) {
        m_playerAnimationController->PlayReload(playTime);
    }
    // The weapon's own reload runs even while the player model is hidden.
    if (WeaponDisplayBase* weapon = GetWeaponDisplay(m_currentShowSlot)) {
        weapon->PlayReload(playTime);
    }
}

void PlayerViewBase::PlayChambering(float playTime) {
    m_playerAnimationController->PlayChambering(playTime);
    if (WeaponDisplayBase* weapon = GetWeaponDisplay(m_currentShowSlot)) {
        weapon->PlayChambering(playTime);
    }
}

void PlayerViewBase::PlayStepReloadBegin(float playTime) {
    m_playerAnimationController->PlayStepReloadBegin(playTime);
    // With a shield raised above half, the weapon plays its shield reload as well; -1 asks for the
    // clip's own length, whatever play time the player's animation was given.
    if (m_playerAnimationController->GetHoldShieldValue() > kViewShieldHeld) {
        if (WeaponDisplayBase* weapon = GetWeaponDisplay(m_currentShowSlot)) {
            weapon->PlayReloadWithShield(-1);
        }
    }
}

void PlayerViewBase::PlayFire(float playTime) {
    WeaponDisplayBase* weapon = GetWeaponDisplay(m_currentShowSlot);
    if (weapon == nullptr) {
        return;
    }
    // A weapon without a gun row or a gun data row, such as an item whose ID is not in the gun
    // table, plays no fire animation. The gun type then chooses between the rocket and the
    // ordinary one.
    auto gun = config::TableGun::Get(weapon->WeaponID());
    auto gunData = gun ? config::TableGunData::Get(gun->id) : nullptr;
    if (!gunData) {
        return;
    }
    if (gunData->gunTypeID == static_cast<int>(data::battle::EWeaponType::RPG)) {
        m_playerAnimationController->PlayFireRocket(playTime);
    } else {
        m_playerAnimationController->PlayFire(playTime);
    }
}

int PlayerViewBase::RandomDieOf(KillType killWay) {
    for (const ViewDeathVariant& variant : kViewDeathVariants) {
        if (variant.kill == killWay) {
            return variant.randomDie;
        }
    }
    return kViewDefaultDeath;
}

// Serves both ways: with bDie false it ends the push and revives the model. A front flying kill
// maps to variant 3 and pushes at 8.0, while a head shot maps to 5 and pushes at 2.5. The start
// time is scaled with nothing here; LateUpdate compares it with the same clock.
void PlayerViewBase::PlayDie(bool bDie, KillType killWay, float repulseRatio, bool isNearDeath) {
    const int randomDie = RandomDieOf(killWay);
    m_playerAnimationController->PlayDie(bDie, randomDie, repulseRatio, isNearDeath);
    if (bDie) {
        m_modelController->OnDie(m_currentShowSlot);
        m_startFly = true;
        m_startFlyTime = engine::Time::time();
        const bool flying = randomDie == kViewFlyingKillFront || randomDie == kViewFlyingKillBack;
        m_flySpeed = flying ? PUNCH_SPEED : PUNCH_SPEED_MIN;
    } else {
        m_startFly = false;
        m_modelController->OnRevive(m_currentShowSlot);
    }
}

void PlayerViewBase::LateUpdate() {
    m_modelController->Update();
    m_playerAnimationController->LateUpdate();
    // The aim pose is held off during the death push. The push is ended after this test, so
    // blending can resume in the next frame at the earliest.
    if (UseAimPose() && !m_startFly) {
        BlendPose();
    }
    if (m_startFly && engine::Time::time() - m_startFlyTime > FLY_TIME) {
        m_startFly = false;
    }
}

// A dead player gets no aim pose. For other players the aim mode alone decides; the local player
// also needs a gun in use outside the put-up state, unless the skill being cast calls for the pose
// by itself.
bool PlayerViewBase::UseAimPose() const {
    if (!m_owner->IsAlive()) {
        return false;
    }
    const bool aim = isShow ? m_playerAnimationController->GetAnimationIsAimMode() : isAimMode;
    if (!isMain) {
        return aim;
    }
    return m_owner->CastSkillNeedsAimPose() || (aim && m_owner->HoldsGunOutsidePutUp());
}

void PlayerViewBase::BlendPose() {
    const engine::Transform* model = m_modelController->playerTransfrom();
    if (model == nullptr) {
        return;
    }
    const Vector3 f = model->forward();
    const Vector3 r = model->right();
    // Turns the model's forward vector about its right axis by the aim angle, then measures the
    // angle between the two. The clamp keeps rounding from pushing the dot product above 1, where
    // Acos has no result, and treats anything past 90 degrees as 90.
    const Vector3 d = (engine::Quaternion::AngleAxis(m_owner->AimAngleForAnimation(), r) * f).normalized();
    const float x = engine::Mathf::Acos(std::clamp(Vector3::Dot(f, d), 0.0f, 1.0f)) * engine::Mathf::Rad2Deg /
                    kViewAimPoseFullAngle;
    // The weight rises twice as fast as the pose and stops at 1: 9 degrees gives x 0.2 and w 0.4,
    // while 30 degrees gives x 0.67 and w 1. Only w is capped, so x reaches 1.33 at 60 degrees.
    const float w = std::clamp(2 * x, 0.0f, 1.0f);
    // A positive aim angle makes the cross product point along the right axis, so both values are
    // sent negative: +30 degrees sends -0.67 and -1.
    const float sign = Vector3::Dot(Vector3::Cross(f, d), r) > 0 ? -1.0f : 1.0f;
    m_playerAnimationController->SetAimPoseX(sign * x);
    m_playerAnimationController->SetGrenadeWeight(sign * w);
}

void IPlayerViewOwner::OnAnimationIK(PlayerViewBase& view, int layer) {
    // An override holds the pass back by not making this call. It must go to OnAnimationIK, since
    // PassAnimationIKToOwner would lead straight back here without end.
    view.OnAnimationIK(layer);
}

void PlayerViewBase::OnAnimationIK(int /*layer*/) {
    LeftHandIK();
}

void PlayerViewBase::LeftHandIK() {
    engine::Transform* grip = nullptr;
    // The grip is looked up afresh in each pass, so a weapon change takes effect at the next one.
    // When handling is off or the clip moves the hand itself, the grip stays null but
    // m_leftHandGrab keeps its last value.
    if (m_handleIK && m_playerAnimationController->GetLeftHandIKCurve() <= kViewLeftHandCurveFree) {
        if (WeaponDisplayBase* weapon = GetWeaponDisplay(m_currentShowSlot)) {
            grip = isFemale ? weapon->leftIHandKForFemale() : weapon->leftHandIKForMale();
        }
        m_leftHandGrab = grip;
    }
    if (grip != nullptr) {
        m_playerAnimationController->SetLeftHandIKWeight(1, 1);
        m_playerAnimationController->SetLeftHandIKValue(grip->position(), grip->rotation());
    } else {
        // Zero weights have to be written, not skipped, or the hand would stay pinned with the
        // weights of an earlier pass.
        m_playerAnimationController->SetLeftHandIKWeight(0, 0);
    }
}

}  // namespace kestrow::battle
