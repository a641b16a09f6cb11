#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AccountLoginReply.pb.h"
#include "AccountLoginRequest.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// The protocol number the client sends; the account server answers -1 when it
// does not serve it.
inline constexpr std::int32_t kClientProtocolVersion = 11;

// The account the player chose at login (absent before the first choice).
struct ChosenAccount {
    std::string socialUuid;
    message::AccountType type = message::ANONYMOUS;
};

struct AccountLoginFields {
    std::string deviceUuid;
    std::string clientVersion;
    std::string channelId;
    std::string installKey;
    std::optional<ChosenAccount> account;
};

// Fills a fresh request. The device description is always present (empty here;
// the device filler writes it); the social id and account kind only travel once
// an account has been chosen. clientType and gameversion are never filled.
void FillAccountLoginRequest(message::AccountLoginRequest& request, const AccountLoginFields& fields);

// 0 and above is success; -1 to -4 are the failures the client explains.
constexpr bool IsAccountLoginSuccess(std::int32_t retCode) {
    return retCode >= 0;
}

// A present login server with an address and a port of at least 1 redirects the
// login; anything else makes the reply final.
bool IsLoginRedirect(const message::AccountLoginReply& reply);

// The gateway address without surrounding white space, as the client connects to it.
std::string GatewayHost(const message::GateWayServer& gateway);

}  // namespace kestrow::protocol::hall
