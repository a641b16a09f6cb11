#pragma once

// What hall and battle code asks of the tutorial driver. The driver registers itself when it
// exists; until then every question gets the answer of a finished tutorial, so no screen waits
// for a tutorial that cannot run.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class ITutorialFacts {
public:
    // The whole tutorial is finished (implies isOverTeachBattle).
    virtual bool isOver() const = 0;
    // The teaching battle is finished.
    virtual bool isOverTeachBattle() const = 0;
    // A running tutorial step forbids the player's free operations.
    virtual bool IsOperationLocked() const = 0;
    // The tutorial allows quick aim.
    virtual bool canQuickAim() const = 0;

protected:
    ~ITutorialFacts() = default;
};

// The registered driver, or the finished tutorial's answers while none is registered. For use
// within the call.
const ITutorialFacts& Tutorial();

inline void SetTutorialFacts(std::weak_ptr<const ITutorialFacts> driver) {
    app::SetFace<const ITutorialFacts>(std::move(driver));
}

}  // namespace kestrow::data
