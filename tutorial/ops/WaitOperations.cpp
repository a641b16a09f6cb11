/*
 * Holds a tutorial graph at a step until something happens: a game event, a state value, a span of
 * time, a touch, a change of visible modules or a button click. ReadField loads the settings,
 * OnEnter subscribes where the wait depends on events, the handlers note in flags what arrived,
 * and OnProcess answers from those flags or from a value read at that moment. OnReset removes the
 * subscriptions and restores whatever a run used up, so the same object can be entered again. A
 * handler has to be bound the same way when it is added and when it is removed.
 */
#include "tutorial/ops/WaitOperations.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/UIMediator.h"
#include "tutorial/Helper.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/TutorialObjectNode.h"
#include "tutorial/ops/GameQueries.h"
#include "ui/Button.h"

namespace kestrow::tutorial {
namespace {

using TutorialEvents = app::event::names::BattleTutorialEvent;

// Null without a graph; StateMatches takes a null result as "wrong state", so a module wait stays
// undone rather than failing.
const app::IGameStates* GameStatesOf(const TutorialObjectNode* graph) {
    return graph != nullptr ? app::FindFace<app::IGameStates>(graph->context().registryOrNull()) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- reconnect-aware base

bool OperationWithReconnect2::ReadField(GraphField field, GraphFieldReader& in) {
    // Returning true means the field's value has been taken from the reader. A field unknown here
    // goes down to the base class, which is how a derived operation accepts its own fields and the
    // inherited ones.
    switch (field) {
        case GraphField::reconnectSucces:
            reconnectSucces = in.List<ParamNameValuePair>();
            return true;
        case GraphField::reconnectFail:
            reconnectFail = in.List<ParamNameValuePair>();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

// Null while the operation has no graph. Callers test the result, so without a bus the operation
// subscribes to nothing.
framework::EventManager* OperationWithReconnect2::bus() const {
    return tutorialObj != nullptr ? tutorialObj->context().events() : nullptr;
}

void OperationWithReconnect2::OnEnter(Transition* t) {
    OperationNode::OnEnter(t);
    // Listens for the step jump beside whatever the derived wait listens for, so the step can also
    // end when its own event does not arrive.
    if (framework::EventManager* events = bus()) {
        events->Register(TutorialEvents::GO_TO_STEP,
                         framework::Callback<>::Bind<&OperationWithReconnect2::OnReceiveOverTime>(this));
    }
}

void OperationWithReconnect2::OnReset() {
    if (framework::EventManager* events = bus()) {
        // Must name the same method and object as the registration in OnEnter; otherwise the bus
        // would keep calling an operation that has been reset.
        events->UnRegister(TutorialEvents::GO_TO_STEP,
                           framework::Callback<>::Bind<&OperationWithReconnect2::OnReceiveOverTime>(this));
    }
    OperationNode::OnReset();
}

// Ends the step from outside. CheckReconnectMoveDir picks the direction, the matching list of name
// and value pairs is written to the graph, and only then does ReceiveDone run, so that what
// follows the step already finds the parameters set.
void OperationWithReconnect2::OnReceiveOverTime() {
    const bool success = CheckReconnectMoveDir();
    if (tutorialObj != nullptr) {
        for (const auto& pair : success ? reconnectSucces : reconnectFail) {
            tutorialObj->SetParam(pair->paramName, pair->value);
        }
    }
    ReceiveDone(success);
}

// ---------------------------------------------------------------- event wait

bool WaitForEvent2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::eventName:
            eventName = in.String();
            return true;
        case GraphField::isDispatchableKey:
            isDispatchableKey = in.Bool();
            return true;
        case GraphField::times:
            times = in.Int32();
            return true;
        case GraphField::paramType:
            // The stored number is cast unchecked. One without a case in RegisterPayloadHandler
            // ends in its default branch, where nothing is subscribed.
            paramType = static_cast<app::EParamType>(in.Int32());
            return true;
        case GraphField::waitEventType:
            waitEventType = static_cast<EWaitForEventType>(in.Int32());
            return true;
        case GraphField::conditionType:
            conditionType = static_cast<app::ConditionType>(in.Int32());
            return true;
        case GraphField::filter:
            filter = in.String();
            return true;
        case GraphField::boolFilter:
            boolFilter = in.Bool();
            return true;
        default:
            return OperationWithReconnect2::ReadField(field, in);
    }
}

void WaitForEvent2Operation::OnInit() {
    OperationWithReconnect2::OnInit();
    // The name is later matched exactly, so stray blanks from the graph data would make it miss.
    // For "  OpenShop " first is 2 and last is 9, which keeps 8 characters. A name of blanks alone
    // becomes empty, and OnProcess treats that as done.
    const auto first = eventName.find_first_not_of(" \t\r\n");
    const auto last = eventName.find_last_not_of(" \t\r\n");
    eventName = first == std::string::npos ? std::string() : eventName.substr(first, last - first + 1);
    // Count uses up times, so the loaded number is kept for OnReset to put back.
    m_origTimes = times;
}

// Asks the game queries how the awaited event is to be judged. SpecialEventTrue counts whatever
// the payload holds, SpecialEventFalse blocks the count, and NormalEvent leaves the decision to
// the handler that asked. The answer is worked out afresh on each call, because the game state
// behind it can change between events. Without a graph the event is a normal one.
EventNameType WaitForEvent2Operation::PreCheck() const {
    return tutorialObj != nullptr
               ? TutorialQueries::GetWaitForEventValue(tutorialObj->context(), eventName, filter,
                                                       conditionType, app::EParamType::None, waitEventType)
               : EventNameType::NormalEvent;
}

void WaitForEvent2Operation::OnEnter(Transition* t) {
    OperationWithReconnect2::OnEnter(t);
    // A second entry without a reset in between must not subscribe again: with two handlers on the
    // bus, one event would lower times twice.
    if (registered) {
        return;
    }
    registered = true;
    // The condition already holds on entry, so the step is done without subscribing. The number in
    // times plays no part here: a wait for 3 events also ends at once.
    if (PreCheck() == EventNameType::SpecialEventTrue) {
        received = true;
        return;
    }
    framework::EventManager* events = bus();
    // An empty name counts as done in OnProcess. A named wait without a bus stays undone, as no
    // event can reach it.
    if (events == nullptr || eventName.empty()) {
        return;
    }
    // A sent observer is added without an event name, so OnEventSent has to compare the name
    // itself. It sees the key and not a typed payload, which is why paramType is not used on this
    // path.
    if (isDispatchableKey) {
        events->AddSentObserver(framework::Callback<const framework::DispatchableKeyView&>::Bind<
                                &WaitForEvent2Operation::OnEventSent>(this));
        m_registeredKind = Registered::Sent;
        return;
    }
    // Removal has to use the same payload type as registration, so the type in use is remembered.
    m_registeredType = paramType;
    // Set before the call, because the default branch of RegisterPayloadHandler puts it back to
    // Nothing. Setting it afterwards would overwrite that, and RemoveHandler would look for a
    // handler that was not added.
    m_registeredKind = Registered::Payload;
    try {
        RegisterPayloadHandler(*events);
    } catch (const std::exception& e) {
        // The graph awaits a payload kind the event does not carry: it can never count.
        m_registeredKind = Registered::Nothing;
        engine::LogWarning(fmt::format("tutorial: cannot wait for {}: {}", eventName, e.what()));
    }
}

// Registration is typed by payload, so each parameter type has a handler with its own signature.
// Keep this switch in step with the one in RemoveHandler: a case added only here would leave its
// handler on the bus after a reset.
void WaitForEvent2Operation::RegisterPayloadHandler(framework::EventManager& bus) {
    framework::EventManager* events = &bus;
    switch (paramType) {
        case app::EParamType::None:
            events->Register(eventName, framework::Callback<>::Bind<&WaitForEvent2Operation::OnNone>(this));
            break;
        case app::EParamType::String:
            events->RegisterT<std::string>(
                eventName,
                framework::Callback<const std::string&>::Bind<&WaitForEvent2Operation::OnString>(this));
            break;
        case app::EParamType::Float:
            events->RegisterT<float>(
                eventName, framework::Callback<const float&>::Bind<&WaitForEvent2Operation::OnFloat>(this));
            break;
        case app::EParamType::Int:
            events->RegisterT<std::int32_t>(
                eventName,
                framework::Callback<const std::int32_t&>::Bind<&WaitForEvent2Operation::OnInt>(this));
            break;
        case app::EParamType::Long:
            events->RegisterT<std::int64_t>(
                eventName,
                framework::Callback<const std::int64_t&>::Bind<&WaitForEvent2Operation::OnLong>(this));
            break;
        case app::EParamType::Boolean:
            events->RegisterT<bool>(
                eventName, framework::Callback<const bool&>::Bind<&WaitForEvent2Operation::OnBoolean>(this));
            break;
        // The body is not looked at: OnObject passes straight on to OnNone, so only the arrival of
        // the event matters.
        case app::EParamType::Object:
            events->RegisterT<framework::Body>(
                eventName,
                framework::Callback<const framework::Body&>::Bind<&WaitForEvent2Operation::OnObject>(this));
            break;
        default:
            m_registeredKind = Registered::Nothing;
            break;
    }
}

// Called from Count when the wait is fulfilled and again from OnReset. The kind is copied and
// cleared first, so the second call finds Nothing and leaves the bus alone.
void WaitForEvent2Operation::RemoveHandler() {
    framework::EventManager* events = bus();
    const Registered kind = m_registeredKind;
    m_registeredKind = Registered::Nothing;
    if (events == nullptr) {
        return;
    }
    if (kind == Registered::Sent) {
        events->RemoveSentObserver(framework::Callback<const framework::DispatchableKeyView&>::Bind<
                                   &WaitForEvent2Operation::OnEventSent>(this));
        return;
    }
    if (kind != Registered::Payload) {
        return;
    }
    // Follows the type noted at registration, so the handler removed is the one that was added.
    switch (m_registeredType) {
        case app::EParamType::None:
            events->UnRegister(eventName, framework::Callback<>::Bind<&WaitForEvent2Operation::OnNone>(this));
            break;
        case app::EParamType::String:
            events->UnRegisterT<std::string>(
                eventName,
                framework::Callback<const std::string&>::Bind<&WaitForEvent2Operation::OnString>(this));
            break;
        case app::EParamType::Float:
            events->UnRegisterT<float>(
                eventName, framework::Callback<const float&>::Bind<&WaitForEvent2Operation::OnFloat>(this));
            break;
        case app::EParamType::Int:
            events->UnRegisterT<std::int32_t>(
                eventName,
                framework::Callback<const std::int32_t&>::Bind<&WaitForEvent2Operation::OnInt>(this));
            break;
        case app::EParamType::Long:
            events->UnRegisterT<std::int64_t>(
                eventName,
                framework::Callback<const std::int64_t&>::Bind<&WaitForEvent2Operation::OnLong>(this));
            break;
        case app::EParamType::Boolean:
            events->UnRegisterT<bool>(
                eventName, framework::Callback<const bool&>::Bind<&WaitForEvent2Operation::OnBoolean>(this));
            break;
        case app::EParamType::Object:
            events->UnRegisterT<framework::Body>(
                eventName,
                framework::Callback<const framework::Body&>::Bind<&WaitForEvent2Operation::OnObject>(this));
            break;
        default:
            break;
    }
}

// Takes one accepted event off the countdown. With times at 2, the first event leaves 1 and the
// second leaves 0, which sets received and unsubscribes. A loaded value of 0 or less is fulfilled
// by the first accepted event. The handlers call this, so the bus must cope with a handler being
// removed while that handler is running.
void WaitForEvent2Operation::Count() {
    --times;
    if (times <= 0) {
        received = true;
        RemoveHandler();
    }
}

void WaitForEvent2Operation::OnEventSent(const framework::DispatchableKeyView& key) {
    // The observer hears about other events too. The comparison is exact, which is why OnInit
    // trims the name.
    if (key.eventName != eventName) {
        return;
    }
    const EventNameType check = PreCheck();
    // A normal event counts by its name alone on this path; the filter is not compared with any
    // payload.
    if (check == EventNameType::NormalEvent || check == EventNameType::SpecialEventTrue) {
        Count();
    }
}

void WaitForEvent2Operation::OnNone() {
    // There is no payload to compare, so only an explicit SpecialEventFalse keeps the event from
    // counting.
    if (PreCheck() != EventNameType::SpecialEventFalse) {
        Count();
    }
}

void WaitForEvent2Operation::OnObject(const framework::Body& /*body*/) {
    OnNone();
}

void WaitForEvent2Operation::OnString(const std::string& payload) {
    const EventNameType check = PreCheck();
    // SpecialEventTrue makes the payload irrelevant. For a normal event the payload must satisfy
    // the filter under conditionType; an event that fails the test leaves times unchanged and the
    // handler subscribed.
    if (check == EventNameType::SpecialEventTrue ||
        (check == EventNameType::NormalEvent &&
         WaitConditionHolds(payload, paramType, filter, conditionType))) {
        Count();
    }
}

void WaitForEvent2Operation::OnInt(const std::int32_t& payload) {
    const EventNameType check = PreCheck();
    if (check == EventNameType::SpecialEventTrue ||
        (check == EventNameType::NormalEvent &&
         WaitConditionHolds(payload, paramType, filter, conditionType))) {
        Count();
    }
}

void WaitForEvent2Operation::OnFloat(const float& payload) {
    // Floats, like longs below, are judged by payload and filter alone; PreCheck affects them only
    // on entry.
    if (WaitConditionHolds(payload, paramType, filter, conditionType)) {
        Count();
    }
}

void WaitForEvent2Operation::OnLong(const std::int64_t& payload) {
    if (WaitConditionHolds(payload, paramType, filter, conditionType)) {
        Count();
    }
}

void WaitForEvent2Operation::OnBoolean(const bool& payload) {
    // Turns two booleans into a comparison sign so that conditionType can be applied as it is to
    // numbers. Equal values give 0, true against a false filter gives 1, and false against a true
    // filter gives -1. The text in filter is not used here.
    const int order = payload == boolFilter ? 0 : (payload ? 1 : -1);
    if (app::CommonHelper::Holds(order, conditionType)) {
        Count();
    }
}

bool WaitForEvent2Operation::OnProcess() {
    // The received flag stays set until OnReset, so an event that arrives between two updates is
    // not lost.
    return eventName.empty() || received;
}

bool WaitForEvent2Operation::CheckReconnectMoveDir() {
    // Without a graph the answer is false, which makes the base class report the step as failed.
    return tutorialObj != nullptr && TutorialQueries::Check_Reconnect_Require_Success(
                                         tutorialObj->context(), eventName, filter, conditionType);
}

void WaitForEvent2Operation::OnReset() {
    OperationWithReconnect2::OnReset();
    // Needs eventName and the noted payload type as they were at registration. It must also come
    // before registered is cleared for good use by the next OnEnter, or an old handler could
    // remain beside the new one.
    RemoveHandler();
    received = false;
    registered = false;
    times = m_origTimes;
}

// ---------------------------------------------------------------- state wait

bool WaitForStateOperation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::stateType:
            stateType = static_cast<EWaitForStateType>(in.Int32());
            return true;
        case GraphField::conditionType:
            conditionType = static_cast<app::ConditionType>(in.Int32());
            return true;
        case GraphField::filter:
            filter = in.String();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

// Polls instead of subscribing, so this wait has no handler to remove and no progress to restore.
// A missing graph, driver, account or magazine means "not yet", and the next update simply asks
// again.
bool WaitForStateOperation::OnProcess() {
    if (tutorialObj == nullptr) {
        return false;
    }
    // Every value is read afresh at each update, so a later battle never sees an earlier one's.
    switch (stateType) {
        // The driver's answer is compared as its number: CanEnter arrives as 2, CanNotEnter as 1
        // and NotSet as 0, so the filter has to be written in those numbers.
        case EWaitForStateType::CanEnterTutorialTip: {
            const ITutorialOperationHost* host = OperationHostOf(*tutorialObj);
            return host != nullptr &&
                   WaitConditionHolds(static_cast<std::int32_t>(host->canEnterTutorialTip()),
                                      app::EParamType::Int, filter, conditionType);
        }
        case EWaitForStateType::HasNameChanged: {
            const auto* account =
                app::FindFace<const data::IOwnAccount>(tutorialObj->context().registryOrNull());
            return account != nullptr && WaitConditionHolds(account->data().changeNameTimes,
                                                            app::EParamType::Int, filter, conditionType);
        }
        case EWaitForStateType::BulletRemain:
        case EWaitForStateType::BulletRemainPercent: {
            const ITutorialOperationHost* host = OperationHostOf(*tutorialObj);
            // Read once for both bullet cases. Outside a battle, or without a gun, there is no
            // magazine and the wait stays open.
            const auto magazine = host != nullptr ? host->MainPlayerMagazine() : std::nullopt;
            if (!magazine) {
                return false;
            }
            if (stateType == EWaitForStateType::BulletRemain) {
                return WaitConditionHolds(magazine->remain, app::EParamType::Int, filter, conditionType);
            }
            // The value compared is a fraction, not a number out of a hundred: 6 bullets left of
            // 30 give 0.2. The casts matter, since the integer division 6 / 30 would give 0. The
            // capacity test comes first to avoid dividing by zero, and a gun with no capacity
            // leaves the wait undone.
            return magazine->capacity > 0 &&
                   WaitConditionHolds(
                       static_cast<float>(magazine->remain) / static_cast<float>(magazine->capacity),
                       app::EParamType::Float, filter, conditionType);
        }
        default:
            // The other battle values have no source here yet: never done.
            return false;
    }
}

// ---------------------------------------------------------------- time wait

bool WaitForTimeOperation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::waitType:
            waitType = static_cast<WaitType>(in.Int32());
            return true;
        case GraphField::waitValue:
            waitValue = in.Float32();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

void WaitForTimeOperation::OnInit() {
    OperationNode::OnInit();
    // OnProcess counts waitValue itself down, so the loaded length is saved here for the next run.
    m_origWaitValue = waitValue;
}

// Each call spends part of the wait: the engine's delta time for Time, exactly 1 for Frame. A
// Frame wait of 3 goes to 2, 1 and 0 and is done on the third update. With any other type the
// value stands still, so only a wait loaded at zero or below is done.
bool WaitForTimeOperation::OnProcess() {
    if (waitType == WaitType::Time) {
        waitValue -= engine::Time::deltaTime();
    } else if (waitType == WaitType::Frame) {
        waitValue -= 1.0f;
    }
    return waitValue <= 0.0f;
}

void WaitForTimeOperation::OnReset() {
    // Without this, a second run would start from the spent value and be done on its first update.
    waitValue = m_origWaitValue;
    OperationNode::OnReset();
}

// ---------------------------------------------------------------- touch wait

bool WaitForUIEventSystemOperation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::eUIEventType:
            eUIEventType = static_cast<ui::UIEventType>(in.Int32());
            return true;
        case GraphField::moduleID:
            moduleID = in.String();
            return true;
        case GraphField::objName:
            objName = in.String();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

// Fetched anew on each call instead of being stored, so both OnEnter and OnReset have to allow for
// null.
ui::UIUtils* WaitForUIEventSystemOperation::channels() const {
    framework::GameFacade* registry =
        tutorialObj != nullptr ? tutorialObj->context().registryOrNull() : nullptr;
    return registry != nullptr ? ui::UIUtils::Channels(*registry) : nullptr;
}

void WaitForUIEventSystemOperation::OnInit() {
    OperationNode::OnInit();
    // The two settings are combined as bits. Neither set leaves CheckNone, where any sender will
    // do; one set selects that single test; both together give CheckAll, which asks for one
    // particular object inside one module's view.
    int check = 0;
    check |= moduleID.empty() ? 0 : static_cast<int>(ECheckType::CheckModule);
    check |= objName.empty() ? 0 : static_cast<int>(ECheckType::CheckObj);
    curCheckType = static_cast<ECheckType>(check);
}

// Looks up the target only when both module and object are named, and stops once it is found.
// OnEnter, OnProcess and OnTouch all call it, because the module's view may appear after the step
// has begun.
void WaitForUIEventSystemOperation::FindSelf() {
    if (curCheckType != ECheckType::CheckAll || selfObj || tutorialObj == nullptr) {
        return;
    }
    selfObj = Helper::GetGameObjectInViewByName(Helper::GetViewFromModuleID(tutorialObj->context(), moduleID),
                                                objName);
}

void WaitForUIEventSystemOperation::OnEnter(Transition* t) {
    if (ui::UIUtils* c = channels()) {
        c->uiTouchHandler.Add(
            framework::Callback<engine::Component&,
                                ui::UIEventType>::Bind<&WaitForUIEventSystemOperation::OnTouch>(this));
    }
    FindSelf();
    OperationNode::OnEnter(t);
}

void WaitForUIEventSystemOperation::OnTouch(engine::Component& sender, ui::UIEventType type) {
    // The kind of touch must match before the sender is looked at at all.
    if (type != eUIEventType) {
        return;
    }
    switch (curCheckType) {
        case ECheckType::CheckNone:
            received = true;
            break;
        case ECheckType::CheckObj:
            // Only the name is compared, so an object of that name in any module counts.
            if (sender.gameObject().name() == objName) {
                received = true;
            }
            break;
        case ECheckType::CheckModule: {
            // Goes from the touched object up to the view that holds it and compares that with the
            // module's current view, so a touch on any object belonging to that view counts.
            const app::View* view = sender.gameObject().GetComponentInParent<app::View>(true);
            if (view != nullptr && tutorialObj != nullptr &&
                view == Helper::GetViewFromModuleID(tutorialObj->context(), moduleID)) {
                received = true;
            }
            break;
        }
        case ECheckType::CheckAll:
            // A last attempt at the look-up, in case the view appeared after the latest update.
            FindSelf();
            // Compares the object itself and not its name, so a namesake elsewhere does not count.
            if (selfObj && &sender.gameObject() == selfObj.Get()) {
                received = true;
            }
            break;
    }
}

bool WaitForUIEventSystemOperation::OnProcess() {
    // With no kind of touch to wait for, the step is done at once.
    if (eUIEventType == ui::UIEventType::None) {
        return true;
    }
    FindSelf();
    return received;
}

void WaitForUIEventSystemOperation::OnReset() {
    // Dropped so that the next run looks up the target again; FindSelf would otherwise keep the
    // object of the earlier run.
    selfObj = {};
    if (ui::UIUtils* c = channels()) {
        c->uiTouchHandler.Remove(
            framework::Callback<engine::Component&,
                                ui::UIEventType>::Bind<&WaitForUIEventSystemOperation::OnTouch>(this));
    }
    received = false;
    OperationNode::OnReset();
}

// ---------------------------------------------------------------- module wait

bool WaitForViewShow2Operation::ModuleState::ReadField(GraphField field, GraphFieldReader& in) {
    // The record's view is not loaded from the graph: InitModules fills it in and OnReset empties
    // it.
    switch (field) {
        case GraphField::moduleID:
            moduleID = in.String();
            return true;
        case GraphField::isShow:
            isShow = in.Bool();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

bool WaitForViewShow2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::moduleStates:
            moduleStates = in.List<ModuleState>();
            return true;
        case GraphField::moduleType:
            moduleType = static_cast<ModuleType>(in.Int32());
            return true;
        case GraphField::isOnly:
            isOnly = in.Bool();
            return true;
        case GraphField::forceLeave:
            forceLeave = in.Bool();
            return true;
        case GraphField::ignoreModules:
            ignoreModules = in.String();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

bool WaitForViewShow2Operation::StateMatches() const {
    const app::IGameStates* states = GameStatesOf(tutorialObj);
    if (states == nullptr) {
        return false;
    }
    // Any type other than Hall is tested as battle.
    return moduleType == ModuleType::Hall ? states->isInHall() : states->isInBattle();
}

// Looks up the views before the check, because Check reads only the handles stored in the rows.
// Without a driver the handles are emptied, so none from an earlier look-up remains.
void WaitForViewShow2Operation::InitModules() {
    const ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr;
    for (const auto& state : moduleStates) {
        state->view = host != nullptr ? host->GetViewWithModuleID(state->moduleID) : nullptr;
    }
    isDone = Check();
}

// Walks a comma-separated list without copying it. For "Shop, Bag" the first id is "Shop" and the
// rest is " Bag", which is trimmed to "Bag" on the next round. Empty entries, as in "Shop,,Bag",
// are skipped, so an empty module id is not ignored by accident.
bool WaitForViewShow2Operation::Ignored(std::string_view moduleId) const {
    // Whole ids only: "Shop" does not let "ShopDetail" stay open.
    std::string_view rest = ignoreModules;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // With no comma left, comma is npos and substr takes the whole remainder as the last id.
        std::string_view id = rest.substr(0, comma);
        while (!id.empty() && id.front() == ' ') {
            id.remove_prefix(1);
        }
        while (!id.empty() && id.back() == ' ') {
            id.remove_suffix(1);
        }
        if (!id.empty() && id == moduleId) {
            return true;
        }
        // The npos case needs its own branch: npos + 1 wraps round to 0, so the rest would stay
        // the same and the loop would not end.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

// Two tests in turn. Every row whose view was found must have the visibility it asks for; a row
// without a view sets no condition. With isOnly, no other view may be visible unless ignoreModules
// names it: if only "Hall" is listed, a visible "Chat" makes the answer false until "Chat" is
// ignored.
bool WaitForViewShow2Operation::Check() const {
    for (const auto& state : moduleStates) {
        const app::View* view = state->view.Get();
        if (view != nullptr && view->gameObject().activeInHierarchy() != state->isShow) {
            return false;
        }
    }
    if (!isOnly) {
        return true;
    }
    const ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr;
    // The other views are known only through the driver, so without one the rows alone decide.
    if (host == nullptr) {
        return true;
    }
    for (const engine::Handle<app::View>& handle : host->AllViews()) {
        const app::View* view = handle.Get();
        if (view == nullptr || !view->gameObject().activeInHierarchy()) {
            continue;
        }
        // A view without an owner gets an empty id. Ignored does not accept that, so such a view
        // blocks an isOnly wait while visible unless a row has an empty moduleID.
        const std::string_view id = view->owner() != nullptr ? std::string_view(view->owner()->ID()) : "";
        const bool listed = std::any_of(moduleStates.begin(), moduleStates.end(),
                                        [id](const auto& state) { return state->moduleID == id; });
        if (!listed && !Ignored(id)) {
            return false;
        }
    }
    return true;
}

void WaitForViewShow2Operation::OnEnter(Transition* t) {
    OperationNode::OnEnter(t);
    // Subscribes even when the game is in the wrong state, since it is the state change that
    // starts the real check later.
    if (framework::EventManager* events =
            tutorialObj != nullptr ? tutorialObj->context().events() : nullptr) {
        events->RegisterT<std::string>(
            framework::ModuleEvent::Open,
            framework::Callback<const std::string&>::Bind<&WaitForViewShow2Operation::OnModuleOpen>(this));
        events->RegisterT<std::string>(
            framework::ModuleEvent::Close,
            framework::Callback<const std::string&>::Bind<&WaitForViewShow2Operation::OnModuleClose>(this));
        events->RegisterT<framework::Body>(
            app::event::names::GameState::STATE_CHANGED,
            framework::Callback<const framework::Body&>::Bind<&WaitForViewShow2Operation::OnStateChanged>(
                this));
    }
    if (StateMatches()) {
        moduleStateMatch = true;
        InitModules();
    } else {
        // Entering in the wrong state just waits. forceLeave is not asked here; it applies only
        // when a state change arrives during the step.
        moduleStateMatch = false;
        isDone = false;
        isDirty = false;
    }
}

void WaitForViewShow2Operation::OnModuleOpen(const std::string& moduleId) {
    // While the state is wrong, opened modules need no note: once the state fits, OnStateChanged
    // looks up the views and checks them all.
    if (moduleStates.empty() || !moduleStateMatch) {
        return;
    }
    for (const auto& state : moduleStates) {
        if (state->moduleID != moduleId && !state->isShow) {
            return;
        }
    }
    // Puts the check off instead of making it inside the event. Each accepted open or close starts
    // the countdown again, so a quick series of them leads to one check after the last.
    isDirty = true;
    waitFrame = WAIT_FRAME;
}

void WaitForViewShow2Operation::OnModuleClose(const std::string& moduleId) {
    if (moduleStates.empty() || !moduleStateMatch) {
        return;
    }
    for (const auto& state : moduleStates) {
        if (state->moduleID == moduleId && state->isShow) {
            return;
        }
    }
    isDirty = true;
    waitFrame = WAIT_FRAME;
}

void WaitForViewShow2Operation::OnStateChanged(const framework::Body& /*previous*/) {
    if (!StateMatches()) {
        moduleStateMatch = false;
        // Cancels a pending check, which could otherwise overwrite the answer set on the next
        // line. With forceLeave that answer lets the step end as soon as the state is left;
        // without it the step goes back to waiting.
        isDirty = false;
        isDone = forceLeave;
        return;
    }
    moduleStateMatch = true;
    // Views are looked up again, because the handles may date from before the state changed.
    InitModules();
}

// While a check is pending, the earlier answer keeps being returned. If the countdown stands at 2,
// this update lowers it to 1 and returns the old isDone; the next reaches 0, runs Check and
// returns the new result.
bool WaitForViewShow2Operation::OnProcess() {
    if (!isDirty) {
        return isDone;
    }
    waitFrame -= 1.0f;
    if (waitFrame <= 0.0f) {
        isDirty = false;
        isDone = Check();
    }
    return isDone;
}

void WaitForViewShow2Operation::OnReset() {
    isDone = false;
    isDirty = false;
    for (const auto& state : moduleStates) {
        // The rows belong to the graph data and outlive the run, so only the view found for each
        // is let go.
        state->view = {};
    }
    waitFrame = WAIT_FRAME;
    if (framework::EventManager* events =
            tutorialObj != nullptr ? tutorialObj->context().events() : nullptr) {
        events->UnRegisterT<std::string>(
            framework::ModuleEvent::Open,
            framework::Callback<const std::string&>::Bind<&WaitForViewShow2Operation::OnModuleOpen>(this));
        events->UnRegisterT<std::string>(
            framework::ModuleEvent::Close,
            framework::Callback<const std::string&>::Bind<&WaitForViewShow2Operation::OnModuleClose>(this));
        events->UnRegisterT<framework::Body>(
            app::event::names::GameState::STATE_CHANGED,
            framework::Callback<const framework::Body&>::Bind<&WaitForViewShow2Operation::OnStateChanged>(
                this));
    }
    OperationNode::OnReset();
}

// ---------------------------------------------------------------- button wait

bool WaitForButtonClick2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::isCheck:
            isCheck = in.Bool();
            return true;
        case GraphField::moduleID:
            moduleID = in.String();
            return true;
        case GraphField::btnName:
            btnName = in.String();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

ui::UIUtils* WaitForButtonClick2Operation::channels() const {
    framework::GameFacade* registry =
        tutorialObj != nullptr ? tutorialObj->context().registryOrNull() : nullptr;
    return registry != nullptr ? ui::UIUtils::Channels(*registry) : nullptr;
}

void WaitForButtonClick2Operation::OnEnter(Transition* t) {
    OperationNode::OnEnter(t);
    // The flag is set only once the channels were there to subscribe to. An entry without them
    // leaves it false, and a later entry can try again.
    if (register_) {
        return;
    }
    if (ui::UIUtils* c = channels()) {
        register_ = true;
        c->OnEventHandled.Add(
            framework::Callback<const std::string&, const std::string&, std::int32_t,
                                std::int32_t>::Bind<&WaitForButtonClick2Operation::OnEventHandled>(this));
    }
}

bool WaitForButtonClick2Operation::OnProcess() {
    // The first update only arms the wait: a click before it does not count yet.
    if (!isDelayed) {
        isDelayed = true;
        return false;
    }
    return received;
}

void WaitForButtonClick2Operation::OnEventHandled(const std::string& handlerName,
                                                  const std::string& eventName, std::int32_t /*x*/,
                                                  std::int32_t /*y*/) {
    // The handler hears about handled UI events in general, so the test decides whether this one
    // is the awaited click. A failed test leaves received as it was.
    if (tutorialObj != nullptr && test.Matches(tutorialObj->context(), OperationHostOf(*tutorialObj), isCheck,
                                               moduleID, btnName, handlerName, eventName)) {
        received = true;
    }
}

bool ButtonClickTest::Matches(const framework::Context& client, const ITutorialOperationHost* host,
                              bool isCheck, std::string_view moduleID, std::string_view btnName,
                              std::string_view handlerName, std::string_view eventName) {
    // Clicks are disregarded while the tutorial has not started or is paused, and also when there
    // is no driver to ask.
    if (host == nullptr || !host->IsStart() || host->IsPause()) {
        return false;
    }
    // The detailed test needs both names. If the check is off or either name is empty, any handled
    // event counts.
    if (!isCheck || moduleID.empty() || btnName.empty()) {
        return true;
    }
    // The view and its buttons are kept between calls, so a stream of UI events does not search
    // the hierarchy each time. What was not found is looked for again on the next event, which
    // covers a view that opens late.
    if (!viewGO) {
        viewGO = Helper::GetViewFromModuleID(client, moduleID);
    }
    const app::View* view = viewGO.Get();
    if (view == nullptr) {
        return false;
    }
    if (btns.empty()) {
        for (ui::Button* button : view->gameObject().GetComponentsInChildren<ui::Button>(true)) {
            btns.emplace_back(button);
        }
    }
    if (eventListeners.empty()) {
        for (ui::UUIEventListener* listener :
             view->gameObject().GetComponentsInChildren<ui::UUIEventListener>(true)) {
            eventListeners.emplace_back(listener);
        }
    }
    if (btns.empty() && eventListeners.empty()) {
        return false;
    }
    const std::string& viewName = view->gameObject().name();
    // The event must come from the view itself or from something Find reaches below it. An empty
    // handler name is not passed to Find and fits only a view whose own name is empty.
    const bool underView =
        handlerName == viewName || (!handlerName.empty() && view->transform().Find(handlerName) != nullptr);
    if (!underView) {
        return false;
    }
    for (const auto& handle : btns) {
        const ui::Button* button = handle.Get();
        // The button must bear the awaited name, and its configured event must occur somewhere
        // within the handled event's name: "Buy" is found in "OnBuyClick". An empty configured
        // event has to be ruled out first, because find reports an empty string as present in any
        // text.
        if (button != nullptr && button->gameObject().name() == btnName &&
            !button->eventHandler.m_Event.empty() &&
            eventName.find(button->eventHandler.m_Event) != std::string::npos) {
            return true;
        }
    }
    // The same test for objects that take clicks through a listener instead of a button; either
    // kind is enough.
    for (const auto& handle : eventListeners) {
        const ui::UUIEventListener* listener = handle.Get();
        if (listener != nullptr && listener->gameObject().name() == btnName &&
            !listener->clickEventHandler.m_Event.empty() &&
            eventName.find(listener->clickEventHandler.m_Event) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Empties the stored view and both lists together. Lists kept for a different view would make
// Matches compare against the wrong buttons, as it refills them only when they are empty.
void ButtonClickTest::Clear() {
    viewGO = {};
    btns.clear();
    eventListeners.clear();
}

void WaitForButtonClick2Operation::OnReset() {
    if (ui::UIUtils* c = channels()) {
        c->OnEventHandled.Remove(
            framework::Callback<const std::string&, const std::string&, std::int32_t,
                                std::int32_t>::Bind<&WaitForButtonClick2Operation::OnEventHandled>(this));
    }
    // Clearing this together with the subscription lets the next OnEnter add the handler again.
    register_ = false;
    received = false;
    isDelayed = false;
    test.Clear();
    OperationNode::OnReset();
}

}  // namespace kestrow::tutorial
