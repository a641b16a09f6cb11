#pragma once
// The local player's shots, resolved on the client. Every frame the aim keeps the aim circle (the
// screen size of the gun's spread around the screen centre), the hit record of what lies under
// the crosshair and whether the line of fire from the head is blocked close by. A shot turns into
// one hit record per bullet: each bullet draws a hit roll and a crit roll, in that order, from the
// generator the battle server seeds (the hit roll may pull a bullet that is not a pellet onto an
// enemy's body); its point inside its circle comes from the engine's generator; the point is cast
// from the camera and again from the head. One per battle, a service of the battle's registry
// beside the assist; nothing here allocates per shot once the arrays have grown.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "app/ui/Shapes.h"
#include "battle/actions/AimShot.h"
#include "battle/player/THitInfo.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "framework/base/Body.h"
#include "framework/registry/Context.h"
#include "framework/util/XRandom.h"

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::data::battle {
class GunData;
}  // namespace kestrow::data::battle

namespace kestrow::battle {

class Assist;
class BattleEntity;
class LocalWeaponModel;
class PlayerEntity;

// Physics layers and the mask of everything a shot can hit: the environment layers, the hit boxes
// and the enemy summoned objects.
struct ECustomLayerMask {
    static constexpr int HitBoxLayer = 10;
    static constexpr int CanHit = 525585;
};

class Aim {
public:
    static constexpr int kInitialBullets = 20;
    // The rays reach this far from the camera.
    static constexpr float kCameraRayLength = 1000;
    // The line of fire counts as blocked when its hit lies within 3 m of the head and away from
    // the crosshair's.
    static constexpr float kBlockedHeadDistanceSqr = 9;
    static constexpr float kBlockedAimDistanceSqr = 0.4f;
    static constexpr float kSniperUIShowDelay = 0.1f;
    // Distance of a target without an entity.
    static constexpr float kNoTargetDistance = 3.4028235e38f;
    static constexpr const char* kBeAttackedHit = "Be_Attacked_Hit";
    static constexpr const char* kBeAttackedCrit = "Be_Attacked_Crit";

    // `registry`'s aim, or nullptr.
    static Aim* In(const framework::RegistryBase& registry);
    // A new aim for `registry`'s battle (replacing one left over); RemoveFrom ends it.
    static Aim& MakeIn(framework::GameFacade& registry);
    static void RemoveFrom(framework::RegistryBase& registry);

    // `client`: the battle's registry, whose assist, world, player data, battle state and bus
    // the aim reads; `randomRange` draws uniformly from [min, max] for the pellet pattern's turn
    // and the points in circles (none: a generator of the aim's own).
    explicit Aim(framework::Context client, std::function<float(float min, float max)> randomRange = {});
    Aim(const Aim&) = delete;
    Aim& operator=(const Aim&) = delete;

    // At the start of the battle state, after the assist: the handlers on the assist's observer,
    // the empty aim target and the battle's seed.
    void Init();
    // Once per frame of the battle state.
    void Update();
    // Resolves one shot of the current weapon.
    AimShot FireBullet();
    float NextRandomValue() { return m_syncRandom.nextFloat(); }
    void OnRandomSeed(std::int64_t seed);

    // --- what the crosshair, the assist, the locks and the states read ---
    const app::TCircle& aimScreenCircle() const { return _aimScreenCircle; }
    engine::Vector2 aimScreenPoint() const;
    const engine::Ray& aimScreenPointToRay() const { return _aimScreenPointToRay; }
    float aimScreenRadius() const { return m_aimScreenRadius; }
    const THitInfo& aimTargetInfo() const { return m_aimTargetInfo; }
    std::int32_t aimTargetID() const { return m_aimTargetInfo.hitObjectId; }
    engine::GameObject* aimTarget() const { return m_aimTargetInfo.hitObject.Get(); }
    bool aimTargetIsEnemy() const;
    // A cast along `ray` that passes through the main player's own boxes: `radius` 0 a ray, else a
    // sphere. A shot or a target search never meets the player itself.
    bool CastPastOwn(const engine::Ray& ray, float radius, engine::physics::RaycastHit& hit,
                     float reach) const;
    bool isAimTargetBlocked = false;
    bool isShowSniperUI() const;
    bool isUseSniper() const;
    bool isUseShotgun() const;
    bool isAimMode() const;
    bool isAimFiring() const;

