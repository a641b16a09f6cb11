#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "engine/ThreadSafety.h"
#include "net/connection/ConnectionBase.h"
#include "net/connection/KCPSocket.h"

namespace asio {
class io_context;
}

namespace kestrow::net {

class AsioService;

// The battle connection over KCP: each KCP message carries exactly one frame, so the base's
// receive accumulator and router decode it exactly like TCP traffic.
//
// Every connect builds a new socket object (UDP socket, KCP instance, "KCP" thread). Its
// notices carry the number of the connect that made them, so a socket that has been replaced
// or closed can no longer close or feed the connection. Sends are synchronous: a message is
// in the KCP instance when SendMessage returns.
class KCPConnection : public ConnectionBase {
public:
    static constexpr std::uint32_t CONNECTION_ID = 10;  // the server uses the same conversation id
    static constexpr const char* kIdentifier = "Battle";

    // On the network service's socket threads (held while the connection lives).
    explicit KCPConnection(std::shared_ptr<AsioService> sockets);
    // On a context of the caller's, which must outlive the connection.
    explicit KCPConnection(asio::io_context& context);
    ~KCPConnection() override;

    bool Connected() const override;
    std::optional<EConnectionError> DoConnect(const std::string& ip, int port) override;
    void DoClose() override;
    void SendMessage(NetOutMessage message) override;
    // Passes every queued message on, one after another, on the calling thread.
    void SendPendingMessage(bool onLastSent) override;

    // The current socket object, none when closed.
    std::shared_ptr<KCPSocket> Socket() const;

private:
    void OnReceiveMessage(std::uint64_t epoch, KCPSocket::MessageType type,
                          std::span<const std::uint8_t> data, const std::exception_ptr& exception);

    // Hands one message to the socket and gives its stream back; under m_pumpLock. What the
    // socket threw, or the drop of a message the socket could not take, for the exception
    // handler once the lock is released.
    std::exception_ptr Deliver(NetOutMessage message);

    std::shared_ptr<AsioService> m_sockets;
    asio::io_context& m_context;
    mutable engine::Mutex m_socketLock;
    std::shared_ptr<KCPSocket> m_connection KESTROW_GUARDED_BY(m_socketLock);

    engine::Mutex m_pumpLock;  // orders messages into the socket
};

}  // namespace kestrow::net
