#pragma once
// The local player's movement: every physics step the joystick, the action and the gun become a
// speed limit and a velocity that moves the physics capsule through its character controller,
// with gravity, jumps, falls, landings and the push out of other players; each step's pose goes
// into a short history the visible model is drawn from one step behind. Also the forced moves
// (teleports, server corrections, a blink, the straight-line move of a vault) and the death move.
// The client is authoritative for this position, so a bad target is refused here, never placed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "battle/player/MainPlayerParts.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerDeadMove.h"
#include "battle/player/PlayerMoveFrame.h"
#include "battle/session/BattleEntity.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "framework/base/Callback.h"

namespace kestrow::framework {
class EventManager;
}  // namespace kestrow::framework

namespace kestrow::battle {

class IDisplayMoves;

// The kinds of action state the movement tells apart; every other state is `Other`.
enum class MoveActionKind : std::uint8_t {
    Other,
    Roll,
    Assault,
    Rush,
    PutupGun,
    CastSkill,
    ChargeSkill,
    AimRotate,
};

// What a skill being cast says about moving: its row's cast flag and its summoned motion's speed.
struct CastingSkillMove {
    bool castCanMove = true;
    std::optional<float> motionMoveSpeed;
};

// A body the movement is pushed out of: another live player or a battery robot.
struct MoveNeighbour {
    engine::Vector3 position;
    bool friendly = false;  // same camp; battery robots count as friendly
};

// What the movement reads of the local player and its world each step: the main player state
// face, the controller's gates, the current gun, the camera ray and the bodies around.
class IPlayerMoveContext {
public:
    virtual ~IPlayerMoveContext() = default;
    virtual MoveActionKind actionKind() const = 0;
    virtual bool isWASDMove() const = 0;
    // The roll's moving phase.
    virtual bool isRolling() const = 0;
    virtual bool isAssault() const = 0;
    virtual bool autoRush() const = 0;
    virtual bool useItemMoveParam() const = 0;
    virtual bool isUsingSkill() const = 0;
    virtual int currentCastingSkillID() const = 0;
    virtual float actionProcessPercent() const = 0;
    virtual bool isInExistFire() const = 0;
    virtual float existFirePercent() const = 0;
    virtual bool isAimMode() const = 0;
    virtual bool isFiring() const = 0;
    virtual bool currentActionCanMove() const = 0;
    virtual bool onlyVecticalMove() const = 0;
    // The current gun's row; null without a current weapon.
    virtual const config::TableGun* currentGunRow() const = 0;
    virtual std::optional<CastingSkillMove> CastingSkill(int skillID) const = 0;
    // The camera's aim ray; empty without a camera.
    virtual std::optional<engine::Ray> cameraRay() const = 0;
    // Up to `capacity` bodies near enough to matter, into `out`; returns how many.
    virtual int Neighbours(MoveNeighbour* out, int capacity) const = 0;
    // The display's roll speed factor; 5 without a display.
    virtual float rollSpeedFactor() const { return PlayerConfig::playerRollSpeed; }
};

class PlayerMoveBehaviour : public IEntityComponent, public IMainPlayerMovement {
public:
    static constexpr int c_arraySize = 10;
    static constexpr int kGroundMask = 273;  // layers 0, 4 and 8
    static constexpr float kRollTurnRate = 1000.0f;
    static constexpr float kMinTurn = 1.0f;
    static constexpr float kAimPointDistance = 100.0f;
    static constexpr float kSightSlerp = 0.6f;
    static constexpr float kStandUpLerp = 0.2f;
    // Farther than this from the physics capsule a server or forced target is refused.
    static constexpr float kMaxCorrectionDistance = 200.0f;
    static constexpr int kMaxNeighbours = 32;

    struct PhysicState {
        engine::Vector3 position;
        engine::Quaternion rotation;
        float time = 0;
    };

    struct MoveData {
        float rotateAccleration = 0;
        float rotateFrictionAccleration = 0;
        float moveMaxSpeed = 0;
        float moveFrictionAccleration = 0;
        float inAirMoveFrictionAccleration = 0;
        float inAirRotateFrictionAccleration = 0;
        float inAirRotateAccleration = 0;
        float jumpVelocity = 0;
    };

