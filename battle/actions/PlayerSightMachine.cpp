/*
 * Runs the local player's aiming view: a state machine moves between normal and sighted modes, and
 * a camera follows along. Requests to enter or leave the sight are kept as two flags, which
 * CheckEnterState uses up when it grants a mode; ChangeState then does the switch.
 * PlayerLateUpdate drives a frame: aim point, cooldowns, current state, field of view, camera, and
 * last the player's own sight rotation. Two nested adapters answer the camera's questions about
 * the player and the battle world by looking them up at call time. Init builds the cameras and the
 * state factory, and many methods do nothing until it has run.
 */
#include "battle/actions/PlayerSightMachine.h"

#include <string>
#include <string_view>
#include <utility>

#include "battle/actions/ActionGun.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/DisplayRig.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerMoves.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleSelection.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

namespace {

// Fade time without a gun or skill row to say, seconds.
constexpr float kDefaultFadeTime = 0.1f;

// The one reader of the configured base field of view here, so the starting value, the return from
// a rush and the fallback without a gun all agree.
float SightBaseFov() {
    return presentation::CameraConfigExt::baseFOV();
}

// Names are found by position, so the table has to keep the order of the enumerators. With the
// order shown, index 3 gives "SightMode".
std::string_view AimModeName(data::EAimMode mode) {
    static constexpr std::string_view kNames[] = {"None",        "NormalMode", "NormalFadeIn",    "SightMode",
                                                  "SightFadeIn", "Keep",       "NormalRecoverRot"};
    // The unsigned cast turns a negative value into a huge index, so the single bound check below
    // covers both ends and yields "unknown".
    const auto index = static_cast<std::size_t>(mode);
    return index < std::size(kNames) ? kNames[index] : std::string_view("unknown");
}

}  // namespace

// What the camera reads of the local player.
class PlayerSightMachine::CameraSubject final : public ICameraSubject {
public:
    // Keeps a reference to the machine and no player pointer. Each question fetches the player
    // again, so a player that goes away is answered with a neutral value (zero, false or none).
    explicit CameraSubject(const PlayerSightMachine& owner) : m_owner(owner) {}

