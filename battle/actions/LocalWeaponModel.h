#pragma once
// The local player's model of one gun in hand: when the next shot may leave (the cool-down on the
// physics clock), the wind-up after raising the gun, the spread that every shot and hit widens and
// time shrinks, the camera kick with its recovery, and the magazine refilled by each reload step.
// The gun's numbers are its battle data's current attributes. Nothing here allocates per shot.

#include <cstdint>
#include <functional>

#include "app/events/EventNames.h"
#include "battle/player/LocalWeapon.h"
#include "battle/session/BattleContext.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"
#include "engine/Math.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class MainPlayerState;

enum class EnumWeaponFireState : std::int32_t { Idle = 0, FireSpace = 1 };
enum class EnumDelayState : std::int32_t { Idle = 0, Delay = 1 };

// What a local gun works with.
struct LocalWeaponServices {
    // The registry whose local player data, world and event bus the gun reads.
    framework::Context client;
    // Uniform in [min, max]: the horizontal kick (not the shot generator).
    std::function<float(float min, float max)> randomRange;
    // The battle clock the gun's skill counts on; none: the skill is not stepped.
    BattleContextHandle battle;
    // The local player's state facade; none: that of the world's main player.
    std::function<const MainPlayerState*()> playerState;
};

class LocalWeaponModel final : public LocalWeapon {
public:
    static constexpr auto kReloadCompleteOnceEvent = app::event::names::Battle::Message::reloadCompleteOnce;

    explicit LocalWeaponModel(LocalWeaponServices services);

    // --- the weapon's operations ---
    void Init(int gunID, IPlayerDisplayObject* playerDisplayObject) override;
    // Counts the shot; fires it when it may leave; plays the fire sound either way.
    void FireOneShot(float audioPlayBackTime) override;
    void Reset() override;
    void StopAll() override;
    void ResetWeaponData() override;
    // The per-frame step (recovery of spread and recoil, the gun skill).
    void Update() override { FrameStep(); }
    void FrameStep();
    // The per-physics-step refresh of the accuracy bounds and the fire delay.
    void PhysicsStep();
    void BeginDelay();
    void ExitDelay();
    void EnterFire();
    void RechargeComplete();
    void Reload() {}
    float AffectRecoil(float vRecoil) override;
    void BeHited(float reduceAccuracy, float reduceFactor);
    void ChangeToSight();

    // --- queries ---
    bool isFireCD() const;
    bool isFireDelay() const { return m_isFireDelay; }
    bool canFire() const;
    bool canReload() const override;
    bool isMagazineFull() const;
    bool isBulletEmpty() const;
    bool isCurrentMagazineIsEmpty() const;
    bool isStepReload() const override;
    bool isFireOneShot() const;
    bool isRpg() const;
    bool isGrenade() const;
    bool isSpiner() const override;
    bool isShotgun() const;
    bool isPressHoldReleaseFire(bool sniperAutoEnterSight) const;
    const engine::Vector3& Recoil() const { return m_recoil; }
    float HorizonRecoil() const { return m_recoil.x; }
    float VerticalRecoil() const { return m_recoil.y; }
    EnumWeaponFireState fireState() const { return m_fireState; }
    EnumDelayState delayState() const { return m_delayState; }
    // The physics step's length and the physics clock.
    float frameDetalTime() const;
    float frameBeginRealTimeSinceStartup() const;
    // Aiming: the sight is raised and the player aims or fires.
    bool isAimingMode() const;
    int currentFireCount() const { return m_currentFireCount; }

    // The gun's battle data, owned by the local player data; none for a gun it does not hold.
    data::battle::GunData* weaponData = nullptr;
    // 1 after Init, Reset and StopAll; 0 after every shot (for display).
    float fireCDPercent = 1;
    // Progress of the fire delay, 0..1.
    float fireDelayPercent = 0;
    // Start of the current cool-down, physics clock.
    float lastFireTime = 0;
    // The spread angle and its bounds and changes for the current aim mode, degrees.
    float curAccuracy = 0;
    float curAccuracyMin = 0;
    float curAccuracyMax = 0;
    float curRecoilForce = 0;
    // Per-second shrink factor of the spread.
    float curRecoilDamping = 0;

private:
    // The local player's battle data and state facade, each none while missing.
    data::PlayerData* PlayerData() const;
    const MainPlayerState* PlayerState() const;
    bool IsFiring() const;
    bool IsTeachBattle() const;
    void RefreshAccuracyParams();
    void StepFireDelay();
    void AdvanceCoolDown();

    LocalWeaponServices m_services;

    bool m_isFireDelay = false;
    // Time of the last shot, game clock: the recoil recovers with its square.
    float m_lastFireTime = 0;
    // Real-time clock, for diagnostics.
    float m_lastFireDelayTime = 0;
    float m_lastIdleTime = 0;
    // x yaw offset, y pitch offset, z camera distance kick.
    engine::Vector3 m_recoil;
    EnumWeaponFireState m_fireState = EnumWeaponFireState::Idle;
    EnumDelayState m_delayState = EnumDelayState::Idle;
    int m_currentFireCount = 0;
    data::EAimMode m_lastAimMode = data::EAimMode::NormalMode;
    bool m_lastFrameIsAimingMode = false;
};

}  // namespace kestrow::battle
