#pragma once
// The drag-to-aim pad of the battle HUD as the aim assist reads it: whether the view is being
// dragged, and its reset. The HUD's touch pad implements it; until one is handed to the assist
// the view is never dragged, so the lock window is never armed.

namespace kestrow::battle {

class ITouchPad {
public:
    virtual ~ITouchPad() = default;
    // Once per battle frame, before the assist reads it.
    virtual void Update() {}
    virtual bool isDragging() const = 0;
    // Ends any drag and forgets the pointers it follows.
    virtual void ResetAll() = 0;
};

}  // namespace kestrow::battle
