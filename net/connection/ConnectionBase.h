#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ThreadSafety.h"
#include "net/codec/Config.h"
#include "net/codec/NetworkMessage.h"
#include "net/connection/EConnectionError.h"
#include "net/registry/MessageObject.h"
#include "net/stream/NetStream.h"

namespace kestrow::net {

class NetMsgRouter;
class NetMsgStreamPoolProvider;

// The status callbacks of a connection. They run on whichever thread raised them (transport
// threads for most); receivers move what they need to the main thread.
struct ConnectionHandlers {
    std::function<void(std::uint32_t)> onConnected;
    std::function<void(std::uint32_t, EConnectionError)> onConnectionLost;
    std::function<void(std::uint32_t)> onConnectionClosed;
    std::function<void(std::uint32_t)> onReceived;
    std::function<void(std::uint32_t)> onSent;
    std::function<void(std::uint32_t)> onStartConnect;
    std::function<void(const std::exception&)> onException;
};

// The transport-independent half of a connection: address, close and loss semantics, the
// receive accumulator, the send pump and the status notices. Transports derive from it.
//
// Threads: Connect, requested closes, changes of kind and the per-frame update run on the main
// thread; receipts, send completions and closes after failures on transport threads. Always
// owned by a shared_ptr (transports hand it to their completions).
class ConnectionBase : public std::enable_shared_from_this<ConnectionBase> {
public:
    ConnectionBase();
    virtual ~ConnectionBase();
    ConnectionBase(const ConnectionBase&) = delete;
    ConnectionBase& operator=(const ConnectionBase&) = delete;

    // --- transport operations ---
    virtual bool Connected() const { return true; }
    // Starts an attempt, under the connection's state lock. Nothing when it is under way;
    // otherwise the loss to close the connection with once the lock is released, or
    // EConnectionError::None to leave the connection closed without a notice. What the
    // transport raises on this thread meanwhile (connected, ReportException, a close) is held
    // and raised once the lock is released.
    virtual std::optional<EConnectionError> DoConnect(const std::string& ip, int port);
    virtual ConnectionBase& SetAttribute(std::string_view name, int value);
    virtual ConnectionBase& SetAttribute(std::string_view name, float value);
    virtual void HandleException(const std::exception& exception);
    // HandleException for a captured exception (one that is not a std::exception is dropped).
    void ReportException(std::exception_ptr exception);
    // Releases the transport's resources; transports call the base first. Runs under the state
    // lock, like DoConnect: neither may connect this connection again, and a close or an
    // exception they report waits for the lock to be released.
    virtual void DoClose();
    virtual void OnUpdate() {}
    // True for a transport whose own keep-alive lets the battle watch wait longer for traffic
    // (the reliable-UDP connection).
    virtual bool UsesLongReceiveTimeout() const { return false; }
    // Hands one encoded message to the wire; the transport owns its stream from here on and
    // gives it back to the pool once the bytes are out (or the message is dropped).
    virtual void SendMessage(NetOutMessage message) = 0;
    // The send pump: moves at most one message from the router's queue to the transport.
    virtual void SendPendingMessage(bool onLastSent);

    // --- public operations ---
    // Main thread. Queues the message on the router (which numbers it) and runs the send pump:
    // the request id it went out under, or -1 when the connection is not connected or the
    // router queued nothing. An encode exception propagates.
    int SendMsg(int id, const MessageObject& msg, bool isRaw);
    void Connect(std::uint32_t kind, const std::string& ip, int port);
    void ReConnect();
    // Decides under the state lock, then raises the lost and closed notices after releasing it,
    // so a status handler may close or reconnect. Returns once the close notices that other
    // threads were raising for this connection are done, so their handlers' owners may go.
    void Close(bool lost, EConnectionError error);
    void ChangeType(std::uint32_t destType, std::uint32_t configure);
    // Router dispatch, then the transport's per-frame work.
    void Update();

