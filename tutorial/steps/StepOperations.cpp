/*
 * Carries out the concrete work of tutorial steps: placing and masking screen objects, sending
 * events and requests, opening modules, and waiting for clicks, events, time, views or the
 * player's position. Execute is polled until it returns true, so one-time work such as
 * registering, sending or planning sits behind a flag. The click, event and module handlers of the
 * waits do not finish a step themselves; they change flags and counters that the next Execute
 * reads. ResetOperation clears that state for another run, and classes that register handlers also
 * remove them on destruction, because the callbacks are bound to the object.
 */
#include "tutorial/steps/StepOperations.h"

#include <algorithm>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "app/events/Payloads.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/UIShowQueue.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/UIMediator.h"
#include "hall/shell/HallTutorialModule.h"
#include "hall/shell/TutorialMask.h"
#include "tutorial/Helper.h"
#include "tutorial/ops/ActionOperations.h"
#include "tutorial/ops/GameQueries.h"
#include "tutorial/ops/ObjectOperations.h"
#include "tutorial/ops/WaitOperations.h"
#include "tutorial/steps/TutorialObject.h"
#include "ui/Button.h"

namespace kestrow::tutorial::steps {
namespace {

using StepEvents = app::event::names::BattleTutorialEvent;

}  // namespace

// ---------------------------------------------------------------- a one-shot click event

AddBtnEventOperation::~AddBtnEventOperation() {
    // The button can outlive this operation, and its callback is bound to this object, so it has
    // to come off here.
    ResetOperation();
}

// Arms the click and returns true in every case; a missing root, view or button does not hold the
// step up.
bool AddBtnEventOperation::Execute() {
    const engine::GameObject* root = engine::GameObject::Find("UI Root");
    if (root == nullptr) {
        return true;
    }
    app::View* found = nullptr;
    for (app::View* view : root->GetComponentsInChildren<app::View>(true)) {
        const framework::MediatorBase* owner = view->owner();
        // The authored name may be either the view's own name or the id of the mediator that owns
        // it; the first view that fits is taken.
        if (view->Name() == viewName || (owner != nullptr && owner->ID() == viewName)) {
            found = view;
            break;
        }
    }
    if (found == nullptr) {
        return true;
    }
    for (ui::Button* button : found->gameObject().GetComponentsInChildren<ui::Button>(true)) {
        if (button->gameObject().name() == btnName) {
            m_button = engine::Handle(button);
            break;
        }
    }
    // The flag keeps a repeated Execute from adding the callback twice, which would send the event
    // twice for one click.
    if (ui::Button* button = m_button.Get(); button != nullptr && !m_listening) {
        button->onClick().Add(framework::Callback<>::Bind<&AddBtnEventOperation::OnClick>(this));
        m_listening = true;
    }
    return true;
}

void AddBtnEventOperation::OnClick() {
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->SendEvent(eventName);
    }
    // Taking the listener off after the first click is what makes the event one-shot.
    ResetOperation();
}

void AddBtnEventOperation::ResetOperation() {
    if (ui::Button* button = m_button.Get(); button != nullptr && m_listening) {
        button->onClick().Remove(framework::Callback<>::Bind<&AddBtnEventOperation::OnClick>(this));
    }
    // Cleared even when the button is gone, so that a later Execute can listen on a newly found
    // one.
    m_listening = false;
}

// ---------------------------------------------------------------- the screens' own objects

