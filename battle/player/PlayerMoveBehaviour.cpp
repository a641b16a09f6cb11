/*
 * Moves a player's physics body in fixed steps and keeps a short history of its poses, from which
 * GetDisplayState interpolates the pose for a given time. A fixed step refreshes the speed limits,
 * turns the body, moves it by input, roll, gravity and the push of neighbours, then records the
 * pose. It only raises landing and falling flags; EntityUpdate turns them into sounds, animations
 * and state. Forced moves, corrections and a dead body's flight feed the same history. Init has to
 * succeed first, and the display and context passed to it are held as plain pointers, so they must
 * outlive their use here.
 */
#include "battle/player/PlayerMoveBehaviour.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventNames.h"
#include "battle/player/PlayerDisplayFaces.h"
#include "config/constants/BattleRoomConfig.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using MoveLog = framework::LogComponent;

constexpr float kMoveDirectionEpsilon = 1e-5f;
constexpr float kSpanEpsilon = 0.000001f;
constexpr float kAnimationSpeedFloor = 0.001f;

bool MoveFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool MoveFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
Vector3 MoveHorizontal(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}
// Squares are compared on both sides, so a vector shorter than 1e-5 counts as zero without a root
// being taken.
bool MoveIsZero(const Vector3& v) {
    return v.sqrMagnitude() < kMoveDirectionEpsilon * kMoveDirectionEpsilon;
}

}  // namespace

PlayerMoveBehaviour::PlayerMoveBehaviour() = default;

PlayerMoveBehaviour::~PlayerMoveBehaviour() {
    Destroy();
}

bool PlayerMoveBehaviour::Init(engine::Transform& graphics, std::shared_ptr<data::PlayerData> playerData,
                               IDisplayMoves* display, engine::GameObject& physicPlayer,
                               const IPlayerMoveContext& context,
                               std::weak_ptr<framework::EventManager> events) {
    // Looked up before any member is written, so a failed Init leaves the object as it was.
    auto* controller = physicPlayer.GetComponent<engine::physics::CharacterController>();
    if (controller == nullptr) {
        MoveLog::LogException(nullptr,
                              "PlayerMoveBehaviour: the physics object {0} has no character controller",
                              physicPlayer.name());
        return false;
    }
    m_graphicsTransform = engine::Handle<engine::Transform>(&graphics);
    m_physicTransform = engine::Handle<engine::Transform>(&physicPlayer.transform());
    m_moveController = engine::Handle<engine::physics::CharacterController>(controller);
    m_playerData = std::move(playerData);
    m_playerDisplayObject = display;
    m_context = &context;
    m_events = std::move(events);
    m_gravityVelocity = physicPlayer.engine().physics().gravity;
    // Seeds the history, so GetDisplayState has a pose to return before the first fixed step.
    AddPhysicState(physicPlayer.transform().position(), physicPlayer.transform().rotation(), Now());
    // The flag keeps a repeated Init from registering the handler twice.
    if (auto events = m_events.lock(); events != nullptr && !m_registered) {
        m_fireOnceHandler = framework::Callback<>::Bind<&PlayerMoveBehaviour::FireReduceMaxSpeed>(this);
        events->Register(framework::DispatchableKey(MessageDefine::playerFireOnce), m_fireOnceHandler);
        m_registered = true;
    }
    m_deadMoveController = std::make_unique<PlayerDeadMove>(m_moveController);
    return true;
}

// The handler bound in Init points at this object, so it has to leave the event manager before the
// object goes. The flag turns a second call, such as the destructor's after an explicit one, into
// nothing.
void PlayerMoveBehaviour::Destroy() {
    if (!m_registered) {
        return;
    }
    m_registered = false;
    if (auto events = m_events.lock()) {
        events->UnRegister(framework::DispatchableKey(MessageDefine::playerFireOnce).View(),
                           m_fireOnceHandler);
    }
}

float PlayerMoveBehaviour::Now() const {
    return engine::Time::time();
}

// ---------------------------------------------------------------- physics step

void PlayerMoveBehaviour::MoveFixedUpdate() {
    if (!m_physicTransform || !m_moveController || m_context == nullptr) {
        return;
    }
    // A forced move takes the whole step: input, gravity and turning are left out, but the pose is
    // still recorded so that the display follows. The angle -1 means that there is no direction to
    // animate.
    if (m_isMoveTo) {
        MoveToStep();
        RecordPose();
        m_moveDirectionAngleForAnimation = -1;
        return;
    }
    // While movement is barred, only a player under revival protection still turns towards the
    // aim. For others no pose is added, and the history stands still.
    if (!m_canMove) {
        if (m_playerData && m_playerData->playerState == data::EPlayerState::reviveProtect) {
            m_moveDirectionAngleForAnimation = -1;
            StandUpRotate();
            RecordPose();
        }
        return;
    }
    // Comes before all that depends on it: Move takes its speed limit from here, and
    // castCanMoveFlag is renewed here as well.
    RefreshMoveData();
    m_nextMoveDirection = EMoveDirction::None;
    // In WASD mode SightRotate turns the body instead.
    if (!m_context->isWASDMove()) {
        NormalRotate();
    }
    if (!m_context->currentActionCanMove()) {
        return;
    }
    // Judged after the turn, because the direction type is measured against the way the body now
    // faces.
    RefreshMoveDirectionType(GetMoveDirection(m_uiJoystickValue));
    Move();
    m_moveDirectionAngleForAnimation = GetMoveDirectionForAnimation(m_motionVelocity);
    // A player that is not alive has still been moved, but gets no history entry here;
    // DeadMoveUpdate records its poses.
    if (m_playerData && !m_playerData->isAlive()) {
        return;
    }
    RecordPose();
}

