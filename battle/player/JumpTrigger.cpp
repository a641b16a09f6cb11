/*
 * Measures the local player in the frame of each vault box and turns the result into a charge
 * timer, a hint flag and the vault's two end points. Start gives the box a frame object and joins
 * it to the client's manager, which is made if there is none. Each Update then refreshes hint and
 * charge, and the manager's queries read them. The order matters: IsInSpeedVaultRange stores the
 * side in ESpeedVaultDirection, and IsSpeedVaultCharge and InitSpeedValutAttribute work from that
 * stored side.
 */
#include "battle/player/JumpTrigger.h"

#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

using engine::Mathf;
using engine::Vector3;

// Tested against the absolute local height, so the player may be up to one unit above or below the
// frame's origin.
constexpr float kBandHeight = 1.0f;
constexpr float kTakeOffGap = 0.05f;
constexpr float kLandingGap = 0.3f;
// The ray starts slightly above the point, so ground lying exactly at the point is still below the
// start.
constexpr float kDropRayStart = 0.1f;
constexpr float kDropRayLength = 100.0f;
constexpr float kSightLift = 0.2f;
constexpr float kValidSpeed = 1.0f;

Vector3 VaultFlat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

// ---------------------------------------------------------------- manager

void JumpTriggerManager::AddTrigger(JumpTriggerComponent& trigger) {
    m_triggers.emplace_back(&trigger);
}

JumpTriggerComponent* JumpTriggerManager::ActiveJumpTrigger() const {
    for (const auto& handle : m_triggers) {
        // Handles of destroyed triggers give null and are passed over; entries are not erased,
        // which keeps the order of starting.
        if (JumpTriggerComponent* trigger = handle.Get(); trigger != nullptr && trigger->isActive()) {
            return trigger;
        }
    }
    return nullptr;
}

const std::vector<JumpTriggerComponent*>& JumpTriggerManager::VisibleTriggers() {
    // The reference handed out is to this member, so a list kept from an earlier call changes
    // here.
    m_visible.clear();
    for (const auto& handle : m_triggers) {
        if (JumpTriggerComponent* trigger = handle.Get(); trigger != nullptr && trigger->isVisible()) {
            m_visible.push_back(trigger);
        }
    }
    return m_visible;
}

JumpTriggerComponent* JumpTriggerManager::FindNearestTrigger(const Vector3& position) const {
    JumpTriggerComponent* nearest = nullptr;
    float best = Mathf::Infinity;
    for (const auto& handle : m_triggers) {
        JumpTriggerComponent* trigger = handle.Get();
        if (trigger == nullptr) {
            continue;
        }
        const float d = Vector3::Distance(trigger->transform().position(), position);
        // Starting from infinity lets the first live trigger win, and the strict comparison keeps
        // the earlier one on a tie. Side, range and charge play no part.
        if (d < best) {
            best = d;
            nearest = trigger;
        }
    }
    return nearest;
}

// ---------------------------------------------------------------- trigger

void JumpTriggerComponent::Start() {
    // The frame copies position and rotation but is handed no scale, so width, length and the
    // bands are compared in the frame's own units.
    engine::GameObject& frameObject = engine::GameObject::Create("JumpTrigger");
    frameObject.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    transform().SetParent(&frameObject.transform(), true);
    m_parent = engine::Handle<engine::Transform>(&frameObject.transform());
    // A trigger is made from the map's template: its client is the one whose scene holds it.
    m_client = framework::ContextOf(*this);
    // The first trigger to start finds no manager and registers one; later ones find that one.
    // Without a registry the trigger stays unmanaged, and Update returns at once.
    JumpTriggerManager* manager = m_client.get<JumpTriggerManager>();
    if (manager == nullptr) {
        if (framework::GameFacade* registry = m_client.registryOrNull()) {
            manager = static_cast<JumpTriggerManager*>(
                registry->SetService(typeid(JumpTriggerManager), std::make_shared<JumpTriggerManager>()));
        }
    }
    if (manager != nullptr) {
        manager->AddTrigger(*this);
        m_manager = manager;
        // The raw manager pointer is only good together with this watch: Manager() checks it
        // before giving the pointer out.
        m_managerAlive = manager->alive();
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        m_mainCamera = engine::Handle<engine::Transform>(&camera->transform());
    }
    m_started = true;
}

