/*
 * Holds a tutorial step until the local player has reached a point, turned the view or aimed at an
 * enemy, or turns the view itself. Entry or the first update prepares the guide or the turn plan;
 * OnProcess is then polled and returns true once the goal is met, and OnReset clears what a run
 * left behind. GuidanceClient takes the game context for these calls from tutorialObj, and without
 * a graph object they get a default-made context instead.
 */
#include "tutorial/ops/GuidanceOperations.h"

#include "app/events/EventNames.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {
namespace {

using GuidanceEvents = app::event::names::BattleTutorialEvent;

framework::Context GuidanceClient(const TutorialObjectNode* graph) {
    return graph != nullptr ? graph->context() : framework::Context();
}

}  // namespace

// ---------------------------------------------------------------- move

bool WaitMoveTo2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::targetPosType:
            targetPosType = static_cast<EFetchTargetPosType>(in.Int32());
            return true;
        case GraphField::targetPosition:
            targetPosition = in.Vector3();
            return true;
        case GraphField::thresholdRadius:
            thresholdRadius = in.Float32();
            return true;
        case GraphField::arrowMoveSpeed:
            arrowMoveSpeed = in.Float32();
            return true;
        case GraphField::needShowLine:
            needShowLine = in.Bool();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

void WaitMoveTo2Operation::OnEnter(Transition* t) {
    const framework::Context client = GuidanceClient(tutorialObj);
    battle::PlayerEntity* player = LocalPlayerOf(client);
    if (player == nullptr) {
        return;  // not even entered: the step tries again
    }
    OperationNode::OnEnter(t);
    if (targetPosType == EFetchTargetPosType::FromTableRoomRule) {
        // Runs before Show, so that a point it puts into targetPosition serves both the guide and
        // the distance test in OnProcess.
        TeachZonePoint(client, targetPosition);
    }
    m_guide.Show(client, *player, targetPosition, needShowLine);
}

bool WaitMoveTo2Operation::OnProcess() {
    const framework::Context client = GuidanceClient(tutorialObj);
    const battle::PlayerEntity* player = LocalPlayerOf(client);
    if (player == nullptr) {
        return false;
    }
    if (needShowLine) {
        m_guide.Update(client, engine::Time::deltaTime());
    }
    // The comparison is strict: with a radius of 0.8, a player 0.79 away has arrived and one
    // exactly 0.8 away has not.
    if (engine::Vector3::Distance(player->GetPosition(), targetPosition) < thresholdRadius) {
        m_guide.Hide(client);
        return true;
    }
    return false;
}

void WaitMoveTo2Operation::OnReset() {
    // Left before arrival (an interrupting link): the arrow and the circle must not stay behind.
    m_guide.Hide(GuidanceClient(tutorialObj));
    m_guide.Reset();
    OperationNode::OnReset();
}

// ---------------------------------------------------------------- drag

bool WaitDragTo2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::targetPos:
            targetPos = in.Vector3();
            return true;
        case GraphField::screenRadius:
            screenRadius = in.Float32();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

bool WaitDragTo2Operation::OnProcess() {
    framework::GameFacade* registry = GuidanceClient(tutorialObj).registryOrNull();
    // Sends the show event once per run, since OnProcess is called repeatedly; OnReset clears the
    // flag for the next run.
    if (!inited) {
        inited = true;
        if (registry != nullptr) {
            registry->SendEventT<engine::Vector3>(GuidanceEvents::SHOW_DRAG_GUIDE, targetPos);
        }
    }
    if (!NearScreenCentre(targetPos, screenRadius)) {
        return false;
    }
    if (registry != nullptr) {
        registry->SendEvent(GuidanceEvents::HIDE_DRAG_GUIDE);
    }
    return true;
}

void WaitDragTo2Operation::OnReset() {
    inited = false;
    OperationNode::OnReset();
}

// ---------------------------------------------------------------- view turn

void WaitAutoRotateOperation::OnEnter(Transition* t) {
    OperationNode::OnEnter(t);
    // Clears the plan of an earlier entry before planning anew. When planning fails, planned
    // becomes false and OnProcess waits without planning again until the next entry.
    plan = {};
    planned = PlanTurnTowards(GuidanceClient(tutorialObj), targetPos, plan);
}

bool WaitAutoRotateOperation::OnProcess() {
    if (!planned) {
        return false;
    }
    bool done = false;
    const engine::Vector2 step = plan.Step(engine::Time::deltaTime(), done);
    // An empty plan pushes no aim input, yet the result is still whatever Step put into done. In
    // the final update the step is pushed before true is returned.
    if (!plan.empty()) {
        PushAimRotate(GuidanceClient(tutorialObj), step);
    }
    return done;
}

// ---------------------------------------------------------------- aim

bool WaitAim2Operation::OnProcess() {
    return AimOnEnemy(GuidanceClient(tutorialObj));
}

}  // namespace kestrow::tutorial