bool ChangeGameObjActiveOperation::Execute() {
    // The object may not exist yet while its module is loading; not done means the search is
    // repeated on the next update.
    engine::GameObject* self = GetGameObjectByName(selfModuleID, selfName);
    if (self == nullptr) {
        return false;
    }
    m_self = engine::Handle(self);
    framework::GameFacade* registry = context().registryOrNull();
    self->SetActive(isActive);
    app::UIShowQueue::ShowTransform(self->transform(), isActive);
    if (!isActive) {
        if (registry != nullptr) {
            // Same event as the follow request further down, but with an empty first handle and
            // offset: it names the object without giving it a target to follow.
            registry->SendEventT<app::event::TutorialShowParameter>(StepEvents::UPDATE_MODULE_GO,
                                                                    {{}, engine::Handle(self), {}});
        }
        return true;
    }
    if (isText) {
        description = WithLineBreaks(description);
        if (auto* text = self->GetComponent<engine::ui::Text>()) {
            text->SetText(app::LT::GetText(description));
        }
    }
    // The object is already active and its text set at this point. If the target is not found,
    // those steps run again with the next Execute until it is.
    if (!SetTargetGameObj()) {
        return false;
    }
    auto* rect = self->GetComponent<engine::ui::RectTransform>();
    // The authored layout goes in before the target is applied, because the non-follow branch
    // below overwrites the position. With pos (100, 50) and offset (10, 0) the object lands at
    // (110, 50) when no target moves it.
    if (rect != nullptr && !useOriginalRectSet) {
        rect->SetAnchorMax(anchorMax);
        rect->SetAnchorMin(anchorMin);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(pos + offset);
        if (isChangeSize) {
            rect->SetSizeDelta(deltaSize);
        }
    }
    engine::GameObject* target = TargetGameObj();
    // With FindTargetObjType::None the lookup succeeds without a target, so the layout set above
    // stands and no event is sent.
    if (target != nullptr && findTargetObjType != FindTargetObjType::None && registry != nullptr) {
        if (followOnUpdate) {
            registry->SendEventT<app::event::TutorialShowParameter>(
                StepEvents::UPDATE_MODULE_GO, {engine::Handle(target), engine::Handle(self), offset});
        } else {
            // Taking the target's world position replaces the anchored position set above, so the
            // offset has to be added again. If the object comes out at anchored (300, 200) and the
            // offset is (10, 0), it ends at (310, 200).
            self->transform().SetPosition(target->transform().position());
            if (rect != nullptr) {
                rect->SetAnchoredPosition(rect->anchoredPosition() + offset);
            }
            registry->SendEventT<app::event::TutorialShowParameter>(StepEvents::UPDATE_MODULE_GO,
                                                                    {{}, engine::Handle(self), {}});
        }
    }
    return true;
}

void ChangeGameObjActiveOperation::ResetOperation() {
    ChangeObjectActiveOperation::ResetOperation();
    m_self = {};
}

// ---------------------------------------------------------------- the mask

hall::TutorialMask* ChangeMaskActiveOperation::FindMask() const {
    const framework::Context client = context();
    app::View* view =
        Helper::GetViewFromModuleID(client, isInBattle ? std::string_view("BattleTutorial")
                                                       : std::string_view(app::Modules::HallTutorial));
    if (view == nullptr) {
        return nullptr;
    }
    // The hall view holds its mask directly; the mask of another kind of view is searched for
    // among its children.
    if (auto* hallView = dynamic_cast<hall::HallTutorialView*>(view)) {
        return hallView->mask.Get();
    }
    return view->gameObject().GetComponentInChildren<hall::TutorialMask>(true);
}

bool ChangeMaskActiveOperation::Execute() {
    hall::TutorialMask* mask = FindMask();
    if (mask == nullptr) {
        return false;
    }
    if (!isActive) {
        mask->gameObject().SetActive(false);
        return true;
    }
    // The mask comes up before its target is known and stays up while the lookup fails, since the
    // early return below leaves it active and the next Execute tries again.
    mask->gameObject().SetActive(true);
    // Must precede SetTargetGameObj, which copies it into the query so that the screens can tell a
    // mask's request from an object's.
    m_askForMask = true;
    if (!SetTargetGameObj()) {
        return false;
    }
    engine::GameObject* shown = TargetGameObj();
    // Only the Function lookup lets the screens supply a separate touch object; otherwise this is
    // null after a reset and the mask is given no touch rectangle.
    engine::GameObject* touch = TargetGameObjForTouch();
    if (isChangeColor) {
        mask->SetColor(color);
    } else {
        // Without this the mask would keep the colour that an earlier operation gave it.
        mask->ResetColor();
    }
    mask->enableClick = enableClick;
    mask->enableDrag = enableDrag;
    mask->followOnUpdate = followOnUpdate;
    mask->SetTarget(shown != nullptr ? shown->GetComponent<engine::ui::RectTransform>() : nullptr,
                    touch != nullptr ? touch->GetComponent<engine::ui::RectTransform>() : nullptr, false);
    return true;
}

