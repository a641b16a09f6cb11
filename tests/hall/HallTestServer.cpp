/*
 * Scripts how a loopback server answers account logins and account bindings, and reads back the
 * requests it got. The accept, redirect, refuse and ignore methods each register a handler for one
 * request id, and the handler builds the answers when a request arrives. The constructor registers
 * the accepting handlers, so a new server needs no setup for either request. The readers and the
 * wait keep no log of their own: they parse the peer's received messages anew on each call.
 */
#include "tests/hall/HallTestServer.h"

#include <algorithm>

#include "MsgTypeEnumProto.pb.h"

namespace kestrow::testing {

namespace {
using protocol::ids::AccountLoginReply;
using protocol::ids::AccountLoginRequest;
using protocol::ids::CSP_AccountBinding;
using protocol::ids::SCP_AccountBinding;

template <class T>
std::vector<T> RequestsOf(const LoopbackPeer& peer, int msgType) {
    std::vector<T> out;
    for (const auto& received : peer.ReceivedMessages()) {
        if (received.msgType == msgType) {
            out.push_back(Parse<T>(received));
        }
    }
    return out;
}

std::vector<HallTestServer::Answer> LoginReply(const message::AccountLoginReply& reply) {
    return {HallTestServer::Answer::Of(AccountLoginReply, reply)};
}
}  // namespace

HallTestServer::HallTestServer() {
    AcceptLogins();
    AcceptBindings();
}

message::AccountLoginReply HallTestServer::SuccessReply(const message::AccountLoginRequest& request,
                                                        const LoginSuccess& success) {
    // The social id wins when present, so logins with different uuids but one social id get the
    // same player.
    const std::string& identity = request.socialuuid().empty() ? request.uuid() : request.socialuuid();
    std::int64_t player = 0;
    {
        // The lock spans both search and append, so two logins at once cannot add one identity
        // twice or share a number.
        std::lock_guard guard(m_lock);
        auto it = std::find(m_players.begin(), m_players.end(), identity);
        if (it == m_players.end()) {
            m_players.push_back(identity);
            // The append may move the vector's storage, so the iterator is taken again.
            it = m_players.end() - 1;
        }
        // Numbers follow first-login order: the first identity gets 1001, the second 1002, and a
        // repeat login gets its earlier number.
        player = 1001 + (it - m_players.begin());
    }
    message::AccountLoginReply reply;
    reply.set_retcode(success.retCode);
    reply.set_sessionid(success.sessionId);
    reply.set_playeruid(player);
    reply.set_accounttype(request.accounttype());
    // Unset gateways mean this server itself; a list that is set but empty gives a reply with no
    // gateway.
    for (const Endpoint& gateway : success.gateways.value_or(std::vector{Self()})) {
        auto* entry = reply.add_gatewayserver();
        entry->set_ip(gateway.ip);
        entry->set_port(gateway.port);
        entry->set_name("loopback");
    }
    return reply;
}

void HallTestServer::AcceptLogins(LoginSuccess success) {
    Handle(AccountLoginRequest, [this, success](const Received& received) {
        return LoginReply(SuccessReply(Parse<message::AccountLoginRequest>(received), success));
    });
}

void HallTestServer::RedirectLogins(Endpoint to) {
    message::AccountLoginReply reply;
    reply.mutable_loginserver()->set_ip(to.ip);
    reply.mutable_loginserver()->set_port(to.port);
    Handle(AccountLoginRequest, [reply](const Received&) { return LoginReply(reply); });
}

void HallTestServer::RefuseLogins(int retCode) {
    message::AccountLoginReply reply;
    reply.set_retcode(retCode);
    Handle(AccountLoginRequest, [reply](const Received&) { return LoginReply(reply); });
}

void HallTestServer::IgnoreLogins() {
    // An empty answer list leaves the request without a reply from this handler.
    Handle(AccountLoginRequest, [](const Received&) { return std::vector<Answer>{}; });
}

void HallTestServer::AcceptBindings() {
    Handle(CSP_AccountBinding, [](const Received& received) {
        const auto request = Parse<message::CSP_AccountBinding>(received);
        message::SCP_AccountBinding reply;
        reply.set_socialuuid(request.socialuuid());
        reply.set_accounttype(request.accounttype());
        return std::vector{Answer::Of(SCP_AccountBinding, reply)};
    });
}

void HallTestServer::RefuseBindings(int resultCode) {
    Handle(CSP_AccountBinding,
           [resultCode](const Received&) { return std::vector{Answer::Refusal(resultCode)}; });
}

std::vector<message::AccountLoginRequest> HallTestServer::LoginRequests() const {
    return RequestsOf<message::AccountLoginRequest>(m_peer, AccountLoginRequest);
}

std::vector<message::CSP_AccountBinding> HallTestServer::BindingRequests() const {
    return RequestsOf<message::CSP_AccountBinding>(m_peer, CSP_AccountBinding);
}

bool HallTestServer::WaitForLogins(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (LoginRequests().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Any message ends this wait, so the loop counts logins again. One that lands between the
        // count and this call is not noticed here, and the 20 ms limit keeps that from using up
        // the whole timeout.
        m_peer.WaitForReceived(m_peer.ReceivedMessages().size() + 1, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace kestrow::testing