    bool exists() const override { return m_owner.player() != nullptr; }
    float yaw() const override {
        const ILocalPlayer* p = m_owner.player();
        return p != nullptr ? p->battlePlayer().transform().eulerAngles().y : 0.0f;
    }
    // The rig's anchors, eased with the crouch; a player without a display keeps its head for both.
    engine::Vector3 HeadPosition(const engine::Transform& camera) const override {
        IDisplayRig* rig = Rig();
        return rig != nullptr ? rig->headPos(camera) : Head();
    }
    engine::Vector3 CenterHeadPosition(const engine::Transform& camera) const override {
        IDisplayRig* rig = Rig();
        return rig != nullptr ? rig->centerHeadPos(camera) : Head();
    }
    engine::Vector3 moveVelocity() const override {
        const ILocalPlayer* p = m_owner.player();
        return p != nullptr ? p->playerState().moveVelocity() : engine::Vector3::zero();
    }
    float maxMoveSpeed() const override {
        const ILocalPlayer* p = m_owner.player();
        return p != nullptr ? p->playerState().maxMoveSpeed() : 0.0f;
    }
    std::optional<engine::Vector3> weaponRecoil() const override {
        const ILocalPlayer* p = m_owner.player();
        // The cast gives null both when no weapon is in hand and when the weapon is of another
        // type; the camera then gets no recoil value, which is distinct from a recoil of zero.
        const auto* weapon =
            p != nullptr ? dynamic_cast<const LocalWeaponModel*>(p->guns().currentLocalWeapon()) : nullptr;
        return weapon != nullptr ? std::optional<engine::Vector3>(weapon->Recoil()) : std::nullopt;
    }
    bool hasWeaponData() const override { return m_owner.weaponData() != nullptr; }
    bool isUsingSkill() const override {
        return State([](const MainPlayerState& s) { return s.isUsingSkill(); });
    }
    bool isAimMode() const override { return m_owner.isAimMode(); }
    bool sniperInUse() const override { return action_gun::IsSpiner(m_owner.weaponData()); }
    bool shotgunInUse() const override { return action_gun::IsShotgun(m_owner.weaponData()); }
    bool reviveProtect() const override {
        return State(
            [](const MainPlayerState& s) { return s.playerState() == data::EPlayerState::reviveProtect; });
    }
    bool holdsOrCastsSkill() const override {
        return State([](const MainPlayerState& s) {
            const EActionState state = s.actionStateType();
            return state == EActionState::HoldSkill || state == EActionState::CastSkill;
        });
    }
    bool drawingOut() const override {
        return State([](const MainPlayerState& s) { return s.actionStateType() == EActionState::Drawout; });
    }
    void ShowModel(bool show) override {
        if (ILocalPlayer* p = m_owner.player(); p != nullptr && p->playerDisplayObject() != nullptr) {
            p->playerDisplayObject()->slots().ShowRenderers(show);
        }
    }
    // The camera clips (rest pose and shakes) play on the rig's camera bone.
    void CameraShake(engine::Quaternion& rotation, engine::Vector3& offset) const override {
        // Cleared first because GetCameraAnim takes the offset by reference and the path without a
        // rig never touches it; the caller's old offset would otherwise stay in effect.
        offset = engine::Vector3::zero();
        const IDisplayRig* rig = Rig();
        rotation = rig != nullptr ? rig->GetCameraAnim(offset) : engine::Quaternion::identity();
    }
    // The camera turns towards the lock while a gun is in hand and the assist is needed.
    std::optional<CameraAssist> assist() const override {
        const Assist* aid = m_owner.m_client.get<Assist>();
        if (aid == nullptr || m_owner.weaponData() == nullptr || !aid->isNeedAssist()) {
            return std::nullopt;
        }
        return CameraAssist{aid->lockTargetPoint(), aid->smoothRotateSpeed()};
    }

private:
    IDisplayRig* Rig() const {
        const auto* p = m_owner.player();
        IPlayerDisplayObject* display = p != nullptr ? p->playerDisplayObject() : nullptr;
        return display != nullptr ? &display->rig() : nullptr;
    }
    engine::Vector3 Head() const {
        const ILocalPlayer* p = m_owner.player();
        return p != nullptr ? p->GetHeadPosition() : engine::Vector3::zero();
    }
    // Reads one yes/no fact from the player's state. Without a player the reader is not called and
    // the answer is false, so the readers need no null check of their own.
    template <class F>
    bool State(F read) const {
        const ILocalPlayer* p = m_owner.player();
        return p != nullptr && read(p->playerState());
    }

    const PlayerSightMachine& m_owner;
};

// What the follow camera reads of the battle's world.
class PlayerSightMachine::FollowWorld final : public IFollowWorld {
public:
    explicit FollowWorld(const PlayerSightMachine& owner) : m_owner(owner) {}

    std::optional<FollowAnchors> Player(int playerID, const engine::Transform& /*camera*/) const override {
        const auto* entity = PlayerEntityOf(playerID);
        if (entity == nullptr) {
            return std::nullopt;
        }
        // The head serves as both of the last two anchors, since this path has no rig to tell them
        // apart; that is also why the camera argument goes unused.
        const engine::Vector3 head = entity->GetHeadPosition();
        return FollowAnchors{entity->transform().position(), head, head};
    }
    int mainPlayerID() const override {
        const ILocalPlayer* p = m_owner.player();
        return p != nullptr && p->playerData() != nullptr ? p->playerData()->id : 0;
    }
    bool EnsureDeathFollowNode(int playerID) override {
        // Makes repeated calls harmless: a node found under the player by name is kept, so a
        // second call adds no duplicate. The name searched for and the name given on creation must
        // stay the same constant.
        if (HasDeathFollowNode(playerID)) {
            return true;
        }
        auto* entity = PlayerEntityOf(playerID);
        if (entity == nullptr) {
            return false;
        }
        engine::GameObject& node = engine::GameObject::Create(PlayerCameraFollowCtrl::kDeathFollowName);
        node.transform().SetParent(&entity->transform(), false);
        return true;
    }
    bool HasDeathFollowNode(int playerID) const override {
        const auto* entity = PlayerEntityOf(playerID);
        return entity != nullptr &&
               entity->transform().Find(PlayerCameraFollowCtrl::kDeathFollowName) != nullptr;
    }
    // The local player plays the recorded seconds with its copy standing in for it.
    void BeginDeathReplay(std::optional<int> killerID) override {
        if (ILocalPlayer* p = m_owner.player()) {
            p->BeginDeathReplay(killerID);
        }
    }
    std::optional<engine::Vector3> SummonedPosition(int uuid) const override {
        const BattleSceneProxy* world = m_owner.m_client.proxy<BattleSceneProxy>();
        const BattleEntity* entity = world != nullptr ? world->GetEntity(uuid) : nullptr;
        return entity != nullptr ? std::optional<engine::Vector3>(entity->transform().position())
                                 : std::nullopt;
    }
    // The room rule of the battle being played places the camera over its winners.
    std::optional<std::pair<engine::Vector3, engine::Vector3>> WinTeamCamera() const override {
        const auto* selection = m_owner.m_client.get<data::BattleSelection>();
        const config::TableRoomRule* rule = selection != nullptr ? selection->tableRoomRule().get() : nullptr;
        if (rule == nullptr) {
            return std::nullopt;
        }
        const config::Vector3& at = rule->battleResultCameraPosition;
        const config::Vector3& angles = rule->battleResultCameraDirection;
        return std::pair{engine::Vector3{at.x, at.y, at.z}, engine::Vector3{angles.x, angles.y, angles.z}};
    }

private:
    // Null when there is no battle scene or when the entity does not count as a battle player, so
    // callers have one check to make.
    IBattlePlayer* PlayerEntityOf(int playerID) const {
        const BattleSceneProxy* world = m_owner.m_client.proxy<BattleSceneProxy>();
        return world != nullptr ? AsBattlePlayer(world->GetPlayer(playerID)) : nullptr;
    }