// ---------------------------------------------------------------- events

bool Forbid::Execute() {
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->SendEventT<bool>(StepEvents::FORBID_OPERATION, forbid);
    }
    return true;
}

bool HideMask::Execute() {
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->SendEvent(StepEvents::HIDE_ARROW);
    }
    return true;
}

bool ShowTopTip::Execute() {
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->SendEvent(StepEvents::SHOW_TOP_TIP, framework::Body(tipKey));
    }
    return true;
}

bool LoginOperation::Execute() {
    // The authored duration itself is counted down. With 2.0 seconds and updates of 0.5 it reads
    // 1.5, 1.0, 0.5, 0.0, and the fourth update goes on because 0.0 is no longer above zero.
    duration -= engine::Time::deltaTime();
    if (duration > 0.0f) {
        return false;
    }
    if (app::IGameStates* states = app::FindFace<app::IGameStates>(context().registryOrNull())) {
        states->ChangeGameState(app::GameStateId::Login, false, false);
    }
    return true;
}

bool SendEvent::Execute() {
    // The end of the teaching battle goes to the driver as a record command and not over the event
    // bus.
    if (sendEventType == TutorialSendEventType::TeachBattleEnd) {
        if (ITutorialOperationHost* driver = host()) {
            driver->SendRecordCommand(SendEventOperation::kTeachBattleEndStep);
        }
        return true;
    }
    framework::GameFacade* registry = context().registryOrNull();
    // Any other type, or a missing registry, sends nothing and still counts as done.
    if (sendEventType == TutorialSendEventType::Normal && registry != nullptr) {
        SendAuthoredEvent(*registry, eventName, paramType, param, boolParam, useGeneric);
    }
    return true;
}

// ---------------------------------------------------------------- the teaching battle's command sets

SendServerRequest::~SendServerRequest() = default;

bool SendServerRequest::Execute() {
    if (!isSent) {
        // Set before the send, so later polls do not repeat the request while the answer is
        // pending.
        isSent = true;
        if (ITutorialOperationHost* driver = host()) {
            // The callback holds only a weak reference to this run's token. A reset replaces the
            // token and destruction releases it, so a late answer neither completes a newer run
            // nor touches a destroyed operation.
            std::weak_ptr<int> run = m_run;
            driver->SendRequestCommands(requestID, [this, run] {
                if (!run.expired()) {
                    received = true;
                }
            });
        }
    }
    // Its result is ignored because it is always true; the call is there for the reconnect
    // subscription, and the server's answer alone decides whether the operation is done.
    OperationWithReconnect::Execute();
    return received;
}

void SendServerRequest::ResetOperation() {
    isSent = false;
    received = false;
    // A new token expires the one that pending callbacks watch, which cuts off answers to the
    // previous run.
    m_run = std::make_shared<int>(0);
    OperationWithReconnect::ResetOperation();
}

// ---------------------------------------------------------------- modules

bool ShowModule::Execute() {
    KESTROW_PATCHABLE(ShowModule, Execute);
    framework::GameFacade* registry = context().registryOrNull();
    if (!show) {
        if (registry != nullptr) {
            registry->HideModule(moduleName);
        }
        return true;
    }
    // Execute may be polled many times while the module gets ready, and the flag keeps those polls
    // from opening it again.
    if (!isOpened) {
        isOpened = true;
        if (registry != nullptr) {
            // With isCheckReady the opened module receives this operation as its body, which gives
            // it a way to reach the readiness callback polled below.
            registry->ShowModule(moduleName, isCheckReady ? framework::Body(this) : framework::Body());
        }
    }
    if (isCheckReady && ModuleLoadReady_Tutorial) {
        // Asked again on each update until it returns true, so the callback should be cheap and
        // bear repeated calls.
        return ModuleLoadReady_Tutorial(param);
    }
    return true;
}

