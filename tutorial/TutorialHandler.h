#pragma once
// The tutorial graphs' link to the game's screens, one per graph: the overlays that follow a moving
// target, and the questions whose answers need game knowledge the graph files cannot hold.

#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "framework/registry/Context.h"

namespace kestrow::tutorial {

// An overlay operation that keeps its object on a moving target.
class IPositionFollower {
public:
    // The follower moves `selfObj`.
    virtual bool isMatch(const engine::GameObject* selfObj) const = 0;
    // Moves its object onto its target once.
    virtual void UpdatePos() = 0;
    // Stops following and lets go of its target.
    virtual void StopUpdatePos() = 0;

protected:
    ~IPositionFollower() = default;
};

// What the event check answers for a name the step waits for.
enum class EventNameType : int {
    NormalEvent = 0,
    SpecialEventFalse = 1,
    SpecialEventTrue = 2,
};

class TutorialHandler {
public:
    // `context`: the client whose screens the graph points at.
    explicit TutorialHandler(framework::Context context = {}) : m_context(std::move(context)) {}

    const framework::Context& context() const { return m_context; }

    // Followers join and leave at the next UpdatePos, so one may register or unregister from its
    // own UpdatePos. A follower given twice joins once.
    void AddUpdatePos(IPositionFollower* op);
    // Every follower that moves `selfObj` leaves at the next update (as often as asked).
    void RemoveUpdatePos(const engine::GameObject* selfObj);
    // Once per graph update, also while paused: leavers stop, joiners join, all move in order.
    void UpdatePos();
    // A game state change: no follower keeps an element of the screen that was left.
    void GameStateChanged();
    void Reset();

    // A follower going away (an operation destroyed with its graph) must not stay in the lists.
    void Forget(const IPositionFollower* op);

    // The first child of `parent` that is itself active; null for none.
    static engine::GameObject* GetFirstActiveChild(engine::GameObject* parent);

    const std::vector<IPositionFollower*>& updatePosList() const { return m_updatePosList; }

private:
    void ApplyRemovals();
    void ApplyAdditions();

    framework::Context m_context;
    std::vector<IPositionFollower*> m_updatePosList;
    std::vector<IPositionFollower*> m_addPosList;
    std::vector<IPositionFollower*> m_removePosList;
};

}  // namespace kestrow::tutorial
