/*
 * Loads the laser prefab, hangs it under this node and moves its beam and dot late in each frame.
 * Init starts the load and OnLaser keeps handles to the parts once the template arrives; until
 * then LateUpdate does nothing. Each update first finds one hit point, which the dot and the beam
 * then both read. A hit point of exactly zero stands for no hit.
 */
#include "battle/actions/InfraredBehaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/actions/Aim.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

using engine::Vector3;

namespace {

const ILocalPlayer* LocalPlayerOf(const framework::Context& client) {
    const auto* world = client.proxy<BattleSceneProxy>();
    return world != nullptr ? AsLocalPlayer(world->mainPlayer()) : nullptr;
}

bool IsZero(const Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

// The pieces meet at their borders, so the dot does not jump in size as the distance changes:
// 0.002 up to 0.6, 0.003 at 2, 0.01 at 10 and 0.03 from 30 on. At 6 it is 4 * 0.000875 + 0.003 =
// 0.0065.
float InfraredBehaviour::DotScale(float d) {
    if (d < 0.6f) {
        return 0.002f;
    }
    if (d < 2) {
        return (d - 0.6f) * 0.00071428576f + 0.002f;
    }
    if (d < 10) {
        return (d - 2) * 0.000875f + 0.003f;
    }
    if (d < 30) {
        return d / 1000;
    }
    return 0.03f;
}

// Without a hit the distance is ignored and the beam is 2 long. With one it is hidden below 2,
// then half the distance: 1 at 2, 1.5 at 3, and 2 from 4 on.
float InfraredBehaviour::BeamLength(float d, bool hit) {
    if (!hit) {
        return 2;
    }
    if (d < 2) {
        return 0;
    }
    return d < 4 ? d * 0.5f : 2.0f;
}

void InfraredBehaviour::Init() {
    // Start tests this flag, so content that has already called Init does not get a second laser.
    m_initialised = true;
    m_hitPoint = HitPoint{};
    const framework::Context client = framework::ContextOf(*this);
    const ILocalPlayer* local = LocalPlayerOf(client);
    m_hasPlayer = local != nullptr;
    if (local != nullptr) {
        const IPlayerDisplayObject* display = local->playerDisplayObject();
        if (const engine::GameObject* model = display != nullptr ? display->slots().HeroModel() : nullptr) {
            m_animator1P = model->GetComponentInChildren<engine::animation::Animator>(true);
        }
    }
    const auto* world = client.proxy<BattleSceneProxy>();
    if (world == nullptr || !world->assets()) {
        return;
    }
    // The callback holds a handle instead of this, because the component may be gone by the time
    // the template arrives.
    world->assets()->LoadTemplate(kLaserPath, [self = engine::Handle<InfraredBehaviour>(this)](
                                                  engine::Handle<engine::GameObject> templ) {
        if (InfraredBehaviour* live = self.Get()) {
            live->OnLaser(std::move(templ));
        }
    });
}

void InfraredBehaviour::Start() {
    if (!startOnLocalGun || m_initialised) {
        return;
    }
    const auto* world = framework::ContextOf(*this).proxy<BattleSceneProxy>();
    const PlayerEntity* own = world != nullptr ? world->mainPlayer() : nullptr;
    // Tested once, in Start: the gun has to hang under the local player's entity by then.
    if (own != nullptr && transform().IsChildOf(own->transform())) {
        Init();
    }
}

void InfraredBehaviour::OnLaser(engine::Handle<engine::GameObject> templ) {
    if (!templ) {
        return;
    }
    engine::GameObject& laser = engine::Object::Instantiate(*templ, &transform());
    m_infraredObject = engine::Handle<engine::GameObject>(&laser);
    // OnEnable and OnDisable find no laser before this point, so the new object has to take over
    // the component's present state here.
    laser.SetActive(isActiveAndEnabled());
    // Without this child the line handle stays empty, and LateUpdate then leaves the dot alone
    // too.
    if (engine::Transform* line = laser.transform().Find("line")) {
        m_lineRenderer = line->gameObject().GetComponent<engine::rendering::LineRenderer>();
    }
    m_laserDot = engine::Handle<engine::Transform>(laser.transform().Find("dot"));
}

void InfraredBehaviour::OnEnable() {
    if (engine::GameObject* laser = m_infraredObject.Get()) {
        laser->SetActive(true);
    }
}

void InfraredBehaviour::OnDisable() {
    if (engine::GameObject* laser = m_infraredObject.Get()) {
        laser->SetActive(false);
    }
}

bool InfraredBehaviour::Reloading() const {
    const ILocalPlayer* local = LocalPlayerOf(framework::ContextOf(*this));
    return local != nullptr && local->playerState().actionStateType() == EActionState::Reload;
}

void InfraredBehaviour::LateUpdate() {
    if (!m_lineRenderer) {
        return;
    }
    // The hit point must come first; the other two steps read it.
    UpdateHitPoint();
    UpdateDot();
    UpdateBeam();
}

void InfraredBehaviour::UpdateHitPoint() {
    // Cleared on each frame, so a missing aim or a ray that meets nothing hides the dot instead of
    // leaving it at the last hit.
    m_hitPoint = HitPoint{};
    const auto* aim = framework::ContextOf(*this).get<Aim>();
    if (aim == nullptr) {
        return;
    }
    const engine::Ray& ray = aim->aimScreenPointToRay();
    engine::physics::RaycastHit boxHit;
    engine::physics::RaycastHit worldHit;
    const bool onBox = engine::physics::Physics::Raycast(ray, boxHit, kRayLength, kHitBoxMask);
    const bool onWorld = engine::physics::Physics::Raycast(ray, worldHit, kRayLength, kWorldMask);
    const auto box = onBox ? std::optional<HitPoint>(HitPoint{boxHit.point, boxHit.normal}) : std::nullopt;
    const auto world =
        onWorld ? std::optional<HitPoint>(HitPoint{worldHit.point, worldHit.normal}) : std::nullopt;
    // Nearness is measured from the laser node, not from the start of the aim ray.
    m_hitPoint = ChooseHit(transform().position(), box, world).value_or(HitPoint{});
}

std::optional<InfraredBehaviour::HitPoint> InfraredBehaviour::ChooseHit(
    const Vector3& from, const std::optional<HitPoint>& box, const std::optional<HitPoint>& world) {
    if (box && world) {
        // Squared lengths give the same order without a root. On a tie the hit box wins.
        return (box->point - from).sqrMagnitude() <= (world->point - from).sqrMagnitude() ? box : world;
    }
    return box ? box : world;
}

void InfraredBehaviour::UpdateDot() {
    engine::Transform* dot = m_laserDot.Get();
    if (dot == nullptr) {
        return;
    }
    // Reloading hides only the dot; the beam does not ask about it.
    if (IsZero(m_hitPoint.point) || Reloading()) {
        dot->gameObject().SetActive(false);
        return;
    }
    dot->gameObject().SetActive(true);
    // The dot is turned before it is placed, because the lift of 0.015 off the surface uses its
    // new up axis.
    dot->SetUp(m_hitPoint.normal);
    dot->SetPosition(m_hitPoint.point + dot->up() * 0.015f);
    const float scale = DotScale((m_hitPoint.point - transform().position()).magnitude());
    dot->SetLocalScale(Vector3(scale, scale, scale));
}

void InfraredBehaviour::UpdateBeam() {
    engine::rendering::LineRenderer* line = m_lineRenderer.Get();
    const bool hit = !IsZero(m_hitPoint.point);
    const float length =
        BeamLength(hit ? (m_hitPoint.point - transform().position()).magnitude() : 0.0f, hit);
    if (std::abs(length) < 1e-5f) {
        line->SetEnabled(false);
        return;
    }
    linePosition[0] = transform().position();
    linePosition[1] = linePosition[0] + transform().forward() * length;
    line->SetPositionCount(2);
    line->SetPosition(0, linePosition[0]);
    line->SetPosition(1, linePosition[1]);
    line->SetEnabled(true);
}

// The first call starts the clock and answers false. From 0.5 seconds after it the answer is true,
// except during a reload; the start time is not renewed by later calls.
bool InfraredBehaviour::CheckAnimatorState() {
    const float now = engine::Time::time();
    if (!m_start) {
        m_start = true;
        m_showTime = now;
    }
    if (now - m_showTime < kShowDelay) {
        return false;
    }
    return !Reloading();
}

void InfraredBehaviour::UpdateLaserParam() {
    engine::rendering::LineRenderer* line = m_lineRenderer.Get();
    if (line == nullptr) {
        return;
    }
    // The two textures scroll in opposite directions by the same step: with a frame of 0.02,
    // direction 1 and speed 0.5 it is 0.01.
    const float step = engine::Time::deltaTime() * m_aniDir * scrollSpeed;
    if (auto material = line->material()) {
        engine::Vector4 main = material->GetVector("_MainTex_ST");
        main.z += step;
        material->SetVector("_MainTex_ST", main);
        engine::Vector4 noise = material->GetVector("_NoiseTex_ST");
        noise.z -= step;
        material->SetVector("_NoiseTex_ST", noise);
    }
    // minWidth is a floor on the 0 to 1 pulse, not a width. With the defaults, a pulse of 0.6 is
    // raised to 0.8 and gives 0.08, and 0.9 gives 0.09, so the width stays between 0.08 and 0.1.
    const float w =
        std::max(minWidth, engine::Mathf::PingPong(engine::Time::time() * pulseSpeed, 1)) * maxWidth;
    line->startWidth = w * widthFator;
    line->endWidth = w;
}

}  // namespace kestrow::battle