void PlayerMoveBehaviour::RecordPose() {
    engine::Transform* physic = m_physicTransform.Get();
    AddPhysicState(physic->position(), physic->rotation(), Now());
}

// The flag comes from the last RefreshMoveData, so the answer is only as fresh as that call.
// Outside casting and charging the flag is ignored.
bool PlayerMoveBehaviour::GetUseSkillCanNotMove() const {
    const MoveActionKind kind = m_context->actionKind();
    return (kind == MoveActionKind::CastSkill || kind == MoveActionKind::ChargeSkill) && !castCanMoveFlag;
}

void PlayerMoveBehaviour::RefreshMoveData() {
    const config::TableGun* gun = m_context != nullptr ? m_context->currentGunRow() : nullptr;
    // Without a gun row or player data the limits of the last step stay in force.
    if (gun == nullptr || !m_playerData) {
        return;
    }
    const data::MovePreset& preset = m_playerData->movePreset;
    m_fireReduceSpeed = false;
    m_moveData.jumpVelocity = preset.jumpVelocity;
    m_moveData.inAirMoveFrictionAccleration = preset.inAirMoveFrictionAccleration;
    m_moveData.moveFrictionAccleration = preset.moveFrictionAccleration;
    m_moveData.rotateAccleration = 0;
    m_moveData.rotateFrictionAccleration = 0;
    m_moveData.inAirRotateFrictionAccleration = 0;
    m_moveData.inAirRotateAccleration = 0;
    m_moveData.moveMaxSpeed = gun->maxMoveSpeed;

    // Set back on each refresh, so a skill that has ended cannot leave the player barred from
    // moving.
    castCanMoveFlag = true;
    std::optional<float> motionSpeed;
    const int skillID = m_context->currentCastingSkillID();
    if (skillID > 0) {
        if (auto skill = m_context->CastingSkill(skillID)) {
            castCanMoveFlag = skill->castCanMove;
            motionSpeed = skill->motionMoveSpeed;
        }
    }
    // These three actions fix the limit and return, so neither the fire slowdown nor the squat
    // factor further down reaches them.
    switch (m_context->actionKind()) {
        case MoveActionKind::Roll:
            m_moveData.moveMaxSpeed = PlayerConfig::playerRollSpeed;
            return;
        case MoveActionKind::Assault:
            m_moveData.moveMaxSpeed = config::BattleRoomConfig::assaultSpeed();
            return;
        case MoveActionKind::Rush:
            m_moveData.moveMaxSpeed = gun->rushMaxMoveSpeed;
            return;
        default:
            break;
    }
    const data::PlayerData& player = *m_playerData;
    // An item's motion speed goes before the general skill case. A skill that gives no motion
    // speed and allows movement keeps the gun's limit set above.
    if (m_context->useItemMoveParam() && motionSpeed) {
        m_moveData.moveMaxSpeed = GetUseSkillCanNotMove() ? 0.0f : *motionSpeed;
    } else if (m_context->isUsingSkill()) {
        if (GetUseSkillCanNotMove()) {
            m_moveData.moveMaxSpeed = 0;
        }
    } else {
        // The share of the way from run speed to sight speed, used by the aim branch alone. With a
        // run speed of 6 and a sight speed of 3, a gun that is half up gives 4.5.
        float progress = 1;
        if (m_context->actionKind() == MoveActionKind::PutupGun) {
            progress = m_context->actionProcessPercent();
        } else if (m_context->isInExistFire()) {
            progress = 1 - m_context->existFirePercent();
        }
        const bool aim = m_context->isAimMode();
        const float keep = aim ? gun->fireReduceSpeedKeepTime2 : gun->fireReduceSpeedKeepTime;
        // The slowdown outlasts a shot by the keep time. FireReduceMaxSpeed stamps the shot with
        // real time, so both places must stay on that clock.
        m_fireReduceSpeed = engine::Time::realtimeSinceStartup() - m_lastFireTime < keep;
        if (m_fireReduceSpeed || m_context->isFiring()) {
            m_moveData.moveMaxSpeed = player.GetFireMaxMoveSpeed(aim);
        } else if (aim) {
            m_moveData.moveMaxSpeed =
                engine::Mathf::Lerp(player.GetMaxMoveSpeed(), player.GetSightMaxMoveSpeed(), progress);
        } else {
            m_moveData.moveMaxSpeed = player.GetMaxMoveSpeed();
        }
    }
    if (m_isSquat) {
        m_moveData.moveMaxSpeed *= PlayerConfig::crouchSpeedFactor;
    }
}

const engine::Camera* PlayerMoveBehaviour::MainCamera() const {
    // Looked up again whenever the handle is empty, so a destroyed camera is replaced on the next
    // call. The result can still be null, and callers allow for that.
    if (!m_mainCam) {
        m_mainCam = engine::Handle<engine::Camera>(engine::Camera::main());
    }
    return m_mainCam.Get();
}

