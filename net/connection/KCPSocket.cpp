#include "net/connection/KCPSocket.h"

#include <asio/error.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "net/kcp/Kcp.h"

namespace kestrow::net {

namespace {

// The peer's port is closed (an ICMP error came back), whichever call reports it.
bool IsRefused(const std::error_code& error) {
    return error == asio::error::connection_refused || error == asio::error::connection_reset;
}

}  // namespace

KCPSocket::KCPSocket(std::string identifier, std::uint32_t conversation, asio::io_context& context,
                     Clock clock)
    : m_identifier(std::move(identifier)),
      m_conv(conversation),
      m_clock(clock ? std::move(clock) : Clock([engineClock = engine::CurrentClock()] {
          return engine::WrappingMilliseconds(*engineClock);
      })),
      m_sendBuffer(BUF_LEN),
      m_socket(context),
      m_socketBuffer(BUF_LEN),
      m_recvBuffer(BUF_LEN) {}

KCPSocket::~KCPSocket() {
    if (m_thread.joinable()) {
        // The thread holds the object, so the last owner is either the thread itself at its
        // very end, or someone after the thread has left its loop.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
}

void KCPSocket::Connect(const std::string& ip, int port, Notice onReceiveMessage, bool sendHandshake) {
    m_onReceiveMessage = std::move(onReceiveMessage);
    if (port < 1 || port > 65535) {
        throw std::invalid_argument("invalid port " + std::to_string(port));
    }
    const asio::ip::udp::endpoint peer(asio::ip::make_address(ip), static_cast<unsigned short>(port));
    {
        engine::MutexLock lock(m_socketLock);
        m_socket.open(peer.protocol());
        m_socket.connect(peer);
    }
    m_connected.store(true, std::memory_order_release);

    {
        engine::MutexLock lock(m_kcpLock);
        // The instance calls its output only from inside calls made under m_kcpLock.
        m_kcp = std::make_unique<kcp::Kcp>(
            m_conv, [this](std::span<const std::uint8_t> d) KESTROW_NO_THREAD_SAFETY_ANALYSIS { Output(d); });
        m_kcp->SetNoDelay(1, 20, 2, true);
        m_kcp->SetMtu(1400);
    }

    m_status.store(Status::Start, std::memory_order_release);
    m_threadRunning.store(true, std::memory_order_release);
    try {
        // It logs where the thread that connects it logs: for the same client.
        m_thread = std::thread([self = shared_from_this(), log = engine::LogListeners::OfThisThread()] {
            const engine::LogListeners::ThreadScope logScope(log);
            self->ThreadLoop();
        });
    } catch (...) {
        m_threadRunning.store(false, std::memory_order_release);
        throw;
    }

    StartReceive();

    if (!sendHandshake) {
        m_status.store(Status::Connected, std::memory_order_release);
        Raise(MessageType::Connected);
        return;
    }
    m_status.store(Status::Connecting, std::memory_order_release);
    engine::MutexLock lock(m_kcpLock);
    if (m_kcp) {
        m_kcp->Send({reinterpret_cast<const std::uint8_t*>(m_identifier.data()), m_identifier.size()});
    }
}

bool KCPSocket::Send(const std::uint8_t* bytes, std::size_t length) {
    if (!Connected() || m_status.load(std::memory_order_acquire) != Status::Connected) {
        return false;
    }
    engine::MutexLock lock(m_kcpLock);
    if (!m_kcp) {
        return false;
    }
    if (m_kcp->Send({bytes, length}) == kcp::SendResult::TooLarge) {
        throw std::length_error("KCP message of " + std::to_string(length) + " bytes is too large");
    }
    return true;
}

void KCPSocket::ThreadLoop() {
    for (;;) {
        bool closeNow = false;
        std::uint32_t dueInMs = 0;
        std::exception_ptr error;
        {
            engine::MutexLock lock(m_kcpLock);
            if (!m_kcp || !Connected() || m_status.load(std::memory_order_acquire) == Status::Disconnect) {
                break;
            }
            const std::uint32_t now = m_clock();
            m_kcp->Update(now);
            dueInMs = m_kcp->DueIn(now);
            closeNow = std::exchange(m_closeAfterOutput, false);
            error = std::exchange(m_outputError, nullptr);
        }
        if (closeNow) {
            Close(error);
            break;
        }
        // Asleep until the instance's next flush or an incoming datagram; a message the receiver
        // cannot take yet is offered again after a short step.
        const bool held = ReceiveFromKCP();
        const std::uint32_t sleepMs = held ? std::min<std::uint32_t>(dueInMs, kStepMs) : dueInMs;
        engine::MutexLock lock(m_wakeLock);
        m_wake.wait_for(lock, std::chrono::milliseconds(std::max<std::uint32_t>(sleepMs, 1)), [this] {
            return m_status.load(std::memory_order_acquire) == Status::Disconnect ||
                   m_datagramArrived.exchange(false, std::memory_order_acq_rel);
        });
    }
    Close();
    m_threadRunning.store(false, std::memory_order_release);
}

bool KCPSocket::ReceiveFromKCP() {
    for (;;) {
        if (m_backlogged && m_status.load(std::memory_order_acquire) == Status::Connected && m_backlogged()) {
            return true;
        }
        std::size_t length = 0;
        {
            engine::MutexLock lock(m_kcpLock);
            if (!m_kcp) {
                return false;
            }
            const auto size = m_kcp->PeekSize();
            if (!size) {
                return false;
            }
            if (*size >= m_recvBuffer.size()) {
                m_recvBuffer = std::vector<std::uint8_t>(GrownLength(*size, m_recvBuffer.size()));
                m_recvBufferLength.store(m_recvBuffer.size(), std::memory_order_release);
            }
            const auto received = m_kcp->Receive(m_recvBuffer);
            if (received.status != kcp::ReceiveStatus::Ok) {
                return false;
            }
            length = received.size;
        }
        const std::span<const std::uint8_t> message(m_recvBuffer.data(), length);
        if (m_status.load(std::memory_order_acquire) == Status::Connecting) {
            // The peer answers the handshake with our identifier; nothing is delivered before.
            if (std::string_view(reinterpret_cast<const char*>(message.data()), message.size()) ==
                m_identifier) {
                Status expected = Status::Connecting;
                if (m_status.compare_exchange_strong(expected, Status::Connected)) {
                    Raise(MessageType::Connected);
                }
            }
            continue;
        }
        Raise(MessageType::Data, message);
    }
}

void KCPSocket::StartReceive() {
    std::exception_ptr error;
    {
        engine::MutexLock lock(m_socketLock);
        if (!Connected() || !m_socket.is_open()) {
            return;
        }
        try {
            m_socket.async_receive(asio::buffer(m_socketBuffer),
                                   [self = shared_from_this()](const std::error_code& ec, std::size_t count) {
                                       self->OnReceived(ec, count);
                                   });
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error) {
        Close(error);
    }
}

void KCPSocket::OnReceived(const std::error_code& error, std::size_t count) {
    if (!Connected()) {
        return;
    }
    if (error == asio::error::operation_aborted) {
        return;
    }
    if (error) {
        // An ICMP error (the peer's port is closed) or any other failure of the socket.
        Close(std::make_exception_ptr(std::system_error(error, "KCP datagram receive")));
        return;
    }
    if (count > 0) {
        {
            engine::MutexLock lock(m_kcpLock);
            if (m_kcp) {
                // A datagram that is not ours, short or malformed is dropped by the instance.
                m_kcp->Input({m_socketBuffer.data(), count});
                m_kcp->FlushOpenedWindow();
            }
        }
        // Set under the wake lock, so a thread about to sleep sees it or is woken.
        {
            engine::MutexLock lock(m_wakeLock);
            m_datagramArrived.store(true, std::memory_order_release);
        }
        m_wake.notify_all();
    }
    StartReceive();
}

void KCPSocket::Output(std::span<const std::uint8_t> datagram) {
    // Runs inside a KCP call, under m_kcpLock: a close is only asked for here and done by the
    // thread once the lock is released.
    if (datagram.size() >= m_sendBuffer.size()) {
        m_sendBuffer = std::vector<std::uint8_t>(GrownLength(datagram.size(), m_sendBuffer.size()));
        m_sendBufferLength.store(m_sendBuffer.size(), std::memory_order_release);
    }
    std::memcpy(m_sendBuffer.data(), datagram.data(), datagram.size());
    std::error_code error;
    {
        engine::MutexLock lock(m_socketLock);
        if (m_socket.is_open()) {
            m_socket.send(asio::buffer(m_sendBuffer.data(), datagram.size()), 0, error);
        }
    }
    // The pending ICMP error is reported by whichever socket call comes first; here it closes
    // the socket just as on the receive side. Other send errors (a full buffer, a passing
    // route failure) are swallowed: KCP resends.
    if (error && IsRefused(error) && !m_outputError) {
        m_outputError = std::make_exception_ptr(std::system_error(error, "KCP datagram send"));
        m_closeAfterOutput = true;
    }
}

void KCPSocket::Close() {
    CloseOnce();
}

bool KCPSocket::CloseOnce() {
    bool closedHere = false;
    {
        engine::MutexLock lock(m_socketLock);
        closedHere = m_connected.exchange(false, std::memory_order_acq_rel);
        if (m_socket.is_open()) {
            std::error_code ignored;
            m_socket.shutdown(asio::socket_base::shutdown_both, ignored);
            m_socket.close(ignored);
        }
    }
    {
        engine::MutexLock lock(m_wakeLock);
        m_status.store(Status::Disconnect, std::memory_order_release);
    }
    m_wake.notify_all();
    std::unique_ptr<kcp::Kcp> instance;
    {
        engine::MutexLock lock(m_kcpLock);
        instance = std::move(m_kcp);
    }
    Raise(MessageType::Disconnected);
    return closedHere;
}

void KCPSocket::Close(std::exception_ptr exception) {
    // The receive side and the "KCP" thread may both meet the peer's closed port, one ICMP
    // error each: only the close that ended the conversation reports its error.
    if (CloseOnce()) {
        Raise(MessageType::Exception, {}, std::move(exception));
    }
}

void KCPSocket::Raise(MessageType type, std::span<const std::uint8_t> data, std::exception_ptr exception) {
    if (m_onReceiveMessage) {
        m_onReceiveMessage(type, data, std::move(exception));
    }
}

}  // namespace kestrow::net
