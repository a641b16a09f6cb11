/*
 * Carries out the tutorial steps that act on the game: events, battle messages, branch decisions,
 * modules, restyled controls and the return to the login. The graph calls OnProcess until it
 * returns true, and OnReset makes an operation ready to run again. Bus events and modules go
 * through the registry in the graph's context, battle messages through the operation host. Several
 * operations report done even when the registry or host is absent, so the graph moves on. The
 * command set, the restyled controls and the login can take several updates and keep their
 * progress in members between calls.
 */
#include "tutorial/ops/ActionOperations.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "app/modules/View.h"
#include "config/format/FormatHelper.h"
#include "config/rows/BattleRows.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "tutorial/Helper.h"
#include "tutorial/graph/TutorialObjectNode.h"
#include "tutorial/ops/GameQueries.h"
#include "ui/UIComponents.h"

namespace kestrow::tutorial {
namespace {

// The whole text must be one number that fits T. "12" passes; "12a", " 12", "+12" and an empty
// text fail, since from_chars skips no blanks and takes no plus sign. "3000000000" fails as a
// 32-bit integer but passes as a 64-bit one.
template <class T>
bool ReadPayloadNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// Sends `value` typed or as an object.
template <class T>
void SendPayload(framework::GameFacade& registry, std::string_view name, const T& value, bool useGeneric) {
    if (useGeneric) {
        registry.SendEventT<T>(name, value);
    } else {
        registry.SendEvent(name, framework::Body(value));
    }
}

template <class T>
void SendParsedPayload(framework::GameFacade& registry, std::string_view name, std::string_view text,
                       bool useGeneric) {
    T value{};
    if (!ReadPayloadNumber(text, value)) {
        // An authoring fault: the event is not sent rather than sent with a made-up number.
        engine::LogWarning(
            fmt::format("tutorial: event {} has a payload that is no number: \"{}\"", name, text));
        return;
    }
    SendPayload(registry, name, value, useGeneric);
}

// Null when there is no graph or its context has no registry; callers then leave out their action.
framework::GameFacade* RegistryOf(const TutorialObjectNode* graph) {
    return graph != nullptr ? graph->context().registryOrNull() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- events and records

bool SendEventOperation::ReadField(GraphField field, GraphFieldReader& in) {
    // The enum values are cast unchecked. An unknown sendEventType makes OnProcess finish without
    // sending, and an unknown paramType sends param as text.
    switch (field) {
        case GraphField::sendEventType:
            sendEventType = static_cast<TutorialSendEventType>(in.Int32());
            return true;
        case GraphField::eventName:
            eventName = in.String();
            return true;
        case GraphField::paramType:
            paramType = static_cast<app::EParamType>(in.Int32());
            return true;
        case GraphField::param:
            param = in.String();
            return true;
        case GraphField::boolParam:
            boolParam = in.Bool();
            return true;
        case GraphField::useGeneric:
            useGeneric = in.Bool();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

// Done at the first call in each case. The battle's end goes to the host as a record and ignores
// the event fields; other kinds need the registry.
bool SendEventOperation::OnProcess() {
    if (sendEventType == TutorialSendEventType::TeachBattleEnd) {
        if (ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr) {
            host->SendRecordCommand(kTeachBattleEndStep);
        }
        return true;
    }
    framework::GameFacade* registry = RegistryOf(tutorialObj);
    if (sendEventType != TutorialSendEventType::Normal || registry == nullptr) {
        return true;
    }
    SendAuthoredEvent(*registry, eventName, paramType, param, boolParam, useGeneric);
    return true;
}

// A standard exception raised while sending ends here as a log line, so one badly authored event
// does not stop the graph's update.
void SendAuthoredEvent(framework::GameFacade& registry, std::string_view eventName, app::EParamType paramType,
                       std::string_view param, bool boolParam, bool useGeneric) {
    try {
        switch (paramType) {
            case app::EParamType::None:
                registry.SendEvent(eventName);
                break;
            case app::EParamType::Float:
                SendParsedPayload<float>(registry, eventName, param, useGeneric);
                break;
            case app::EParamType::Int:
                SendParsedPayload<std::int32_t>(registry, eventName, param, useGeneric);
                break;
            case app::EParamType::Long:
                SendParsedPayload<std::int64_t>(registry, eventName, param, useGeneric);
                break;
            case app::EParamType::Boolean:
                SendPayload(registry, eventName, boolParam, useGeneric);
                break;
            default:
                // Copied into a std::string, so a typed send goes to handlers of std::string, not
                // of string_view.
                SendPayload(registry, eventName, std::string(param), useGeneric);
                break;
        }
    } catch (const std::exception& e) {
        // The tutorial sends a payload kind the event's listeners do not take: nobody hears it.
        engine::LogWarning(fmt::format("tutorial: event {} not sent: {}", eventName, e.what()));
    }
}

bool SendRecordOperation::ReadField(GraphField field, GraphFieldReader& in) {
    if (field == GraphField::id) {
        id = in.Int32();
        return true;
    }
    return OperationNode::ReadField(field, in);
}

// Sent on entry, not in OnProcess, so one entry sends one record; OnProcess then reports done at
// once.
void SendRecordOperation::OnEnter(Transition* t) {
    OperationNode::OnEnter(t);
    if (ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr) {
        host->SendRecordCommand(id);
    }
}

// ---------------------------------------------------------------- teaching-battle command set

bool SendServerRequest2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    if (field == GraphField::requestID) {
        requestID = in.Int32();
        return true;
    }
    return OperationWithReconnect2::ReadField(field, in);
}

// Collects the players that the command set names, for the check after a reconnect. requestID must
// already be read, as it selects the rows.
void SendServerRequest2Operation::OnInit() {
    OperationWithReconnect2::OnInit();
    // A second Init must not append the same ids again.
    if (!playerIDList.empty()) {
        return;
    }
    const auto* rows = config::TableBattleTutorialRequestCommand::GetIntAll();
    if (rows == nullptr) {
        return;
    }
    // Command kinds 0 and 1 name a battle player by id first.
    for (const auto& [key, row] : *rows) {
        if (row->requestType != requestID || (row->commandType != 0 && row->commandType != 1)) {
            continue;
        }
        // Only the first number of the data is the player: a row of set 0 with commandType 1 and
        // the numbers 101, 5, 7 adds 101. Data without a number adds nothing.
        const std::vector<std::int32_t> numbers = config::FormatHelper::ToArrayint(row->commandData);
        if (!numbers.empty()) {
            playerIDList.push_back(numbers.front());
        }
    }
}

// The confirmation comes back through OnReceive, which sets received and so lets OnProcess finish.
// Without a host nothing is sent and the operation goes on waiting.
void SendServerRequest2Operation::Send() {
    if (ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr) {
        host->SendRequestCommands(requestID, [this] { OnReceive(); });
    }
}

// Sends at the first call after a reset, then only waits. received is read after Send, so a
// confirmation given during the call finishes the operation in the same update.
bool SendServerRequest2Operation::OnProcess() {
    if (!isInited) {
        isInited = true;
        Send();
    }
    return received;
}

// Decides from the battle itself whether sets 0 and 1 took effect: they did when each player now
// in battle is named by the set. With 101 and 102 named, a battle of 101 and 102 counts as
// received, while one of 101 and 103 does not. Other sets cannot be judged this way and count as
// not received.
bool SendServerRequest2Operation::CheckReconnectMoveDir() {
    const ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr;
    if ((requestID == 0 || requestID == 1) && host != nullptr) {
        const std::vector<std::int32_t> players = host->BattlePlayerIDs();
        const bool allNamed = std::all_of(players.begin(), players.end(), [this](std::int32_t id) {
            return std::find(playerIDList.begin(), playerIDList.end(), id) != playerIDList.end();
        });
        if (allNamed) {
            received = true;
            return true;
        }
    }
    // Only clears the flag. isInited stays set, so OnProcess will not send again by itself; the
    // repeat comes from ReceiveDone.
    received = false;
    return false;
}

// A failure sends the set again regardless of isInited. Success changes nothing here, because
// received is set by OnReceive.
void SendServerRequest2Operation::ReceiveDone(bool success) {
    if (!success) {
        Send();
    }
}

// Clearing both flags makes the next run send again. playerIDList stays, as it depends only on the
// table and requestID.
void SendServerRequest2Operation::OnReset() {
    isInited = false;
    received = false;
    OperationWithReconnect2::OnReset();
}

// ---------------------------------------------------------------- branch decision

bool JumpToStep2Operation::OnProcess() {
    if (tutorialObj == nullptr) {
        return true;
    }
    // Must run before the loop, which picks its list by canJump.
    TutorialQueries::JumpToStep(tutorialObj->context(), *this);
    // The live values are set as authored, without the parameters' type conversion.
    for (const auto& pair : canJump ? successList : failList) {
        // Writing valueUsed directly differs from SetParam: an Int authored as 1.5 stays 1.5, and
        // a Trigger authored as 0 is set to 0, not 1. Names the graph lacks are skipped.
        if (TutorialObjectNode::ParamStruct* parameter = tutorialObj->GetParamStructByName(pair->paramName)) {
            parameter->valueUsed = pair->value;
        }
    }
    return true;
}

void JumpToStep2Operation::OnReset() {
    canJump = false;
    OperationNode::OnReset();
}

// ---------------------------------------------------------------- modules

bool ShowModuleOperation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::moduleName:
            moduleName = in.String();
            return true;
        case GraphField::show:
            show = in.Bool();
            return true;
        case GraphField::param:
            param = in.String();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

// Without a registry nothing is shown or hidden, but the operation still ends.
bool ShowModuleOperation::OnProcess() {
    if (framework::GameFacade* registry = RegistryOf(tutorialObj)) {
        if (show) {
            registry->ShowModule(moduleName);
        } else {
            registry->HideModule(moduleName);
        }
    }
    return true;
}

// ---------------------------------------------------------------- restyled controls

bool ElementFacade2Operation::ElementState::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::findObjectType:
            findObjectType = static_cast<FindObjectType>(in.Int32());
            return true;
        case GraphField::findTargetObjType:
            findTargetObjType = static_cast<FindTargetObjType>(in.Int32());
            return true;
        case GraphField::elementPrefabName:
            elementPrefabName = in.String();
            return true;
        case GraphField::isHighLight:
            isHighLight = in.Bool();
            return true;
        case GraphField::isTouchable:
            isTouchable = in.Bool();
            return true;
        case GraphField::isActive:
            isActive = in.Bool();
            return true;
        case GraphField::orderOffset:
            orderOffset = in.Int32();
            return true;
        case GraphField::param:
            param = in.String();
            return true;
        case GraphField::isSeted:
            isSeted = in.Bool();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

bool ElementFacade2Operation::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::viewPrefabName:
            viewPrefabName = in.String();
            return true;
        case GraphField::elementStates:
            elementStates = in.List<ElementState>();
            return true;
        default:
            return OperationNode::ReadField(field, in);
    }
}

// Works through the states in order and can stop and resume. If the second of three controls is
// not there yet, the first is restyled and the call returns false; later calls pass over the first
// through isSeted and try the second again. It is done once each state is applied.
bool ElementFacade2Operation::OnProcess() {
    if (tutorialObj == nullptr) {
        return false;
    }
    const app::View* view = Helper::GetViewFromModuleID(tutorialObj->context(), viewPrefabName);
    // Waits until the screen exists; no state is tried before that.
    if (!viewPrefab) {
        if (view == nullptr) {
            return false;
        }
        viewPrefab = &view->gameObject();
    }
    for (const auto& state : elementStates) {
        if (state->isSeted) {
            continue;
        }
        // A control already found is kept in tObj and not searched for again.
        if (!state->tObj) {
            switch (state->findTargetObjType) {
                case FindTargetObjType::Name:
                    state->tObj = Helper::GetGameObjectInViewByName(view, state->elementPrefabName);
                    break;
                case FindTargetObjType::Function:
                    state->tObj = TutorialQueries::GetGameObjectInModule(
                        tutorialObj->context(), viewPrefabName, state->param, state->findObjectType);
                    break;
                case FindTargetObjType::None:
                    break;
            }
        }
        engine::GameObject* element = state->tObj.Get();
        if (element == nullptr) {
            return false;  // later states wait as well
        }
        state->isSeted = true;
        Apply(*state, *element);
    }
    return true;
}

// Brings touch, order and, for anything but a screen, activation to the authored state. Components
// are added or removed only where the present state differs, so a later operation with the
// opposite flags can undo an earlier one.
void ElementFacade2Operation::Apply(ElementState& state, engine::GameObject& element) const {
    // A screen keeps its own activation; only its touch and order change.
    if (element.GetComponent<app::View>() == nullptr) {
        element.SetActive(state.isActive);
    }
    auto* raycaster = element.GetComponent<ui::UIRaycaster>();
    // The raycaster is what the flag controls: added when a touchable element lacks it, destroyed
    // when an untouchable one has it, otherwise left alone.
    if (state.isTouchable && raycaster == nullptr) {
        element.AddComponent<ui::UIRaycaster>();
    } else if (!state.isTouchable && raycaster != nullptr) {
        engine::Object::Destroy(raycaster);
    }
    auto* depth = element.GetComponent<ui::UIDepth>();
    auto* canvas = element.GetComponent<engine::ui::Canvas>();
    if (state.isHighLight) {
        const ITutorialOperationHost* host = tutorialObj != nullptr ? OperationHostOf(*tutorialObj) : nullptr;
        // One above the host's highest order plus the offset: with a highest order of 100, offset
        // 0 gives 101 and offset 5 gives 106. Without a host the base is 0.
        const int order = (host != nullptr ? host->maxCanvasSortingOrder() : 0) + state.orderOffset + 1;
        // An element with a UIDepth is ordered through it and its Canvas is left untouched; only
        // without one is a Canvas used, and added if missing.
        if (depth != nullptr) {
            depth->SetDepth(order);
        } else {
            if (canvas == nullptr) {
                canvas = &element.AddComponent<engine::ui::Canvas>();
            }
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(order);
        }
    } else if (depth != nullptr) {
        depth->ResetDepth();
    } else if (canvas != nullptr) {
        engine::Object::Destroy(canvas);
    }
}

// Forgetting the objects and flags makes the next run find the controls again and apply each state
// anew.
void ElementFacade2Operation::OnReset() {
    for (const auto& state : elementStates) {
        state->tObj = {};
        state->isSeted = false;
    }
    OperationNode::OnReset();
}

// Considers only states that find their control by name; one found by function never matches, even
// with the same elementPrefabName. The first match is returned, or null.
ElementFacade2Operation::ElementState* ElementFacade2Operation::GetElementStateByPrefabName(
    std::string_view name) const {
    for (const auto& state : elementStates) {
        if (state->findTargetObjType == FindTargetObjType::Name && state->elementPrefabName == name) {
            return state.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- controls and login

bool ForbidOperation::OnProcess() {
    if (framework::GameFacade* registry = RegistryOf(tutorialObj)) {
        // Sent as a typed bool, so listeners must be registered for exactly that type.
        registry->SendEventT<bool>(app::event::names::BattleTutorialEvent::FORBID_OPERATION, forbid);
    }
    return true;
}

// Counts the delay down by the frame time, then changes the state once and ends. With frames of
// 0.5 s, the first call leaves 0.5 and waits; the second reaches 0 and goes to the login, since
// only a value above 0 waits.
bool Login2Operation::OnProcess() {
    duration -= engine::Time::deltaTime();
    if (duration > 0.0f) {
        return false;
    }
    framework::GameFacade* registry = RegistryOf(tutorialObj);
    if (app::IGameStates* states = app::FindFace<app::IGameStates>(registry)) {
        states->ChangeGameState(app::GameStateId::Login, false, false);
    }
    return true;
}

void Login2Operation::OnReset() {
    // The countdown uses up duration, so without this a second run would go to the login at its
    // first call.
    duration = kDuration;
    OperationNode::OnReset();
}

}  // namespace kestrow::tutorial
