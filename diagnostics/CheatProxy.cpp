#include "diagnostics/CheatProxy.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/MessageBox.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace ids = protocol::ids;

bool CheatProxy::IsLegal(std::string_view code) const {
    KESTROW_PATCHABLE(CheatProxy, IsLegal, code);
    if (!code.empty() && code.front() == '/') {
        return true;
    }
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(m_keywords.begin(), m_keywords.end(), [&lower](const std::string& keyword) {
        return !keyword.empty() && lower.starts_with(keyword);
    });
}

bool CheatProxy::SendCheatCode(std::string_view code) {
    KESTROW_PATCHABLE(CheatProxy, SendCheatCode, code);
    if (!IsLegal(code)) {
        // The toast control does not exist yet: its text goes to the log.
        engine::LogInfo(fmt::format("Toast: {}", kIllegalToast));
        return false;
    }
    message::CheatRequest request;
    request.set_cheatcode(std::string(code));
    SendNetworkMessage(Request<message::CheatReply>{
        .serverType = EConnection::Gateway,
        .requestProto = ids::CheatRequest,
        .msg = request,
        .responseProto = ids::CheatReply,
        .handler = [this](std::shared_ptr<message::CheatReply> reply) { OnCheatReply(*reply); },
        .showTimeout = true,
        .timeout = kReplyTimeout,
        .timeOutHandler = nullptr,
        .refusalHandler = nullptr});
    return true;
}

void CheatProxy::OnCheatReply(const message::CheatReply& reply) {
    KESTROW_PATCHABLE(CheatProxy, OnCheatReply, reply);
    if (reply.result() != 0) {
        auto& box = event::MessageBox::Get(reply.result());
        if (auto* facade = framework::GameFacade::instance()) {
            facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
        }
        return;
    }
    for (const auto* owner : {&m_owners.professions, &m_owners.guns, &m_owners.items}) {
        if (*owner) {
            (*owner)(reply);
        }
    }
}

}  // namespace kestrow::app

#endif