void ShowModule::ResetOperation() {
    KESTROW_PATCHABLE(ShowModule, ResetOperation);
    isOpened = false;
    // Dropped so that the next opening is not judged by a callback left from this one.
    ModuleLoadReady_Tutorial = nullptr;
}

// ---------------------------------------------------------------- battle guidance

bool WaitAutoRotate::Execute() {
    const framework::Context client = context();
    if (!isPlanned) {
        plan = {};
        // A failed plan leaves isPlanned false, so planning is tried again on the next update from
        // a cleared plan. Once it succeeds, the same plan is stepped to its end.
        if (!PlanTurnTowards(client, targetPos, plan)) {
            return false;
        }
        isPlanned = true;
    }
    bool done = false;
    const engine::Vector2 step = plan.Step(engine::Time::deltaTime(), done);
    // An empty plan has no turn to make, so no rotation is pushed; whether the wait is over is
    // still decided by Step.
    if (!plan.empty()) {
        PushAimRotate(client, step);
    }
    return done;
}

bool WaitDragTo::Execute() {
    framework::GameFacade* registry = context().registryOrNull();
    if (!isSent) {
        isSent = true;
        if (registry != nullptr) {
            registry->SendEventT<engine::Vector3>(StepEvents::SHOW_DRAG_GUIDE, targetPos);
        }
    }
    // Tested in the same update that sends the guide, so a target already near the centre shows
    // and hides the guide in one call.
    if (!NearScreenCentre(targetPos, screenRadius)) {
        return false;
    }
    if (registry != nullptr) {
        registry->SendEvent(StepEvents::HIDE_DRAG_GUIDE);
    }
    return true;
}

bool WaitForAimTarget::Execute() {
    // Nothing is remembered between updates: the aim has to be on an enemy at the moment of the
    // poll.
    return AimOnEnemy(context());
}

