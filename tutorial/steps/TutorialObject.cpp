/*
 * Runs a flat list of steps as several segments that advance side by side. For each segment,
 * currentSteps holds the index of its step and currentKeySteps the number of its key step; both
 * lists share one order, that of the SegStart steps. Steps go in through AddStep, InitFromJason
 * builds the lists, and each Execute then gives every unfinished segment a turn. Progress and
 * jumps both change these lists, and a change of key step is reported to the driver by comparing
 * them with lastKeySteps.
 */
#include "tutorial/steps/TutorialObject.h"

#include <algorithm>
#include <utility>

namespace kestrow::tutorial::steps {

// ---------------------------------------------------------------- step

bool Step::Execute() {
    // Operations that finish at once are run through in a single call; the loop stops at the first
    // that needs more time, and the next call resumes there. A finished operation is reset before
    // the index moves on, so it is ready should the step be run again.
    const auto count = static_cast<std::int32_t>(operations.size());
    while (currentOperation < count) {
        Operation& operation = *operations[static_cast<std::size_t>(currentOperation)];
        if (!operation.Execute()) {
            return false;
        }
        operation.ResetOperation();
        ++currentOperation;
    }
    return true;
}

void Step::ResetStep() {
    // Fails for a finished step, whose index equals the count, as well as for a step without
    // operations.
    if (currentOperation >= 0 && currentOperation < static_cast<std::int32_t>(operations.size())) {
        operations[static_cast<std::size_t>(currentOperation)]->ResetOperation();
        currentOperation = 0;
    }
}

// Unlike ResetStep this also takes back a finished step, which jumps need to run it again.
void Step::ResetAll() {
    for (auto& operation : operations) {
        operation->ResetOperation();
    }
    currentOperation = 0;
}

void Step::Pause_Resume(bool yes_no) {
    if (currentOperation >= 0 && currentOperation < static_cast<std::int32_t>(operations.size())) {
        operations[static_cast<std::size_t>(currentOperation)]->Pause_Resume(yes_no);
    }
}

// ---------------------------------------------------------------- tutorial

TutorialObject::TutorialObject(framework::Context client, IStepTutorialDriver* driver)
    : m_client(std::move(client)), m_driver(driver) {}

Step& TutorialObject::AddStep(std::unique_ptr<Step> step) {
    // Set before the push, so the size is the index the step will get. SetSteps_To_KeySteps relies
    // on the id being that index.
    step->id = static_cast<std::int32_t>(steps.size());
    for (auto& operation : step->operations) {
        operation->Attach(*this);
    }
    steps.push_back(std::move(step));
    return *steps.back();
}

void TutorialObject::InitFromJason() {
    currentSteps.clear();
    currentKeySteps.clear();
    segStartIndex.clear();
    keyStepIndex.clear();
    endStepNum = 0;
    curEndStepNum = 0;
    // Example: step 0 is a key SegStart, 1 a key step, 2 a SegEnd, 3 a SegStart, 4 a key SegEnd.
    // This gives currentSteps [0, 3], currentKeySteps [0, 1], keyStepIndex [0, 1, 4] and
    // endStepNum 2. The count starts at -1 so that the first key step becomes number 0.
    std::int32_t keyStep = -1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = *steps[i];
        const auto index = static_cast<std::int32_t>(i);
        // Counted before the segment test, so a SegStart that is itself a key step begins at its
        // own number.
        if (step.isKeyStep) {
            keyStepIndex.push_back(index);
            ++keyStep;
        }
        if (step.stepSegState == StepSegState::SegStart) {
            currentKeySteps.push_back(keyStep);
            currentSteps.push_back(index);
            segStartIndex.push_back(index);
        } else if (step.stepSegState == StepSegState::SegEnd) {
            ++endStepNum;
        }
    }
    lastKeySteps = currentKeySteps;
}

bool TutorialObject::IsSegEnd(std::int32_t stepIndex) const {
    return stepIndex >= 0 && stepIndex < static_cast<std::int32_t>(steps.size()) &&
           steps[static_cast<std::size_t>(stepIndex)]->stepSegState == StepSegState::SegEnd;
}

