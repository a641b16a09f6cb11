#include "protocol/hall/AccountLogin.h"

namespace kestrow::protocol::hall {

void FillAccountLoginRequest(message::AccountLoginRequest& request, const AccountLoginFields& fields) {
    request.set_uuid(fields.deviceUuid);
    request.set_pv(kClientProtocolVersion);
    request.set_clientversion(fields.clientVersion);
    request.set_channelid(fields.channelId);
    request.set_installkey(fields.installKey);
    request.mutable_deviceinfo();
    if (fields.account) {
        request.set_socialuuid(fields.account->socialUuid);
        request.set_accounttype(fields.account->type);
    }
}

bool IsLoginRedirect(const message::AccountLoginReply& reply) {
    return reply.has_loginserver() && !reply.loginserver().ip().empty() && reply.loginserver().port() >= 1;
}

std::string GatewayHost(const message::GateWayServer& gateway) {
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    std::string_view host = gateway.ip();
    const auto first = host.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    host.remove_prefix(first);
    host.remove_suffix(host.size() - host.find_last_not_of(kWhiteSpace) - 1);
    return std::string(host);
}

}  // namespace kestrow::protocol::hall