    const PlayerSightMachine& m_owner;
};

PlayerSightMachine::PlayerSightMachine(engine::Transform& root, framework::Context client)
    : PlayerSightBehaviour(&root), m_client(std::move(client)) {}

// Defaulted here, where the nested adapter types are complete and their destructors can be seen.
PlayerSightMachine::~PlayerSightMachine() = default;

// Looks the component up on the root's game object at each call, so nothing is cached that could
// go stale. Null when the root is gone or carries no local player; callers must check.
ILocalPlayer* PlayerSightMachine::player() const {
    const engine::Transform* root = transform();
    return root != nullptr ? root->gameObject().GetComponent<ILocalPlayer>() : nullptr;
}

void PlayerSightMachine::Init() {
    // The order matters: the camera controller takes a reference to the subject, and the follow
    // camera further down takes references to the controller and the world adapter, so those must
    // exist first.
    m_subject = std::make_unique<CameraSubject>(*this);
    m_followWorld = std::make_unique<FollowWorld>(*this);
    m_cameraCtrl = std::make_unique<CameraController>(*m_subject);
    m_cameraCtrl->Init();
    // The effect pools cull by this camera's frustum: without it every world effect is culled.
    if (auto* world = m_client.proxy<BattleSceneProxy>()) {
        world->SetCameraFrustum(m_cameraCtrl->sharedFrustumPlanes());
    }
    m_sightData = SightData{};
    m_sightData.aimModeFov = SightBaseFov();
    m_cameraFollowCtrl = std::make_unique<PlayerCameraFollowCtrl>(*m_cameraCtrl, *m_followWorld);
    m_sightStateFactory = std::make_unique<PlayerSightStateFactory>(*this);
    ILocalPlayer* p = player();
    // The flag keeps a second Init from subscribing again, which would run the handlers twice per
    // event. It is set only after the rush events below are registered too, and stays false if
    // there was no player, so a later Init can still subscribe.
    if (p != nullptr && !m_registered) {
        p->battlePlayer().RegisterEntityEventT<framework::Body>(
            PlayerInternal::REVIVE, framework::Callback<const framework::Body&>(
                                        [this](const framework::Body& body) { OnRevive(body); }));
    }
    // Needs the factory and fresh sight data from above. The mode is set directly and does not
    // pass through ChangeState, as there is no earlier state to leave here.
    SetState(m_sightStateFactory->CreateState(data::EAimMode::NormalMode));
    if (p != nullptr && !m_registered) {
        p->battlePlayer().RegisterEntityEvent(MessageDefine::enterRushState,
                                              framework::Callback<>([this] { OnEnterRush(); }));
        p->battlePlayer().RegisterEntityEvent(MessageDefine::existRushState,
                                              framework::Callback<>([this] { OnExistRush(); }));
        m_registered = true;
    }
}

void PlayerSightMachine::OnRevive(const framework::Body& /*body*/) {
    if (m_cameraCtrl) {
        m_cameraCtrl->PlayerRebornHandler();
    }
}

