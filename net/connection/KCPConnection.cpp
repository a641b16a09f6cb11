/*
 * Runs the battle traffic over one KCPSocket at a time. DoConnect swaps in a new socket whose
 * notices come back through OnReceiveMessage, tagged with the epoch of that connect; outgoing
 * messages, direct or queued, go through Deliver under m_pumpLock. m_socketLock covers only the
 * pointer to the socket: methods copy or move it out and call the socket with that lock released,
 * since connecting and closing raise notices that re-enter this class.
 */
#include "net/connection/KCPConnection.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <asio/error.hpp>

#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "net/connection/AsioService.h"
#include "net/router/NetMsgRouter.h"

namespace kestrow::net {

namespace {

// The text of a datagram the peer's host refused (an ICMP error: nothing listens on its port);
// none for any other failure.
std::optional<std::string> RefusalOf(const std::exception_ptr& exception) {
    // Rethrowing is how the stored type is inspected; the pointer must not be null, which the
    // caller checks first. A system_error with connection_reset yields its text, one with another
    // code falls through to nullopt.
    try {
        std::rethrow_exception(exception);
    } catch (const std::system_error& error) {
        if (error.code() == asio::error::connection_refused ||
            error.code() == asio::error::connection_reset) {
            return std::string(error.what());
        }
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

// The argument is already moved from when m_context is set, so the context comes from the member;
// m_sockets must stay declared before m_context.
KCPConnection::KCPConnection(std::shared_ptr<AsioService> sockets)
    : m_sockets(std::move(sockets)), m_context(m_sockets->Context()) {}

KCPConnection::KCPConnection(asio::io_context& context) : m_context(context) {}

KCPConnection::~KCPConnection() {
    // The weak pointers in the socket's callbacks no longer lock at this point, so the notices of
    // this close go nowhere.
    if (auto socket = Socket()) {
        socket->Close();
    }
}

std::shared_ptr<KCPSocket> KCPConnection::Socket() const {
    engine::MutexLock lock(m_socketLock);
    return m_connection;
}

bool KCPConnection::Connected() const {
    auto socket = Socket();
    return socket && socket->Connected();
}

std::optional<EConnectionError> KCPConnection::DoConnect(const std::string& ip, int port) {
    // Only the old socket object goes: the receive stream the base has just taken stays.
    std::shared_ptr<KCPSocket> previous;
    {
        engine::MutexLock lock(m_socketLock);
        previous = std::exchange(m_connection, nullptr);
    }
    if (previous) {
        previous->Close();
    }
    try {
        auto socket = std::make_shared<KCPSocket>(kIdentifier, CONNECTION_ID, m_context);
        {
            // Stored before Connect: without the handshake the Connected notice comes during that
            // call, and Data notices are dropped while Connected() finds no socket.
            engine::MutexLock lock(m_socketLock);
            m_connection = socket;
        }
        // The socket keeps the callbacks made from this; a shared pointer in them would form a
        // cycle that keeps both objects alive.
        std::weak_ptr<ConnectionBase> weak = shared_from_this();
        socket->SetBacklogCheck([weak] {
            const auto self = std::static_pointer_cast<KCPConnection>(weak.lock());
            return self && self->ReceiveBacklogged();
        });
        socket->Connect(
            ip, port,
            [weak, epoch = Epoch()](KCPSocket::MessageType type, std::span<const std::uint8_t> data,
                                    std::exception_ptr exception) {
                if (auto self = std::static_pointer_cast<KCPConnection>(weak.lock())) {
                    self->OnReceiveMessage(epoch, type, data, exception);
                }
            },
            HasConfigure(Config::KCP_HANDSHAKE));
        return std::nullopt;
    } catch (const std::exception&) {
        ReportException(std::current_exception());
        return EConnectionError::ConnectionTimeout;
    }
}

void KCPConnection::DoClose() {
    try {
        // A failure in the base is reported and not passed on, so the socket below is still
        // closed.
        ConnectionBase::DoClose();
    } catch (const std::exception&) {
        ReportException(std::current_exception());
    }
    std::shared_ptr<KCPSocket> socket;
    {
        engine::MutexLock lock(m_socketLock);
        socket = std::move(m_connection);
    }
    if (socket) {
        socket->Close();
    }
}

void KCPConnection::SendMessage(NetOutMessage message) {
    std::exception_ptr error;
    {
        engine::MutexLock lock(m_pumpLock);
        error = Deliver(std::move(message));
    }
    // Reported with m_pumpLock released, so an exception handler that sends again does not meet a
    // lock its own thread holds.
    ReportException(error);
    if (!error) {
        NotifySent();
    }
}

void KCPConnection::SendPendingMessage(bool /*onLastSent*/) {
    // Only a message the socket took counts as sent; a refused or dropped one is reported.
    PumpQueue(
        m_pumpLock, [this](NetOutMessage message) { return Deliver(std::move(message)); }, false);
}

std::exception_ptr KCPConnection::Deliver(NetOutMessage message) {
    std::exception_ptr error;
    try {
        auto socket = Socket();
        bool taken = false;
        if (socket && message.stream) {
            const auto bytes = message.stream->Bytes();
            taken = socket->Send(bytes.data(), bytes.size());
        }
        // Not taken means no socket, no stream, or Send returning false, as it does until the
        // handshake is answered. An oversized message throws instead and is caught below.
        if (!taken) {
            error = std::make_exception_ptr(
                std::runtime_error("KCP message dropped: the battle socket is not connected"));
        }
    } catch (...) {
        error = std::current_exception();
    }
    // Reached after success, drop and throw alike, so the stream is given back on each path.
    ReleaseNetStream(std::move(message.stream), false);
    return error;
}

void KCPConnection::OnReceiveMessage(std::uint64_t epoch, KCPSocket::MessageType type,
                                     std::span<const std::uint8_t> data,
                                     const std::exception_ptr& exception) {
    if (Epoch() != epoch) {
        return;  // a socket of an earlier connect, or one already closed
    }
    switch (type) {
        case KCPSocket::MessageType::Data:
            if (!Connected()) {
                return;
            }
            try {
                if (ReceiveMessages(epoch, data.data(), data.size())) {
                    NotifyReceived();
                }
            } catch (const std::exception& e) {
                // Data comes on the KCP thread, whose loop catches nothing; an exception escaping
                // from here would end the process.
                HandleException(e);
                CloseIfCurrent(epoch, true, EConnectionError::ReceiveException);
            }
            return;
        case KCPSocket::MessageType::Exception:
            if (!exception) {
                CloseIfCurrent(epoch, true, EConnectionError::ReceiveFailed);
                return;
            }
            // A refused datagram is the peer gone, which the reconnect window handles: one line,
            // not an exception report (each attempt of the window meets it again).
            if (const auto refusal = RefusalOf(exception)) {
                if (CloseIfCurrent(epoch, true, EConnectionError::ConnectionException)) {
                    engine::LogWarning("KCP connection: " + *refusal);
                }
                return;
            }
            // Reported by the close that takes the connection down, never by one it overtook.
            if (CloseIfCurrent(epoch, true, EConnectionError::ConnectionException)) {
                ReportException(exception);
            }
            return;
        case KCPSocket::MessageType::Connected:
            NotifyConnected();
            return;
        // Any close of the socket raises this, requested ones included; after a failure an
        // Exception notice follows and does the work.
        case KCPSocket::MessageType::Disconnected:
            return;
    }
}

}  // namespace kestrow::net
