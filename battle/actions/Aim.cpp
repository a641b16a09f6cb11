/*
 * Works out what the main player aims at and what each shot hits. Update stores the crosshair
 * circle and centre ray, then casts to record the aimed target. FireBullet turns the gun's bullet
 * count into circles, picks a random point in each, casts through it and fills one record per
 * bullet with target, part, crit and damage. Shots start from the circle of the last Update, so
 * that must run first. Hit and crit rolls come from m_syncRandom, which Init seeds, while spread
 * uses the separate m_randomRange.
 */
#include "battle/actions/Aim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "app/events/EventNames.h"
#include "app/ui/DebugUI.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIGeometry.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Assist.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/UIAimConfig.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/BattleRows.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/SkillBuffData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

namespace info = app::event::names::Battle;

// Body parts by the prefix of a hit box's name, tested in this order.
struct HurtPartPrefix {
    std::string_view prefix;
    data::EHitPart part;
};
// The size must equal the number of rows: with fewer rows than 8, the remaining entries would have
// an empty prefix, which starts_with accepts for every name. Matching is case-sensitive, so
// "Box_Forearm_L" is an arm but "Box_forearm_L" matches nothing.
constexpr std::array<HurtPartPrefix, 8> kHurtPartPrefixes{{
    {"Box_head", data::EHitPart::Head},
    {"Box_chest", data::EHitPart::Body},
    {"Box_waist", data::EHitPart::Body},
    {"Box_breech", data::EHitPart::Body},
    {"Box_Forearm", data::EHitPart::Arm},
    {"Box_UpperArm", data::EHitPart::Arm},
    {"Box_Calf", data::EHitPart::Leg},
    {"Box_Thigh", data::EHitPart::Leg},
}};

constexpr engine::Color kCandidateColour{0, 1, 0, 1};

// The pointer refers to the gun's own attributes and is not owned, so it is for use within the
// calling function and not for keeping.
const data::battle::GunAttribute* AttributesOf(const data::battle::GunData* gun) {
    return gun != nullptr ? &gun->currentGunAttribute() : nullptr;
}

}  // namespace

// --- the battle's instance ---

Aim* Aim::In(const framework::RegistryBase& registry) {
    // The cast relies on the key: MakeIn stores an Aim under typeid(Aim), and nothing of another
    // type may be put there.
    return static_cast<Aim*>(registry.FindService(typeid(Aim)));
}

Aim& Aim::MakeIn(framework::GameFacade& registry) {
    return *static_cast<Aim*>(registry.SetService(typeid(Aim), std::make_shared<Aim>(registry.context())));
}

void Aim::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(Aim)).reset();
}

Aim::Aim(framework::Context client, std::function<float(float, float)> randomRange)
    : m_client(std::move(client)),
      m_randomRange(std::move(randomRange)),
      _aimScreenCircle(0, 0, 0),
      _bulletList(kInitialBullets, app::TCircle(0, 0, 0)),
      _hitInfo(kInitialBullets) {
    // A caller may hand in its own source, which makes the spread repeatable; otherwise a
    // generator is built here, seeded by the engine or, without one, by the system's random
    // device.
    if (!m_randomRange) {
        engine::Engine* engine = m_client.engine();
        auto generator = std::make_shared<std::minstd_rand>(engine != nullptr ? engine->NewDrawSeed()
                                                                              : std::random_device{}());
        // The generator sits behind a shared pointer because std::function needs a copyable
        // target; copies of the function then continue one sequence instead of each repeating it.
        m_randomRange = [generator](float min, float max) {
            return std::uniform_real_distribution<float>(min, max)(*generator);
        };
    }
    m_candidates.reserve(16);
    ResetTarget();
}

