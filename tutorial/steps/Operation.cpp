/*
 * Gives operations access to their owner's client and driver, and lets three kinds of them steer
 * the tutorial. Reconnect-aware operations subscribe to the go-to-step event on their first
 * Execute and answer it by sending the owner to their pre or post target. Object operations
 * resolve a target by name or by sending a query, and the jump sends a query too and moves the
 * owner when the answer allows it. Each query is a member: the request goes in, handlers write the
 * answer into the same object, and the code reads it right after the send.
 */
#include "tutorial/steps/Operation.h"

#include "app/events/EventNames.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "tutorial/Helper.h"
#include "tutorial/steps/TutorialObject.h"

namespace kestrow::tutorial::steps {
namespace {

using StepTutorialEvents = app::event::names::BattleTutorialEvent;

}  // namespace

framework::Context Operation::context() const {
    // Without an owner this is an empty context, so the callers here test events() and
    // registryOrNull() before using them.
    return m_owner != nullptr ? m_owner->context() : framework::Context();
}

ITutorialOperationHost* Operation::host() const {
    IStepTutorialDriver* driver = m_owner != nullptr ? m_owner->driver() : nullptr;
    return driver != nullptr ? driver->operationHost() : nullptr;
}

// ---------------------------------------------------------------- reconnect-aware base

OperationWithReconnect::~OperationWithReconnect() {
    // Unsubscribing reaches the event manager through the owner, so the owner must still be usable
    // when this runs.
    Unsubscribe();
}

bool OperationWithReconnect::Execute() {
    if (!isRegistered) {
        isRegistered = true;
        // The targets default to -1, so one unset index is enough to leave the operation out of
        // reconnect handling.
        if (checkOverTime && preTargetStep >= 0 && preTargetOperation >= 0 && postTargetStep >= 0 &&
            postTargetOperation >= 0) {
            if (framework::EventManager* events = context().events()) {
                events->Register(StepTutorialEvents::GO_TO_STEP,
                                 framework::Callback<>::Bind<&OperationWithReconnect::OnGoToStep>(this));
                m_subscribed = true;
            }
        }
    }
    return true;
}

void OperationWithReconnect::OnGoToStep() {
    if (isReceiveCheckOverTime) {
        return;  // only the first delivery after a reset decides
    }
    // Set before the jump, so a second delivery cannot jump again unless a reset has cleared the
    // flag.
    isReceiveCheckOverTime = true;
    TutorialObject* tutorial = owner();
    if (tutorial == nullptr) {
        return;
    }
    if (CheckReconnectMoveDir()) {
        tutorial->GotoStep(postTargetStep, postTargetOperation, false);
    } else {
        tutorial->GotoStep(preTargetStep, preTargetOperation, false);
    }
}

void OperationWithReconnect::Unsubscribe() {
    if (!m_subscribed) {
        return;
    }
    m_subscribed = false;
    if (framework::EventManager* events = context().events()) {
        events->UnRegister(StepTutorialEvents::GO_TO_STEP,
                           framework::Callback<>::Bind<&OperationWithReconnect::OnGoToStep>(this));
    }
}

void OperationWithReconnect::ResetOperation() {
    isRegistered = false;
    isReceiveCheckOverTime = false;
    Unsubscribe();
}

// ---------------------------------------------------------------- object base

engine::GameObject* ChangeObjectActiveOperation::GetGameObjectByName(std::string_view moduleID,
                                                                     std::string_view objName) const {
    const app::View* view = Helper::GetViewFromModuleID(context(), moduleID);
    return view != nullptr ? Helper::GetGameObjectInViewByName(view, objName) : nullptr;
}

bool ChangeObjectActiveOperation::SetTargetGameObj() {
    switch (findTargetObjType) {
        case FindTargetObjType::None:
            m_query.TargetGameObj = {};
            return true;
        case FindTargetObjType::Name:
            m_query.TargetGameObj = engine::Handle(GetGameObjectByName(targetModuleID, targetObjectName));
            return m_query.TargetGameObj.Get() != nullptr;
        case FindTargetObjType::Function: {
            m_query.targetModuleID = targetModuleID;
            m_query.param = param;
            m_query.findObjectType = static_cast<std::int32_t>(findObjectType);
            // Has to be set before the call by a subclass that wants a mask target; the Name and
            // None lookups do not read it.
            m_query.forMask = m_askForMask;
            // Only this send's answer counts.
            m_query.TargetGameObj = {};
            m_query.TargetGameObjForTouch = {};
            if (framework::GameFacade* registry = context().registryOrNull()) {
                registry->SendEventT<app::event::TutorialObjectQuery>(StepTutorialEvents::GET_GO_IN_MODULE,
                                                                      m_query);
            }
            // The answer is read at once, so a screen has to fill it in during the send; a later
            // answer is not seen by this call.
            return m_query.TargetGameObj.Get() != nullptr;
        }
    }
    return false;
}

void ChangeObjectActiveOperation::ResetOperation() {
    m_query.TargetGameObj = {};
    m_query.TargetGameObjForTouch = {};
}

// ---------------------------------------------------------------- jump

bool JumpToStepOperation::Execute() {
    m_query.targetModuleID = targetModuleID;
    m_query.stepType = static_cast<std::int32_t>(stepType);
    m_query.param = param;
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->SendEventT<app::event::TutorialJumpQuery>(StepTutorialEvents::JUMP_STEP, m_query);
    }
    if (!m_query.CanJump) {
        return true;  // the step goes on
    }
    if (TutorialObject* tutorial = owner()) {
        tutorial->GotoStep(step, operation, false);
    }
    // The owner has already been sent elsewhere, so the operation does not also report done for
    // the step it left.
    return false;
}

void JumpToStepOperation::ResetOperation() {
    // Execute does not clear the answer before it asks, so this keeps a yes from one run out of
    // the next.
    m_query.CanJump = false;
}

}  // namespace kestrow::tutorial::steps