float PlayerMoveBehaviour::GetMaxMoveSpeed() const {
    const float length = m_uiJoystickValue.magnitude();
    // A stick at rest gives the whole limit, not 0. Move uses the result as its cap, and a cap of
    // 0 would end the coasting at once instead of letting friction slow it.
    return engine::Mathf::Clamp01(length == 0.0f ? 1.0f : length) * m_moveData.moveMaxSpeed;
}

Vector3 PlayerMoveBehaviour::GetMoveDirection(const Vector2& input) const {
    const engine::Camera* camera = MainCamera();
    const Quaternion view = camera != nullptr ? camera->transform().rotation() : Quaternion::identity();
    // The view's tilt is flattened out and the rest normalized, so looking up or down does not
    // shorten the direction.
    const Vector3 direction = MoveHorizontal(view * Vector3(input.x, 0.0f, input.y));
    if (!MoveIsZero(direction)) {
        return direction.normalized();
    }
    // With no stick direction, an assault, or a rush that is not automatic, runs on the way the
    // displayed model faces.
    const MoveActionKind kind = m_context->actionKind();
    if ((kind == MoveActionKind::Assault || (kind == MoveActionKind::Rush && !m_context->autoRush())) &&
        m_graphicsTransform) {
        return m_graphicsTransform->forward();
    }
    return Vector3::zero();
}

float PlayerMoveBehaviour::GetWasdMoveSpeed(const Vector3& direction) const {
    const engine::Camera* camera = MainCamera();
    Vector3 forward = Vector3::forward();
    Vector3 right = Vector3::right();
    if (camera != nullptr) {
        forward = MoveHorizontal(camera->transform().forward()).normalized();
        right = MoveHorizontal(camera->transform().right()).normalized();
    }
    // Only the part along the view is scaled; the sideways part counts in full. With a back factor
    // of 0.5, straight back gives 0.5 of the limit, straight sideways 1, and halfway between them
    // the root of 0.625, about 0.79.
    float k = PlayerConfig::walkForwardSpeedFactor;
    if (Vector3::Angle(forward, direction) > 90.0f) {
        forward = -forward;
        k = PlayerConfig::walkBackSpeedFactor;
    }
    const Vector3 along = Vector3::Project(direction, forward) * k + Vector3::Project(direction, right);
    const float s = along.magnitude();
    const float length = m_uiJoystickValue.magnitude();
    if (length == 0.0f) {
        return m_moveData.moveMaxSpeed;
    }
    return engine::Mathf::Clamp01(length) * s * m_moveData.moveMaxSpeed;
}

void PlayerMoveBehaviour::NormalRotate() {
    // Cleared first, so a step without a turn leaves 0 behind.
    m_normalRunRotateAngle = 0;
    engine::Transform* physic = m_physicTransform.Get();
    const bool rolling = m_context->isRolling();
    const Vector3 target = rolling ? m_rollDirectionNormalized : GetMoveDirection(m_uiJoystickValue);
    if (MoveIsZero(target)) {
        return;
    }
    // In degrees per second. Without a profession row the rate is 0 and the body does not turn.
    const float rate =
        rolling ? kRollTurnRate
        : (m_playerData && m_playerData->professionData() && m_playerData->professionData()->tableProfession)
            ? m_playerData->professionData()->tableProfession->playerRotateAngleSpeed
            : 0.0f;
    const Vector3 forward = physic->forward();
    // Limits the turn to one step's share: at 360 degrees per second and a step of 0.02 s that is
    // 7.2 degrees, so a quarter turn takes 13 steps.
    float turn = std::clamp(Vector3::Angle(forward, target), 0.0f, rate * engine::Time::fixedDeltaTime());
    // Angle has no sign, so the cross product's y picks the side to turn to.
    if (Vector3::Cross(forward, target).y < 0.0f) {
        turn = -turn;
    }
    if (std::fabs(turn) < kMinTurn) {
        return;
    }
    m_normalRunRotateAngle = turn;
    physic->Rotate(Vector3::up(), turn);
}

std::optional<Quaternion> PlayerMoveBehaviour::SightTarget() const {
    const auto ray = m_context != nullptr ? m_context->cameraRay() : std::nullopt;
    engine::Transform* physic = m_physicTransform.Get();
    if (!ray || physic == nullptr) {
        return std::nullopt;
    }
    const Vector3 aim = ray->origin + ray->direction * kAimPointDistance;
    // Flattened onto the plane across the body's up axis, so the body turns without pitching. An
    // aim point straight above or below leaves no direction, and the result is empty.
    const Vector3 toward = Vector3::ProjectOnPlane(aim - physic->position(), physic->up());
    if (MoveIsZero(toward)) {
        return std::nullopt;
    }
    return Quaternion::LookRotation(toward, physic->up());
}

void PlayerMoveBehaviour::SightRotate() {
    // Under revival protection StandUpRotate does the turning; without this test both would write
    // the rotation.
    if (m_context == nullptr || !m_context->isWASDMove() || GetUseSkillCanNotMove() ||
        (m_playerData && m_playerData->playerState == data::EPlayerState::reviveProtect)) {
        return;
    }
    const auto target = SightTarget();
    if (!target) {
        return;
    }
    m_physicTransform->SetRotation(*target);
    if (engine::Transform* graphics = m_graphicsTransform.Get()) {
        // The physics body has taken the aim at once, while the model eases after it: by the
        // action's progress during AimRotate, otherwise by a fixed share on each call.
        const float t = m_context->actionKind() == MoveActionKind::AimRotate
                            ? m_context->actionProcessPercent()
                            : kSightSlerp;
        graphics->SetRotation(Quaternion::Slerp(graphics->rotation(), *target, t));
    }
}