void Aim::Init() {
    // Without an Assist no event is hooked up, but the target is still cleared and the generator
    // still seeded below.
    if (Assist* assist = m_client.get<Assist>()) {
        framework::CommonEventObserver& observer = assist->eventObserver();
        // The id is read once, so the death and revive callbacks stay tied to the player who is
        // the main one at this moment.
        const std::int32_t mainId = assist->mainPlayerID();
        const auto reset =
            framework::Callback<const framework::Body&>([this](const framework::Body&) { OnReset(); });
        for (const auto& event : {PlayerInternal::DEAD, PlayerInternal::REVIVE}) {
            observer.Register(event.At(data::kEntityTypePlayer, mainId), reset);
        }
        observer.RegisterT<bool>(info::Info::INIT,
                                 framework::Callback<const bool&>([this](const bool&) { OnReset(); }));
        observer.Register(framework::DispatchableKey(info::Info::INIT_RANDOM_SEED),
                          framework::Callback<const framework::Body&>::Bind<&Aim::OnSeedEvent>(this));
    }
    ResetTarget();
    const auto* battle = m_client.get<BattleInfoProxy>();
    // Seeds at once from the value the battle already holds, so the rolls do not have to wait for
    // the seed event; that event later restarts the sequence. Without battle data the seed is 0.
    OnRandomSeed(battle != nullptr ? battle->curAimRandomSeed() : 0);
}

void Aim::OnRandomSeed(std::int64_t seed) {
    m_syncRandom.setSeed(seed);
}

void Aim::OnSeedEvent(const framework::Body& body) {
    // The pointer form of any_cast gives null for a payload of another type, so such a body leaves
    // the sequence as it is instead of throwing.
    if (const auto* seed = std::any_cast<std::int64_t>(&body)) {
        OnRandomSeed(*seed);
    }
}

void Aim::OnReset() {
    ResetTarget();
}

void Aim::ResetTarget() {
    m_aimTargetInfo = THitInfo();
    // An id of -1 together with hitNone marks no target; CreateFireInfo starts from the same pair.
    m_aimTargetInfo.hitObjectId = -1;
    m_aimTargetInfo.objectType = data::HitTypeEnum::hitNone;
    m_aimTargetInfo.hitPart = data::EHitPart::None;
    isAimTargetBlocked = false;
}

// --- the current weapon and its gun ---

LocalWeaponModel* Aim::CurrentWeapon() const {
    const Assist* assist = m_client.get<Assist>();
    const IMainPlayerCtrl* player = assist != nullptr ? assist->mainPlayerCtrl() : nullptr;
    // The dynamic_cast gives null both for no weapon and for a weapon that is not a
    // LocalWeaponModel, so callers need only one test.
    return player != nullptr ? dynamic_cast<LocalWeaponModel*>(player->guns().currentLocalWeapon()) : nullptr;
}

const data::battle::GunData* Aim::CurrentGun() const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    return own != nullptr ? own->GetCurrentWeaponData() : nullptr;
}

// --- read by the crosshair and the states ---

engine::Vector2 Aim::aimScreenPoint() const {
    return app::UIConfig::realScreenCenter();
}

bool Aim::isUseSniper() const {
    const data::battle::GunData* gun = CurrentGun();
    return gun != nullptr && gun->isSniper();
}

bool Aim::isUseShotgun() const {
    const data::battle::GunData* gun = CurrentGun();
    return gun != nullptr && gun->isShotgun();
}

bool Aim::isAimMode() const {
    const Assist* assist = m_client.get<Assist>();
    const MainPlayerState* state = assist != nullptr ? assist->mainPlayerState() : nullptr;
    return state != nullptr && state->isAimMode();
}

bool Aim::isAimFiring() const {
    const Assist* assist = m_client.get<Assist>();
    const MainPlayerState* state = assist != nullptr ? assist->mainPlayerState() : nullptr;
    return state != nullptr && state->isAimFiring();
}

bool Aim::isShowSniperUI() const {
    return isUseSniper() && isAimMode() && m_sniperUIShowDelay <= 0;
}

bool Aim::aimTargetIsEnemy() const {
    const Assist* assist = m_client.get<Assist>();
    const BattleSceneProxy* world = assist != nullptr ? assist->world() : nullptr;
    const BattleEntity* entity = world != nullptr ? world->GetEntity(aimTargetID()) : nullptr;
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    // Tests the camp against the enemy camp of the main player, so a living entity of any other
    // camp is not an enemy, and neither is a dead one.
    return entity != nullptr && entity->data && entity->data->isAlive() && own != nullptr &&
           own->enemyCamp() == entity->data->camp();
}

