#pragma once

// What hall and battle code asks of the tutorial driver. The driver registers itself when it
// exists; until then every question gets the answer of a finished tutorial, so no screen waits
// for a tutorial that cannot run.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/base/BattleEntryFaces.h"
#include "app/base/FaceSlot.h"

namespace kestrow::data {

// isOverTeachBattle (the teaching battle is finished) is what the loading screen reads too.
class ITutorialFacts : public app::ITeachBattleProgress {
public:
    // The whole tutorial is finished (implies isOverTeachBattle).
    virtual bool isOver() const = 0;
    // A running tutorial step forbids the player's free operations.
    virtual bool IsOperationLocked() const = 0;
    // The tutorial allows quick aim.
    virtual bool canQuickAim() const = 0;
    // A switch of the local configuration or the start scene turns the whole tutorial off.
    virtual bool isFirstSegOver() const = 0;
    // The login step (the segment that names the player) is running.
    virtual bool isInLoginStep() const = 0;

protected:
    ~ITutorialFacts() = default;
};

// The registered driver, or the finished tutorial's answers while none is registered. For use
// within the call.
const ITutorialFacts& Tutorial();

inline void SetTutorialFacts(std::weak_ptr<const ITutorialFacts> driver) {
    app::SetTeachBattleProgress(driver);
    app::SetFace<const ITutorialFacts>(std::move(driver));
}

// The running part of the main tutorial graph, which the hall overlay's reward walk reads. The
// driver sets it with itself; with none, nothing runs.
class ITutorialRunningSteps {
public:
    // The running segments in order, each with the ids of its running steps in order.
    virtual std::vector<std::vector<std::int32_t>> runningSegmentSteps() const = 0;

protected:
    ~ITutorialRunningSteps() = default;
};

inline const ITutorialRunningSteps* TutorialRunningSteps() {
    return app::FindFace<const ITutorialRunningSteps>();
}
inline void SetTutorialRunningSteps(std::weak_ptr<const ITutorialRunningSteps> steps) {
    app::SetFace<const ITutorialRunningSteps>(std::move(steps));
}

// The novice choice's sender, for the novice choice screen: true plays the teaching battle, false
// skips it. The driver implements it; without one the answer goes nowhere.
class ITutorialNoviceChoice {
public:
    virtual void SendNoviceState(bool yes_no) = 0;

protected:
    ~ITutorialNoviceChoice() = default;
};

inline ITutorialNoviceChoice* TutorialNoviceChoice(const framework::RegistryBase* registry) {
    return app::FindFace<ITutorialNoviceChoice>(registry);
}
inline void SetTutorialNoviceChoice(framework::RegistryBase* registry,
                                    std::weak_ptr<ITutorialNoviceChoice> sender) {
    app::SetFace<ITutorialNoviceChoice>(registry, std::move(sender));
}

}  // namespace kestrow::data
