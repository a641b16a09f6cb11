#pragma once
// The battle's aim assist. Each frame it picks an enemy near the crosshair as the lock target and
// keeps it while a recent drag of the view armed the lock window, gives the camera a point to
// turn to and a turning speed, tells the input queue when an auto-fire lock starts and ends,
// and reports a sniper's lock-crit to the server. It also answers the HUD's small questions about
// the main player, and gives shot resolution its event observer, camera and the screen
// rectangle of a battle object. One per battle, a service of the battle's registry: made when the
// battle world is, found through the registry's context, gone at the battle's clean-up, so no
// lock, lock window or reported lock-crit outlives its battle.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/Shapes.h"
#include "battle/actions/IGrenadeTrackLine.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "data/battle/EntityData.h"
#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Body.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/registry/Context.h"
#include "framework/util/CountDownTimer.h"

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::data::battle {
class BuffInfo;
class GunData;
}  // namespace kestrow::data::battle

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::battle {

class BattleEntity;
class BattleSceneProxy;
class IMainPlayerCtrl;
class ITouchPad;
class MainPlayerState;
class IBattlePlayer;
class PlayerEntity;

// The player's settings the assist follows.
class IAssistOptions {
public:
    virtual ~IAssistOptions() = default;
    // The camera turns towards the lock.
    virtual bool assist() const = 0;
    virtual bool autoFire() const = 0;
    // Stores the auto-fire option (the HUD's toggle); none where options are not kept.
    virtual void SetAutoFire(bool /*value*/) const {}
    // The factor on the turning speed.
    virtual float assistSensitivityValue() const = 0;
};

// A candidate of the lock search.
struct CheckInfo {
    BattleEntity* entity = nullptr;
    // The bounding box of its screen ellipse, real pixels.
    app::TRect rect;
    // The ellipse's point nearest the screen centre vertically.
    engine::Vector2 nearestPoint;
    // The sort key: its screen distance to the centre, weighted by its share of the screen width.
    float key = 0;
};

struct AssistServices {
    // None: every option off.
    std::shared_ptr<const IAssistOptions> options = nullptr;
    // Makes the held grenade's trajectory line; none: no line is drawn.
    std::shared_ptr<IGrenadeTrackLineMaker> grenadeTracks = nullptr;
};

class Assist {
public:
    // The keep-fire window a shot opens, seconds.
    static constexpr float kKeepFireInterval = 0.2f;
    // Turning speed gained per second, in shares of its target.
    static constexpr float kRotateSpeedGain = 3.8f;
    // Both counted as mask: the environment and the hit boxes.
    static constexpr int kLineOfSightMask = 1297;

    // `registry`'s assist, or nullptr.
    static Assist* In(const framework::RegistryBase& registry);
    // A new assist for `registry`'s battle (replacing one left over); RemoveFrom ends it.
    static Assist& MakeIn(framework::GameFacade& registry, AssistServices services = {});
    static void RemoveFrom(framework::RegistryBase& registry);

    explicit Assist(framework::Context client, AssistServices services = {});
    Assist(const Assist&) = delete;
    Assist& operator=(const Assist&) = delete;
    // Drops every registration made on the observer.
    ~Assist();

    // Registrations of the battle's aim services, dropped together at the battle's end.
    framework::CommonEventObserver& eventObserver() { return m_eventObserver; }

    // The HUD's drag pad; none (or gone): the view is never dragged.
    void SetTouchPad(std::weak_ptr<ITouchPad> pad) { m_touchPad = std::move(pad); }
    ITouchPad* touchPad() const;

    // At the start of the battle state, before the aim: the handlers, then ResetValue.
    void Init();
    // Once per battle frame, after the touch pad and before the skill locks and the aim.
    void Update();
    // At the battle's clean-up: drops every registration.
    void OnDestroy();
    // Resets the touch pad.
    void ResetValue();

    // --- the held grenade's trajectory line ---
    // The skill's summoned object is a grenade.
    static bool NeedShowGrenadeTrack(std::int32_t skillID);
    // The line of the first grenade skill of the local player's slots, made once.
    void PreloadGrenadeTrack();
    void ShowGrenadeTrack(std::int32_t skillID);
    // At once, or after the skill's cast event time.
    void HideGrenadeTrack(std::int32_t skillID, bool immediately);
    IGrenadeTrackLine* grenadeTrack() const { return m_grenadeTrack.get(); }

    // --- read by the camera ---
    bool isNeedAssist() const;
    // The locked entity's position plus the lock offset; zero without a lock.
    engine::Vector3 lockTargetPoint() const;
    // Degrees per second, with the player's sensitivity.
    float smoothRotateSpeed() const;

    // --- read by the HUD and the input controls ---
    bool isFrozen() const;
    bool isLocked() const;
    std::int32_t lockTargetID() const { return m_lockedTargetID; }
    bool isNormalLocked() const;
    float lockRotSpeed() const;
    // The gun's longest aim; 0 without a gun.
    float maxAssistDist() const;
    bool isKeepFire() const { return m_keepFireIntervalCD.IsRuning(); }
    // 1 while no lock-crit runs, then from 1 down to 0.
    float lockCritPercent() const { return m_lockCritCD.ratio(); }
    bool isAimedEnemy() const;
    bool canAutoFire() const;
    bool isAutoFire() const;
    // The player's auto-fire option, whatever the gun; off without options.
    bool autoFireOption() const;
    void SetAutoFireOption(bool value) const;
    // The whole-magazine reload's progress, else the magazine's share left; 0 for a magazine of
    // no capacity.
    float magazinePercent() const;
    // The first other carried gun not added by a skill; -1 without one.
    std::int32_t anotherGunID() const;
    const data::battle::GunData* curUseGun() const;
    EActionState actionState() const;
    bool isHoldRiot() const;
    bool isHoldSkill() const;
    bool isBattleEnd() const;
    bool isTutorial() const;
    engine::Vector2 hangLerp() const { return m_hangLerp; }
    BattleSceneProxy* scene() const { return world(); }
    bool IsTeammate(std::int32_t playerID) const;
    bool IsTeammate(data::ECamp camp) const;
    data::battle::BuffInfo* GetMainPlayerBuff(std::string_view effect, std::int32_t fromID) const;
    float GetLockRadius() const;
    // The entity lies within the gun's reach in front of the main player and the first thing a
    // ray from the main player's lock point meets on the way is the entity itself.
    bool LockTargetRaycastNoneBlock(BattleEntity* entity) const;
    // 0 unless locked; the linear speed as the angle it subtends at the target, at most `max`.
    float GetLockRotSpeed(float linear, float max) const;
    const std::vector<CheckInfo>& candidates() const { return nearestPointList; }

    // The world's main player; none before it is made and after it is gone.
    PlayerEntity* mainPlayerEntity() const;
    // The same as the player entity with its head and bones; none for another kind of entity.
    IBattlePlayer* mainPlayer() const;
    // The main player as the local controller, with its state facade and weapon.
    IMainPlayerCtrl* mainPlayerCtrl() const;
    const MainPlayerState* mainPlayerState() const;
    data::PlayerData* mainPlayerData() const;
    // -1 without main player data.
    std::int32_t mainPlayerID() const;
    // The camera the main player sees through (the scene's main camera); none without one.
    engine::Camera* mainCamera();
    // The sight is raised.
    bool isAimingMode() const;
    // The real screen's centre, pixels.
    engine::Vector2 screenCenter() const;
    // Where the entity lies on the real screen: its box (a player's from its head, a summoned
    // object's from its position) at that depth; a negative size behind the camera; an empty
    // rectangle for an unknown id or without a camera.
    app::TRect GetObjectScreenRect(std::int32_t guid);

    BattleSceneProxy* world() const;
    const framework::Context& client() const { return m_client; }

private:
    void UpdateLockTarget();
    void UpdateLockRotSpeed();
    void UpdateCheckLockCrit();
    void UpdateAutoFire();
    void CleanLockData();
    void SearchLockTarget(const app::TCircle& lockCircle);
    void Lock(const CheckInfo& info);
    void OnFireOnce();
    void OnPlayerDead(const framework::Body& body);
    void OnMainPlayerRevive();
    bool isDragging() const;
    bool mainPlayerAlive() const;
    BattleEntity* lockedEntityAlive() const;
    static engine::Transform* LockTransform(BattleEntity& entity);

    framework::Context m_client;
    AssistServices m_services;
    framework::CommonEventObserver m_eventObserver;
    engine::Handle<engine::Camera> m_camera;
    std::weak_ptr<ITouchPad> m_touchPad;
    std::unique_ptr<IGrenadeTrackLine> m_grenadeTrack;
    std::int32_t m_grenadeTrackSkill = 0;
    framework::CountDownTimer m_keepFireIntervalCD{kKeepFireInterval};
    framework::CountDownTimer m_lockCritCD;
    framework::CountDownTimer m_lockedCd;
    std::int32_t m_lockedTargetID = -1;
    engine::Vector3 m_lockedPoint;
    float m_smoothRotateSpeed = 0;
    engine::Vector2 m_hangLerp;
    bool m_previousFrameIsLocked = false;
    bool m_lastIsAimLocked4LockCrit = false;
    bool m_isSendLockCrit = false;
    std::vector<CheckInfo> nearestPointList;
};

}  // namespace kestrow::battle