void PlayerMoveBehaviour::StandUpRotate() {
    const auto target = SightTarget();
    if (!target) {
        return;
    }
    // Unlike in SightRotate, body and model get the same eased rotation, so they stay aligned
    // while the player gets up.
    const Quaternion turned = Quaternion::Lerp(m_physicTransform->rotation(), *target, kStandUpLerp);
    m_physicTransform->SetRotation(turned);
    if (engine::Transform* graphics = m_graphicsTransform.Get()) {
        graphics->SetRotation(turned);
    }
}

// Works on two parts of the motion: v, the horizontal part from input, roll or friction, and vert,
// the vertical part carried over from the last step. They are joined again before the controller
// moves. The speed cap applies to v alone, so a long fall is not slowed by it.
void PlayerMoveBehaviour::Move() {
    engine::Transform* physic = m_physicTransform.Get();
    engine::physics::CharacterController* controller = m_moveController.Get();
    const float step = engine::Time::fixedDeltaTime();
    // Jump and fall state changes only in EntityUpdate, so a landing or fall that still holds in
    // the next fixed step raises its flag again if no frame came between.
    playFalling1 = playFalling2 = playLand = false;
    m_lastMoveSpeed = m_moveSpeed;

    const Vector3 d = GetMoveDirection(m_uiJoystickValue);
    Vector3 vert = Vector3::Project(m_motionVelocity, Vector3::up());
    Vector3 v;
    float cap = 0;
    if (m_context->isRolling()) {
        cap = PlayerConfig::playerRollSpeed * m_context->rollSpeedFactor();
        v = m_rollDirectionNormalized.normalized() * cap;
    } else {
        cap = m_context->isWASDMove() ? GetWasdMoveSpeed(d) : GetMaxMoveSpeed();
        v = !MoveIsZero(d) ? d * cap : MoveHorizontal(m_motionVelocity);
        // The flags have to equal Above exactly; touching a wall at the same moment does not count
        // as a head bump.
        if (m_jumping && vert.y > 0.0f &&
            controller->collisionFlags() == engine::physics::CollisionFlags::Above) {
            // A head bump: the rise ends at once.
            m_motionVelocity = v;
            vert = Vector3::zero();
        }
        // Without input the body coasts and friction takes a * step off its speed. With a at 20
        // and a step of 0.02 that is 0.4 a step: 1.0, 0.6, 0.2, then 0, because a result that
        // points backwards is cut to a stop.
        if (MoveIsZero(d) && !MoveIsZero(v)) {
            const float a = controller->isGrounded() ? m_moveData.moveFrictionAccleration
                                                     : m_moveData.inAirMoveFrictionAccleration;
            const Vector3 before = v;
            v = v - before.normalized() * a * step;
            if (Vector3::Dot(v, -before.normalized()) > 0.0f) {
                v = Vector3::zero();
            }
        }
        if (m_context->onlyVecticalMove()) {
            v = Vector3::zero();
            m_moveSpeed = 0;
        }
        // Outside WASD mode the body moves only along its facing. A direction 60 degrees off gives
        // half the speed and one 90 degrees or more off gives none, until NormalRotate has brought
        // the body round.
        if (!m_context->isWASDMove()) {
            const Vector3 forward = physic->forward();
            const float cosine = MoveIsZero(v) ? 0.0f : Vector3::Dot(forward, v.normalized());
            v = forward * v.magnitude() * std::max(0.0f, cosine);
        }
    }
    // Added before the cap, so neighbours can deflect the player but cannot push it beyond its
    // limit.
    v += CheckOverlap();
    m_moveSpeed = v.magnitude();
    if (m_moveSpeed > cap) {
        v = v.normalized() * cap;
        m_moveSpeed = cap;
    }

    bool fallingStep = false;
    if (controller->isGrounded()) {
        // The vertical speed must not point upwards: the controller can still report ground just
        // as a jump starts, and that is no landing.
        if (vert.y <= 0.0f && m_jumping) {
            playLand = true;
        }
        m_motionVelocity = v + vert;
        m_curFrameMoveOffset = m_motionVelocity * step;
        controller->Move(m_curFrameMoveOffset);
    } else {
        // While still rising no new fall begins; one that is already running goes on.
        if (vert.y > 0.0f) {
            fallingStep = m_falling;
        } else if (m_jumping || m_falling) {
            fallingStep = true;
        } else {
            // Small steps and slopes also lift the body off the ground, so without a jump it only
            // counts as a fall when no ground lies within m_fallingMinHeight below. The ray starts
            // 1.2 higher and is 1.2 longer, so it does not begin inside the ground.
            engine::physics::RaycastHit hit;
            fallingStep =
                !engine::physics::Physics::Raycast(physic->position() + Vector3::up() * 1.2f, Vector3::down(),
                                                   hit, m_fallingMinHeight + 1.2f, kGroundMask);
        }
        if (fallingStep) {
            // A fall that begins now is of the first kind after a jump and of the second kind off
            // an edge.
            if (!m_falling) {
                (m_jumping ? playFalling1 : playFalling2) = true;
            }
            // A fall of the first kind passes into the second once it has lasted m_fallingMaxTime
            // and there is still no ground close below.
            if (m_fallingType == 1 && Now() - m_fallingBeginTime >= m_fallingMaxTime) {
                engine::physics::RaycastHit hit;
                if (!engine::physics::Physics::Raycast(physic->position(), Vector3::down(), hit,
                                                       m_fallingMinHeight, kGroundMask)) {
                    playFalling2 = true;
                }
            }
        }
        // Half of the step's gravity goes in before the move and half after, which gives the exact
        // path under constant gravity. From rest with -10 and a step of 0.02, the move uses -0.1
        // and the step ends at -0.2.
        vert += m_gravityVelocity * (0.5f * step);
        m_motionVelocity = v + vert;
        m_curFrameMoveOffset = m_motionVelocity * step;
        controller->Move(m_curFrameMoveOffset);
        vert += m_gravityVelocity * (0.5f * step);
        m_motionVelocity = v + vert;
    }
    // On the ground the fall speed gathered so far is dropped. One step of gravity is kept rather
    // than 0, so the next move still presses the body down and finds the ground.
    if (controller->isGrounded()) {
        v = MoveHorizontal(m_motionVelocity);
        m_motionVelocity = v + m_gravityVelocity * step;
    }
    // Catches the end of a fall that began without a jump, which the test on m_jumping above does
    // not see.
    if (m_falling && !fallingStep) {
        playLand = true;
    }
    m_moveSpeed = v.magnitude();
}

