#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ThreadSafety.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "net/codec/INetMsgSerializer.h"
#include "net/codec/NetworkMessage.h"
#include "net/registry/MessageObject.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

// The seam between the main thread and a connection's transport. The main thread encodes,
// numbers and queues outgoing messages here; the transport's thread hands in received bytes,
// which are cut into frames and queued; once per frame the main thread drains that queue into
// the dispatch handler.
//
// A send runs one way: connection (is it connected?) -> router (encode, number, queue), then the
// connection runs its send pump. The router holds no pointer to its connection: it knows the
// kind it serves and its configuration word (byte order, codec flags) itself, so neither
// sending nor dispatching asks the connection for anything.
class NetMsgRouter {
public:
    using DispatchHandler = std::function<void(NetMsgRouter&, NetInMessage&)>;
    // (router, socket error code, text) of a frame that failed to decode. Called on the
    // transport's thread.
    using ErrorHandler = std::function<void(NetMsgRouter&, int, const std::string&)>;

    // The socket error code reported with every decode failure (invalid argument).
    static constexpr int kDecodeErrorCode = 10022;
    // Request ids run 1 .. kRequestIdModulus - 1; 0 marks the server's own pushes.
    static constexpr int kRequestIdModulus = 65535;
    // Received messages this router holds before its transport stops receiving (back-pressure:
    // a burst waits in the peer's socket, not in client memory). A setting; at least 1. Any
    // thread.
    static constexpr std::int64_t kDefaultMaxPendingReceived = 4096;
    std::int64_t MaxPendingReceived() const { return m_maxPendingReceived.load(std::memory_order_relaxed); }
    void SetMaxPendingReceived(std::int64_t count) {
        m_maxPendingReceived.store(std::max<std::int64_t>(1, count), std::memory_order_relaxed);
    }

    explicit NetMsgRouter(std::uint32_t kind = 0, std::uint32_t configure = 0)
        : m_kind(kind), m_configure(configure), m_streams(std::make_shared<NetMsgStreamPoolProvider>()) {}
    virtual ~NetMsgRouter();
    NetMsgRouter(const NetMsgRouter&) = delete;
    NetMsgRouter& operator=(const NetMsgRouter&) = delete;

    // Numbering restarts at 1.
    virtual void Start();
    // Drops every queued outgoing and received message; the request id stays. Any thread.
    virtual void Shutdown();
    virtual void HandleError(int error, const std::string& text);

    // Main thread. Encodes, numbers and queues; the caller then runs its send pump
    // (ConnectionBase::SendMsg does both, and refuses while not connected). The request id the
    // message was queued under, or -1 when nothing was queued (no serializer, or the serializer
    // refused). An encode exception propagates; it consumes no id.
    int SendMsg(int id, const MessageObject& proto, bool isRaw);

    // The send pump's side: the oldest queued outgoing message.
    std::optional<NetOutMessage> GetPendingSend();

    // The connection kind served, and the configuration word; the connection sets them again when
    // it changes kind or configuration. Any thread.
    std::uint32_t Kind() const { return m_kind.load(std::memory_order_acquire); }
    void SetKind(std::uint32_t kind) { m_kind.store(kind, std::memory_order_release); }
    std::uint32_t Configure() const { return m_configure.load(std::memory_order_acquire); }
    void SetConfigure(std::uint32_t configure) { m_configure.store(configure, std::memory_order_release); }
    // A pooled stream in the byte order of the configuration word.
    std::unique_ptr<NetStream> GetNetStream(bool isInput) const;
    // The stream pool of its streams: its owner's (a plain one of its own until it has one).
    std::shared_ptr<NetMsgStreamPoolProvider> StreamPool() const { return m_streams.load(); }
    void SetStreamPool(std::shared_ptr<NetMsgStreamPoolProvider> streams) {
        m_streams.store(std::move(streams));
    }

    // Transport thread: decodes every complete frame from the read position on and queues it;
    // a partial frame is left with the read position at its start. Without a serializer nothing
    // is decoded and the read position stays, so the bytes stay buffered. False after a frame that
    // failed to decode (reported through HandleError); the caller must close the connection,
    // since the rest of the stream can no longer be framed.
    bool RecvData(NetStream& stream);
    // Queues a message that is already decoded.
    void RecvData(NetInMessage message);

    // Main thread: dispatches the messages received before this call began (later ones wait
    // for the next frame, so a flooding peer cannot hold the main loop).
    void Dispatch();

    std::shared_ptr<INetMsgSerializer> Serializer() const { return m_serializer.load(); }
    void SetSerializer(std::shared_ptr<INetMsgSerializer> serializer) {
        m_serializer.store(std::move(serializer));
    }

    void SetDispatchHandler(DispatchHandler handler) { m_dispatchHandler = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler);

    // The id the next message will carry.
    int NextRequestId() const;
    // Received messages not dispatched yet.
    std::int64_t PendingReceived() const {
        // Briefly below 0 while a message taken by Shutdown has not been counted yet.
        return std::max<std::int64_t>(0, m_pendingReceived.load(std::memory_order_acquire));
    }
    // Messages queued since the router was made, dispatched or not (never goes down). Any thread.
    std::int64_t ReceivedTotal() const { return m_receivedTotal.load(std::memory_order_acquire); }
    // Messages queued to send since the router was made (never goes down). Any thread.
    std::int64_t QueuedTotal() const { return m_queuedTotal.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint32_t> m_kind;
    std::atomic<std::uint32_t> m_configure;
    engine::SharedSlot<INetMsgSerializer> m_serializer;
    engine::SharedSlot<NetMsgStreamPoolProvider> m_streams;
    DispatchHandler m_dispatchHandler;

    mutable engine::Mutex m_errorLock;
    std::shared_ptr<const ErrorHandler> m_errorHandler KESTROW_GUARDED_BY(m_errorLock);

    framework::MpscLinkedQueue<NetOutMessage> m_sendQueue;
    engine::Mutex m_sendConsumerLock;  // the send pump and Shutdown are the queue's consumers

    framework::MpscLinkedQueue<NetInMessage> m_recvQueue;
    engine::Mutex m_recvConsumerLock;  // Dispatch and Shutdown (which may run on any thread)
    std::atomic<std::int64_t> m_pendingReceived{0};
    std::atomic<std::int64_t> m_receivedTotal{0};
    std::atomic<std::int64_t> m_queuedTotal{0};
    std::atomic<std::int64_t> m_maxPendingReceived{kDefaultMaxPendingReceived};

    mutable engine::Mutex m_syncRoot;  // encoding, queuing and numbering of outgoing messages
    int m_requestId KESTROW_GUARDED_BY(m_syncRoot) = -1;
};

}  // namespace kestrow::net