    bool HasConfigure(std::uint32_t flag) const { return NetworkConfig::HasFlag(Configure(), flag); }
    std::uint32_t ConnectionType() const { return m_connectionType.load(std::memory_order_acquire); }
    // The kind a new connection serves until its first connect (set by its manager).
    void SetConnectionType(std::uint32_t kind);
    std::uint32_t Configure() const { return m_configure.load(std::memory_order_acquire); }
    void SetConfigure(std::uint32_t configure);
    std::string IP() const;
    int Port() const;
    std::string LastIP() const;
    int LastPort() const;
    bool Closed() const { return m_closed.load(std::memory_order_acquire); }
    // The socket this connection speaks on now: its local port (0 until a connect of a transport
    // that tells it has completed), the messages that came on it and those queued to go out on it
    // since that connect began.
    struct LinkCount {
        int localPort = 0;
        std::int64_t received = 0;
        std::int64_t sent = 0;
    };
    LinkCount Link() const;

    const std::shared_ptr<NetMsgRouter>& Router() const { return m_router; }
    // Takes the router over (with its queues, handlers and request id) and gives it this
    // connection's kind and configuration word. Call before the first connect.
    void SetRouter(std::shared_ptr<NetMsgRouter> router);

    void SetHandlers(ConnectionHandlers handlers);
    std::shared_ptr<const ConnectionHandlers> Handlers() const { return m_handlers.load(); }

    // The stream pool its streams come from and go back to, shared with its router: a plain
    // one of its own until the connection manager hands over the network service's. A stream
    // taken before a change goes back to the new one.
    void SetStreamPool(std::shared_ptr<NetMsgStreamPoolProvider> streams);
    std::shared_ptr<NetMsgStreamPoolProvider> StreamPool() const { return m_streams.load(); }
    // A stream from the input or output pool with this connection's byte order.
    std::unique_ptr<NetStream> GetNetStreamFromPool(bool isInput) const;
    void ReleaseNetStream(std::unique_ptr<NetStream> stream, bool isInput) const;

protected:
    // --- for transports ---
    void NotifyConnected();
    void NotifyStartConnect();
    void NotifySent();
    void NotifyReceived();
    void NotifyConnectionClosed();
    void NotifyConnectionLost(EConnectionError error);

    // Appends received bytes and decodes every complete frame into the router's queue. False
    // when the connection is closed, or was closed as lost because the bytes could not be
    // framed; the transport then stops receiving. `epoch` is the attempt the bytes came in on:
    // bytes of an earlier attempt never reach the stream of a later one.
    bool ReceiveMessages(std::uint64_t epoch, const std::uint8_t* buffer, std::size_t count);
    bool ReceiveMessages(const std::uint8_t* buffer, std::size_t count) {
        return ReceiveMessages(Epoch(), buffer, count);
    }

    // A number that changes with every connect and every close: a completion that carries the
    // number of its attempt closes the connection only if nothing has happened since.
    std::uint64_t Epoch() const { return m_epoch.load(std::memory_order_acquire); }
    // Close(lost, error) if the epoch is still `epoch`; false otherwise.
    bool CloseIfCurrent(std::uint64_t epoch, bool lost, EConnectionError error);
    // The local port of the socket of attempt `epoch`, once it is connected (Link).
    void NoteLocalPort(std::uint64_t epoch, int port);

    // The router holds as many received messages as it may (its MaxPendingReceived):
    // a transport stops receiving until the dispatch has drained them.
    bool ReceiveBacklogged() const;

    // The most bytes one received message may hold: the frame length cap of the router's codec
    // (the default cap for a codec without one). Transports bound their own buffers by it.
    std::size_t FrameCap() const;

    // The send pump of a transport that passes the whole queue on at once: one message at a time
    // under `pumpLock`, in queue order. `deliver` hands one message to the wire and answers what
    // went wrong; the error is reported after the lock, and the sent notice follows a delivered
    // message (and, with `sentAfterError`, one that failed too).
    void PumpQueue(engine::Mutex& pumpLock, const std::function<std::exception_ptr(NetOutMessage)>& deliver,
                   bool sentAfterError);