    PlayerMoveBehaviour();
    ~PlayerMoveBehaviour() override;
    PlayerMoveBehaviour(const PlayerMoveBehaviour&) = delete;
    PlayerMoveBehaviour& operator=(const PlayerMoveBehaviour&) = delete;

    // `context` outlives the behaviour (the local player owns both); `events` is the client's bus.
    // The presets are read from the player data's `movePreset` at each use. False, and nothing
    // set up, when the physics object has no character controller.
    bool Init(engine::Transform& graphics, std::shared_ptr<data::PlayerData> playerData,
              IDisplayMoves* display, engine::GameObject& physicPlayer, const IPlayerMoveContext& context,
              std::weak_ptr<framework::EventManager> events);
    void Destroy();

    // --- steps ---
    void MoveFixedUpdate();
    void EntityUpdate() override;
    void SightRotate();

    // --- input ---
    // The joystick's move value (stored normalised; zero or near zero stores zero) and a roll's
    // direction, both relative to the camera.
    void SetWillMoveDir(const engine::Vector2& moveValue) override;
    void SetRollDirection(const engine::Vector2& rollDirection) override;
    void Jump();
    void ChangePlayerStandType() { m_isSquat = !m_isSquat; }
    void BeHited(data::EHitPart hurtPart, const engine::Vector3& fireDir, float reduceSpeed, float poundSpeed,
                 float reduceAccuracy);
    void FireReduceMaxSpeed();
    void Reset();

    // --- pose history and forced moves ---
    void AddPhysicState(const engine::Vector3& position, const engine::Quaternion& rotation, float time);
    void GetDisplayState(engine::Vector3& position, engine::Quaternion& rotation, engine::Vector3& velocity,
                         float time) const;
    float GetLastSpeed() const;
    // Each refuses (false, one log line, nothing moved) a pose that is not finite or lies farther
    // than kMaxCorrectionDistance from the capsule; an accepted one is pushed out of geometry.
    bool ForceSetPos(const engine::Vector3& position, const engine::Quaternion& rotation);
    bool ResetPos(const engine::Vector3& position, const engine::Quaternion& rotation);
    bool InterpolationSetPos(const engine::Vector3& position, const engine::Quaternion& rotation);
    bool Blink(const engine::Vector3& position, const engine::Quaternion& rotation);
    void MoveTo(const engine::Vector3& destination, bool mute, float duration,
                std::function<void()> callback);
    void ResetMoveTo();
    void SetDeadMoveDirection(const engine::Vector3& direction, float flySpeed);
    void DeadMoveUpdate();