Vector3 PlayerMoveBehaviour::CheckOverlap() const {
    std::array<MoveNeighbour, kMaxNeighbours> around{};
    // The count comes from the context and bounds the loop over a fixed array, so it is held
    // within that array's size.
    const int count = std::clamp(m_context->Neighbours(around.data(), kMaxNeighbours), 0, kMaxNeighbours);
    const Vector3 here = m_physicTransform->position();
    const float reach = 2.0f * moveControllerRadius();
    const float r2 = reach * reach;
    const float step = engine::Time::fixedDeltaTime();
    const bool assault = m_context->isAssault();
    Vector3 push;
    for (int i = 0; i < count; ++i) {
        const MoveNeighbour& other = around[static_cast<std::size_t>(i)];
        Vector3 delta = here - other.position;
        const float dist2 = delta.sqrMagnitude();
        // Neighbours touch within two controller radii. One that is a player's height or more
        // above or below is left out, so standing over somebody causes no push.
        if (dist2 >= r2 || std::fabs(delta.y) >= PlayerConfig::playerHeight) {
            continue;
        }
        // Enemies do not hold off an assault; friends still push.
        const float f = other.friendly ? PlayerConfig::repulsiveMagnitudeFriend
                                       : (assault ? 0.0f : PlayerConfig::repulsiveMagnitudeEnimy);
        delta.y = 0;
        // The push grows as the gap closes. With a radius of 0.4 the reach is 0.8 and r2 is 0.64,
        // so a neighbour 0.4 away counts 0.48 and one at 0.8 counts nothing. Only the horizontal
        // direction is used, so nobody is lifted.
        push += delta.normalized() * std::fabs(r2 - dist2) * f * step;
    }
    return push;
}

void PlayerMoveBehaviour::RefreshMoveDirectionType(const Vector3& direction) {
    if (MoveIsZero(direction)) {
        m_nextMoveDirection = EMoveDirction::None;
        return;
    }
    // Measured in the body's own frame: forward covers 60 degrees to either side, backward the 120
    // degrees behind, and left and right the 60 degrees between them.
    const Vector3 local = m_physicTransform->InverseTransformDirection(direction);
    const float angle = Vector3::Angle(Vector3::forward(), local);
    if (angle <= 60.0f) {
        m_nextMoveDirection = EMoveDirction::Forward;
    } else if (angle <= 120.0f) {
        m_nextMoveDirection = local.x > 0.0f ? EMoveDirction::Right : EMoveDirction::Left;
    } else {
        m_nextMoveDirection = EMoveDirction::Backward;
    }
}

// The angle runs round from the body's right: 0 is right, 90 ahead, 180 left and 270 back. Below a
// speed of about 0.03, where the square falls under the floor, the result is -1 for no direction;
// the negated test sends NaN the same way.
float PlayerMoveBehaviour::GetMoveDirectionForAnimation(const Vector3& velocity) const {
    const Vector3 h = MoveHorizontal(velocity);
    if (!(h.sqrMagnitude() > kAnimationSpeedFloor)) {
        return -1;
    }
    const float a = Vector3::Angle(m_physicTransform->right(), h);
    return Vector3::Angle(m_physicTransform->forward(), h) > 90.0f ? 360.0f - a : a;
}

// ---------------------------------------------------------------- frame and inputs

void PlayerMoveBehaviour::EntityUpdate() {
    // The flags are cleared after use, so frames that run faster than the fixed steps do not play
    // a landing or fall twice.
    if (playLand) {
        Land();
    } else if (playFalling1) {
        BeginFalling();
    } else if (playFalling2) {
        BeginFalling2();
    }
    playLand = playFalling1 = playFalling2 = false;
}

