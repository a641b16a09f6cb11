#pragma once
// The states of the local player's sight machine, one per sight mode. Input never switches them:
// each state takes the machine's pending enter or leave request in its own step. Every entry
// announces the new mode.

#include "battle/player/PlayerSightBehaviour.h"
#include "data/battle/PlayerData.h"

namespace kestrow::battle {

class PlayerSightMachine;

class PlayerSightStateBase : public StateTemplate<data::EAimMode, PlayerSightBehaviour> {
public:
    PlayerSightStateBase(data::EAimMode mode, PlayerSightMachine& machine);
    void Enter() override;
    void Exist() override {}
    void Process() override {}

protected:
    PlayerSightMachine& m_machine;
};

class PlayerSightNormalState final : public PlayerSightStateBase {
public:
    explicit PlayerSightNormalState(PlayerSightMachine& machine);
    void Process() override;
};

// Fading out of the sight back to the base field of view.
class PlayerSightNomalFadeInState final : public PlayerSightStateBase {
public:
    explicit PlayerSightNomalFadeInState(PlayerSightMachine& machine);
    void Enter() override;
    void Process() override;
};

class PlayerSightSightState final : public PlayerSightStateBase {
public:
    explicit PlayerSightSightState(PlayerSightMachine& machine);
    void Process() override;
    // Leaving the sight starts the fade-out clock.
    void Exist() override;
};

// Fading into the sight.
class PlayerSightSightFadeInState final : public PlayerSightStateBase {
public:
    explicit PlayerSightSightFadeInState(PlayerSightMachine& machine);
    void Enter() override;
    void Process() override;

private:
    float m_fadeTime = 0;
};

// A state that lasts a keep time on the unscaled real-time clock.
class PlayerSightTimeCountDownStateBase : public PlayerSightStateBase {
public:
    PlayerSightTimeCountDownStateBase(data::EAimMode mode, PlayerSightMachine& machine);
    // Restarts the count: `keepTime` seconds from `beginTime` (real time since start-up).
    void Arm(float keepTime, float beginTime);
    // 1 for a keep time of 0 or below, else the share of the keep time gone, within 0..1.
    virtual float GetProcessValue() const;
    bool IsProcessFinished() const;
    float keepTime() const { return m_keepTime; }

private:
    float m_keepTime = 0;
    float m_beginTime = 0;
};

// Holds the field of view where it is for the gun's keep time before the fade-out; an enter
// request in the meantime goes back into the sight.
class PlayerSightKeepState final : public PlayerSightTimeCountDownStateBase {
public:
    explicit PlayerSightKeepState(PlayerSightMachine& machine);
    void Enter() override;
    void Process() override;
    // Going on to the fade-out starts its clock.
    void Exist() override;

private:
    bool m_toNormal = false;
};

}  // namespace kestrow::battle