void PlayerSightMachine::OnEnterRush() {
    // The target is worked out once, from the mode and gun at the moment the rush starts; the lerp
    // does not follow a later change of either.
    LerptoFov(GetAimModeFOV(), presentation::CameraConfigExt::lerpToRushFovDuration());
}

void PlayerSightMachine::OnExistRush() {
    LerptoFov(SightBaseFov(), presentation::CameraConfigExt::lerpToBaseFovDefaultDuration());
}

void PlayerSightMachine::Reset() {
    // No factory means Init has not run, so there is nothing to reset.
    if (!m_sightStateFactory) {
        return;
    }
    m_useLocledPlayer = true;
    // Goes back to normal mode by SetState, without the Exist call that ChangeState makes on the
    // state being left.
    SetState(m_sightStateFactory->CreateState(data::EAimMode::NormalMode));
    m_sightData.aimModeFov = SightBaseFov();
    m_sightData.normalInLerp = 0;
    m_sightData.sightInLerp = 0;
    if (m_cameraCtrl) {
        m_cameraCtrl->PlayerRebornHandler();
    }
    // Requests left from before the reset are dropped, otherwise the first check after it could
    // start a sight change nobody asked for.
    m_tryEnterSight = false;
    m_tryExistSight = false;
}

void PlayerSightMachine::PlayerLateUpdate() {
    ILocalPlayer* p = player();
    if (m_cameraCtrl == nullptr || p == nullptr) {
        return;
    }
    const data::PlayerData* own = p->playerData();
    const auto* info = m_client.proxy<BattleInfoProxy>();
    const bool ended = info != nullptr && info->isBattleEnd();
    // The follow camera takes over for a dead player, or once the battle has ended and the winners
    // are being shown; an ended battle in another follow mode keeps the normal path. A player
    // without data counts as alive. The early return also leaves the cooldowns and the sight state
    // frozen meanwhile.
    if ((own != nullptr && !own->isAlive()) ||
        (ended && m_cameraFollowCtrl->FollowMode() == CameraFollowMode::ShowWinTeam)) {
        m_cameraFollowCtrl->UpdateFollow();
        return;
    }
    const framework::GameFacade* registry = m_client.registryOrNull();
    // Without the aim object the whole frame is skipped, cooldowns and camera update included, not
    // just the aim point.
    if (registry == nullptr || Aim::In(*registry) == nullptr) {
        return;
    }
    // Set before the state and the camera run, so both work with this frame's aim point.
    m_cameraCtrl->SetCurrectFrameAimPos(GetAimPosition(ECustomLayerMask::CanHit));
    const float dt = m_client.frameTime().DeltaTime();
    // Clamped so that a long frame ends the wait at exactly zero: 0.05 left with a frame of 0.08
    // gives 0, not -0.03.
    m_sightInCoolDown = std::max(0.0f, m_sightInCoolDown - dt);
    m_sightOutCoolDown = std::max(0.0f, m_sightOutCoolDown - dt);
    if (m_currentState != nullptr) {
        m_currentState->Process();
    }
    // Read after Process, so a mode switch made there already counts in this frame's value. During
    // Process the field still holds what was stored earlier.
    m_sightData.aimModeFov = GetAimModeFOV();
    m_cameraCtrl->LateUpdateCamera();
    // Runs after the camera update, so the player's rotation can use the camera's new pose.
    if (LocalPlayerMoves* moves = p->moves()) {
        moves->SightRotate();
    }
    m_stateForDebug = currentAimMode();
}

// --- requests ---

void PlayerSightMachine::TryEnterSightMode() {
    // A request is ignored when the sight is already up or coming up. Otherwise it is only noted
    // here; CheckEnterState grants it later. Clearing the opposite flag means the latest request
    // wins and both flags are never set together by these two methods.
    const data::EAimMode mode = currentAimMode();
    if (mode == data::EAimMode::SightFadeIn || mode == data::EAimMode::SightMode) {
        return;
    }
    m_tryEnterSight = true;
    m_tryExistSight = false;
}

void PlayerSightMachine::TryExitSightMode() {
    // The mirror of entering: ignored while already normal or fading back to normal. A request
    // made during Keep or NormalRecoverRot is still noted.
    const data::EAimMode mode = currentAimMode();
    if (mode == data::EAimMode::NormalFadeIn || mode == data::EAimMode::NormalMode) {
        return;
    }
    m_tryExistSight = true;
    m_tryEnterSight = false;
}

