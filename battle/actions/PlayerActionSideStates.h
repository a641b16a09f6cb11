#pragma once
// The two states that run beside the machine's main slot: the exit-fire blend after the gun is
// lowered and the free fall. Each is stepped before the main slot, every step it is set.

namespace kestrow::battle {

class PlayerActionExitFireState;
class PlayerActionFreeFall;
class PlayerActionStateFactory;

class PlayerActionSideStates {
public:
    // Steps the exit fire, then the free fall.
    void Process();
    // None stops the exit fire.
    void SetExitFire(PlayerActionExitFireState* state) { m_exitFire = state; }
    // The first fall takes the factory's state and enters it; every fall restarts it.
    void BeginFreeFall(PlayerActionStateFactory& factory);

    bool inExitFire() const { return m_exitFire != nullptr; }
    // 0 without an exit fire.
    float exitFirePercent() const;
    bool canFreeFall() const;
    bool freeFalling() const;

private:
    PlayerActionExitFireState* m_exitFire = nullptr;
    PlayerActionFreeFall* m_freeFall = nullptr;
};

}  // namespace kestrow::battle
