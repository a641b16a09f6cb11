#pragma once
// The bases of the local player's action states: every state knows its id and its machine's faces; the
// timed ones add a clock on the unscaled real-time clock that a state restarts whenever it is
// handed out or entered, so a state reused within a battle never carries a finished clock.

#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/State.h"

namespace kestrow::battle {

class IActionEntry;
class IActionPlayer;
class IActionSkills;
class IActionWorld;
class PlayerActionMachine;
struct PlayerActionTriggers;

class PlayerActionStateBase : public StateTemplate<EActionState, PlayerActionBehaviour> {
public:
    PlayerActionStateBase(EActionState state, PlayerActionMachine& machine);

    void Enter() override {}
    void Exist() override {}
    void Process() override {}

protected:
    // The machine's faces (it outlives every state it made): each state asks the ones it needs.
    IActionEntry& entry() const { return m_entry; }
    PlayerActionTriggers& triggers() const { return m_triggers; }
    IActionPlayer& actor() const { return m_player; }
    IActionWorld& reports() const { return m_world; }
    IActionSkills& skills() const { return m_skills; }
    // Leaves this state and enters the factory's object for `next`.
    void SwitchTo(EActionState next);

private:
    IActionEntry& m_entry;
    PlayerActionTriggers& m_triggers;
    IActionPlayer& m_player;
    IActionWorld& m_world;
    IActionSkills& m_skills;
};

class PlayerActionTimeStateBase : public PlayerActionStateBase {
public:
    using PlayerActionStateBase::PlayerActionStateBase;

    // Leaving restarts the clock.
    void Exist() override;
    // 0..1 of the duration; the first call that reaches 1 arms the done flag for the next one.
    virtual float GetProcessValue();
    // Sets the duration and restarts the clock.
    virtual void Init(float keepTime);

    bool IsProcessFinished();
    void ResetBeginTime();
    bool isDone() const { return m_isDone; }
    // The progress as GetProcessValue computes it, leaving the done flags alone.
    float progress() const;
    float keepTime() const { return m_keepTime; }

protected:
    void SetKeepTime(float keepTime) { m_keepTime = keepTime; }

private:
    bool m_nextFrameIsDone = false;
    bool m_isDone = false;
    float m_beginTime = 0;
    float m_keepTime = 0;
};

}  // namespace kestrow::battle