void PlayerSightMachine::TryCancleChangeMode() {
    m_tryEnterSight = false;
    m_tryExistSight = false;
}

void PlayerSightMachine::SightRotate(float horizontalAngle, float verticalAngle) {
    if (m_cameraCtrl) {
        m_cameraCtrl->CameraRotate(horizontalAngle, verticalAngle);
    }
}

void PlayerSightMachine::BeHited(std::int32_t attackerID, data::EHitPart hitPart) {
    const ILocalPlayer* p = player();
    const BattleSceneProxy* world = m_client.proxy<BattleSceneProxy>();
    const auto* attacker = world != nullptr ? AsBattlePlayer(world->GetPlayer(attackerID)) : nullptr;
    // Only a head hit by another player who is in the scene gets past this point; the camp check
    // below then leaves out team mates. Hits on the body, by oneself or by an unknown attacker
    // leave the camera alone.
    if (m_cameraCtrl == nullptr || p == nullptr || attacker == nullptr || attacker == &p->battlePlayer() ||
        hitPart != data::EHitPart::Head) {
        return;
    }
    const data::PlayerData* own = p->playerData();
    const data::PlayerData* theirs = attacker->playerData();
    if (own != nullptr && theirs != nullptr && own->camp() != theirs->camp()) {
        m_cameraCtrl->OnBeHeadShot();
    }
}

void PlayerSightMachine::TraceFirePlayer(std::optional<std::int32_t> firePlayerID) {
    if (m_cameraFollowCtrl) {
        m_cameraFollowCtrl->TracePlayer(firePlayerID);
    }
}

void PlayerSightMachine::ClearTracePlayer() {
    if (m_cameraFollowCtrl) {
        m_cameraFollowCtrl->ClearTracePlayer();
    }
}

// --- queries ---

data::EAimMode PlayerSightMachine::currentAimMode() const {
    // None stands both for no state at all and for a state that is not a sight state.
    const auto* state = dynamic_cast<const PlayerSightStateBase*>(m_currentState);
    return state != nullptr ? state->state() : data::EAimMode::None;
}

data::EAimMode PlayerSightMachine::lastAimMode() const {
    const auto* state = dynamic_cast<const PlayerSightStateBase*>(lastState());
    return state != nullptr ? state->state() : data::EAimMode::None;
}

bool PlayerSightMachine::isAimMode() const {
    // Wider than SightMode alone: SightFadeIn, NormalFadeIn and Keep count as aiming too. The
    // choice between a gun's first and second set of times and FOV factors rests on this, so
    // fading back to normal still uses the aiming set.
    const data::EAimMode mode = currentAimMode();
    return mode != data::EAimMode::None && mode != data::EAimMode::NormalMode &&
           mode != data::EAimMode::NormalRecoverRot;
}

bool PlayerSightMachine::isNormalMode() const {
    return currentAimMode() == data::EAimMode::NormalMode;
}

const data::battle::GunData* PlayerSightMachine::weaponData() const {
    const ILocalPlayer* p = player();
    return p != nullptr ? p->guns().currentWeaponData() : nullptr;
}

float PlayerSightMachine::currentFov() const {
    const engine::Camera* camera = m_cameraCtrl ? m_cameraCtrl->mainCamera() : nullptr;
    return camera != nullptr ? camera->fieldOfView : SightBaseFov();
}

float PlayerSightMachine::GetAimModeFOV() const {
    const ILocalPlayer* p = player();
    // With no player or scene to judge by, the camera's present value is returned, so nothing
    // jumps.
    if (p == nullptr || m_client.proxy<BattleSceneProxy>() == nullptr) {
        return currentFov();
    }
    // Only HoldSkill takes its field of view from the skill's motion row. During CastSkill the
    // gun's factor below applies, although GetFovLerpTime uses the skill's time for both states.
    if (p->playerState().actionStateType() == EActionState::HoldSkill) {
        return SkillMotionFov().value_or(currentFov());
    }
    const data::battle::GunData* gun = weaponData();
    if (p->guns().currentLocalWeapon() == nullptr || gun == nullptr) {
        return SightBaseFov();
    }
    const data::battle::GunAttribute& values = gun->currentGunAttribute();
    return CameraController::AimFov(SightBaseFov(), isAimMode() ? values.aimFovFactor2 : values.aimFovFactor);
}

