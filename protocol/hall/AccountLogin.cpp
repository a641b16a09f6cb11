/*
 * Writes the account login request from plain fields and interprets two parts of what comes back:
 * whether the reply redirects, and which host the gateway has.
 */
#include "protocol/hall/AccountLogin.h"

#include "framework/text/Trim.h"

namespace kestrow::protocol::hall {

void FillAccountLoginRequest(message::AccountLoginRequest& request, const AccountLoginFields& fields) {
    request.set_uuid(fields.deviceUuid);
    request.set_pv(kClientProtocolVersion);
    request.set_clientversion(fields.clientVersion);
    request.set_channelid(fields.channelId);
    request.set_installkey(fields.installKey);
    // Called for its side effect: mutable access creates the sub-message, so it counts as present
    // even with no field set.
    request.mutable_deviceinfo();
    // Without an account both setters are skipped, leaving these fields as they were in the
    // request.
    if (fields.account) {
        request.set_socialuuid(fields.account->socialUuid);
        request.set_accounttype(fields.account->type);
    }
}

bool IsLoginRedirect(const message::AccountLoginReply& reply) {
    return reply.has_loginserver() && !reply.loginserver().ip().empty() && reply.loginserver().port() >= 1;
}

std::string GatewayHost(const message::GateWayServer& gateway) {
    return std::string(framework::TrimWhiteSpace(gateway.ip()));
}

}  // namespace kestrow::protocol::hall
