#pragma once

#include <asio/ip/udp.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/ThreadSafety.h"

namespace asio {
class io_context;
}

namespace kestrow::net {

namespace kcp {
class Kcp;
}

// One KCP conversation over a connected UDP socket, driven by its own "KCP" thread.
//
// Three threads meet here: the caller's (connect, send, close), a socket completion thread
// (datagram input) and the "KCP" thread (update, output, delivery). Every call into the KCP
// instance happens under one lock; every socket call under another, always taken after it.
// The thread and every pending receive hold the object, so a close on another thread never
// frees what they are using; the thread exits at its next step after a close.
class KCPSocket : public std::enable_shared_from_this<KCPSocket> {
public:
    enum class Status : int { Disconnect = 0, Start = 1, Connecting = 2, Connected = 3 };
    enum class MessageType : int { Connected = 0, Disconnected = 1, Exception = 2, Data = 3 };

    // (type, the bytes of a Data notice, the exception of an Exception notice or none).
    // Data is raised on the "KCP" thread with no lock held; the bytes are valid for the call.
    using Notice = std::function<void(MessageType, std::span<const std::uint8_t>, std::exception_ptr)>;
    // Milliseconds of a monotonic clock (wrapping at 32 bits). Read on the "KCP" thread.
    using Clock = std::function<std::uint32_t()>;

    static constexpr std::size_t BUF_LEN = 32768;
    static constexpr std::size_t EXPAND_LEN = 4096;
    static constexpr std::uint32_t kDefaultConversation = 10;
    static constexpr int kStepMs = 5;

    // Without a clock, KCP time is the engine's clock (engine::CurrentClock) at construction.
    KCPSocket(std::string identifier, std::uint32_t conversation, asio::io_context& context,
              Clock clock = {});
    ~KCPSocket();
    KCPSocket(const KCPSocket&) = delete;
    KCPSocket& operator=(const KCPSocket&) = delete;

    // Throws on a bad address or when the socket or the thread cannot be made. Without the
    // handshake the Connected notice is raised before this returns.
    void Connect(const std::string& ip, int port, Notice onReceiveMessage, bool sendHandshake);

    // Queues one message: false when it was dropped because the socket is not connected.
    // Throws std::length_error for a message too large for one KCP message.
    bool Send(const std::uint8_t* bytes, std::size_t length);

    // While `backlogged` answers true, complete messages stay inside the KCP instance: its
    // receive window shrinks and the peer slows down instead of the main thread's queue growing.
    // Called on the "KCP" thread; set before Connect.
    void SetBacklogCheck(std::function<bool()> backlogged) { m_backlogged = std::move(backlogged); }

    void Close();
    // Close(), then the Exception notice with `exception` (none for a plain failure) if this
    // call is the one that closed the socket.
    void Close(std::exception_ptr exception);

    bool Connected() const { return m_connected.load(std::memory_order_acquire); }
    Status status() const {
        return Connected() ? m_status.load(std::memory_order_acquire) : Status::Disconnect;
    }
    const std::string& Identifier() const { return m_identifier; }
    std::uint32_t Conversation() const { return m_conv; }

    // Current lengths of the delivery and output buffers.
    std::size_t ReceiveBufferLength() const { return m_recvBufferLength.load(std::memory_order_acquire); }
    std::size_t SendBufferLength() const { return m_sendBufferLength.load(std::memory_order_acquire); }
    // False once the "KCP" thread has left its loop.
    bool ThreadRunning() const { return m_threadRunning.load(std::memory_order_acquire); }

    // A buffer grown to hold `needed` bytes: message length + old length + EXPAND_LEN.
    static std::size_t GrownLength(std::size_t needed, std::size_t current) {
        return needed >= current ? needed + current + EXPAND_LEN : current;
    }

private:
    // Closes the socket; true if it was open until this call. Raises Disconnected either way.
    bool CloseOnce();
    void ThreadLoop();
    // Delivers the complete messages; true when one is left because the receiver is backlogged.
    bool ReceiveFromKCP();
    void StartReceive();
    void OnReceived(const std::error_code& error, std::size_t count);
    void Output(std::span<const std::uint8_t> datagram) KESTROW_REQUIRES(m_kcpLock);
    void Raise(MessageType type, std::span<const std::uint8_t> data = {},
               std::exception_ptr exception = nullptr);

    const std::string m_identifier;
    const std::uint32_t m_conv;
    Clock m_clock;
    Notice m_onReceiveMessage;
    std::function<bool()> m_backlogged;

    engine::Mutex m_kcpLock;  // the KCP instance, the output buffer and the close request
    std::unique_ptr<kcp::Kcp> m_kcp KESTROW_GUARDED_BY(m_kcpLock);
    std::vector<std::uint8_t> m_sendBuffer KESTROW_GUARDED_BY(m_kcpLock);
    bool m_closeAfterOutput KESTROW_GUARDED_BY(m_kcpLock) = false;
    std::exception_ptr m_outputError KESTROW_GUARDED_BY(m_kcpLock);

    engine::Mutex m_socketLock KESTROW_ACQUIRED_AFTER(m_kcpLock);  // every call on the UDP socket
    asio::ip::udp::socket m_socket KESTROW_GUARDED_BY(m_socketLock);
    std::vector<std::uint8_t> m_socketBuffer;  // only the pending receive writes it

    std::vector<std::uint8_t> m_recvBuffer;  // the "KCP" thread's alone
    std::atomic<std::size_t> m_recvBufferLength{BUF_LEN};
    std::atomic<std::size_t> m_sendBufferLength{BUF_LEN};

    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_datagramArrived{false};  // wakes the "KCP" thread to deliver at once
    std::atomic<Status> m_status{Status::Disconnect};

    engine::Mutex m_wakeLock;
    engine::ConditionVariable m_wake;
    std::atomic<bool> m_threadRunning{false};
    std::thread m_thread;
};

}  // namespace kestrow::net
