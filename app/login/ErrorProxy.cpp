/*
 * Answers refusals from five connection kinds with what the status table's row asks for. OnInit
 * binds one handler to them all; OnError drops result 0 and codes without a row, then either shows
 * a toast and sends the row's event in the same call, or shows a box whose callback sends the
 * event later.
 */
#include "app/login/ErrorProxy.h"

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"

#include "app/events/MessageBox.h"
#include "app/ui/Toast.h"
#include "config/rows/SharedRows.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace {

// Every kind a server can refuse on: Account, Gateway, Gameplay, HTTP, IAP (not Count).
constexpr net::EConnection kRefusingKinds[] = {net::EConnection::Account, net::EConnection::Gateway,
                                               net::EConnection::Gameplay, net::EConnection::HTTP,
                                               net::EConnection::IAP};

}  // namespace

void ErrorProxy::OnInit() {
    KESTROW_PATCHABLE(ErrorProxy, OnInit);
    Proxy::OnInit();
    for (EConnection kind : kRefusingKinds) {
        RegisterNetworkHandler(kind, protocol::ids::SCP_Status, MsgHandler::Bind<&ErrorProxy::OnError>(this));
    }
}

void ErrorProxy::OnError(net::NetMsgRouter& router, net::NetworkMessage& msg) {
    KESTROW_PATCHABLE(ErrorProxy, OnError, router, msg);
    if (!msg.msgHead || msg.msgHead->resulttype() == 0) {
        return;
    }
    const std::int32_t code = msg.msgHead->resulttype();
    const auto row = config::TableMessageStatus::Get(code);
    // Tested before the box is filled: MessageBox::Get shows the digits of a code without a row,
    // so going on would raise a box for it.
    if (!row) {
        return;
    }
    if (row->displayType == kToastDisplay) {
        ShowToast(context(), row->nameID);
        SendTrigger(context(), row->triggerEvent);
        return;
    }
    // The row is shared by the table: the callback keeps its own copy of the event name.
    std::string trigger = row->triggerEvent;
    // Get refills the shared request and box refers to it, so it is sent before another fill can
    // replace it. Style OK is 2 and lacks the Close bit 1 that OKClose, 3, has.
    auto& box = event::MessageBox::Get(
        code, std::nullopt, std::nullopt, true, event::EMessageBoxType::Image, event::EMessageBoxStyle::OK,
        event::MessageBox::ResultCallback([trigger, context = context()](event::MessageBoxResult result) {
            if (result.result == event::EMessageBoxResult::OK) {
                SendTrigger(context, trigger);
            }
        }));
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

void ErrorProxy::ShowToast(const framework::Context& context, const std::string& textId) {
    if (Toast* toast = context.get<Toast>()) {
        toast->Show(textId);
        return;
    }
    engine::LogInfo(fmt::format("Toast: {} (no toast component)", textId));
}

// A row may name no event.
void ErrorProxy::SendTrigger(const framework::Context& context, const std::string& eventName) {
    // The registry is asked for at send time, since a box may be answered long after OnError
    // returned; with none, nothing is sent.
    if (auto* facade = context.registryOrNull(); facade != nullptr && !eventName.empty()) {
        facade->SendEvent(eventName);
    }
}

}  // namespace kestrow::app