std::optional<engine::Ray> PlayerSightMachine::GetCameraRay() const {
    // The aim object's ray is preferred while this flag is set. If the registry or the aim object
    // is missing, control falls through to the ray along the camera's forward axis; with no camera
    // either, there is no ray.
    if (m_useLocledPlayer) {
        const framework::GameFacade* registry = m_client.registryOrNull();
        if (const Aim* aim = registry != nullptr ? Aim::In(*registry) : nullptr) {
            return aim->aimScreenPointToRay();
        }
    }
    const engine::Transform* camera = m_cameraCtrl ? m_cameraCtrl->cameraTransfrom() : nullptr;
    if (camera == nullptr) {
        return std::nullopt;
    }
    return engine::Ray(camera->position(), camera->forward());
}

engine::Vector3 PlayerSightMachine::GetAimPosition(int layerMask) const {
    const std::optional<engine::Ray> ray = GetCameraRay();
    // A zero vector here means that no ray could be made, not that something was hit at the
    // origin.
    if (!ray) {
        return engine::Vector3::zero();
    }
    engine::physics::RaycastHit hit;
    if (engine::physics::Physics::Raycast(*ray, hit, kAimRayLength, layerMask)) {
        return hit.point;
    }
    // A miss gives the far end of the ray, so aiming at open sky still yields a point in the right
    // direction.
    return ray->GetPoint(kAimRayLength);
}

float PlayerSightMachine::cameraCurrentDistance() const {
    return m_cameraCtrl ? m_cameraCtrl->currentDistance() : 0.0f;
}

void PlayerSightMachine::AnnounceMode(data::EAimMode mode) const {
    engine::LogInfo(std::string("Battle: sight mode ").append(AimModeName(mode)));
    if (framework::GameFacade* registry = m_client.registryOrNull()) {
        registry->SendEvent(MessageDefine::sightModeChanged, framework::Body(mode));
    }
}

void PlayerSightMachine::LerptoFov(float targetFov, float duration, engine::tween::Ease curve) {
    if (m_cameraCtrl) {
        m_cameraCtrl->LerpFov(targetFov, duration, curve);
    }
}

void PlayerSightMachine::CameraAdvance(float duration, float aimFov) {
    if (m_cameraCtrl) {
        m_cameraCtrl->ChangeToAim(duration, engine::tween::Ease::InQuint, aimFov);
    }
}

void PlayerSightMachine::CameraBackNormal(float duration) {
    if (m_cameraCtrl) {
        m_cameraCtrl->ChangeToNormal(duration, engine::tween::Ease::InQuint);
    }
}

float PlayerSightMachine::baseFov() {
    return SightBaseFov();
}

// --- transitions ---

bool PlayerSightMachine::CheckEnterState(data::EAimMode mode) {
    // Asking is not free of effects: the first two cases clear the request they report. A second
    // question about the same request gets false, so ask once and act on a true answer.
    switch (mode) {
        case data::EAimMode::SightFadeIn:
            return std::exchange(m_tryEnterSight, false);
        // An exit request leads to Keep first and not straight to normal; the fade back has its
        // own condition below.
        case data::EAimMode::Keep:
            return std::exchange(m_tryExistSight, false);
        case data::EAimMode::NormalFadeIn: {
            // The fade back can start only from Keep, after its process is finished and when no
            // skill holds it up. In any other current state the cast gives null and the answer is
            // false.
            const auto* keep = dynamic_cast<const PlayerSightKeepState*>(m_currentState);
            return keep != nullptr && keep->IsProcessFinished() && CanLeaveKeep();
        }
        case data::EAimMode::NormalMode:
        case data::EAimMode::SightMode:
        case data::EAimMode::NormalRecoverRot:
            return true;
        default:
            return false;
    }
}

void PlayerSightMachine::ChangeState(data::EAimMode mode) {
    // The next state is fetched before the current one is left, so a mode the factory cannot
    // supply, or a call before Init, leaves the running state untouched.
    PlayerSightStateBase* next = m_sightStateFactory ? m_sightStateFactory->CreateState(mode) : nullptr;
    if (next == nullptr) {
        return;
    }
    if (m_currentState != nullptr) {
        // Runs before the switch, so currentAimMode() and isAimMode() still answer for the old
        // state while it is leaving.
        m_currentState->Exist();
    }
    SetState(next);
}

