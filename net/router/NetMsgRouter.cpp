/*
 * Carries messages both ways between the main thread and a transport through two queues. SendMsg
 * encodes into a pooled stream and queues the result under the next request id, for GetPendingSend
 * to hand out. RecvData cuts received bytes into frames and queues them, and Dispatch later passes
 * them to the handler. Each queue has its own consumer lock because Shutdown drains the same
 * queues from whatever thread calls it.
 */
#include "net/router/NetMsgRouter.h"

#include <exception>

#include "engine/ThreadSafety.h"
#include "net/codec/Config.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

namespace {
int NextAfter(int id) {
    // 65533 gives 65534; 65534 gives 0, which is replaced by 1, so ids repeat after 65534
    // messages.
    const int next = (id + 1) % NetMsgRouter::kRequestIdModulus;
    return next == 0 ? 1 : next;
}
}  // namespace

NetMsgRouter::~NetMsgRouter() {
    const auto streams = StreamPool();
    while (auto message = m_sendQueue.Dequeue()) {
        streams->ReleaseStream(std::move(message->stream), false);
    }
}

void NetMsgRouter::Start() {
    engine::MutexLock lock(m_syncRoot);
    m_requestId = 1;
}

void NetMsgRouter::Shutdown() {
    {
        const auto streams = StreamPool();
        engine::MutexLock lock(m_sendConsumerLock);
        while (auto message = m_sendQueue.Dequeue()) {
            streams->ReleaseStream(std::move(message->stream), false);
        }
    }
    // The send lock was released at the end of the block above, so the two consumer locks are not
    // held together here.
    engine::MutexLock lock(m_recvConsumerLock);
    while (m_recvQueue.Dequeue()) {
        m_pendingReceived.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void NetMsgRouter::SetErrorHandler(ErrorHandler handler) {
    auto shared = handler ? std::make_shared<const ErrorHandler>(std::move(handler)) : nullptr;
    engine::MutexLock lock(m_errorLock);
    m_errorHandler = std::move(shared);
}

void NetMsgRouter::HandleError(int error, const std::string& text) {
    std::shared_ptr<const ErrorHandler> handler;
    {
        engine::MutexLock lock(m_errorLock);
        // The copy keeps the handler alive if another thread replaces it during the call. Calling
        // it outside the lock lets the handler call SetErrorHandler itself without deadlock.
        handler = m_errorHandler;
    }
    if (handler) {
        (*handler)(*this, error, text);
    }
}

int NetMsgRouter::NextRequestId() const {
    engine::MutexLock lock(m_syncRoot);
    return m_requestId;
}

std::unique_ptr<NetStream> NetMsgRouter::GetNetStream(bool isInput) const {
    return StreamPool()->GetStream(isInput, NetworkConfig::HasFlag(Configure(), Config::BIG_ENDIAN_STREAMS));
}

int NetMsgRouter::SendMsg(int id, const MessageObject& proto, bool isRaw) {
    // Numbering and queuing under one lock, so the queue holds messages in id order.
    engine::MutexLock lock(m_syncRoot);
    auto serializer = Serializer();
    if (!serializer) {
        return -1;
    }
    NetOutMessage message;
    message.stream = GetNetStream(false);
    bool encoded = false;
    try {
        encoded = serializer->Encode(message, id, proto, Configure(), m_requestId, isRaw);
    } catch (...) {
        // The stream is already out of the pool, so each failure path has to give it back.
        // m_requestId has not moved yet, so the next message gets the number this one would have
        // had.
        StreamPool()->ReleaseStream(std::move(message.stream), false);
        throw;
    }
    if (!encoded) {
        StreamPool()->ReleaseStream(std::move(message.stream), false);
        return -1;
    }
    m_sendQueue.Enqueue(std::move(message));
    m_queuedTotal.fetch_add(1, std::memory_order_acq_rel);
    const int used = m_requestId;
    m_requestId = NextAfter(m_requestId);
    return used;
}

std::optional<NetOutMessage> NetMsgRouter::GetPendingSend() {
    engine::MutexLock lock(m_sendConsumerLock);
    return m_sendQueue.Dequeue();
}

bool NetMsgRouter::RecvData(NetStream& stream) {
    const std::uint32_t flags = Configure();
    auto serializer = Serializer();
    if (!serializer) {
        stream.SeekEnd();
        return true;
    }
    while (stream.RemainReadLength() > 0) {
        // Decode may have read part of a frame before finding it incomplete. If a 10-byte frame
        // starts at 20 and 6 bytes have arrived, the position returns to 20 and the next call
        // decodes the frame from its start.
        const std::int64_t frameStart = stream.GetReadPos();
        NetInMessage message;
        try {
            if (!serializer->Decode(stream, flags, message)) {
                stream.ReadSeek(frameStart);
                break;
            }
        } catch (const std::exception& e) {
            // Skips the rest of the buffer, since the start of the next frame is unknown. Frames
            // decoded earlier in this call stay queued and are still dispatched.
            stream.ReadSeek(static_cast<std::int64_t>(stream.GetLength()));
            HandleError(kDecodeErrorCode, e.what());
            return false;
        }
        RecvData(std::move(message));
    }
    return true;
}

void NetMsgRouter::RecvData(NetInMessage message) {
    // Counted only once it can be taken: a count seen first would send Dispatch (and anyone
    // waiting on PendingReceived) after a message that is not in the queue yet.
    m_recvQueue.Enqueue(std::move(message));
    m_pendingReceived.fetch_add(1, std::memory_order_acq_rel);
    m_receivedTotal.fetch_add(1, std::memory_order_acq_rel);
}

void NetMsgRouter::Dispatch() {
    KESTROW_ASSERT_MAIN_THREAD();
    // Read once: with 3 messages pending, a fourth that arrives while a handler runs is left for
    // the next call.
    std::int64_t budget = m_pendingReceived.load(std::memory_order_acquire);
    while (budget-- > 0) {
        std::optional<NetInMessage> message;
        {
            // Held for the take and its count, not for the handler, so a handler may call
            // Shutdown. If that empties the queue, the next take finds nothing and the loop ends
            // before its budget is used up.
            engine::MutexLock lock(m_recvConsumerLock);
            message = m_recvQueue.Dequeue();
            if (message) {
                m_pendingReceived.fetch_sub(1, std::memory_order_acq_rel);
            }
        }
        if (!message) {
            return;
        }
        if (m_dispatchHandler) {
            m_dispatchHandler(*this, *message);
        }
    }
}

}  // namespace kestrow::net