void JumpTriggerComponent::OnDestroy() {
    // Leaving the map drops the whole registry of triggers.
    if (!m_started) {
        return;
    }
    framework::GameFacade* registry = m_client.registryOrNull();
    // The first started trigger to go removes the manager for all of them; the rest find no
    // service and do nothing.
    if (registry != nullptr && registry->FindService(typeid(JumpTriggerManager)) != nullptr) {
        registry->TakeService(typeid(JumpTriggerManager)).reset();
    }
}

const IVaultRunner* JumpTriggerComponent::Runner() const {
    const JumpTriggerManager* manager = Manager();
    return manager != nullptr ? manager->runner() : nullptr;
}

Vector3 JumpTriggerComponent::Local(const Vector3& world) const {
    const engine::Transform* parent = m_parent.Get();
    return parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

void JumpTriggerComponent::Update() {
    const JumpTriggerManager* manager = Manager();
    // The shared pointer is held for the whole update, because the range and charge checks fetch
    // the runner again as a raw pointer.
    const auto runner = manager != nullptr ? manager->lockRunner() : nullptr;
    if (!runner || !m_parent) {
        return;
    }
    if (!m_mainCamera) {
        m_isVisible = false;
        progress = 0;
        return;
    }
    m_isVisible = IsVisible(*runner);
    // The range check has to run first, since it sets the side the charge check reads. One failing
    // frame puts the charge back to zero: at 0.04 s a frame, seven good frames give 0.28 and the
    // eighth gives 0.32, which makes the trigger active.
    if (IsInSpeedVaultRange() && IsSpeedVaultCharge()) {
        progress += engine::Time::deltaTime();
    } else {
        progress = 0;
    }
}

// Leaves a side in ESpeedVaultDirection exactly when it returns true. A side is written before its
// band is tested, so a failed one is overwritten by a later side or cleared at the end.
bool JumpTriggerComponent::IsInSpeedVaultRange() {
    ESpeedVaultDirection = SpeedVaultDirection::None;
    const IVaultRunner* runner = Runner();
    if (runner == nullptr) {
        return false;
    }
    const Vector3 p = Local(runner->position());
    // Written as a negated "less than" so that a height that is not a number is refused too.
    if (!(std::fabs(p.y) < kBandHeight)) {
        return false;
    }
    const float hw = width * 0.5f;
    const float hl = length * 0.5f;
    // A left-right vault crosses along x, so its permitted band is measured along z; for
    // front-back vaults the axes swap.
    const float bandX = validLengthL2R * 0.5f;
    const float bandZ = validLengthF2B * 0.5f;
    // With width 1 and validLengthL2R 0.5, x must lie between -1.4 and -0.5, and z within 0.25 of
    // the middle. Where two sides would fit, the one tested first wins.
    if (isLeft2RightValid && p.x < -hw) {
        ESpeedVaultDirection = SpeedVaultDirection::LeftToRight;
        if (std::fabs(p.z) <= bandX && p.x > -(hw + kValidRadius)) {
            return true;
        }
    }
    if (isRight2LeftValid && p.x > hw) {
        ESpeedVaultDirection = SpeedVaultDirection::RightToLeft;
        if (std::fabs(p.z) <= bandX && p.x < hw + kValidRadius) {
            return true;
        }
    }
    if (isBack2ForwardValid && p.z < -hl) {
        ESpeedVaultDirection = SpeedVaultDirection::BackToForward;
        if (std::fabs(p.x) <= bandZ && p.z > -(hl + kValidRadius)) {
            return true;
        }
    }
    if (isForward2BackValid && p.z > hl) {
        ESpeedVaultDirection = SpeedVaultDirection::ForwardToBack;
        if (std::fabs(p.x) <= bandZ && p.z < hl + kValidRadius) {
            return true;
        }
    }
    ESpeedVaultDirection = SpeedVaultDirection::None;
    return false;
}

bool JumpTriggerComponent::IsSpeedVaultCharge() {
    const IVaultRunner* runner = Runner();
    if (runner == nullptr) {
        return false;
    }
    Vector3 takeOff;
    Vector3 landing;
    Vector3 direction;
    InitSpeedValutAttribute(takeOff, landing, direction);
    // Aims one radius past the take-off point. A player already standing at that point would
    // otherwise give an aim of almost zero length, with no usable direction.
    Vector3 aim = takeOff + direction * runner->radius() - runner->position();
    if (aim.magnitude() < std::numeric_limits<float>::min()) {
        aim = direction;
    }
    aim = VaultFlat(aim);
    const Vector3 velocity = VaultFlat(runner->supposedMotionVelocity());
    // A flat aim of zero has no angle to compare, which is also what comes out when the runner or
    // frame is absent.
    if (!(velocity.magnitude() > kValidSpeed) || aim == Vector3::zero()) {
        return false;
    }
    // For unit vectors the dot product is the cosine of the angle. Velocity (2, 0, 1) against aim
    // (1, 0, 0) gives 0.89 and passes; (1, 0, 1.2) gives 0.64 and fails.
    return Vector3::Dot(velocity.normalized(), aim.normalized()) > kCos45;
}

// Leaves the point as it was when the ray meets no ground.
void JumpTriggerComponent::Drop(Vector3& point) const {
    engine::physics::RaycastHit hit;
    if (engine::physics::Physics::Raycast(point + Vector3::up() * kDropRayStart, Vector3::down(), hit,
                                          kDropRayLength, kGroundMask)) {
        point = hit.point;
    }
}

void JumpTriggerComponent::InitSpeedValutAttribute(Vector3& takeOff, Vector3& landing, Vector3& direction) {
    const IVaultRunner* runner = Runner();
    const engine::Transform* parent = m_parent.Get();
    if (runner == nullptr || parent == nullptr) {
        takeOff = landing = direction = Vector3::zero();
        return;
    }
    const Vector3 p = Local(runner->position());
    // Distances from the box's face to the capsule's centre. With radius 0.3 and width 1, take-off
    // lies 0.85 from the middle and landing 1.1 beyond it on the other side.
    const float e = runner->radius() + kTakeOffGap;
    const float f = runner->radius() + kLandingGap;
    const float hw = width * 0.5f;
    const float hl = length * 0.5f;
    const float bandX = validLengthL2R * 0.5f;
    const float bandZ = validLengthF2B * 0.5f;
    Vector3 t = p;
    Vector3 l;
    switch (ESpeedVaultDirection) {
        case SpeedVaultDirection::RightToLeft:
            // A player nearer than the take-off distance starts from where he is instead of
            // stepping back: with a distance of 0.85, x = 1.2 becomes 0.85 while x = 0.7 stays.
            t.x = std::fabs(p.x) < hw + e ? p.x : hw + e;
            t.z = Mathf::Clamp(p.z, -bandX, bandX);
            l = Vector3(-(hw + f), t.y, t.z);
            break;
        case SpeedVaultDirection::ForwardToBack:
            t.z = std::fabs(p.z) < hl + e ? p.z : hl + e;
            t.x = Mathf::Clamp(p.x, -bandZ, bandZ);
            l = Vector3(t.x, t.y, -(hl + f));
            break;
        case SpeedVaultDirection::BackToForward:
            t.z = std::fabs(p.z) < hl + e ? p.z : -(hl + e);
            t.x = Mathf::Clamp(p.x, -bandZ, bandZ);
            l = Vector3(t.x, t.y, hl + f);
            break;
        case SpeedVaultDirection::LeftToRight:
        // No chosen side is treated as left to right, matching the default of GetMoveDirection.
        case SpeedVaultDirection::None:
            t.x = std::fabs(p.x) < hw + e ? p.x : -(hw + e);
            t.z = Mathf::Clamp(p.z, -bandX, bandX);
            l = Vector3(hw + f, t.y, t.z);
            break;
    }
    takeOff = parent->TransformPoint(t);
    landing = parent->TransformPoint(l);
    if (useRayCast) {
        Drop(takeOff);
        Drop(landing);
    }
    // Taken after both points are dropped, so it can slope where the ground heights differ;
    // IsSpeedVaultCharge flattens it for that reason.
    direction = (landing - takeOff).normalized();
}

Vector3 JumpTriggerComponent::GetMoveDirection() const {
    const engine::Transform* parent = m_parent.Get();
    if (parent == nullptr) {
        return Vector3::zero();
    }
    switch (ESpeedVaultDirection) {
        case SpeedVaultDirection::RightToLeft:
            return -parent->right();
        case SpeedVaultDirection::BackToForward:
            return parent->forward();
        case SpeedVaultDirection::ForwardToBack:
            return -parent->forward();
        default:
            return parent->right();
    }
}

bool JumpTriggerComponent::IsVisible(const IVaultRunner& runner) {
    const engine::Transform* parent = m_parent.Get();
    const Vector3 position = runner.position();
    if (parent == nullptr || Vector3::Distance(position, parent->position()) > visibleRange) {
        return false;
    }
    const Vector3 p = Local(position);
    if (!(std::fabs(p.y) < kBandHeight)) {
        return false;
    }
    Vector3 approach;
    bool found = false;
    const float hw = width * 0.5f;
    const float hl = length * 0.5f;
    // Unlike the range check, the last matching side wins here: at a corner outside both the left
    // and the back face, with both permitted, the result is BackToForward. Neither band nor
    // closeness is asked for.
    auto side = [&](bool valid, bool inside, SpeedVaultDirection dir, const Vector3& along) {
        if (valid && inside) {
            EVisibleDirection = dir;
            approach = along;
            found = true;
        }
    };
    side(isLeft2RightValid, p.x < -hw, SpeedVaultDirection::LeftToRight, parent->right());
    side(isRight2LeftValid, p.x > hw, SpeedVaultDirection::RightToLeft, -parent->right());
    side(isBack2ForwardValid, p.z < -hl, SpeedVaultDirection::BackToForward, parent->forward());
    side(isForward2BackValid, p.z > hl, SpeedVaultDirection::ForwardToBack, -parent->forward());
    if (!found) {
        return false;
    }
    // The camera's pitch is removed, so looking up or down does not hide the hint.
    const Vector3 look = VaultFlat(m_mainCamera->forward()).normalized();
    if (!(Vector3::Dot(look, approach) > kCos45)) {
        return false;
    }
    engine::physics::RaycastHit hit;
    // A hit means something stands between box and player. This is the last test, so the physics
    // query is made only when all the others have passed.
    return !engine::physics::Physics::Linecast(parent->position() + Vector3::up() * kSightLift,
                                               position + Vector3::up() * kSightLift, hit, kSightMask);
}

// Slides the icon along the box beside the player, but not past the band: with validLengthL2R 0.5,
// a local z of 0.8 gives 0.25. Without camera, frame or runner it returns a fixed far point.
Vector3 JumpTriggerComponent::GetIconPosition() const {
    const IVaultRunner* runner = Runner();
    const engine::Transform* parent = m_parent.Get();
    if (!m_mainCamera || parent == nullptr || runner == nullptr) {
        return Vector3(-1000, 0, 0);
    }
    const Vector3 p = Local(runner->position());
    if (EVisibleDirection == SpeedVaultDirection::LeftToRight ||
        EVisibleDirection == SpeedVaultDirection::RightToLeft) {
        const float along = Mathf::Clamp(p.z, -validLengthL2R * 0.5f, validLengthL2R * 0.5f);
        return parent->position() + parent->forward() * along;
    }
    const float across = Mathf::Clamp(p.x, -validLengthF2B * 0.5f, validLengthF2B * 0.5f);
    return parent->position() + parent->right() * across;
}

}  // namespace kestrow::battle
