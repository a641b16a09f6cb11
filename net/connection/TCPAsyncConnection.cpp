#include "net/connection/TCPAsyncConnection.h"

#include <asio/bind_allocator.hpp>
#include <asio/connect.hpp>
#include <asio/error.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/write.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <system_error>

#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "framework/collections/RingQueue.h"
#include "net/connection/AsioService.h"
#include "net/connection/HandlerMemory.h"
#include "net/router/NetMsgRouter.h"

namespace kestrow::net {

using asio::ip::tcp;

// Every socket and resolver call of a session runs on its strand, and the socket and resolver
// are made on it, so their completions (the inner writes of async_write included) run there
// too: a close, a receive and a write never touch the socket at the same time.
struct TCPAsyncConnection::Session {
    Session(asio::io_context& context, std::uint64_t attempt, std::uint64_t update,
            std::shared_ptr<NetMsgStreamPoolProvider> pool)
        : streams(std::move(pool)),
          strand(asio::make_strand(context)),
          socket(strand),
          resolver(strand),
          epoch(attempt),
          connectUpdate(update),
          recvBuffer(std::make_unique<std::uint8_t[]>(BUF_LEN)) {}
    ~Session() {
        writes.ForEach(
            [this](std::unique_ptr<NetStream>& stream) { streams->ReleaseStream(std::move(stream), false); });
    }

    const std::shared_ptr<NetMsgStreamPoolProvider> streams;  // where unsent writes go back
    asio::strand<asio::io_context::executor_type> strand;
    tcp::socket socket;
    tcp::resolver resolver;
    const std::uint64_t epoch;
    // The connection's update count when the connect began (main thread).
    const std::uint64_t connectUpdate;
    // The socket reached the peer (strand); `connected` once the main thread has taken that in.
    std::atomic<bool> reached{false};
    std::atomic<bool> connected{false};
    std::unique_ptr<std::uint8_t[]> recvBuffer;  // strand only
    bool backlogReported = false;                // strand only
    // No receive is armed because the receive queue is full; the main thread re-arms it once
    // the dispatch has drained the queue.
    std::atomic<bool> receivePaused{false};

    engine::Mutex lock;  // the flags and the write queue, shared with the main thread
    bool closed KESTROW_GUARDED_BY(lock) = false;
    // Front: the one being written. A ring, so a steady stream of writes allocates nothing.
    framework::RingQueue<std::unique_ptr<NetStream>> writes KESTROW_GUARDED_BY(lock);
    bool writing KESTROW_GUARDED_BY(lock) = false;
    // A write's start posted onto the strand from the main thread: the strand's operation and,
    // when the strand is idle, its invoker on the context.
    const std::shared_ptr<HandlerMemory> postMemory = std::make_shared<HandlerMemory>();