void PlayerMoveBehaviour::Land() {
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->PlayLandSound();
        m_playerDisplayObject->PlayLand(-1);
    }
    // Until this runs m_jumping stays true, and with it canJump stays false.
    m_falling = false;
    m_fallingType = 0;
    m_jumping = false;
}

void PlayerMoveBehaviour::BeginFalling() {
    m_falling = true;
    // The start time feeds the check in Move that turns a long fall of the first kind into the
    // second.
    m_fallingBeginTime = Now();
    m_fallingType = 1;
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->PlayFreeFall(1, -1);
    }
}

void PlayerMoveBehaviour::BeginFalling2() {
    m_falling = true;
    // Type 2 also ends that time check, which looks at type 1 only.
    m_fallingType = 2;
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->PlayFreeFall(2, -1);
    }
}

void PlayerMoveBehaviour::SetWillMoveDir(const Vector2& v) {
    // The bound is held against the squared length, so a push shorter than about 0.0032 counts as
    // released. A longer one is stored with length 1, so how far the stick is pushed does not
    // change the speed.
    const bool usable = std::isfinite(v.x) && std::isfinite(v.y) && v.sqrMagnitude() > kMoveDirectionEpsilon;
    m_uiJoystickValue = usable ? v.normalized() : Vector2::zero();
}

void PlayerMoveBehaviour::SetRollDirection(const Vector2& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || m_context == nullptr) {
        m_rollDirectionNormalized = Vector3::zero();
        return;
    }
    // Turned into a world direction with the camera of this moment, so moving the view during the
    // roll does not bend its path.
    m_rollDirectionNormalized = GetMoveDirection(v).normalized();
}

void PlayerMoveBehaviour::Jump() {
    if (!m_physicTransform) {
        return;
    }
    // Whether a jump is allowed is left to the caller, who can ask canJump. The speed is added to
    // the present motion, so a running jump keeps its horizontal speed.
    const float velocity = m_playerData ? m_playerData->movePreset.jumpVelocity : PlayerConfig::jumpVelocity;
    m_motionVelocity += m_physicTransform->up() * velocity;
    m_jumping = true;
    if (m_playerDisplayObject != nullptr) {
        m_playerDisplayObject->PlayJumpSound();
    }
}

bool PlayerMoveBehaviour::canJump() const {
    return !m_jumping && m_canMove && isOnGround();
}

bool PlayerMoveBehaviour::isOnGround() const {
    const auto* controller = m_moveController.Get();
    return controller != nullptr && controller->isGrounded();
}

Vector3 PlayerMoveBehaviour::motionVelocity() const {
    // This is the controller's own velocity, which can differ from m_motionVelocity when something
    // blocks the way.
    const auto* controller = m_moveController.Get();
    return controller != nullptr ? controller->velocity() : Vector3::zero();
}

float PlayerMoveBehaviour::moveControllerRadius() const {
    const auto* controller = m_moveController.Get();
    return controller != nullptr ? controller->radius : 0.0f;
}

void PlayerMoveBehaviour::BeHited(data::EHitPart hurtPart, const Vector3& fireDir, float reduceSpeed,
                                  float poundSpeed, float /*reduceAccuracy*/) {
    // A value that is not finite would settle in m_motionVelocity and from there reach the
    // position.
    if (!m_physicTransform || !m_playerData || !MoveFinite(fireDir) || !std::isfinite(reduceSpeed) ||
        !std::isfinite(poundSpeed)) {
        return;
    }
    const data::MovePreset& p = m_playerData->movePreset;
    float reduce = 0;
    float pound = 0;
    // The factors depend on the part that was hit. A part outside these four leaves both at 0, so
    // the hit neither slows nor pushes.
    switch (hurtPart) {
        case data::EHitPart::Head:
            reduce = p.reduceHeadFactor;
            pound = p.poundHeadFactor;
            break;
        case data::EHitPart::Body:
            reduce = p.reduceBodyFactor;
            pound = p.poundBodyFactor;
            break;
        case data::EHitPart::Leg:
            reduce = p.reduceLegFactor;
            pound = p.poundLegFactor;
            break;
        case data::EHitPart::Arm:
            reduce = p.reduceArmFactor;
            pound = p.poundArmFactor;
            break;
        default:
            break;
    }
    const Vector3 vert = Vector3::Project(m_motionVelocity, m_physicTransform->up());
    const Vector3 h = m_motionVelocity - vert;
    // The hit first slows the horizontal motion, then adds a push along the shot, while the
    // vertical part stays. At speed 5, a reduceSpeed of 2 with factor 0.5 leaves 4; a larger loss
    // stops at 0 instead of reversing the motion.
    m_moveSpeed = std::max(0.0f, m_moveSpeed - reduce * reduceSpeed);
    const Vector3 next = vert + h.normalized() * m_moveSpeed + fireDir.normalized() * poundSpeed * pound;
    // Added up rather than replaced, so hits in quick succession all count.
    m_hitImpact += next - m_motionVelocity;
    m_motionVelocity = next;
}

void PlayerMoveBehaviour::FireReduceMaxSpeed() {
    m_lastFireTime = engine::Time::realtimeSinceStartup();
}

