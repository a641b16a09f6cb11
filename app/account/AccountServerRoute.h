#pragma once
// Where the account login goes and what a reply asks of it: the configured account server, a
// redirect to another one (capped per attempt, so a server that redirects to itself cannot loop
// the client), the failure boxes of the refusals, and the gateway choice of a success.

#include <cstdint>
#include <string>
#include <string_view>

#include "AccountLoginReply.pb.h"
#include "app/events/MessageBox.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {

struct ServerEndpoint {
    std::string ip;
    int port = 0;
    bool operator==(const ServerEndpoint&) const = default;
};

// The box a refused login shows. `openStorePage`: the client is too old; its store page opens
// afterwards.
struct LoginFailureBox {
    std::string_view titleKey;
    std::string_view textKey;
    event::EMessageBoxStyle style = event::EMessageBoxStyle::OK;
    bool openStorePage = false;
};

// The box of a refusal code: its own for -1 to -4, a default failure box for any other.
const LoginFailureBox& FailureBoxFor(std::int32_t retCode);
// The box of an attempt that ended without a usable answer (bad redirect, bad gateways, too
// many redirects): the player may try again from the login screen.
const LoginFailureBox& UnusableReplyBox();

enum class LoginReplyAction {
    Refused,       // a negative code: show its box, stay on the account connection
    Redirect,      // reconnect to `redirect` and send the login again there
    SameAddress,   // the account connection becomes the gateway connection
    OtherGateway,  // close the account connection; the login proxy connects to the gateways
    Unusable,      // the reply cannot be acted on: `error` says why; the attempt fails
};

struct LoginReplyDecision {
    LoginReplyAction action = LoginReplyAction::Unusable;
    ServerEndpoint redirect;
    std::string error;
};

// A host and port a connection can be made to: a port of 1 to 65535 and a host of at most 253
// visible characters without blanks.
bool IsUsableEndpoint(std::string_view host, std::int64_t port);

class AccountServerRoute {
public:
    // Redirects followed within one login attempt before it fails.
    static constexpr int kMaxRedirectsPerAttempt = 3;

    // The configured account server, taken again on every connect.
    void SetConfigured(ServerEndpoint configured) { m_inUse = std::move(configured); }
    // Where the next connection goes: the redirect once one arrived, else the server in use.
    const ServerEndpoint& Target() const { return HasRedirect() ? m_redirect : m_inUse; }
    bool HasRedirect() const { return !m_redirect.ip.empty() && m_redirect.port >= 1; }
    const ServerEndpoint& InUse() const { return m_inUse; }

    // A login attempt the player or the client starts (not the resend after a redirect).
    void StartAttempt() { m_redirectsThisAttempt = 0; }
    // Acts on a reply. A redirect past the cap, or one to an unusable address, fails the
    // attempt and drops the redirect, so the next attempt starts from the configured server.
    LoginReplyDecision OnReply(const message::AccountLoginReply& reply);

private:
    ServerEndpoint m_inUse;
    ServerEndpoint m_redirect;
    int m_redirectsThisAttempt = 0;
};

}  // namespace kestrow::app