    // --- queries ---
    float GetMaxMoveSpeed() const override;
    float GetTurnToAimPosTime() const override;
    bool isSquat() const override { return m_isSquat; }
    bool jumping() const override { return m_jumping; }
    bool falling() const override { return m_falling; }
    std::int32_t fallingType() const override { return m_fallingType; }
    bool canMove() const { return m_canMove; }
    void SetCanMove(bool value) { m_canMove = value; }
    bool canJump() const override;
    bool isOnGround() const override;
    float moveSpeed() const override { return m_moveSpeed; }
    float lastMoveSpeed() const override { return m_lastMoveSpeed; }
    engine::Vector3 motionVelocity() const override;
    engine::Vector3 supposedMotionVelocity() const override { return m_motionVelocity; }
    float moveControllerRadius() const;
    EMoveDirction nextMoveDirection() const override { return m_nextMoveDirection; }
    float moveDirectionAngleForAnimation() const override { return m_moveDirectionAngleForAnimation; }
    // The turn the last normal-rotate step applied, degrees (0 when it turned nothing).
    float normalRunRotateAngleThisFrame() const override { return m_normalRunRotateAngle; }
    engine::Vector2 uiJoystickValue() const override { return m_uiJoystickValue; }
    const engine::Vector2& uiMoveDir() const { return m_uiJoystickValue; }
    const engine::Vector3& CurFrameMoveOffet() const { return m_curFrameMoveOffset; }
    const MoveData& moveData() const { return m_moveData; }
    bool FireReduceSpeed() const { return m_fireReduceSpeed; }
    void SetFireReduceSpeed(bool value) { m_fireReduceSpeed = value; }
    const engine::Vector3& HitImpact() const { return m_hitImpact; }
    void SetHitImpact(const engine::Vector3& value) { m_hitImpact = value; }
    bool castCanMove() const { return castCanMoveFlag; }
    bool isMoveTo() const { return m_isMoveTo; }
    int stateCount() const { return m_stateArrayIndex; }
    const PhysicState& stateAt(int index) const { return m_physicState[static_cast<std::size_t>(index)]; }
    engine::physics::CharacterController* characterController() const { return m_moveController.Get(); }
    engine::Transform* physicTransform() const { return m_physicTransform.Get(); }
    const PlayerDeadMove* deadMove() const { return m_deadMoveController.get(); }
    // Presentation requests of the last step, taken by the next frame.
    bool playFalling1 = false;
    bool playFalling2 = false;
    bool playLand = false;
    bool isBlink = false;

private:
    // The main camera, looked up once and kept while it lives.
    const engine::Camera* MainCamera() const;
    void RefreshMoveData();
    bool GetUseSkillCanNotMove() const;
    engine::Vector3 GetMoveDirection(const engine::Vector2& input) const;
    float GetWasdMoveSpeed(const engine::Vector3& direction) const;
    void NormalRotate();
    void StandUpRotate();
    // The facing toward the aim point on the capsule's up plane; empty without a camera.
    std::optional<engine::Quaternion> SightTarget() const;
    void Move();
    engine::Vector3 CheckOverlap() const;
    void RefreshMoveDirectionType(const engine::Vector3& direction);
    float GetMoveDirectionForAnimation(const engine::Vector3& velocity) const;
    void MoveToStep();
    void RecordPose();
    bool AcceptTarget(const engine::Vector3& position, const engine::Quaternion& rotation,
                      const char* what) const;
    float Now() const;
    void Land();
    void BeginFalling();
    void BeginFalling2();

    engine::Handle<engine::Transform> m_physicTransform;
    engine::Handle<engine::Transform> m_graphicsTransform;
    engine::Handle<engine::physics::CharacterController> m_moveController;
    std::shared_ptr<data::PlayerData> m_playerData;
    IDisplayMoves* m_playerDisplayObject = nullptr;
    const IPlayerMoveContext* m_context = nullptr;
    MoveData m_moveData;
    engine::Vector2 m_uiJoystickValue;
    engine::Vector3 m_rollDirectionNormalized;
    engine::Vector3 m_motionVelocity;
    engine::Vector3 m_gravityVelocity;
    float m_moveSpeed = 0;
    float m_lastMoveSpeed = 0;
    engine::Vector3 m_curFrameMoveOffset;
    bool m_canMove = false;
    bool m_isSquat = false;
    bool m_jumping = false;
    bool m_falling = false;
    int m_fallingType = 0;
    float m_fallingBeginTime = 0;
    float m_fallingMaxTime = 0.7f;
    float m_fallingMinHeight = 1.2f;
    EMoveDirction m_nextMoveDirection = EMoveDirction::None;
    float m_moveDirectionAngleForAnimation = 0;
    float m_lastFireTime = -1000.0f;
    bool m_fireReduceSpeed = false;
    engine::Vector3 m_hitImpact;
    bool castCanMoveFlag = true;
    float m_normalRunRotateAngle = 0;
    mutable engine::Handle<engine::Camera> m_mainCam;

    std::array<PhysicState, c_arraySize> m_physicState{};
    int m_stateArrayIndex = 0;
    bool m_isMoveTo = false;
    engine::Vector3 m_moveToDestion;
    float m_moveToSpeed = -1;
    std::function<void()> m_arrivalCallback;
    std::unique_ptr<PlayerDeadMove> m_deadMoveController;
    framework::Callback<> m_fireOnceHandler;
    bool m_registered = false;
    std::weak_ptr<framework::EventManager> m_events;
};

}  // namespace kestrow::battle