    // --- the steps, also used by the assist and the locks ---
    float GetTargetDistance(std::int32_t targetID) const;
    // The screen radius, virtual UI units, of a cone of half-angle `accAngle` around the view
    // axis of a camera with the vertical field of view `fov` (degrees both).
    static float CalculateAimRadius(float accAngle, float fov);
    // The living enemies in front of the main player whose screen boxes overlap the shape, in
    // the world's order; a list of the world's pool, which takes it back itself.
    std::vector<engine::Handle<PlayerEntity>>& GetPlayerListInCircle(const app::TCircle& circle);
    std::vector<engine::Handle<PlayerEntity>>& GetPlayerListInCircle(const app::TEllipse& ellipse);
    bool isFrontOfMainPlayer(const BattleEntity& entity) const;
    // The body part of a hit box by its collider's name.
    static data::EHitPart GetHurtPartType(std::string_view partName);
    // The hit record of a ray's hit (no collider: nothing hit, at the given point).
    THitInfo CreateFireInfo(const engine::physics::RaycastHit& hit) const;
    // The value of a distance table: `table` spread evenly over [0, max], 0 at or beyond max.
    static float LerpArrayDistRatio(float d, float max, std::span<const float> table);
    float GetFinalHitRate(std::int32_t targetId) const;
    float CalculateCritDamageRate(std::int32_t id, data::EHitPart part, float critRoll) const;
    float CalculateDamageFinal(std::int32_t id, data::EHitPart part) const;

    // The arrays in use, for their owners' tests.
    std::size_t bulletCapacity() const { return _hitInfo.size(); }

private:
    // The camera ray's hit and the head ray's hit of one ray through the screen; each without a
    // collider when its ray hit nothing, at the ray's end.
    struct BulletRay {
        engine::physics::RaycastHit camera;
        engine::physics::RaycastHit bullet;
    };
    void ResetTarget();
    void OnReset();
    void OnSeedEvent(const framework::Body& body);
    LocalWeaponModel* CurrentWeapon() const;
    // The main player's head; `fallback` without a player entity that has one.
    engine::Vector3 HeadPosition(const engine::Vector3& fallback) const;
    const data::battle::GunData* CurrentGun() const;
    void UpdateAimRadius();
    BulletRay BulletRaycast(const engine::Ray& ray) const;
    const BattleEntity* EntityOf(const engine::physics::RaycastHit& hit) const;
    void GetShotgunBulletList(int count);
    app::TCircle CheckHitRate(const app::TCircle& circle, float hitRoll);
    THitInfo CheckBulletHit(const app::TCircle& circle, float critRoll) const;
    float CalculateDamageBase(std::int32_t id) const;
    // One number of the engine's generator, [0, 1).
    float EngineRandom() const;

    framework::Context m_client;
    std::function<float(float, float)> m_randomRange;
    framework::XRandom m_syncRandom;
    float m_aimScreenRadius = 0;
    app::TCircle _aimScreenCircle;
    engine::Ray _aimScreenPointToRay;
    THitInfo m_aimTargetInfo;
    float m_sniperUIShowDelay = kSniperUIShowDelay;
    std::vector<app::TCircle> _bulletList;
    std::vector<THitInfo> _hitInfo;
    // Candidates of the hit-rate step with their squared screen distances, kept between shots.
    std::vector<std::pair<float, engine::Handle<PlayerEntity>>> m_candidates;
    std::vector<engine::Handle<PlayerEntity>> m_noPlayers;
    bool m_loggedBulletCap = false;
};

}  // namespace kestrow::battle
