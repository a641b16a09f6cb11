/*
 * Sorts the reply to an account login into one decision for the caller. OnReply tests in a fixed
 * order: refusal, redirect, then the gateways of a success. It keeps the address to try next in
 * m_redirect and the one in use in m_inUse, and counts redirects until StartAttempt resets the
 * count. The boxes for failed attempts come from constant tables, apart from that state.
 */
#include "app/account/AccountServerRoute.h"

#include <array>

#include <fmt/format.h>

#include "protocol/hall/AccountLogin.h"

namespace kestrow::app {
namespace {

constexpr auto kStyleOK = event::EMessageBoxStyle::OK;
constexpr auto kStyleOKClose = event::EMessageBoxStyle::OKClose;

struct FailureRow {
    std::int32_t retCode;
    LoginFailureBox box;
};

constexpr std::array<FailureRow, 4> kFailureBoxes{{
    {-1, {"MSGBOX_TITLE_CONNECT_FAILED", "MSGBOX_MSG_PROTOCOL_NUMBER_WRONG", kStyleOK, true}},
    {-2, {"MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", kStyleOKClose, false}},
    {-3, {"ERROR_MESSAGE_TITLE", "MSGBOX_SERVER_DOWN", kStyleOKClose, false}},
    {-4, {"", "MSGBOX_SERVER_MAINTENANCE", kStyleOKClose, false}},
}};

constexpr LoginFailureBox kUnusableReplyBox{"MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION",
                                            kStyleOKClose, false};
// A refusal code the table does not know still ends the attempt visibly.
constexpr LoginFailureBox kDefaultFailureBox{"MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION",
                                             kStyleOKClose, false};

LoginReplyDecision Unusable(std::string error) {
    return {LoginReplyAction::Unusable, {}, std::move(error)};
}

}  // namespace

// The reference points to constants with static storage, so it stays valid. Code -1 gives the row
// that opens the store page; -9 matches no row and gives the default box.
const LoginFailureBox& FailureBoxFor(std::int32_t retCode) {
    for (const FailureRow& row : kFailureBoxes) {
        if (row.retCode == retCode) {
            return row.box;
        }
    }
    return kDefaultFailureBox;
}

const LoginFailureBox& UnusableReplyBox() {
    return kUnusableReplyBox;
}

bool IsUsableEndpoint(std::string_view host, std::int64_t port) {
    if (port < 1 || port > 65535 || host.empty() || host.size() > 253) {
        return false;
    }
    for (const char c : host) {
        // The cast reads bytes from 0x80 up as 128 to 255 whatever the sign of char, so they fail
        // the upper test; blanks and control characters fail the lower one.
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            return false;
        }
    }
    return true;
}

LoginReplyDecision AccountServerRoute::OnReply(const message::AccountLoginReply& reply) {
    if (!protocol::hall::IsAccountLoginSuccess(reply.retcode())) {
        return {LoginReplyAction::Refused, {}, {}};
    }
    if (protocol::hall::IsLoginRedirect(reply)) {
        const auto& server = reply.loginserver();
        if (!IsUsableEndpoint(server.ip(), server.port())) {
            m_redirect = {};
            return Unusable(
                fmt::format("Account: the server redirected the login to an unusable address "
                            "(port {})",
                            server.port()));
        }
        // Redirects 1 to 3 are followed; the 4th makes 4 > 3 and fails the attempt. An unusable
        // address returned earlier and is not counted.
        if (++m_redirectsThisAttempt > kMaxRedirectsPerAttempt) {
            m_redirect = {};
            return Unusable(fmt::format("Account: the login was redirected more than {} times; giving up",
                                        kMaxRedirectsPerAttempt));
        }
        m_redirect = {server.ip(), server.port()};
        return {LoginReplyAction::Redirect, m_redirect, {}};
    }
    // Must come before the gateway comparison: after a redirect, the connection to compare with is
    // the redirect's target, not the configured server.
    if (HasRedirect()) {
        m_inUse = m_redirect;
    }
    if (reply.gatewayserver_size() == 0) {
        return {LoginReplyAction::SameAddress, {}, {}};
    }
    bool anyUsable = false;
    for (const auto& gateway : reply.gatewayserver()) {
        // The account server's own address, written exactly so, keeps the connection.
        if (gateway.ip() == m_inUse.ip && gateway.port() == m_inUse.port) {
            return {LoginReplyAction::SameAddress, {}, {}};
        }
        // The loop goes on after a usable gateway, because a later entry may be the address in
        // use, which wins.
        anyUsable = anyUsable || IsUsableEndpoint(protocol::hall::GatewayHost(gateway), gateway.port());
    }
    if (!anyUsable) {
        return Unusable("Account: the login reply names no usable gateway");
    }
    return {LoginReplyAction::OtherGateway, {}, {}};
}

}  // namespace kestrow::app
