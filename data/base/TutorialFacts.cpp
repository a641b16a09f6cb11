/*
 * Answers tutorial questions from the registered driver, or from one constant object while there
 * is none, so callers get a reference and need no null check.
 */
#include "data/base/TutorialFacts.h"

namespace kestrow::data {
namespace {

class FinishedTutorial final : public ITutorialFacts {
public:
    bool isOver() const override { return true; }
    bool isOverTeachBattle() const override { return true; }
    // False where most answers are true: a finished tutorial must leave the player's operations
    // free.
    bool IsOperationLocked() const override { return false; }
    bool canQuickAim() const override { return true; }
    bool isFirstSegOver() const override { return true; }
    bool isInLoginStep() const override { return false; }
};

// Stateless, so one shared answerer is no process-wide state.
const FinishedTutorial kFinished;

}  // namespace

const ITutorialFacts& Tutorial() {
    const ITutorialFacts* driver = app::FindFace<const ITutorialFacts>();
    return driver != nullptr ? *driver : kFinished;
}

}  // namespace kestrow::data