// --- the frame ---

float Aim::CalculateAimRadius(float accAngle, float fov) {
    constexpr float kDegToRad = 0.017453292f;
    return app::UIConfig::baseHeight() * 0.5f * std::tan(accAngle * kDegToRad) /
           std::tan(fov * 0.5f * kDegToRad);
}

void Aim::UpdateAimRadius() {
    const LocalWeaponModel* weapon = CurrentWeapon();
    Assist* assist = m_client.get<Assist>();
    const engine::Camera* camera = assist != nullptr ? assist->mainCamera() : nullptr;
    // Without a weapon or camera the last radius stays in place.
    if (weapon == nullptr || camera == nullptr) {
        return;
    }
    // The radius is computed against the base height, while the circle is centred on the real
    // screen, so it has to be converted before the two are combined.
    m_aimScreenRadius =
        app::UIScreenSpace::FormatToReal(CalculateAimRadius(weapon->curAccuracy, camera->fieldOfView));
}

void Aim::Update() {
    Assist* assist = m_client.get<Assist>();
    engine::Camera* camera = assist != nullptr ? assist->mainCamera() : nullptr;
    const engine::Vector2 centre = aimScreenPoint();
    // Built before UpdateAimRadius runs below, so the circle carries the radius worked out by the
    // previous update.
    _aimScreenCircle = app::TCircle(centre, m_aimScreenRadius);
    if (camera != nullptr) {
        _aimScreenPointToRay = camera->ScreenPointToRay({centre.x, centre.y, 0});
    }
    if (isUseSniper() && isAimFiring()) {
        m_sniperUIShowDelay = std::max(0.0f, m_sniperUIShowDelay - engine::Time::deltaTime());
    } else {
        m_sniperUIShowDelay = kSniperUIShowDelay;
    }
    UpdateAimRadius();
    const PlayerEntity* player = assist != nullptr ? assist->mainPlayerEntity() : nullptr;
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    // Leaving here keeps the last target and blocked flag; the events registered in Init are what
    // clear them on death or revival.
    if (camera == nullptr || player == nullptr || own == nullptr || !own->isAlive() ||
        CurrentWeapon() == nullptr) {
        return;
    }
    isAimTargetBlocked = false;
    const BulletRay rays = BulletRaycast(_aimScreenPointToRay);
    // The aimed target is what the camera ray meets, not what the bullet line meets; the
    // difference between the two is what the blocked flag below reports.
    m_aimTargetInfo = CreateFireInfo(rays.camera);
    const engine::Vector3 head = HeadPosition(_aimScreenPointToRay.origin);
    // Blocked needs both conditions: the bullet line ends close to the head, and that end is far
    // from the point the camera sees. The second keeps a target that is itself close to the player
    // from counting as blocked. Lengths are compared squared, which saves the square roots.
    isAimTargetBlocked = (rays.bullet.point - head).sqrMagnitude() < kBlockedHeadDistanceSqr &&
                         (rays.bullet.point - rays.camera.point).sqrMagnitude() > kBlockedAimDistanceSqr;
}

// --- rays ---

Aim::BulletRay Aim::BulletRaycast(const engine::Ray& ray) const {
    BulletRay out;
    const Assist* assist = m_client.get<Assist>();
    const MainPlayerState* state = assist != nullptr ? assist->mainPlayerState() : nullptr;
    const PlayerSightBehaviour* sight = state != nullptr ? state->sightBehaviour() : nullptr;
    // Nothing between the camera and the player counts.
    const float follow = sight != nullptr ? sight->cameraCurrentDistance() : 0.0f;
    const engine::Ray fromPlayer(ray.GetPoint(follow), ray.direction);
    // CastPastOwn can leave one of the shooter's own boxes in the hit when it answers false, so
    // the result is cleared here. The far point put in its place still gives the bullet line a
    // direction.
    if (!CastPastOwn(fromPlayer, 0.0f, out.camera, kCameraRayLength)) {
        out.camera = {};
        out.camera.point = fromPlayer.GetPoint(kCameraRayLength);
    }
    const auto* gun = AttributesOf(CurrentGun());
    const float reach = gun != nullptr ? gun->maxAimLength : 0.0f;
    const engine::Vector3 head = HeadPosition(fromPlayer.origin);
    // The second cast runs from the head toward the point the camera found, so cover between the
    // head and that point stops the bullet even when the camera looks past it. Its length is the
    // gun's own reach, not the distance to the point; without a gun the reach is 0 and a miss ends
    // at the head.
    const engine::Ray line(head, out.camera.point - head);
    if (!CastPastOwn(line, 0.0f, out.bullet, reach)) {
        out.bullet = {};
        out.bullet.point = line.GetPoint(reach);
    }
    return out;
}

