/*
 * Runs a tutorial graph from loading to its end. Prepare takes the context and the driver, gives
 * the parameters their start values and binds the segments. From then on curSegments is the shared
 * state: ResetFromServer fills it anew from saved progress, TryEnter_Process enters it, Update
 * processes it, and once it is empty the graph counts as over. A finishing segment is only noted
 * in doneSegments and leaves the list at the next Update. SetParam changes the live parameter
 * values, and reports go out through a weak link to the driver.
 */
#include "tutorial/graph/TutorialObjectNode.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "config/rows/SharedRows.h"
#include "engine/Log.h"

namespace kestrow::tutorial {

// valueUsed is not read here: it follows value only when Prepare calls Init.
bool TutorialObjectNode::ParamStruct::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::valueName:
            valueName = in.String();
            return true;
        case GraphField::value:
            value = in.Float32();
            return true;
        case GraphField::paramType:
            paramType = static_cast<ParamType>(in.Int32());
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

TutorialObjectNode::TutorialObjectNode() : m_handler(std::make_unique<TutorialHandler>()) {}
TutorialObjectNode::~TutorialObjectNode() = default;

void TutorialObjectNode::Prepare(ETutorialContextType tType, TutorialGraphServices services) {
    tutorialObjType = tType;
    m_context = std::move(services.context);
    m_host = std::move(services.host);
    // Built from m_context, so only after the services are moved in; it replaces the handler
    // without context made by the constructor.
    m_handler = std::make_unique<TutorialHandler>(m_context);
    for (const auto& param : allParams) {
        param->Init();
    }
    for (const auto& segment : allSegments) {
        segment->RelateAllSteps(*this);
        segment->SetAllTransitions();
        if (!segment->curSteps.empty()) {
            curSegments.push_back(segment.get());
        }
    }
}

// Leaves no current segment, so IsOver() is true until curSegments is filled again. The context
// and the driver link stay.
void TutorialObjectNode::Reset() {
    for (const auto& param : allParams) {
        param->Reset();
    }
    for (Segment* segment : curSegments) {
        segment->ForceReset();
    }
    doneSegments.clear();
    curSegments.clear();
    m_handler->Reset();
}

// Sorts the segments into three cases. With segments 1, 2 and 3 and entries 1:[-1] and 2:[5,6],
// segment 3 begins at its start step, 1 stays out as finished, and 2 resumes with steps 5 and 6.
// An empty list, unlike null, starts afresh each segment that has a start step.
void TutorialObjectNode::ResetFromServer(
    const std::vector<data::MainPlayerData::SegmentStepInfo>* segStepInfos) {
    if (segStepInfos == nullptr) {
        return;
    }
    Reset();
    needEnter = true;
    const auto named = [segStepInfos](std::int32_t id) {
        return std::any_of(segStepInfos->begin(), segStepInfos->end(),
                           [id](const auto& info) { return info.segID == id; });
    };
    for (const auto& segment : allSegments) {
        if (!named(segment->ID) && segment->HasStartStep()) {
            curSegments.push_back(segment.get());
            segment->BindStartStep();
        }
    }
    for (const auto& info : *segStepInfos) {
        // Must come before front(), which needs at least one element. The segment stays out of
        // curSegments, since the loop above passes over named ones.
        if (info.stepList.empty()) {
            engine::LogWarning(fmt::format(
                "tutorial graph: the server's entry for segment {} names no step: skipped", info.segID));
            continue;
        }
        if (info.stepList.front() == -1) {
            continue;  // finished
        }
        Segment* segment = GetSegmentWithID(info.segID);
        if (segment == nullptr) {
            engine::LogWarning(fmt::format(
                "tutorial graph: the server names segment {}, which is not there: skipped", info.segID));
            continue;
        }
        segment->ForceReset();
        for (const std::int32_t stepID : info.stepList) {
            segment->AddCurStepFromServer(stepID);
        }
        // A second entry for the same segment must not list it twice, or Update would process it
        // twice.
        if (std::find(curSegments.begin(), curSegments.end(), segment) == curSegments.end()) {
            curSegments.push_back(segment);
        }
    }
}

// A main graph enters its steps only after needEnter was set, and once; a tip graph enters them at
// each call.
void TutorialObjectNode::TryEnter_Process(bool needProcess) {
    if (tutorialObjType == ETutorialContextType::TutorialCommon && !needEnter) {
        return;
    }
    needEnter = false;
    // Walked by index because a push_back into curSegments during Enter would invalidate
    // iterators.
    for (std::size_t i = 0; i < curSegments.size(); ++i) {
        curSegments[i]->Enter();
    }
    if (needProcess) {
        for (std::size_t i = 0; i < curSegments.size(); ++i) {
            curSegments[i]->Process();
        }
    }
}

void TutorialObjectNode::Update() {
    // Finished segments go first, so they are not processed again in this update.
    for (Segment* done : doneSegments) {
        curSegments.erase(std::remove(curSegments.begin(), curSegments.end(), done), curSegments.end());
    }
    doneSegments.clear();
    for (std::size_t i = 0; i < curSegments.size(); ++i) {
        curSegments[i]->Process();
    }
    // Cleared after all segments have run, so a trigger set between two updates can be seen by
    // each of them in one update and is gone in the next.
    for (const auto& param : allParams) {
        if (param->paramType == ParamType::Trigger) {
            param->valueUsed = 0.0f;
        }
    }
}

void TutorialObjectNode::UpdateIgnorePause() {
    m_handler->UpdatePos();
}

// Moves a running segment from its key step to the step the table names. It does nothing unless
// the row's segment is current and the row's step is among that segment's current steps.
void TutorialObjectNode::AddKeyStepsOnceFromServerSpecial(ETutorialStepActionType stepActionType) {
    tableData.reset();
    std::int32_t actionType = 0;
    if (stepActionType == ETutorialStepActionType::BattleDone) {
        actionType = 1;
    } else if (stepActionType == ETutorialStepActionType::HasBattleResultView) {
        const auto driver = host();
        if (driver != nullptr && driver->HasPendingResultScreen()) {
            return;
        }
        actionType = 7;
    } else {
        return;
    }
    tableData = config::TableTeachStepData::Get(
        [actionType](const config::TableTeachStepData& row) { return row.actionType == actionType; });
    if (tableData == nullptr) {
        return;
    }
    const auto running = std::find_if(curSegments.begin(), curSegments.end(), [this](const Segment* segment) {
        return segment->ID == tableData->segmentId;
    });
    if (running == curSegments.end()) {
        return;
    }
    Segment& segment = **running;
    const auto key = std::find_if(segment.curSteps.begin(), segment.curSteps.end(),
                                  [this](const StepNodeBase* step) { return step->ID == tableData->id; });
    if (key == segment.curSteps.end()) {
        return;
    }
    // Looked up before the key step is touched, so a jump to a missing step leaves the key step
    // running.
    StepNodeBase* target = segment.GetStepWithID(tableData->jumpStepNumClient);
    if (target == nullptr) {
        engine::LogWarning(fmt::format(
            "tutorial graph: key step {} of segment {} jumps to step {}, which is not there: skipped",
            tableData->id, segment.ID, tableData->jumpStepNumClient));
        return;
    }
    // The key step is reset, not exited through its transitions, and the target gets null because
    // no transition led to it.
    StepNodeBase* keyStep = *key;
    keyStep->Reset();
    segment.RemoveCurStep(keyStep);
    target->Enter(nullptr);
    segment.AddCurStep(target);
}

// Only notes the segment: erasing it here would shift curSegments under the loop in Update that
// may be calling. A repeated report adds nothing.
void TutorialObjectNode::SegmentDone(Segment& seg) {
    if (std::find(doneSegments.begin(), doneSegments.end(), &seg) == doneSegments.end()) {
        doneSegments.push_back(&seg);
    }
}

void TutorialObjectNode::SegmentDoneWithID(std::int32_t segID) {
    for (Segment* segment : curSegments) {
        if (segment->ID == segID) {
            SegmentDone(*segment);
            return;
        }
    }
}

// Writes valueUsed only, so Reset can return to the authored value; an unknown name is ignored. An
// Int drops its fraction (2.7 becomes 2, -2.7 becomes -2), and a Trigger becomes 1 whatever value
// is given, even 0.
void TutorialObjectNode::SetParam(std::string_view paramName, float value) {
    ParamStruct* param = GetParamStructByName(paramName);
    if (param == nullptr) {
        return;
    }
    switch (param->paramType) {
        case ParamType::Int:
            param->valueUsed = std::trunc(value);
            break;
        case ParamType::Trigger:
            param->valueUsed = 1.0f;
            break;
        case ParamType::Float:
        default:
            param->valueUsed = value;
            break;
    }
}

TutorialObjectNode::ParamStruct* TutorialObjectNode::GetParamStructByName(std::string_view paramName) const {
    const int index = GetParamStructIndex(paramName);
    return index >= 0 ? allParams[static_cast<std::size_t>(index)].get() : nullptr;
}

// The first match wins, so a later parameter with the same name cannot be reached by name.
int TutorialObjectNode::GetParamStructIndex(std::string_view paramName) const {
    for (std::size_t i = 0; i < allParams.size(); ++i) {
        if (allParams[i]->valueName == paramName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Segment* TutorialObjectNode::GetSegmentWithID(std::int32_t id) const {
    for (const auto& segment : allSegments) {
        if (segment->ID == id) {
            return segment.get();
        }
    }
    return nullptr;
}

StepNodeBase* TutorialObjectNode::GetStepWithID(std::int32_t stepID, std::int32_t segID) const {
    const Segment* segment = GetSegmentWithID(segID);
    return segment != nullptr ? segment->GetStepWithID(stepID) : nullptr;
}

void TutorialObjectNode::ReportStepChanges(const std::vector<message::SegmentChange>& changes) const {
    if (tutorialObjType != ETutorialContextType::TutorialCommon) {
        return;
    }
    // Locking keeps the driver alive during the call; once it is gone the report is dropped.
    if (const auto driver = host()) {
        driver->SetStepToServer(changes);
    }
}

void TutorialObjectNode::ReportSegmentDone(std::int32_t segID) const {
    if (tutorialObjType != ETutorialContextType::TutorialCommon) {
        return;
    }
    if (const auto driver = host()) {
        driver->SetToServerSegDone(segID);
    }
}

bool TutorialObjectNode::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::allSegments:
            allSegments = in.List<Segment>();
            return true;
        case GraphField::allParams:
            allParams = in.List<ParamStruct>();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

}  // namespace kestrow::tutorial
