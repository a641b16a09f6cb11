/*
 * Drives the life of a node, step or operation alike: Enter, repeated Process, then Exit into the
 * nodes its links lead to. Process chooses the links and hands them to Exit, which resets the node
 * before it enters the targets. processSucess remembers between updates that the work is done, and
 * parameter settings are written to the graph on the way in and out.
 */
#include "tutorial/graph/TutorialNode.h"

#include "tutorial/graph/StepNode.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

bool TutorialNode::ParamNameValuePair::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::paramName:
            paramName = in.String();
            return true;
        case GraphField::value:
            value = in.Float32();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

void TutorialNode::Enter(Transition* t) {
    // Parameters come first so that OnEnter already sees the new values.
    SetParamBeforeEnter();
    OnEnter(t);
}

void TutorialNode::Process() {
    successTrans.clear();
    successTrans_NeedThroughout.clear();
    for (const auto& transition : toTransition) {
        // Conditions are tested before OnProcess runs, so a change made by the work itself counts
        // for the links at the next process.
        if (transition->CanTransition()) {
            (transition->needThroughout ? successTrans_NeedThroughout : successTrans)
                .push_back(transition.get());
        }
    }
    if (!successTrans.empty()) {
        Exit(successTrans);
        return;
    }
    // Once done, the work is not repeated while the node waits for a link to hold.
    if (!processSucess) {
        processSucess = OnProcess();
        if (!processSucess) {
            return;
        }
    }
    if (toTransition.empty()) {
        Exit(successTrans);  // empty: it leaves and enters nothing
    } else if (!successTrans_NeedThroughout.empty()) {
        Exit(successTrans_NeedThroughout);
    }
}

void TutorialNode::Exit(const std::vector<Transition*>& tList) {
    OnExit(tList);
    processSucess = false;
    OnReset();
    SetParamAfterExit();
    // One exit may enter several nodes. This comes after the reset, which would otherwise undo the
    // entry of a node that links to itself, and after the exit parameters, so a target's own enter
    // setting for the same name wins.
    for (Transition* transition : tList) {
        if (transition != nullptr && transition->node_End != nullptr) {
            transition->node_End->Enter(transition);
        }
    }
    if (const auto* step = dynamic_cast<const StepNodeBase*>(this)) {
        step->ReportExit(tList);
    }
}

void TutorialNode::Reset() {
    processSucess = false;
    OnReset();
}

void TutorialNode::SetParamBeforeEnter() {
    ApplySettings(paramBeforeEnterSetting);
}

void TutorialNode::SetParamAfterExit() {
    ApplySettings(paramAfterExitSetting);
}

void TutorialNode::ApplySettings(const std::vector<std::unique_ptr<ParamNameValuePair>>& settings) {
    if (tutorialObj == nullptr) {
        return;
    }
    for (const auto& pair : settings) {
        tutorialObj->SetParam(pair->paramName, pair->value);
    }
}

void TutorialNode::BindOwnTransitions() {
    for (const auto& transition : toTransition) {
        if (transition->SetOwner(*this)) {
            // SetOwner returns true only with node_End set. Binding appends, so a second run would
            // list a resolved link twice in fromTransition.
            transition->node_End->fromTransition.push_back(transition.get());
        }
    }
}

bool TutorialNode::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::toTransition:
            toTransition = in.List<Transition>();
            return true;
        case GraphField::paramBeforeEnterSetting:
            paramBeforeEnterSetting = in.List<ParamNameValuePair>();
            return true;
        case GraphField::paramAfterExitSetting:
            paramAfterExitSetting = in.List<ParamNameValuePair>();
            return true;
        case GraphField::isStart:
            isStart = in.Bool();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

}  // namespace kestrow::tutorial