bool Aim::CastPastOwn(const engine::Ray& ray, float radius, engine::physics::RaycastHit& hit,
                      float reach) const {
    const Assist* assist = m_client.get<Assist>();
    const BattleEntity* own = assist != nullptr ? assist->mainPlayerEntity() : nullptr;
    // Each box of the shooter's own body the ray meets moves its start just past that box; a body
    // has a handful of boxes, so the walk ends soon.
    constexpr int kMostOwnBoxes = 16;
    constexpr float kPastBox = 0.01f;
    engine::Ray rest = ray;
    float travelled = 0;
    // Allows 17 casts: up to 16 that meet the shooter's own boxes and one more for what lies
    // behind them.
    for (int i = 0; i <= kMostOwnBoxes; ++i) {
        const bool met =
            radius > 0.0f
                ? engine::physics::Physics::SphereCast(rest.origin, radius, rest.direction, hit,
                                                       reach - travelled, ECustomLayerMask::CanHit)
                : engine::physics::Physics::Raycast(rest, hit, reach - travelled, ECustomLayerMask::CanHit);
        if (!met) {
            return false;
        }
        if (own == nullptr || EntityOf(hit) != own) {
            // The cast measured from the moved start, so the part already walked is added to give
            // the distance from the start of the original ray.
            hit.distance += travelled;
            return true;
        }
        // The small step keeps the next cast from meeting the same surface again. With an own box
        // at 0.30 the next cast starts at 0.31, and a wall 5.00 further on is reported at 5.31.
        travelled += hit.distance + kPastBox;
        if (travelled >= reach) {
            return false;
        }
        // The new start is taken from the original ray and the total walked, so every cast stays
        // on the same line and the reach left shrinks by the same total.
        rest = engine::Ray(ray.GetPoint(travelled), ray.direction);
    }
    return false;
}

const BattleEntity* Aim::EntityOf(const engine::physics::RaycastHit& hit) const {
    const engine::physics::Collider* collider = hit.collider.Get();
    if (collider == nullptr) {
        return nullptr;
    }
    // The collider's own object is asked first and the root of the hit only after it, the same
    // order as in CreateFireInfo, so both name the same entity.
    if (const auto* entity = collider->gameObject().GetComponent<BattleEntity>()) {
        return entity;
    }
    const engine::GameObject* root = hit.rootObject();
    return root != nullptr ? root->GetComponent<BattleEntity>() : nullptr;
}

data::EHitPart Aim::GetHurtPartType(std::string_view partName) {
    for (const HurtPartPrefix& row : kHurtPartPrefixes) {
        if (partName.starts_with(row.prefix)) {
            return row.part;
        }
    }
    return data::EHitPart::None;
}