// Clears motion and input only. The pose history and a running forced move stay; ResetPos and
// ResetMoveTo deal with those.
void PlayerMoveBehaviour::Reset() {
    m_moveSpeed = 0;
    m_lastMoveSpeed = 0;
    m_motionVelocity = Vector3::zero();
    m_uiJoystickValue = Vector2::zero();
    m_rollDirectionNormalized = Vector3::zero();
    m_moveDirectionAngleForAnimation = 0;
    m_isSquat = false;
    m_jumping = false;
    m_falling = false;
}

float PlayerMoveBehaviour::GetTurnToAimPosTime() const {
    const auto ray = m_context != nullptr ? m_context->cameraRay() : std::nullopt;
    const auto* physic = m_physicTransform.Get();
    const float speed =
        m_playerData && m_playerData->professionData() && m_playerData->professionData()->tableProfession
            ? m_playerData->professionData()->tableProfession->playerSightRotateAngleSpeed
            : 0.0f;
    // Without a ray, a body or a turning speed the longest time is the answer. The test also keeps
    // the division below from meeting 0.
    if (!ray || physic == nullptr || !(speed > 0.0f)) {
        return PlayerConfig::playerRotateMaxTime;
    }
    const Vector3 aim = ray->origin + ray->direction * kAimPointDistance;
    const float angle = Vector3::Angle(physic->forward(), MoveHorizontal(aim - physic->position()));
    // At 360 degrees per second a target 90 degrees to the side takes 0.25 s, unless the maximum
    // is shorter.
    return std::min(PlayerConfig::playerRotateMaxTime, angle / speed);
}

// ---------------------------------------------------------------- pose history

void PlayerMoveBehaviour::AddPhysicState(const Vector3& position, const Quaternion& rotation, float time) {
    // When the array is full the oldest pose drops out and the others move down. Entries thus stay
    // in the order they were added from index 0, and GetDisplayState searches them in that order.
    if (m_stateArrayIndex == c_arraySize) {
        std::move(m_physicState.begin() + 1, m_physicState.end(), m_physicState.begin());
        m_stateArrayIndex = c_arraySize - 1;
    }
    m_physicState[static_cast<std::size_t>(m_stateArrayIndex++)] = {position, rotation, time};
}

// Finds the first pose later than the given time and blends it with the one before: between poses
// at 1.00 and 1.02, a time of 1.005 takes a quarter of the way. A time before the oldest pose
// gives that pose at no speed; an empty history gives the zero pose.
void PlayerMoveBehaviour::GetDisplayState(Vector3& position, Quaternion& rotation, Vector3& velocity,
                                          float time) const {
    position = Vector3::zero();
    rotation = Quaternion::identity();
    velocity = Vector3::zero();
    if (m_stateArrayIndex == 0) {
        return;
    }
    for (int i = 0; i < m_stateArrayIndex; ++i) {
        const PhysicState& b = m_physicState[static_cast<std::size_t>(i)];
        if (!(b.time > time)) {
            continue;
        }
        if (i == 0) {
            position = b.position;
            rotation = b.rotation;
            return;
        }
        const PhysicState& a = m_physicState[static_cast<std::size_t>(i - 1)];
        const float span = b.time - a.time;
        // Two poses can carry almost the same time, for instance when a correction is recorded
        // right beside a step; the later one is then taken whole.
        const float t = span > kSpanEpsilon ? (time - a.time) / span : 1.0f;
        position = Vector3::Lerp(a.position, b.position, t);
        rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
        // A span too short to divide by gives no speed rather than an infinite one.
        velocity = span > kSpanEpsilon ? (b.position - a.position) / span : Vector3::zero();
        return;
    }
    // Past the newest pose the display holds it rather than running ahead. The velocity comes from
    // the last two poses over one fixed step, so two entries with equal times do not cause a
    // division by zero.
    const PhysicState& last = m_physicState[static_cast<std::size_t>(m_stateArrayIndex - 1)];
    position = last.position;
    rotation = last.rotation;
    if (m_stateArrayIndex >= 2) {
        const PhysicState& before = m_physicState[static_cast<std::size_t>(m_stateArrayIndex - 2)];
        velocity = (last.position - before.position) / engine::Time::fixedDeltaTime();
    }
}

float PlayerMoveBehaviour::GetLastSpeed() const {
    const float step = engine::Time::fixedDeltaTime();
    if (m_stateArrayIndex >= 2) {
        const auto& last = m_physicState[static_cast<std::size_t>(m_stateArrayIndex - 1)];
        const auto& before = m_physicState[static_cast<std::size_t>(m_stateArrayIndex - 2)];
        return Vector3::Distance(last.position, before.position) / step;
    }
    return m_moveSpeed / step;
}

bool PlayerMoveBehaviour::AcceptTarget(const Vector3& position, const Quaternion& rotation,
                                       const char* what) const {
    const auto* physic = m_physicTransform.Get();
    if (physic == nullptr) {
        return false;
    }
    // Has to come before the distance test: a distance of NaN compares false with the limit and
    // would be accepted.
    if (!MoveFinite(position) || !MoveFinite(rotation)) {
        MoveLog::LogException(nullptr, "PlayerMoveBehaviour.{0}: the target pose is not finite; refused",
                              what);
        return false;
    }
    const float distance = Vector3::Distance(position, physic->position());
    if (distance > kMaxCorrectionDistance) {
        MoveLog::LogException(nullptr, "PlayerMoveBehaviour.{0}: the target is {1} m away; refused", what,
                              distance);
        return false;
    }
    return true;
}