bool WaitMoveTo::Execute() {
    const framework::Context client = context();
    battle::PlayerEntity* player = LocalPlayerOf(client);
    // Until the local player exists the guide is not shown either, since it is built from that
    // player.
    if (player == nullptr) {
        return false;
    }
    if (!isShown) {
        isShown = true;
        m_guide.Show(client, *player, targetPosition, true);
    }
    m_guide.Update(client, engine::Time::deltaTime());
    // The limit is strict: with a radius of 2, a distance of exactly 2 keeps waiting and 1.9 ends
    // the wait.
    if (engine::Vector3::Distance(player->GetPosition(), targetPosition) < thresholdRadius) {
        m_guide.Hide(client);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- button wait

WaitForButtonClickOperation::~WaitForButtonClickOperation() {
    Unsubscribe();
}

bool WaitForButtonClickOperation::Execute() {
    if (!isDelayed) {
        isDelayed = true;  // a click before the wait is armed does not count
        return false;
    }
    // Tried on each update until the UI channels exist. The earliest subscription is on the second
    // Execute, because the first one only sets isDelayed.
    if (!isSubscribed) {
        if (framework::GameFacade* registry = context().registryOrNull()) {
            if (ui::UIUtils* channels = ui::UIUtils::Channels(*registry)) {
                channels->OnEventHandled.Add(
                    framework::Callback<const std::string&, const std::string&, std::int32_t, std::int32_t>::
                        Bind<&WaitForButtonClickOperation::OnEventHandled>(this));
                isSubscribed = true;
            }
        }
    }
    return received;
}

void WaitForButtonClickOperation::OnEventHandled(const std::string& handlerName, const std::string& eventName,
                                                 std::int32_t /*x*/, std::int32_t /*y*/) {
    if (m_test.Matches(context(), host(), isCheck, moduleID, btnName, handlerName, eventName)) {
        // Stays set until the reset, so a click between two updates is not lost.
        received = true;
    }
}

void WaitForButtonClickOperation::Unsubscribe() {
    if (!isSubscribed) {
        return;
    }
    isSubscribed = false;
    if (framework::GameFacade* registry = context().registryOrNull()) {
        if (ui::UIUtils* channels = ui::UIUtils::Channels(*registry)) {
            channels->OnEventHandled.Remove(
                framework::Callback<const std::string&, const std::string&, std::int32_t,
                                    std::int32_t>::Bind<&WaitForButtonClickOperation::OnEventHandled>(this));
        }
    }
}

void WaitForButtonClickOperation::ResetOperation() {
    Unsubscribe();
    isDelayed = false;
    received = false;
    // The test keeps the view and buttons it found; clearing it makes the next run look them up
    // again.
    m_test.Clear();
}

// ---------------------------------------------------------------- event wait

WaitForEventNewOperation::~WaitForEventNewOperation() {
    RemoveHandler();
}

EventNameType WaitForEventNewOperation::Check() const {
    // Sorts the event into a normal one, whose sends have to be awaited, or a special one, whose
    // condition is already true or still false.
    return TutorialQueries::GetWaitForEventValue(context(), eventName, filter, conditionType, paramType,
                                                 EWaitForEventType::None);
}

bool WaitForEventNewOperation::CheckReconnectMoveDir() {
    return TutorialQueries::Check_Reconnect_Require_Success(context(), eventName, filter, conditionType);
}

bool WaitForEventNewOperation::Execute() {
    // Without an event name there is nothing to wait for. A wait that was met stays done until the
    // reset.
    if (eventName.empty() || received) {
        return true;
    }
    OperationWithReconnect::Execute();
    if (!isInited) {
        isInited = true;
        // Counts on a copy, so the authored times is intact for the next run.
        count = times;
    }
    if (registered) {
        return false;
    }
    registered = true;
    // Asked once per run, before registering: a special condition that already holds ends the wait
    // without any event and leaves no handler to remove.
    if (Check() == EventNameType::SpecialEventTrue) {
        received = true;
        return true;
    }
    Register();
    return false;
}

void WaitForEventNewOperation::Register() {
    framework::EventManager* events = context().events();
    if (events == nullptr) {
        return;
    }
    // This observer is called for sends in general and not for one name, so OnEventSent has to
    // pick out the awaited event.
    if (isDispatchableKey) {
        events->AddSentObserver(framework::Callback<const framework::DispatchableKeyView&>::Bind<
                                &WaitForEventNewOperation::OnEventSent>(this));
        m_registeredKind = Registered::Sent;
        return;
    }
    // Remembers the type used here, since RemoveHandler must unregister with the same signature
    // for the handler to be found.
    m_registeredType = paramType;
    m_registeredKind = Registered::Payload;
    try {
        switch (paramType) {
            case app::EParamType::None:
                events->Register(eventName,
                                 framework::Callback<>::Bind<&WaitForEventNewOperation::OnNone>(this));
                break;
            case app::EParamType::String:
                events->RegisterT<std::string>(
                    eventName,
                    framework::Callback<const std::string&>::Bind<&WaitForEventNewOperation::OnString>(this));
                break;
            case app::EParamType::Float:
                events->RegisterT<float>(
                    eventName,
                    framework::Callback<const float&>::Bind<&WaitForEventNewOperation::OnFloat>(this));
                break;
            case app::EParamType::Int:
                events->RegisterT<std::int32_t>(
                    eventName,
                    framework::Callback<const std::int32_t&>::Bind<&WaitForEventNewOperation::OnInt>(this));
                break;
            case app::EParamType::Long:
                events->RegisterT<std::int64_t>(
                    eventName,
                    framework::Callback<const std::int64_t&>::Bind<&WaitForEventNewOperation::OnLong>(this));
                break;
            case app::EParamType::Boolean:
                events->RegisterT<bool>(
                    eventName,
                    framework::Callback<const bool&>::Bind<&WaitForEventNewOperation::OnBoolean>(this));
                break;
            case app::EParamType::Object:
                events->RegisterT<framework::Body>(
                    eventName,
                    framework::Callback<const framework::Body&>::Bind<&WaitForEventNewOperation::OnObject>(
                        this));
                break;
            default:
                // 2D and 3D vector payloads are never awaited: the wait does not end.
                m_registeredKind = Registered::Nothing;
                break;
        }
    } catch (const std::exception& e) {
        // Nothing was registered, so there must be nothing to remove. The registered flag stays
        // set, so the wait does not try again before a reset.
        m_registeredKind = Registered::Nothing;
        engine::LogWarning(std::string("tutorial: cannot wait for ") + eventName + ": " + e.what());
    }
}

void WaitForEventNewOperation::RemoveHandler() {
    const Registered kind = m_registeredKind;
    // Cleared first, which makes further calls harmless: a met wait removes its handler, and the
    // reset and the destructor both come here again.
    m_registeredKind = Registered::Nothing;
    framework::EventManager* events = context().events();
    if (events == nullptr || kind == Registered::Nothing) {
        return;
    }
    if (kind == Registered::Sent) {
        events->RemoveSentObserver(framework::Callback<const framework::DispatchableKeyView&>::Bind<
                                   &WaitForEventNewOperation::OnEventSent>(this));
        return;
    }
    // Each case has to mirror the one in Register, with the same payload type and the same bound
    // method.
    switch (m_registeredType) {
        case app::EParamType::None:
            events->UnRegister(eventName,
                               framework::Callback<>::Bind<&WaitForEventNewOperation::OnNone>(this));
            break;
        case app::EParamType::String:
            events->UnRegisterT<std::string>(
                eventName,
                framework::Callback<const std::string&>::Bind<&WaitForEventNewOperation::OnString>(this));
            break;
        case app::EParamType::Float:
            events->UnRegisterT<float>(
                eventName, framework::Callback<const float&>::Bind<&WaitForEventNewOperation::OnFloat>(this));
            break;
        case app::EParamType::Int:
            events->UnRegisterT<std::int32_t>(
                eventName,
                framework::Callback<const std::int32_t&>::Bind<&WaitForEventNewOperation::OnInt>(this));
            break;
        case app::EParamType::Long:
            events->UnRegisterT<std::int64_t>(
                eventName,
                framework::Callback<const std::int64_t&>::Bind<&WaitForEventNewOperation::OnLong>(this));
            break;
        case app::EParamType::Boolean:
            events->UnRegisterT<bool>(
                eventName,
                framework::Callback<const bool&>::Bind<&WaitForEventNewOperation::OnBoolean>(this));
            break;
        case app::EParamType::Object:
            events->UnRegisterT<framework::Body>(
                eventName,
                framework::Callback<const framework::Body&>::Bind<&WaitForEventNewOperation::OnObject>(this));
            break;
        default:
            break;
    }
}

void WaitForEventNewOperation::CountDown() {
    const std::int32_t before = count;
    --count;
    // Tests the value before the decrement, so 0 and 1 both end on the first event. A count of 3
    // goes 3, 2, 1 and ends on the third.
    if (before <= 1) {
        received = true;
        RemoveHandler();
    }
}

// Tests a payload against the filter and counts it only if it passes. With a count of 2, a match
// gives 1, a failing payload leaves it at 1, and the next match gives 0 and ends the wait.
template <class T>
void WaitForEventNewOperation::ValueTest(const T& value) {
    if (conditionType > app::ConditionType::LessEqual || conditionType < app::ConditionType::None) {
        received = true;  // a condition outside the known ones holds at once
        RemoveHandler();
        return;
    }
    if (!WaitConditionHolds(value, paramType, filter, conditionType)) {
        return;
    }
    --count;
    if (count <= 0) {
        received = true;
        RemoveHandler();
    }
}

void WaitForEventNewOperation::OnEventSent(const framework::DispatchableKeyView& key) {
    if (key.eventName != eventName) {
        return;
    }
    // The payload is ignored on this path, but Check still applies: a special event whose
    // condition is false is not counted.
    OnNone();
}

void WaitForEventNewOperation::OnNone() {
    const EventNameType check = Check();
    // The special condition is evaluated afresh on each delivery, because it may have become true
    // since the wait began.
    if (check == EventNameType::NormalEvent || check == EventNameType::SpecialEventTrue) {
        CountDown();
    }
}

void WaitForEventNewOperation::OnObject(const framework::Body& /*body*/) {
    // The body's content is not examined; its arrival counts like an event without a payload.
    OnNone();
}

void WaitForEventNewOperation::OnInt(const std::int32_t& payload) {
    // For a special event the current state decides and the number is ignored; for other events
    // the number itself is tested against the filter.
    switch (Check()) {
        case EventNameType::SpecialEventFalse:
            return;
        case EventNameType::SpecialEventTrue:
            CountDown();
            return;
        default:
            ValueTest(payload);
            return;
    }
}

void WaitForEventNewOperation::OnString(const std::string& payload) {
    // Text, float and long payloads go straight to the filter, without the special-event check
    // that integers get.
    ValueTest(payload);
}

void WaitForEventNewOperation::OnFloat(const float& payload) {
    ValueTest(payload);
}

void WaitForEventNewOperation::OnLong(const std::int64_t& payload) {
    ValueTest(payload);
}

void WaitForEventNewOperation::OnBoolean(const bool& payload) {
    // A flag is compared with its own filter: equal reads as 0, true over false as 1.
    const int order = payload == boolFilter ? 0 : (payload ? 1 : -1);
    if (conditionType > app::ConditionType::LessEqual || conditionType < app::ConditionType::None) {
        received = true;
        RemoveHandler();
        return;
    }
    if (!app::CommonHelper::Holds(order, conditionType)) {
        return;
    }
    // Only a payload that met the condition gets this far, so failing ones do not use up the
    // count.
    --count;
    if (count <= 0) {
        received = true;
        RemoveHandler();
    }
}

void WaitForEventNewOperation::ResetOperation() {
    // With an empty name Execute returned before it registered or counted anything, so there is
    // nothing to undo.
    if (eventName.empty()) {
        return;
    }
    OperationWithReconnect::ResetOperation();
    // Uses the event name to unregister, so the name must still be the one that Register used.
    RemoveHandler();
    isInited = false;
    registered = false;
    received = false;
    count = 0;
}

// ---------------------------------------------------------------- time wait

bool WaitForSeconds::Execute() {
    switch (waitType) {
        case WaitType::Frame:
            ++frames;
            // The current update is included: a frameNum of 3 is done on the third call, and 0 on
            // the first.
            return frames >= frameNum;
        case WaitType::Time:
            elapsed += engine::Time::deltaTime();
            // Whole updates are added up, so the wait can overrun slightly. One second with
            // updates of 0.3 ends on the fourth, at about 1.2.
            return elapsed >= seconds;
    }
    // Reached only by a wait type outside the two above, which never ends.
    return false;
}

void WaitForSeconds::ResetOperation() {
    frames = 0;
    elapsed = 0.0f;
}

// ---------------------------------------------------------------- module wait

WaitForViewShowOperation::~WaitForViewShowOperation() {
    Unsubscribe();
}

void WaitForViewShowOperation::Lookup() {
    // The list is split once and kept across resets. "A,B" gives "A", then "B" when no comma is
    // left; spaces are not trimmed and become part of an id.
    if (m_ids.empty() && !moduleID.empty()) {
        std::string_view rest = moduleID;
        while (true) {
            const auto comma = rest.find(',');
            m_ids.emplace_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    // Comes before the search for the views, so opening and closing are heard even while a view is
    // still missing.
    if (!m_subscribed) {
        if (framework::EventManager* events = context().events()) {
            events->RegisterT<std::string>(
                framework::ModuleEvent::Open,
                framework::Callback<const std::string&>::Bind<&WaitForViewShowOperation::OnModuleOpen>(this));
            events->RegisterT<std::string>(
                framework::ModuleEvent::Close,
                framework::Callback<const std::string&>::Bind<&WaitForViewShowOperation::OnModuleClose>(
                    this));
            m_subscribed = true;
        }
    }
    if (!m_views.empty() && m_views.front().Get() != nullptr) {
        return;  // found before and still there
    }
    // Assumed true until an id without a view proves otherwise; Execute keeps calling Lookup for
    // as long as it is false.
    isFound = true;
    m_views.clear();
    const ITutorialOperationHost* driver = host();
    for (const std::string& id : m_ids) {
        app::View* view = driver != nullptr ? driver->GetViewWithModuleID(id) : nullptr;
        if (view == nullptr) {
            isFound = false;
            return;
        }
        m_views.emplace_back(view);
    }
}

bool WaitForViewShowOperation::Test() const {
    for (const auto& handle : m_views) {
        const app::View* view = handle.Get();
        if (view == nullptr || !view->gameObject().activeSelf()) {
            return false;
        }
    }
    // The loop above passes trivially over an empty list, so without this check a wait with no
    // views would count as met.
    if (m_views.empty()) {
        return false;
    }
    if (!isOnly) {
        return true;
    }
    const ITutorialOperationHost* driver = host();
    // The list of open views comes from the driver, so without one it cannot be shown that nothing
    // else is open.
    if (driver == nullptr) {
        return false;
    }
    for (const auto& handle : driver->AllViews()) {
        const app::View* view = handle.Get();
        // A view that is gone or inactive does not count as open and cannot break the isOnly
        // condition.
        if (view == nullptr || !view->gameObject().activeSelf()) {
            continue;
        }
        const bool target =
            std::any_of(m_views.begin(), m_views.end(),
                        [view](const engine::Handle<app::View>& t) { return t.Get() == view; });
        if (!target) {
            return false;
        }
    }
    return true;
}

bool WaitForViewShowOperation::Execute() {
    // Until the views are found, the search and the test run on every update. Afterwards the
    // stored result is returned, and it is worked out again only after a module event has marked
    // it dirty.
    if (!isFound) {
        Lookup();
        result = Test();
        return result;
    }
    if (isDirty) {
        // The new test is delayed by some updates after the event. With waitFrame at 2, the first
        // update leaves 1 and the second reaches 0 and tests.
        waitFrame -= 1.0f;
        if (waitFrame <= 0.0f) {
            isDirty = false;
            result = Test();
        }
    }
    return result;
}

void WaitForViewShowOperation::OnModuleOpen(const std::string& module) {
    if (!m_ids.empty() &&
        std::all_of(m_ids.begin(), m_ids.end(), [&](const std::string& id) { return id == module; })) {
        isDirty = true;
        // Starting the countdown over means that several events in quick succession lead to one
        // test, after the last of them.
        waitFrame = WAIT_FRAME;
    }
}

void WaitForViewShowOperation::OnModuleClose(const std::string& module) {
    if (std::none_of(m_ids.begin(), m_ids.end(), [&](const std::string& id) { return id == module; })) {
        isDirty = true;
        waitFrame = WAIT_FRAME;
    }
}

void WaitForViewShowOperation::Pause_Resume(bool yes_no) {
    if (!yes_no) {
        // Does little if the first view is still there; otherwise it looks the views up afresh and
        // updates isFound, which decides how the next Execute proceeds.
        Lookup();
    }
}

void WaitForViewShowOperation::Unsubscribe() {
    if (!m_subscribed) {
        return;
    }
    // Cleared before the event manager is fetched, so the destructor does not unregister a second
    // time after a reset.
    m_subscribed = false;
    if (framework::EventManager* events = context().events()) {
        events->UnRegisterT<std::string>(
            framework::ModuleEvent::Open,
            framework::Callback<const std::string&>::Bind<&WaitForViewShowOperation::OnModuleOpen>(this));
        events->UnRegisterT<std::string>(
            framework::ModuleEvent::Close,
            framework::Callback<const std::string&>::Bind<&WaitForViewShowOperation::OnModuleClose>(this));
    }
}

void WaitForViewShowOperation::ResetOperation() {
    isFound = false;
    isDirty = false;
    result = false;
    waitFrame = WAIT_FRAME;
    // Handles from this run are dropped so that the next one searches again; the split ids stay,
    // as Lookup fills them only when they are empty.
    m_views.clear();
    Unsubscribe();
}

}  // namespace kestrow::tutorial::steps