    // On the strand.
    void StartWriteLocked(const std::shared_ptr<TCPAsyncConnection>& owner,
                          const std::shared_ptr<Session>& self) KESTROW_REQUIRES(lock) {
        auto bytes = writes.front()->Bytes();
        asio::async_write(
            socket, asio::buffer(bytes.data(), bytes.size()),
            [owner, self, expected = bytes.size()](const std::error_code& ec, std::size_t sent) {
                owner->OnSendCompleted(self, !ec && sent == expected);
            });
    }
};

TCPAsyncConnection::TCPAsyncConnection(std::shared_ptr<AsioService> sockets, LinkUp linkUp)
    : m_sockets(std::move(sockets)), m_context(m_sockets->Context()), m_linkUp(linkUp) {}

TCPAsyncConnection::TCPAsyncConnection(asio::io_context& context, LinkUp linkUp)
    : m_context(context), m_linkUp(linkUp) {}

TCPAsyncConnection::~TCPAsyncConnection() {
    if (auto session = CurrentSession()) {
        CloseSocket(session);
    }
}

std::shared_ptr<TCPAsyncConnection::Session> TCPAsyncConnection::CurrentSession() const {
    engine::MutexLock lock(m_sessionLock);
    return m_session;
}

std::shared_ptr<TCPAsyncConnection> TCPAsyncConnection::Self() {
    return std::static_pointer_cast<TCPAsyncConnection>(shared_from_this());
}

bool TCPAsyncConnection::Connected() const {
    auto session = CurrentSession();
    return session && session->connected.load(std::memory_order_acquire);
}

std::optional<EConnectionError> TCPAsyncConnection::DoConnect(const std::string& ip, int port) {
    try {
        if (port < 0 || port > 65535) {
            throw std::invalid_argument("invalid port " + std::to_string(port));
        }
        auto self = Self();
        auto session = std::make_shared<Session>(m_context, Epoch(),
                                                 m_updates.load(std::memory_order_acquire), StreamPool());
        std::shared_ptr<Session> previous;
        {
            engine::MutexLock lock(m_sessionLock);
            previous = std::exchange(m_session, session);
        }
        if (previous) {
            CloseSocket(previous);
        }
        // A write of the replaced session that was still in flight never completes for this
        // connection; without several sends in flight, the next send would wait for it forever.
        SetCanSendMessage(true);
        asio::post(session->strand, [self, session, ip, port] {
            engine::MutexLock lock(session->lock);
            if (session->closed) {
                return;
            }
            // Any address family the system resolver offers; each address is tried in turn.
            session->resolver.async_resolve(
                ip, std::to_string(port),
                [self, session](const std::error_code& ec, const tcp::resolver::results_type& results) {
                    if (ec) {
                        self->OnConnectCompleted(session, false);
                        return;
                    }
                    engine::MutexLock inner(session->lock);
                    if (session->closed) {
                        return;
                    }
                    asio::async_connect(
                        session->socket, results,
                        [self, session](const std::error_code& connectError, const tcp::endpoint&) {
                            self->OnConnectCompleted(session, !connectError);
                        });
                });
        });
        return std::nullopt;
    } catch (const std::exception&) {
        ReportException(std::current_exception());
        return EConnectionError::ConnectionException;
    }
}

void TCPAsyncConnection::OnConnectCompleted(const std::shared_ptr<Session>& session, bool ok) {
    int localPort = 0;
    {
        engine::MutexLock lock(session->lock);
        if (session->closed) {
            return;
        }
        if (ok) {
            std::error_code ignored;
            session->socket.set_option(asio::socket_base::keep_alive(true), ignored);
            session->socket.set_option(tcp::no_delay(true), ignored);
            session->reached.store(true, std::memory_order_release);
            if (m_linkUp == LinkUp::OnSocketThread) {
                session->connected.store(true, std::memory_order_release);
            }
            if (const auto local = session->socket.local_endpoint(ignored); !ignored) {
                localPort = local.port();
            }
        }
    }
    if (!ok) {
        CloseIfCurrent(session->epoch, true, EConnectionError::ConnectionTimeout);
        return;
    }
    if (m_linkUp == LinkUp::OnSocketThread) {
        NotifyConnected();
        // After the connected notice: a link whose port shows has raised it.
        NoteLocalPort(session->epoch, localPort);
        StartReceive(session);
        return;
    }
    // The port shows that the connect has ended; the main thread takes the link up (OnUpdate).
    NoteLocalPort(session->epoch, localPort);
}

void TCPAsyncConnection::TakeUpReachedLink(const std::shared_ptr<Session>& session, std::uint64_t update) {
    // Never in the first update after the connect began: a connect begun just before that update
    // may or may not have ended by it, and the frame a client sees its link in must not hang on
    // the machine's speed. From the second on, an ended connect is always taken up in one frame.
    if (m_linkUp != LinkUp::OnUpdate || session->connected.load(std::memory_order_acquire) ||
        !session->reached.load(std::memory_order_acquire) || update < session->connectUpdate + 2) {
        return;
    }
    {
        engine::MutexLock lock(session->lock);
        if (session->closed) {
            return;
        }
        session->connected.store(true, std::memory_order_release);
    }
    NotifyConnected();
    asio::post(session->strand, [self = Self(), session] { self->StartReceive(session); });
}

void TCPAsyncConnection::StartReceive(const std::shared_ptr<Session>& session) {
    engine::MutexLock lock(session->lock);
    if (session->closed) {
        return;
    }
    session->socket.async_read_some(asio::buffer(session->recvBuffer.get(), BUF_LEN),
                                    [self = Self(), session](const std::error_code& ec, std::size_t count) {
                                        const bool peerClosed = ec == asio::error::eof;
                                        self->OnReceiveCompleted(session, ec && !peerClosed ? ec.value() : 0,
                                                                 peerClosed, count);
                                    });
}

void TCPAsyncConnection::OnReceiveCompleted(const std::shared_ptr<Session>& session, int error,
                                            bool peerClosed, std::size_t count) {
    {
        engine::MutexLock lock(session->lock);
        if (session->closed) {
            return;
        }
    }
    if (error != 0 || (peerClosed && count == 0)) {
        // A reset, a socket error, or the peer closing its side: nothing more will arrive.
        CloseIfCurrent(session->epoch, true, EConnectionError::ReceiveFailed);
        return;
    }
    if (count > 0) {
        try {
            if (!ReceiveMessages(session->epoch, session->recvBuffer.get(), count)) {
                return;
            }
        } catch (const std::exception& e) {
            HandleException(e);
            CloseIfCurrent(session->epoch, true, EConnectionError::ReceiveException);
            return;
        }
        NotifyReceived();
    }
    if (peerClosed) {
        CloseIfCurrent(session->epoch, true, EConnectionError::ReceiveFailed);
        return;
    }
    if (ReceiveBacklogged()) {
        // The peer sends faster than the main thread handles: stop reading, so the peer's
        // own sends slow down, until the dispatch has caught up (OnUpdate).
        session->receivePaused.store(true, std::memory_order_release);
        if (!session->backlogReported) {
            session->backlogReported = true;
            engine::LogWarning("Connection : " + std::to_string(ConnectionType()) + ", receive queue full (" +
                               std::to_string(Router()->MaxPendingReceived()) +
                               " messages); receiving paused until they are handled");
        }
        return;
    }
    StartReceive(session);
}

void TCPAsyncConnection::OnUpdate() {
    const std::uint64_t update = m_updates.fetch_add(1, std::memory_order_acq_rel) + 1;
    auto session = CurrentSession();
    if (!session) {
        return;
    }
    TakeUpReachedLink(session, update);
    if (!session->receivePaused.load(std::memory_order_acquire) || ReceiveBacklogged()) {
        return;
    }
    if (session->receivePaused.exchange(false, std::memory_order_acq_rel)) {
        asio::post(session->strand, [self = Self(), session] { self->StartReceive(session); });
    }
}

void TCPAsyncConnection::SendMessage(NetOutMessage message) {
    auto session = CurrentSession();
    if (!session || !session->connected.load(std::memory_order_acquire)) {
        ReleaseNetStream(std::move(message.stream), false);
        return;
    }
    bool start = false;
    {
        engine::MutexLock lock(session->lock);
        if (session->closed || !message.stream) {
            ReleaseNetStream(std::move(message.stream), false);
            return;
        }
        if (!HasConfigure(Config::MULTIPLE_SENDS)) {
            SetCanSendMessage(false);
        }
        session->writes.push_back(std::move(message.stream));
        if (!session->writing) {
            session->writing = true;
            start = true;
        }
    }
    if (start) {
        asio::post(session->strand, asio::bind_allocator(HandlerAllocator<void>(session->postMemory),
                                                         [self = Self(), session] {
                                                             engine::MutexLock lock(session->lock);
                                                             if (!session->closed) {
                                                                 session->StartWriteLocked(self, session);
                                                             }
                                                         }));
    }
}

void TCPAsyncConnection::OnSendCompleted(const std::shared_ptr<Session>& session, bool ok) {
    std::unique_ptr<NetStream> sent;
    {
        engine::MutexLock lock(session->lock);
        if (session->closed) {
            return;
        }
        if (ok) {
            sent = std::move(session->writes.front());
            session->writes.pop_front();
            if (!session->writes.empty()) {
                session->StartWriteLocked(Self(), session);
            } else {
                session->writing = false;
            }
        }
    }
    if (!ok) {
        CloseIfCurrent(session->epoch, true, EConnectionError::SendFailed);
        return;
    }
    ReleaseNetStream(std::move(sent), false);
    SetCanSendMessage(true);
    NotifySent();
    SendPendingMessage(true);
}

void TCPAsyncConnection::CloseSocket(const std::shared_ptr<Session>& session) {
    {
        engine::MutexLock lock(session->lock);
        if (session->closed) {
            return;
        }
        session->closed = true;
        session->connected.store(false, std::memory_order_release);
    }
    // Nothing starts on the socket from here on; the close itself waits its turn on the strand.
    asio::post(session->strand, [session] {
        std::error_code ignored;
        session->resolver.cancel();
        if (session->socket.is_open()) {
            session->socket.shutdown(tcp::socket::shutdown_both, ignored);
            session->socket.close(ignored);
        }
    });
}

void TCPAsyncConnection::DoClose() {
    ConnectionBase::DoClose();
    std::shared_ptr<Session> session;
    {
        engine::MutexLock lock(m_sessionLock);
        session = std::move(m_session);
    }
    if (session) {
        CloseSocket(session);
    }
    SetCanSendMessage(true);
}

}  // namespace kestrow::net
