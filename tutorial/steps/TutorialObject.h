#pragma once
// The step-based tutorial: a flat list of steps, each a list of operations run in order, cut into
// segments that advance side by side. Some steps are key steps, numbered 0, 1, 2, ... over the
// whole list: the progress points its driver reports. Made with its steps by whoever loads it
// (the driver, from a step file or a script), then InitFromJason; the driver calls Execute once
// per update.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/registry/Context.h"
#include "tutorial/ops/OperationHost.h"
#include "tutorial/steps/Operation.h"

namespace kestrow::tutorial::steps {

enum class StepSegState : std::int32_t { Normal = 0, SegStart = 1, SegEnd = 2 };

// What the tutorial asks of the driver that runs it.
class IStepTutorialDriver {
public:
    // The driver's per-frame update, run once at once after a step advanced.
    virtual void Update() = 0;
    virtual void SendKeyStepsTo_Server(const std::vector<std::int32_t>& currentKeySteps,
                                       const std::vector<std::int32_t>& lastKeySteps) = 0;
    virtual ITutorialOperationHost* operationHost() = 0;

protected:
    ~IStepTutorialDriver() = default;
};

class Step {
public:
    std::int32_t id = 0;
    std::string name;
    StepSegState stepSegState = StepSegState::Normal;
    bool isKeyStep = false;
    std::vector<std::unique_ptr<Operation>> operations;
    // The operation now running; the count once all are done.
    std::int32_t currentOperation = 0;

    // Runs operations from the current one until one is not done; true when the last finished.
    bool Execute();
    // The running operation's reset, back to the first; a finished step stays finished.
    void ResetStep();
    // Every operation's reset, back to the first.
    void ResetAll();
    void Pause_Resume(bool yes_no);
};

class TutorialObject {
public:
    static constexpr std::string_view PATH = "Tutorial/Old/Tutorial";
    // Reaching this key step reports nothing.
    static constexpr std::int32_t kSilentKeyStep = 5;

    TutorialObject(framework::Context client, IStepTutorialDriver* driver);
    TutorialObject(const TutorialObject&) = delete;
    TutorialObject& operator=(const TutorialObject&) = delete;

    std::vector<std::unique_ptr<Step>> steps;
    std::map<std::string, LuaOperationWrapper> luaOperations;

    // Adds a step (its id: its index) and attaches its operations.
    Step& AddStep(std::unique_ptr<Step> step);
    // Builds the indices once the steps are in.
    void InitFromJason();
    // One update of every segment; true when any advanced.
    bool Execute();
    void NextStep(std::int32_t segment);
    // Moves the segment that holds `stepIndex` there, resuming at `opIndex`; false (nothing
    // changed) for an index outside the list.
    bool GotoStep(std::int32_t stepIndex, std::int32_t opIndex, bool gotoKeyPoint);
    void ResetKeySteps(const std::vector<std::int32_t>* keySteps, bool resetLastKeySteps);
    void AddKeyStepsOnceFromServerSpecial();
    void Pause_Resume(bool yes_no);
    bool IsOver() const { return endStepNum == curEndStepNum; }
    bool IsFirstSegOver() const;
    const std::vector<std::int32_t>& CurrentSteps() const { return currentSteps; }
    const std::vector<std::int32_t>& CurrentKeySteps() const { return currentKeySteps; }
    const std::vector<std::int32_t>& LastKeySteps() const { return lastKeySteps; }
    void ResetLastKeySteps() { lastKeySteps = currentKeySteps; }

    // The segment that holds the step: the last whose start is at or before it; -1 before the
    // first start.
    std::int32_t GetSegIndex(std::int32_t stepIndex) const;
    // The key step at or before the step; -1 before the first.
    std::int32_t GetKeyStep(std::int32_t stepIndex) const;

    const framework::Context& context() const { return m_client; }
    IStepTutorialDriver* driver() const { return m_driver; }

private:
    void SendSteps(std::int32_t segment);
    void ResetStepBetween(std::int32_t a, std::int32_t b);
    void SetSteps_To_KeySteps();
    bool IsSegEnd(std::int32_t stepIndex) const;

    std::vector<std::int32_t> currentSteps;
    std::vector<std::int32_t> currentKeySteps;
    std::vector<std::int32_t> segStartIndex;
    std::vector<std::int32_t> keyStepIndex;
    std::int32_t endStepNum = 0;
    std::int32_t curEndStepNum = 0;
    std::vector<std::int32_t> lastKeySteps;

    framework::Context m_client;
    IStepTutorialDriver* m_driver;  // outlives the tutorial it drives
};

}  // namespace kestrow::tutorial::steps