bool TutorialObject::Execute() {
    bool advanced = false;
    for (std::size_t s = 0; s < currentSteps.size(); ++s) {
        const std::int32_t current = currentSteps[s];
        // A segment resting on its SegEnd step is done; the operations of that step are not run
        // from here.
        if (current < 0 || current >= static_cast<std::int32_t>(steps.size()) || IsSegEnd(current)) {
            continue;
        }
        if (steps[static_cast<std::size_t>(current)]->Execute()) {
            NextStep(static_cast<std::int32_t>(s));
            advanced = true;
        }
    }
    return advanced;
}

void TutorialObject::NextStep(std::int32_t segment) {
    if (segment < 0 || segment >= static_cast<std::int32_t>(currentSteps.size())) {
        return;
    }
    const auto s = static_cast<std::size_t>(segment);
    const std::int32_t next = currentSteps[s] + 1;
    if (next >= static_cast<std::int32_t>(steps.size())) {
        return;  // a segment without its end step stays on its last one
    }
    // The index and both counters are updated before the driver is called, so whatever it reads
    // from the tutorial during Update already shows the new step.
    currentSteps[s] = next;
    Step& step = *steps[static_cast<std::size_t>(next)];
    if (step.stepSegState == StepSegState::SegEnd) {
        ++curEndStepNum;
    }
    if (step.isKeyStep) {
        ++currentKeySteps[s];
    }
    step.ResetStep();
    if (m_driver != nullptr) {
        m_driver->Update();
    }
    if (step.isKeyStep) {
        SendSteps(segment);
    }
}

void TutorialObject::SendSteps(std::int32_t segment) {
    // The caller must pass a valid segment; NextStep and GotoStep have checked theirs. Silence
    // applies to the segment that moved: another one reaching a key step still sends the whole
    // lists.
    if (currentKeySteps[static_cast<std::size_t>(segment)] == kSilentKeyStep) {
        return;
    }
    for (std::size_t s = 0; s < currentKeySteps.size() && s < lastKeySteps.size(); ++s) {
        // One difference is enough to send both lists, once. lastKeySteps is left alone here and
        // follows through ResetLastKeySteps or ResetKeySteps.
        if (currentKeySteps[s] != lastKeySteps[s]) {
            if (m_driver != nullptr) {
                m_driver->SendKeyStepsTo_Server(currentKeySteps, lastKeySteps);
            }
            return;
        }
    }
}

void TutorialObject::ResetStepBetween(std::int32_t a, std::int32_t b) {
    // Takes the ends in either order, includes both and clamps them to the list: 6 and 2 in a list
    // of five steps reset steps 2 to 4.
    const std::int32_t from = std::max(0, std::min(a, b));
    const std::int32_t to = std::min(static_cast<std::int32_t>(steps.size()) - 1, std::max(a, b));
    for (std::int32_t i = from; i <= to; ++i) {
        steps[static_cast<std::size_t>(i)]->ResetAll();
    }
}

bool TutorialObject::GotoStep(std::int32_t stepIndex, std::int32_t opIndex, bool /*gotoKeyPoint*/) {
    if (stepIndex < 0 || stepIndex >= static_cast<std::int32_t>(steps.size())) {
        return false;
    }
    const std::int32_t segment = GetSegIndex(stepIndex);
    if (segment < 0) {
        return false;  // before the first segment: no segment holds it
    }
    const auto s = static_cast<std::size_t>(segment);
    // Must come before the two assignments below: it needs the old position, and it sets
    // currentOperation of the target back to 0.
    ResetStepBetween(currentSteps[s], stepIndex);
    currentSteps[s] = stepIndex;
    steps[static_cast<std::size_t>(stepIndex)]->currentOperation = std::max(0, opIndex);
    const std::int32_t keyStep = GetKeyStep(stepIndex);
    // With -1 the segment keeps the key step it has.
    if (keyStep != -1 && keyStep != currentKeySteps[s]) {
        currentKeySteps[s] = keyStep;
        SendSteps(segment);
    }
    return true;
}

