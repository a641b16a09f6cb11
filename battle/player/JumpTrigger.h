#pragma once
// Speed-vault boxes: a map marks each low obstacle with a `JumpTriggerComponent`, which charges
// while the local player runs at it from a permitted side, close and inside its band, faster than
// 1 m/s and within 45°; after more than 0.3 s of continuous charge it is the active trigger the
// local player's physics step asks `JumpTriggerManager` for. The box also gives the vault's
// take-off and landing points and the hint queries of the HUD.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "framework/base/LifetimeToken.h"
#include "framework/registry/Context.h"
#include "framework/util/Singleton.h"

namespace kestrow::battle {

enum class SpeedVaultDirection {
    None = 0,
    LeftToRight = 1,
    RightToLeft = 2,
    ForwardToBack = 3,
    BackToForward = 4
};

// What a trigger reads of the local player: the visible model's position, the capsule's radius
// and the movement's integrated velocity.
class IVaultRunner {
public:
    virtual ~IVaultRunner() = default;
    virtual engine::Vector3 position() const = 0;
    virtual float radius() const = 0;
    virtual engine::Vector3 supposedMotionVelocity() const = 0;
};

class JumpTriggerComponent;

class JumpTriggerManager : public framework::Singleton<JumpTriggerManager> {
public:
    static constexpr float kActiveCharge = 0.3f;

    void AddTrigger(JumpTriggerComponent& trigger);
    // The first trigger, in the order they started, charged for more than 0.3 s.
    JumpTriggerComponent* ActiveJumpTrigger() const;
    // The triggers showing a hint now; one list, refilled on every call.
    const std::vector<JumpTriggerComponent*>& VisibleTriggers();
    JumpTriggerComponent* FindNearestTrigger(const engine::Vector3& position) const;

    // The local player, set when it is built; the triggers charge for nobody without one.
    void SetRunner(std::weak_ptr<const IVaultRunner> runner) { m_runner = std::move(runner); }
    const IVaultRunner* runner() const { return m_runner.lock().get(); }
    std::shared_ptr<const IVaultRunner> lockRunner() const { return m_runner.lock(); }
    std::size_t count() const { return m_triggers.size(); }
    // Expires when the map's triggers go (the manager goes with them).
    framework::LifetimeWatch alive() const { return m_alive.Watch(); }

private:
    framework::LifetimeToken m_alive;
    std::vector<engine::Handle<JumpTriggerComponent>> m_triggers;
    std::vector<JumpTriggerComponent*> m_visible;
    std::weak_ptr<const IVaultRunner> m_runner;
};

class JumpTriggerComponent final : public engine::Cloneable<JumpTriggerComponent> {
public:
    static constexpr float kValidRadius = 0.9f;
    static constexpr int kGroundMask = 277;  // layers 0, 2, 4 and 8
    static constexpr int kSightMask = 273;   // layers 0, 4 and 8
    static constexpr float kCos45 = 0.70710677f;

    float height = 0;
    float width = 1;
    float length = 1;
    bool isLeft2RightValid = false;
    bool isRight2LeftValid = false;
    bool isBack2ForwardValid = false;
    bool isForward2BackValid = false;
    float validLengthL2R = 0.5f;
    float validLengthF2B = 0.5f;
    bool useRayCast = true;
    float visibleRange = 10;

    bool IsInSpeedVaultRange();
    bool IsSpeedVaultCharge();
    void InitSpeedValutAttribute(engine::Vector3& takeOff, engine::Vector3& landing,
                                 engine::Vector3& direction);
    engine::Vector3 GetMoveDirection() const;
    engine::Vector3 GetIconPosition() const;
    bool isActive() const { return progress > JumpTriggerManager::kActiveCharge; }
    bool isVisible() const { return m_isVisible; }
    float progress = 0;
    SpeedVaultDirection ESpeedVaultDirection = SpeedVaultDirection::None;
    SpeedVaultDirection EVisibleDirection = SpeedVaultDirection::None;
    // The box's frame object ("JumpTrigger"), made at start.
    engine::Transform* frame() const { return m_parent.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vector3 Local(const engine::Vector3& world) const;
    bool IsVisible(const IVaultRunner& runner);
    void Drop(engine::Vector3& point) const;
    // The manager this trigger joined at start; none once it is gone.
    const JumpTriggerManager* Manager() const { return m_managerAlive.Expired() ? nullptr : m_manager; }
    const IVaultRunner* Runner() const;

    // The client whose map holds this trigger, and the triggers' manager there.
    framework::Context m_client;
    JumpTriggerManager* m_manager = nullptr;
    framework::LifetimeWatch m_managerAlive;

    engine::Handle<engine::Transform> m_parent;
    engine::Handle<engine::Transform> m_mainCamera;
    bool m_isVisible = false;
    bool m_started = false;
};

}  // namespace kestrow::battle