// Sorts a hit into three outcomes: no collider gives hitNone, a collider without a hittable entity
// gives environment, and an entity gives its own id and type.
THitInfo Aim::CreateFireInfo(const engine::physics::RaycastHit& hit) const {
    THitInfo info;
    info.hitPos = hit.point;
    info.hitNormal = hit.normal;
    info.hitObjectId = -1;
    info.objectType = data::HitTypeEnum::hitNone;
    const engine::physics::Collider* collider = hit.collider.Get();
    if (collider == nullptr) {
        return info;
    }
    info.objectType = data::HitTypeEnum::environment;
    engine::GameObject* object = &collider->gameObject();
    BattleEntity* entity = object->GetComponent<BattleEntity>();
    if (entity == nullptr) {
        // The part is read from the name of the box itself, so this must come before object is
        // moved to the root. When the entity sits on the collider's own object, the part is not
        // looked up and keeps its initial value.
        info.hitPart = GetHurtPartType(object->name());
        object = hit.rootObject();
        entity = object != nullptr ? object->GetComponent<BattleEntity>() : nullptr;
    }
    // An entity that refuses hits stays environment with id -1, although hitPart may already be
    // set, so hitPart alone does not show that someone was hit.
    if (entity != nullptr && entity->data && entity->CanHit()) {
        info.hitObjectId = entity->data->id;
        // The type number is cast straight across, so the entity types and HitTypeEnum must agree
        // on their values.
        info.objectType = static_cast<data::HitTypeEnum>(entity->data->type());
        info.hitObject = engine::Handle<engine::GameObject>(object);
    }
    return info;
}

// --- the shot ---

AimShot Aim::FireBullet() {
    const data::battle::GunData* gunData = CurrentGun();
    const auto* gun = AttributesOf(gunData);
    int n = gun != nullptr ? gun->oneShotBulletNumber : 0;
    // The weapon's shotgun test is its gun data's.
    const bool shotgun = gunData != nullptr && gunData->isShotgun();
    // The server's bullet count sizes the arrays and the rays of a shot: a shotgun has one pattern
    // circle per pellet, and no gun shoots more bullets than the pattern has circles.
    if (n < 0 || n > UIAimConfig::kShotGunHitCircleCount) {
        const int kept = std::clamp(n, 0, UIAimConfig::kShotGunHitCircleCount);
        // Reported once per Aim, as a server value out of range would otherwise log on every shot.
        if (!m_loggedBulletCap) {
            m_loggedBulletCap = true;
            framework::LogComponent::LogException(
                nullptr, "Aim: a shot of {0} bullets from the server fires {1}", n, kept);
        }
        n = kept;
    }
    // Both arrays are only replaced when one is too short and never shrink, so entries past n may
    // belong to an earlier shot. The n returned with the array tells how many to read.
    if (static_cast<int>(_hitInfo.size()) < n || static_cast<int>(_bulletList.size()) < n) {
        _hitInfo.assign(static_cast<std::size_t>(n) + 1, THitInfo());
        _bulletList.assign(static_cast<std::size_t>(n) + 1, app::TCircle(0, 0, 0));
    }
    if (shotgun) {
        GetShotgunBulletList(n);
    } else {
        if (n < 1) {
            return {n, _hitInfo};
        }
        // Each bullet starts from the full crosshair circle; CheckHitRate may then replace it for
        // that bullet alone.
        std::fill_n(_bulletList.begin(), n, _aimScreenCircle);
    }
    for (int i = 0; i < n; ++i) {
        // Both rolls are drawn for every bullet, even for pellets that ignore the hit roll, so
        // each bullet uses up two numbers whatever the gun. The third bullet of a shot takes that
        // shot's fifth and sixth numbers. Skipping or reordering a draw would shift all later
        // rolls for the same seed.
        const float hitRoll = m_syncRandom.nextFloat();
        const float critRoll = m_syncRandom.nextFloat();
        app::TCircle circle = _bulletList[static_cast<std::size_t>(i)];
        if (!shotgun) {
            circle = CheckHitRate(circle, hitRoll);
        }
        _hitInfo[static_cast<std::size_t>(i)] = CheckBulletHit(circle, critRoll);
    }
    return {n, _hitInfo};
}

float Aim::EngineRandom() const {
    return m_randomRange(0.0f, 1.0f);
}