// Moves the body without touching the history, and its callers differ in what they do next.
// ResetPos overwrites the stored poses, so the display jumps; InterpolationSetPos adds one, so the
// display glides there; Blink adds one and raises isBlink.
bool PlayerMoveBehaviour::ForceSetPos(const Vector3& position, const Quaternion& rotation) {
    if (!AcceptTarget(position, rotation, "ForceSetPos")) {
        return false;
    }
    if (auto events = m_events.lock()) {
        // Goes out before the pose is written, so a listener that reads the body during the send
        // still finds the old pose.
        events->Send(framework::DispatchableKey(app::event::names::Battle::Player::UPDATE_PHYSICS).View());
    }
    engine::Transform* physic = m_physicTransform.Get();
    // The rotation has only been checked for finite values, so it is brought to unit length here.
    physic->SetPositionAndRotation(position, Quaternion::Normalize(rotation));
    // A target inside geometry is pushed out before anyone sees it.
    if (auto* controller = m_moveController.Get()) {
        controller->Move(Vector3::zero());
    }
    return true;
}

bool PlayerMoveBehaviour::ResetPos(const Vector3& position, const Quaternion& rotation) {
    if (!ForceSetPos(position, rotation)) {
        return false;
    }
    // Read back from the body instead of taken from the arguments, since the controller may have
    // pushed it out of geometry. The entries keep their times, so blending between them gives this
    // pose and no speed.
    const engine::Transform* physic = m_physicTransform.Get();
    for (int i = 0; i < m_stateArrayIndex; ++i) {
        auto& entry = m_physicState[static_cast<std::size_t>(i)];
        entry.position = physic->position();
        entry.rotation = physic->rotation();
    }
    return true;
}

bool PlayerMoveBehaviour::InterpolationSetPos(const Vector3& position, const Quaternion& rotation) {
    if (!ForceSetPos(position, rotation)) {
        return false;
    }
    RecordPose();
    return true;
}

bool PlayerMoveBehaviour::Blink(const Vector3& position, const Quaternion& rotation) {
    if (!ForceSetPos(position, rotation)) {
        return false;
    }
    isBlink = true;
    RecordPose();
    return true;
}

void PlayerMoveBehaviour::MoveTo(const Vector3& destination, bool /*mute*/, float duration,
                                 std::function<void()> callback) {
    m_arrivalCallback = nullptr;
    m_moveToSpeed = -1;
    m_moveToDestion = Vector3::zero();
    if (!m_physicTransform || !AcceptTarget(destination, Quaternion::identity(), "MoveTo")) {
        return;
    }
    m_arrivalCallback = std::move(callback);
    // A speed of -1 stands for none given, and MoveToStep then uses the normal limit; a duration
    // of 0 or one that is not finite leaves it so. Otherwise the speed is the displayed model's
    // distance over the duration: 6 units in 2 s give 3. A negative duration counts by its size.
    if (duration != 0.0f && std::isfinite(duration) && m_graphicsTransform) {
        m_moveToSpeed = Vector3::Distance(m_graphicsTransform->position(), destination) / std::fabs(duration);
    }
    m_moveToDestion = destination;
    m_isMoveTo = true;
}

void PlayerMoveBehaviour::ResetMoveTo() {
    m_isMoveTo = false;
    m_arrivalCallback = nullptr;
}

void PlayerMoveBehaviour::MoveToStep() {
    engine::Transform* physic = m_physicTransform.Get();
    const float step = engine::Time::fixedDeltaTime();
    const float speed = m_moveToSpeed == -1.0f ? GetMaxMoveSpeed() : m_moveToSpeed;
    const Vector3 remaining = m_moveToDestion - physic->position();
    Vector3 offset;
    // Less than one step is left, so the body is put exactly on the target instead of past it. The
    // position is set directly, not through the controller, so obstacles do not stop a forced
    // move.
    if (remaining.magnitude() < speed * step) {
        offset = remaining;
        m_moveSpeed = remaining.magnitude();
        // Cleared before the callback runs, or a MoveTo started there would be switched off again.
        m_isMoveTo = false;
        physic->SetPosition(physic->position() + offset);
        m_curFrameMoveOffset = offset;
        // Taken out first: the callback may start the next forced move.
        auto arrived = std::move(m_arrivalCallback);
        m_arrivalCallback = nullptr;
        if (arrived) {
            arrived();
        }
        return;
    }
    offset = remaining.normalized() * speed * step;
    m_moveSpeed = speed;
    m_curFrameMoveOffset = offset;
    physic->SetPosition(physic->position() + offset);
}

void PlayerMoveBehaviour::SetDeadMoveDirection(const Vector3& direction, float flySpeed) {
    if (m_deadMoveController) {
        m_deadMoveController->SetDeadMoveDirection(direction, flySpeed);
    }
}

void PlayerMoveBehaviour::DeadMoveUpdate() {
    if (!m_deadMoveController || !m_physicTransform) {
        return;
    }
    m_deadMoveController->DeadMoveUpdate();
    // MoveFixedUpdate adds no poses for a player that is not alive, so without this one the
    // display would not follow the flying body.
    RecordPose();
}

}  // namespace kestrow::battle
