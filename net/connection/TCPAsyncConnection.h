#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/ThreadSafety.h"
#include "net/connection/ConnectionBase.h"

namespace asio {
class io_context;
}

namespace kestrow::net {

class AsioService;

// TCP transport of the account and gateway connections (and the battle's last resort).
//
// Every connect makes a new session that owns the socket, the receive buffer and the queue of
// outgoing streams; completions hold the session, so a buffer a close drops is still alive
// while the write that uses it completes. One receive and one write are outstanding at a time;
// writes go out whole and in queue order. Each session's socket work runs on its own strand.
// A connect that reaches its peer comes up on the socket thread that ended it, or, with
// `LinkUp::OnUpdate` (the hall's links), on the main thread at the connection's update (connected,
// its notice raised, receiving started), so a frame sees the link come up at a point that does not
// depend on how fast the socket threads ran.
// When the receive queue is full, receiving pauses until the main thread catches up. A peer that closes its
// side, a reset, a send error and a frame that cannot be decoded each close the connection as lost, once.
class TCPAsyncConnection : public ConnectionBase {
public:
    static constexpr std::size_t BUF_LEN = 65536;

    enum class LinkUp { OnSocketThread, OnUpdate };

    // On the network service's socket threads (held while the connection lives).
    explicit TCPAsyncConnection(std::shared_ptr<AsioService> sockets, LinkUp linkUp = LinkUp::OnSocketThread);
    // On a context of the caller's, which must outlive the connection.
    explicit TCPAsyncConnection(asio::io_context& context, LinkUp linkUp = LinkUp::OnSocketThread);
    ~TCPAsyncConnection() override;

    bool Connected() const override;
    std::optional<EConnectionError> DoConnect(const std::string& ip, int port) override;
    void DoClose() override;
    void SendMessage(NetOutMessage message) override;
    // Takes up a link whose connect has ended, and re-arms a receive that a full receive queue
    // paused once the dispatch has drained it.
    void OnUpdate() override;

private:
    struct Session;

    std::shared_ptr<Session> CurrentSession() const;
    std::shared_ptr<TCPAsyncConnection> Self();
    void OnConnectCompleted(const std::shared_ptr<Session>& session, bool ok);
    void TakeUpReachedLink(const std::shared_ptr<Session>& session, std::uint64_t update);
    void StartReceive(const std::shared_ptr<Session>& session);
    void OnReceiveCompleted(const std::shared_ptr<Session>& session, int error, bool peerClosed,
                            std::size_t count);
    void OnSendCompleted(const std::shared_ptr<Session>& session, bool ok);
    static void CloseSocket(const std::shared_ptr<Session>& session);

    std::shared_ptr<AsioService> m_sockets;
    asio::io_context& m_context;
    const LinkUp m_linkUp;
    std::atomic<std::uint64_t> m_updates{0};
    mutable engine::Mutex m_sessionLock;
    std::shared_ptr<Session> m_session KESTROW_GUARDED_BY(m_sessionLock);
};

// The hall's account and gateway links: a frame sees each come up at its update.
class HallTCPConnection : public TCPAsyncConnection {
public:
    explicit HallTCPConnection(std::shared_ptr<AsioService> sockets)
        : TCPAsyncConnection(std::move(sockets), LinkUp::OnUpdate) {}
};

}  // namespace kestrow::net