void Aim::GetShotgunBulletList(int count) {
    // One angle is drawn per shot, so the whole pattern turns as a unit and the pellets keep their
    // places relative to each other. The draw does not touch m_syncRandom.
    const float theta = EngineRandom() * 360.0f * engine::Mathf::Deg2Rad;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float radius = _aimScreenCircle.radius;
    const engine::Vector2 centre = _aimScreenCircle.center();
    for (int i = 0; i < count; ++i) {
        const PelletCircle& entry = UIAimConfig::shotGunHitCircle[static_cast<std::size_t>(i)];
        // Turns the pattern entry about the origin, then scales and moves it into the crosshair
        // circle. At 90 degrees an entry at (0.5, 0) becomes (0, 0.5); with radius 40 and centre
        // (640, 360) it lands at (640, 380), and an entry radius of 0.2 becomes 8. The count must
        // not exceed the pattern or the bullet list, which FireBullet ensures beforehand.
        const engine::Vector2 rotated{entry.x * c - entry.y * s, entry.x * s + entry.y * c};
        _bulletList[static_cast<std::size_t>(i)] =
            app::TCircle(rotated * radius + centre, entry.radius * radius);
    }
}

std::vector<engine::Handle<PlayerEntity>>& Aim::GetPlayerListInCircle(const app::TCircle& circle) {
    return GetPlayerListInCircle(app::TEllipse(circle));
}

std::vector<engine::Handle<PlayerEntity>>& Aim::GetPlayerListInCircle(const app::TEllipse& ellipse) {
    Assist* assist = m_client.get<Assist>();
    BattleSceneProxy* world = assist != nullptr ? assist->world() : nullptr;
    if (world == nullptr) {
        // The caller receives a reference it can write to, so the member is emptied each time
        // before it stands in for the missing world's list.
        m_noPlayers.clear();
        return m_noPlayers;
    }
    auto& found = world->GetEmptyPlayerList();
    const data::PlayerData* own = assist->mainPlayerData();
    if (own == nullptr) {
        return found;
    }
    for (const auto& handle : world->GetPlayersByCamp(own->enemyCamp())) {
        PlayerEntity* player = handle.Get();
        // Enemies behind the player are dropped before the screen test, because a perspective
        // projection can also place points behind a camera inside the picture.
        if (player == nullptr || !player->data || !player->data->isAlive() || !isFrontOfMainPlayer(*player)) {
            continue;
        }
        const app::TRect rect = assist->GetObjectScreenRect(player->data->id);
        if (app::TEllipse(rect).IsOverLapWith(ellipse)) {
            found.push_back(handle);
        }
    }
    return found;
}

engine::Vector3 Aim::HeadPosition(const engine::Vector3& fallback) const {
    const Assist* assist = m_client.get<Assist>();
    const IBattlePlayer* player = assist != nullptr ? assist->mainPlayer() : nullptr;
    // The fallback is used only when there is no main player; callers pass the start of the ray
    // they are working with.
    return player != nullptr ? player->GetHeadPosition() : fallback;
}

bool Aim::isFrontOfMainPlayer(const BattleEntity& entity) const {
    Assist* assist = m_client.get<Assist>();
    const PlayerEntity* player = assist != nullptr ? assist->mainPlayerEntity() : nullptr;
    const engine::Camera* camera = assist != nullptr ? assist->mainCamera() : nullptr;
    if (player == nullptr || camera == nullptr) {
        return false;
    }
    const engine::Vector3 toward = entity.transform().position() - player->transform().position();
    // The offset starts at the player and not at the camera, so an enemy standing between the two
    // does not count as in front. One 5 ahead and 3 to the side gives 5 and passes; one exactly
    // level with the player gives 0 and does not.
    return engine::Vector3::Dot(toward, camera->transform().forward()) > 0;
}

app::TCircle Aim::CheckHitRate(const app::TCircle& circle, float hitRoll) {
    auto& inCircle = GetPlayerListInCircle(_aimScreenCircle);
    const engine::Vector2 centre = aimScreenPoint();
    const bool drawn = app::DebugUI::IsShow();
    // Clearing keeps the capacity reserved in the constructor, so a shot seldom has to allocate
    // here.
    m_candidates.clear();
    for (const auto& handle : inCircle) {
        const auto* player = AsBattlePlayer(handle.Get());
        if (player == nullptr) {
            continue;
        }
        const engine::Vector2 bone = player->GetNearestPointByBones(centre);
        // Squared distances sort in the same order as real ones, so no root is needed.
        m_candidates.emplace_back((bone - centre).sqrMagnitude(), handle);
        if (drawn) {
            Assist* assist = m_client.get<Assist>();
            app::DebugUI::DrawEllipse(app::TEllipse(assist->GetObjectScreenRect(player->data->id)),
                                      kCandidateColour);
        }
    }
    // Compares the distances alone, nearest first; std::sort is not stable, so players at equal
    // distance may come out in either order.
    std::sort(m_candidates.begin(), m_candidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, handle] : m_candidates) {
        const auto* player = AsBattlePlayer(handle.Get());
        if (player == nullptr || GetFinalHitRate(player->data->id) > hitRoll) {
            continue;
        }
        const app::TCircle pulled(player->GetNearestPointByBones(centre),
                                  m_aimScreenRadius * UIAimConfig::aimCircleHitRatFactor);
        return _aimScreenCircle.LimitInside(pulled);
    }
    return circle;
}