void PlayerSightMachine::ExitSightMode() {
    const ILocalPlayer* p = player();
    const data::battle::GunData* gun = weaponData();
    if (p != nullptr && p->guns().currentLocalWeapon() != nullptr && gun != nullptr) {
        const data::battle::GunAttribute& values = gun->currentGunAttribute();
        // Depends on the mode at the time of the call. With sightOutTime 0.25 and sightOutTime2
        // 0.5, a call during Keep sets 0.5, and PlayerLateUpdate counts that down to 0 over four
        // frames of 0.125 s.
        m_sightOutCoolDown = isAimMode() ? values.sightOutTime2 : values.sightOutTime;
    } else {
        m_sightOutCoolDown = 0;
    }
    m_sightData.normalInLerp = 0;
}

EActionState PlayerSightMachine::actionState() const {
    const ILocalPlayer* p = player();
    return p != nullptr ? p->playerState().actionStateType() : EActionState::None;
}

// For a gun that IsSpiner accepts, Keep may end even during a skill; with any other gun, or none,
// it lasts until the skill is no longer held or cast.
bool PlayerSightMachine::CanLeaveKeep() const {
    const EActionState state = actionState();
    return action_gun::IsSpiner(weaponData()) ||
           (state != EActionState::HoldSkill && state != EActionState::CastSkill);
}

bool PlayerSightMachine::holdsAutoSniper() const {
    return action_gun::WeaponType(weaponData()) == action_gun::kAutoSniper;
}

// Uses the gun's own keep time, but needs both the weapon model and its data; if either is missing
// the factory's default applies.
float PlayerSightMachine::KeepTime() const {
    const ILocalPlayer* p = player();
    const data::battle::GunData* gun = weaponData();
    if (p == nullptr || p->guns().currentLocalWeapon() == nullptr || gun == nullptr) {
        return PlayerSightStateFactory::kDefaultKeepTime;
    }
    return gun->currentGunAttribute().sightKeepTime;
}

// Length of a fade in seconds. A held or cast skill comes before the gun, and the fixed default
// covers a missing motion row or a missing gun.
float PlayerSightMachine::GetFovLerpTime(bool isLerpIn) const {
    const EActionState state = actionState();
    if (state == EActionState::HoldSkill || state == EActionState::CastSkill) {
        return SkillMotionFovTime().value_or(kDefaultFadeTime);
    }
    const ILocalPlayer* p = player();
    const data::battle::GunData* gun = weaponData();
    if (p == nullptr || p->guns().currentLocalWeapon() == nullptr || gun == nullptr) {
        return kDefaultFadeTime;
    }
    const data::battle::GunAttribute& values = gun->currentGunAttribute();
    const bool aim = isAimMode();
    // Two choices pick one of four times: the argument selects in or out, the current mode selects
    // the plain or the aiming value. Fading out during Keep gives sightOutTime2; fading in from
    // NormalMode gives sightInTime.
    if (isLerpIn) {
        return aim ? values.sightInTime2 : values.sightInTime;
    }
    return aim ? values.sightOutTime2 : values.sightOutTime;
}

namespace {

// The motion row of the summoned object of the skill being cast: skill, summoned object, motion.
config::TableMotion::RowPtr CastSkillMotion(const ILocalPlayer* player) {
    // Each link may be missing: no player, unknown skill, no summoned row or no motion row all end
    // in an empty pointer, which the two callers below turn into "no value".
    if (player == nullptr) {
        return {};
    }
    const auto skill = config::TableSkill::Get(player->playerState().currentCastingSkillID());
    const auto summoned = skill ? config::TableSummoned::Get(skill->summonedId) : nullptr;
    return summoned ? config::TableMotion::Get(summoned->motionId) : nullptr;
}

}  // namespace

std::optional<float> PlayerSightMachine::SkillMotionFovTime() const {
    const auto motion = CastSkillMotion(player());
    // An empty result differs from a time of 0 in the row: a 0 is used as it is, while an empty
    // one makes GetFovLerpTime fall back to its default.
    return motion ? std::optional<float>(motion->fovTime) : std::nullopt;
}

std::optional<float> PlayerSightMachine::SkillMotionFov() const {
    // Empty without a motion row; GetAimModeFOV then keeps the camera's present field of view.
    const auto motion = CastSkillMotion(player());
    return motion ? std::optional<float>(motion->fov) : std::nullopt;
}

float PlayerSightMachine::Realtime() const {
    return m_client.frameTime().Realtime();
}

}  // namespace kestrow::battle
