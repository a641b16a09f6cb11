#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tutorial/graph/GraphObject.h"
#include "tutorial/graph/StepNode.h"

namespace kestrow::tutorial {

// An independent track of a graph: a set of steps of which some are current.
class Segment : public GraphObject {
public:
    TutorialObjectNode* tutorialObj = nullptr;
    // Unique in its graph.
    std::int32_t ID = 0;
    std::vector<std::unique_ptr<StepNodeBase>> steps;
    std::vector<StepNodeBase*> curSteps;
    // Steps that left or were entered; they leave or join curSteps at the next process.
    std::vector<StepNodeBase*> doneSteps;
    std::vector<StepNodeBase*> candidateSteps;

    bool IsOver() const { return curSteps.empty(); }
    bool IsRunning() const;
    bool HasStartStep() const;
    // Enters every current step without a transition.
    void Enter();
    void Process();
    void SetParamBeforeEnter();
    void RelateAllSteps(TutorialObjectNode& graph);
    void SetAllTransitions();
    // curSteps = the start steps, each with its start operations.
    void BindStartStep();
    void SetOriginal();
    void ForceReset();
    void AddCurStep(StepNodeBase* step);
    void AddCurStep(std::int32_t id);
    void RemoveCurStep(StepNodeBase* step);
    void RemoveCurStep(std::int32_t id);
    // Current at once, with its start operations; an id the segment lacks is skipped (logged).
    void AddCurStepFromServer(std::int32_t id);
    // The first step with that id, or null.
    StepNodeBase* GetStepWithID(std::int32_t id) const;

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

}  // namespace kestrow::tutorial