float Aim::GetTargetDistance(std::int32_t targetID) const {
    const Assist* assist = m_client.get<Assist>();
    const BattleSceneProxy* world = assist != nullptr ? assist->world() : nullptr;
    const BattleEntity* entity = world != nullptr ? world->GetEntity(targetID) : nullptr;
    return entity != nullptr && entity->data ? entity->data->distToMainPlayer : kNoTargetDistance;
}

// Spreads the table evenly over 0 to max and interpolates between neighbours. With four entries
// and a max of 60 the step is 20; a distance of 30 falls in the second interval with t = 0.5,
// halfway between table[1] and table[2].
float Aim::LerpArrayDistRatio(float d, float max, std::span<const float> table) {
    const std::size_t n = table.size();
    if (n < 2) {
        return 0;
    }
    const float step = max / static_cast<float>(n - 1);
    for (std::size_t i = 1; i < n; ++i) {
        const float start = step * static_cast<float>(i - 1);
        const float end = step * static_cast<float>(i);
        // The end of each interval is excluded, so a distance equal to max, beyond it or below 0
        // finds no interval and gives 0, not the last entry. A max of 0 makes every interval
        // empty, which also gives 0 and avoids dividing by zero.
        if (d >= start && d < end) {
            const float t = std::clamp((d - start) / (end - start), 0.0f, 1.0f);
            return table[i - 1] + (table[i] - table[i - 1]) * t;
        }
    }
    return 0;
}

namespace {

// The rate a buff cast by the main player with the given action sets on the target; none
// without such a buff.
std::optional<float> BuffRateOn(const data::PlayerData* target, std::int32_t casterId,
                                std::string_view action) {
    std::int32_t effectID = 0;
    if (target == nullptr || !target->skillBuffData().HaveBuffByEffectName(action, casterId, effectID)) {
        return std::nullopt;
    }
    const auto effect = config::TableSkillEffect::Get(effectID);
    // An effect id without a table row counts as no buff. The optional keeps that apart from a
    // buff whose rate is 0, which the callers do apply.
    if (!effect) {
        return std::nullopt;
    }
    return data::battle::SkillBuffData::GetResult(1, 0, *effect, 1);
}

}  // namespace

float Aim::GetFinalHitRate(std::int32_t targetId) const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    const auto* players = m_client.get<data::GameDataManager>();
    const data::PlayerData* target = players != nullptr ? players->GetPlayerData(targetId) : nullptr;
    // A buff's rate replaces the whole calculation: the player's own hit rate, the distance and
    // the gun no longer matter.
    if (const auto rate = BuffRateOn(target, own != nullptr ? own->id : -1, kBeAttackedHit)) {
        return *rate;
    }
    const auto* gun = AttributesOf(own != nullptr ? own->GetCurrentWeaponData() : nullptr);
    if (gun == nullptr) {
        return 0;
    }
    const auto& table = isAimMode() ? gun->hitRatioByDistSight : gun->hitRatioByDistNormal;
    // Here own cannot be null, because the gun was found through it. A hit rate of 0.8 and a table
    // value of 0.5 give 0.4.
    return own->GetHitRate() * LerpArrayDistRatio(GetTargetDistance(targetId), gun->maxAimLength, table);
}

