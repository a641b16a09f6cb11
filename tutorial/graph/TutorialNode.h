#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tutorial/graph/GraphObject.h"
#include "tutorial/graph/Transition.h"

namespace kestrow::tutorial {

// A node of a graph (a step or an operation): outgoing transitions, parameter settings applied on
// entry and on exit, and the enter, process and exit cycle. Nodes reach the driver and the game
// through their graph (`tutorialObj`).
class TutorialNode : public GraphObject {
public:
    struct ParamNameValuePair : GraphObject {
        std::string paramName;
        float value = 0.0f;

        bool ReadField(GraphField field, GraphFieldReader& in) override;
    };

    TutorialObjectNode* tutorialObj = nullptr;
    std::vector<std::unique_ptr<Transition>> toTransition;
    // Filled when the graph binds its transitions.
    std::vector<Transition*> fromTransition;
    std::vector<std::unique_ptr<ParamNameValuePair>> paramBeforeEnterSetting;
    std::vector<std::unique_ptr<ParamNameValuePair>> paramAfterExitSetting;
    bool isStart = false;
    // The node's own work reported done and not reset since.
    bool processSucess = false;
    // Scratch of one process: the transitions that hold, interrupting and after-done.
    std::vector<Transition*> successTrans;
    std::vector<Transition*> successTrans_NeedThroughout;

    virtual bool IsRunning() const { return false; }
    virtual void SetAllTransitions() {}
    // `t` is the transition that led here, or null when a segment starts or resumes.
    virtual void OnEnter(Transition* /*t*/) {}
    virtual void OnExit(const std::vector<Transition*>& /*tList*/) {}
    // True reports the node's work done; not called again until the node is reset.
    virtual bool OnProcess() { return false; }
    virtual void OnInit() {}
    virtual void OnActAfterPause() {}
    virtual void OnReset() {}
    virtual void OnPause_Resume(bool /*yes_no*/) {}
    virtual std::string ToString() const { return {}; }

    void Init() { OnInit(); }
    void Enter(Transition* t);
    // One process: interrupting transitions first, then the node's work, then the after-done ones.
    void Process();
    // Leaves through the given transitions and enters their targets.
    void Exit(const std::vector<Transition*>& tList);
    void Reset();
    void SetParamBeforeEnter();
    void SetParamAfterExit();
    void ActAfterPause() { OnActAfterPause(); }
    void Pause_Resume(bool yes_no) { OnPause_Resume(yes_no); }

    bool ReadField(GraphField field, GraphFieldReader& in) override;

protected:
    // Resolves every outgoing transition and registers it with its target.
    void BindOwnTransitions();

private:
    void ApplySettings(const std::vector<std::unique_ptr<ParamNameValuePair>>& settings);
};

}  // namespace kestrow::tutorial
