#pragma once
// The queue of input records between the touch controls and the local player: controls push at
// any time of a frame, the local player takes them out at fixed points of its loop. One per
// registry (the shell's start-up makes it). Main thread only; nodes are recycled, so pushing and
// taking allocate nothing once warm.

#include <vector>

#include "battle/player/InputState.h"
#include "framework/collections/PooledLinkedList.h"
#include "framework/util/Singleton.h"

namespace kestrow::battle {

class InputManager final : public framework::Singleton<InputManager> {
public:
    using InputList = std::vector<InputState>;

    void Init() {}
    // Appends the record at the end of the queue.
    void Push(const InputState& input);
    // Moves every record of `type`, in queue order, to the end of `list`; nothing without a list.
    void Pop(EInputType type, InputList* list);
    // Appends every record, in queue order, to `list` when given, then empties the queue.
    void PopAll(InputList* list);
    void RemoveByInputType(EInputType type);
    int Count() const { return m_inputStateQueue.Count(); }
    void Clear();

    // The last joystick value the HUD sent, shared by every joystick view and read by the squat
    // button; kept across battles.
    engine::Vector2 lastJoystickValue;

private:
    framework::PooledLinkedList<InputState> m_inputStateQueue;
};

}  // namespace kestrow::battle