float Aim::CalculateCritDamageRate(std::int32_t id, data::EHitPart part, float critRoll) const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    const auto* players = m_client.get<data::GameDataManager>();
    const data::PlayerData* target = players != nullptr ? players->GetPlayerData(id) : nullptr;
    const data::battle::GunData* gunData = own != nullptr ? own->GetCurrentWeaponData() : nullptr;
    float critRate = own != nullptr ? own->GetCritRate() : 0.0f;
    if (const auto rate = BuffRateOn(target, own != nullptr ? own->id : -1, kBeAttackedCrit)) {
        critRate = *rate;
    }
    // A head hit takes the crit multiplier whatever the roll. For other parts the roll must be
    // strictly below the rate: with 0.2, a roll of 0.15 is a crit and a roll of 0.2 is not, so a
    // rate of 0 never crits.
    if (part != data::EHitPart::Head && !(critRoll < critRate)) {
        return 1;
    }
    const auto* gun = AttributesOf(gunData);
    return gun != nullptr ? gun->critDamageRate : 1.0f;
}

float Aim::CalculateDamageBase(std::int32_t id) const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    if (own == nullptr) {
        return 0;
    }
    const auto* players = m_client.get<data::GameDataManager>();
    const data::PlayerData* target = players != nullptr ? players->GetPlayerData(id) : nullptr;
    // The target's avoidance takes off a share of the attack: 100 attack against 0.2 leaves 80.
    // Without player data for the id the full attack is used.
    return target != nullptr ? own->GetAttack() * (1 - target->GetAvoid()) : own->GetAttack();
}

float Aim::CalculateDamageFinal(std::int32_t id, data::EHitPart part) const {
    const Assist* assist = m_client.get<Assist>();
    const data::PlayerData* own = assist != nullptr ? assist->mainPlayerData() : nullptr;
    const auto* gun = AttributesOf(own != nullptr ? own->GetCurrentWeaponData() : nullptr);
    if (gun == nullptr) {
        return 0;
    }
    // Only leg and body hits are scaled; head, arm and unnamed parts keep 1, and the head's bonus
    // comes from CalculateCritDamageRate instead.
    float partFactor = 1;
    if (part == data::EHitPart::Leg) {
        partFactor = gun->damageLegFactor;
    } else if (part == data::EHitPart::Body) {
        partFactor = gun->damageBodyFactor;
    }
    // The distance table also gives 0 from maxAimLength on, so a target recorded at that distance
    // or farther takes no damage. A base of 80 with a part factor of 0.5 and a distance factor of
    // 0.5 gives 20.
    const float distanceFactor =
        LerpArrayDistRatio(GetTargetDistance(id), gun->maxAimLength, gun->damageRatioReduceByDist);
    return CalculateDamageBase(id) * (partFactor * distanceFactor);
}

THitInfo Aim::CheckBulletHit(const app::TCircle& circle, float critRoll) const {
    // Drawn as two statements because C++ does not fix the order in which function arguments are
    // evaluated; this keeps the first number in a and the second in b.
    const float a = EngineRandom();
    const float b = EngineRandom();
    const engine::Vector2 point = app::UIGeometry::RandomCirclePoint(circle, a, b);
    Assist* assist = m_client.get<Assist>();
    const engine::Camera* camera = assist != nullptr ? assist->mainCamera() : nullptr;
    // Without a camera the bullet follows the centre ray stored by the last Update, ignoring the
    // random point.
    const engine::Ray ray =
        camera != nullptr ? camera->ScreenPointToRay({point.x, point.y, 0}) : _aimScreenPointToRay;
    // The record is built from the bullet line, so what stops the bullet takes the hit even when
    // the camera ray reaches something else.
    THitInfo record = CreateFireInfo(BulletRaycast(ray).bullet);
    const float k = CalculateCritDamageRate(record.hitObjectId, record.hitPart, critRoll);
    // The crit mark follows the multiplier, not the roll, so a gun whose crit rate of damage is 1
    // or less never shows a crit, even for a head hit.
    record.isCrit = k > 1;
    record.damage = k * CalculateDamageFinal(record.hitObjectId, record.hitPart);
    return record;
}

}  // namespace kestrow::battle