std::int32_t TutorialObject::GetSegIndex(std::int32_t stepIndex) const {
    for (std::size_t i = 0; i < segStartIndex.size(); ++i) {
        if (segStartIndex[i] == stepIndex) {
            return static_cast<std::int32_t>(i);
        }
        // The starts ascend because InitFromJason adds them in list order, so the first larger one
        // ends the search. With starts [0, 4, 9], step 6 meets 9 at position 2 and belongs to
        // segment 1.
        if (segStartIndex[i] > stepIndex) {
            return static_cast<std::int32_t>(i) - 1;
        }
    }
    // Past the last segment's start: the last segment holds it.
    return static_cast<std::int32_t>(segStartIndex.size()) - 1;
}

std::int32_t TutorialObject::GetKeyStep(std::int32_t stepIndex) const {
    for (std::size_t i = 0; i < keyStepIndex.size(); ++i) {
        if (keyStepIndex[i] == stepIndex) {
            return static_cast<std::int32_t>(i);
        }
        if (keyStepIndex[i] > stepIndex) {
            return static_cast<std::int32_t>(i) - 1;
        }
    }
    return -1;
}

void TutorialObject::ResetKeySteps(const std::vector<std::int32_t>* keySteps, bool resetLastKeySteps) {
    static const std::vector<std::int32_t> kNone;
    // A null list counts as empty: the key steps stay as they are and the segments are still moved
    // to them.
    const std::vector<std::int32_t>& given = keySteps != nullptr ? *keySteps : kNone;
    curEndStepNum = 0;
    for (std::size_t i = 0; i < currentKeySteps.size(); ++i) {
        if (i < given.size()) {
            currentKeySteps[i] = given[i];
        }
        if (IsSegEnd(currentKeySteps[i])) {
            ++curEndStepNum;
        }
    }
    if (resetLastKeySteps) {
        lastKeySteps = currentKeySteps;
    }
    const std::size_t segments = currentKeySteps.size();
    // An extra entry beyond the segments that is larger than the last segment's key step sends
    // that segment to the final key step. With two segments, seven key steps and [1, 3, 5], the
    // second segment goes to 6. The first test keeps `segments - 1` from wrapping.
    if (segments > 0 && given.size() > segments && given[segments] > currentKeySteps[segments - 1]) {
        currentKeySteps[segments - 1] = static_cast<std::int32_t>(keyStepIndex.size()) - 1;
    }
    SetSteps_To_KeySteps();
}

void TutorialObject::SetSteps_To_KeySteps() {
    for (std::size_t s = 0; s < currentSteps.size(); ++s) {
        std::int32_t number = 0;
        for (const auto& step : steps) {
            if (!step->isKeyStep) {
                continue;
            }
            // Finds the key step by counting through the list. A number that no key step has, such
            // as -1, leaves the segment where it is.
            if (number == currentKeySteps[s]) {
                ResetStepBetween(currentSteps[s], step->id);
                currentSteps[s] = step->id;
                break;
            }
            ++number;
        }
    }
}

void TutorialObject::AddKeyStepsOnceFromServerSpecial() {
    // Acts just for a first segment at key step 4, which becomes 5, so a second call changes
    // nothing. The move bypasses SendSteps and therefore reports nothing.
    if (!currentKeySteps.empty() && currentKeySteps[0] == kSilentKeyStep - 1) {
        currentKeySteps[0] = kSilentKeyStep;
        SetSteps_To_KeySteps();
    }
}

void TutorialObject::Pause_Resume(bool yes_no) {
    for (const std::int32_t current : currentSteps) {
        if (current >= 0 && current < static_cast<std::int32_t>(steps.size())) {
            steps[static_cast<std::size_t>(current)]->Pause_Resume(yes_no);
        }
    }
}

bool TutorialObject::IsFirstSegOver() const {
    return !currentKeySteps.empty() && IsSegEnd(currentKeySteps[0]);
}

}  // namespace kestrow::tutorial::steps