    void SetCanSendMessage(bool value) { m_canSendMessage.store(value, std::memory_order_release); }
    bool CanSendMessage() const { return m_canSendMessage.load(std::memory_order_acquire); }

private:
    // What a close decided under the lock, for the notices raised after it.
    struct CloseNotices {
        bool lost = false;
        EConnectionError error = EConnectionError::None;
    };
    // What a transport raised on the thread that holds the state lock (inside DoConnect or
    // DoClose), raised once the lock is released.
    struct HeldNotices {
        bool connected = false;
        std::exception_ptr exception;
        std::optional<CloseNotices> close;  // (lost, error) of the first close asked for
    };
    // Holds the state lock and marks this thread as its holder; what was held meanwhile is
    // taken with TakeHeld before it goes (and dropped if an exception ends the scope).
    class KESTROW_SCOPED_CAPABILITY StateLock {
    public:
        explicit StateLock(ConnectionBase& connection) KESTROW_ACQUIRE(connection.m_stateLock);
        ~StateLock() KESTROW_RELEASE();
        StateLock(const StateLock&) = delete;
        StateLock& operator=(const StateLock&) = delete;

    private:
        ConnectionBase& m_connection;
    };
    HeldNotices TakeHeld() KESTROW_REQUIRES(m_stateLock) { return std::exchange(m_held, HeldNotices{}); }
    bool HoldsStateLock() const {
        return m_lockHolder.load(std::memory_order_acquire) == std::this_thread::get_id();
    }
    CloseNotices CloseLocked(bool lost, EConnectionError error) KESTROW_REQUIRES(m_stateLock);
    void RaiseCloseNotices(const CloseNotices& notices);
    void WaitForOtherCloseNotices();
    void ReleaseReceiveStream();

    engine::SharedSlot<const ConnectionHandlers> m_handlers;

    // Guards the address fields and orders connects against closes. No status handler runs
    // under it, so a handler may close or reconnect.
    mutable engine::Mutex m_stateLock;
    std::string m_ip KESTROW_GUARDED_BY(m_stateLock);
    int m_port KESTROW_GUARDED_BY(m_stateLock) = 0;
    std::string m_lastIP KESTROW_GUARDED_BY(m_stateLock);
    int m_lastPort KESTROW_GUARDED_BY(m_stateLock) = 0;
    std::atomic<bool> m_closed{false};
    std::atomic<std::uint64_t> m_epoch{0};
    std::atomic<std::thread::id> m_lockHolder{};  // the thread inside m_stateLock, if any
    HeldNotices m_held;                           // written by that thread only

    // The threads raising close notices right now (a close on another thread waits for them).
    engine::Mutex m_noticeLock;
    engine::ConditionVariable m_closeNoticesDone;
    std::vector<std::thread::id> m_raisingCloseNotices KESTROW_GUARDED_BY(m_noticeLock);

    // The receive stream is only touched under this lock, so a close never gives it back while
    // a transport thread is decoding from it.
    mutable engine::Mutex m_recvLock;
    std::unique_ptr<NetStream> m_stream KESTROW_GUARDED_BY(m_recvLock);
    LinkCount m_link KESTROW_GUARDED_BY(m_recvLock);
    std::int64_t m_linkQueuedFrom KESTROW_GUARDED_BY(m_recvLock) = 0;  // the router's count at the connect

    engine::Mutex m_releaseLock;  // serialises the send pump
    std::atomic<bool> m_canSendMessage{true};

    std::atomic<std::uint32_t> m_connectionType{0};
    std::atomic<std::uint32_t> m_configure{0};
    engine::SharedSlot<NetMsgStreamPoolProvider> m_streams;
    std::shared_ptr<NetMsgRouter> m_router;
};

}  // namespace kestrow::net
