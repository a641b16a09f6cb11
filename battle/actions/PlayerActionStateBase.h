#pragma once
// The bases of the local player's action states. A state reaches its machine and the services
// behind it only through the faces it lists (ActionState below); asking for another does not
// compile, and none of the faces hands out the machine, the registry or a concrete service:
//
//   face                   what a state may do through it
//   IActionEntry           the entry rules, the slots, the state factory, the input's requests again
//   PlayerActionTriggers   read and consume the requests input made
//   IActionPlayer          the player and gun it moves, the display's part faces, aim mode, camera
//   IActionWorld           the battle's clock and end, the aim's shot, the players it hits, the
//                          shot's events, the queued fire presses, the reports to the room
//   IActionSkills          the skill in use, its slot, casts, events and looks
//   PlayerActionPlacement  the held item's placement preview
//   IActionClock           (every state) the client's clock and frame times, through the machine
//
// The timed states run on that clock and restart it whenever they are handed out or entered, so a
// state reused within a battle never carries a finished clock.

#include <tuple>
#include <type_traits>

#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/State.h"

namespace kestrow::battle {

class IActionClock;
class IActionEntry;
class IActionPlayer;
class IActionSkills;
class IActionWorld;
class PlayerActionPlacement;
struct PlayerActionTriggers;

// Everything a state may be handed: the controller whose slot it runs in, the clock every state
// times itself on, the machine's faces, its trigger set and its placement preview. The machine
// outlives every state its factory made.
struct ActionStateKit {
    StateController& controller;
    const IActionClock& clock;
    std::tuple<IActionEntry&, PlayerActionTriggers&, IActionPlayer&, IActionWorld&, IActionSkills&,
               PlayerActionPlacement&>
        faces;
};

// The faces a state reads, as the factory hands them to its constructor.
template <class... Faces>
struct ActionFaceList {};

class PlayerActionStateBase : public StateTemplate<EActionState, PlayerActionBehaviour> {
public:
    PlayerActionStateBase(EActionState state, StateController& controller, const IActionClock& clock)
        : StateTemplate(state, &controller), m_clock(clock) {}

    void Enter() override {}
    void Exist() override {}
    void Process() override {}

protected:
    // The client's clock, through the machine.
    const IActionClock& clock() const { return m_clock; }

private:
    const IActionClock& m_clock;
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

// A state `Id` on `Base` that reads the faces `Faces` and only those: asking for another one does
// not compile, so the list is what the state needs of its machine.
template <EActionState Id, class Base, class... Faces>
class ActionState : public Base {
public:
    using Taken = ActionFaceList<Faces...>;

    ActionState(StateController& controller, const IActionClock& clock, Faces&... faces)
        : Base(Id, controller, clock), m_faces(faces...) {}

protected:
    template <class F>
    static constexpr bool kTakes = (std::is_same_v<F, Faces> || ...);

    IActionEntry& entry() const requires kTakes<IActionEntry> { return std::get<IActionEntry&>(m_faces); }
    PlayerActionTriggers& triggers() const requires kTakes<PlayerActionTriggers> {
        return std::get<PlayerActionTriggers&>(m_faces);
    }
    IActionPlayer& actor() const requires kTakes<IActionPlayer> { return std::get<IActionPlayer&>(m_faces); }
    IActionWorld& reports() const requires kTakes<IActionWorld> { return std::get<IActionWorld&>(m_faces); }
    IActionSkills& skills() const requires kTakes<IActionSkills> { return std::get<IActionSkills&>(m_faces); }
    PlayerActionPlacement& placement() const requires kTakes<PlayerActionPlacement> {
        return std::get<PlayerActionPlacement&>(m_faces);
    }
    // Leaves this state and enters the factory's object for `next`.
    void SwitchTo(EActionState next) requires kTakes<IActionEntry> {
        this->Exist();
        entry().EnterState(next);
    }

private:
    std::tuple<Faces&...> m_faces;
};

}  // namespace kestrow::battle
