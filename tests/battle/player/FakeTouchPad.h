#pragma once
// A touch pad a test drags by hand: dragging while `dragging` is set; resets are counted.

#include "battle/player/ITouchPad.h"

namespace kestrow::battle::testing {

class FakeTouchPad final : public ITouchPad {
public:
    void Update() override { ++updates; }
    bool isDragging() const override { return dragging; }
    void ResetAll() override {
        dragging = false;
        ++resets;
    }

    bool dragging = false;
    int updates = 0;
    int resets = 0;
};

}  // namespace kestrow::battle::testing
