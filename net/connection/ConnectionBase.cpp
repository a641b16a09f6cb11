/*
 * Runs the life of one connection for the transports built on it: connecting, closing, sending,
 * receiving and telling the handlers. State changes happen under the state lock; exceptions,
 * connected notices and close requests that the same thread raises meanwhile are parked in m_held
 * until the lock is released. Connecting and closing move an epoch on, by which late transport
 * callbacks are recognised and ignored. Received bytes pass through the receive stream to the
 * router, which also holds the queue that the send paths drain.
 */
#include "net/connection/ConnectionBase.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/router/NetMsgRouter.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

ConnectionBase::ConnectionBase()
    : m_handlers(std::make_shared<const ConnectionHandlers>()),
      m_streams(std::make_shared<NetMsgStreamPoolProvider>()) {}

ConnectionBase::~ConnectionBase() {
    ReleaseNetStream(std::move(m_stream), true);
}

std::optional<EConnectionError> ConnectionBase::DoConnect(const std::string& /*ip*/, int /*port*/) {
    return std::nullopt;
}

ConnectionBase& ConnectionBase::SetAttribute(std::string_view /*name*/, int /*value*/) {
    return *this;
}

ConnectionBase& ConnectionBase::SetAttribute(std::string_view /*name*/, float /*value*/) {
    return *this;
}

void ConnectionBase::HandleException(const std::exception& exception) {
    engine::ReportException(exception.what(), "connection");
    auto handlers = Handlers();
    if (handlers->onException) {
        handlers->onException(exception);
    }
}

void ConnectionBase::ReportException(std::exception_ptr exception) {
    if (!exception) {
        return;
    }
    // A handler must not run inside the state lock, so the exception waits in m_held; only the
    // first one is kept.
    if (HoldsStateLock()) {
        if (!m_held.exception) {
            m_held.exception = std::move(exception);
        }
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
    }
}

void ConnectionBase::DoClose() {
    ReleaseReceiveStream();
}

// Gives the stream back to the pool only after m_recvLock is released. A second call finds none
// and does nothing, so CloseLocked() and DoClose() may both call it.
void ConnectionBase::ReleaseReceiveStream() {
    std::unique_ptr<NetStream> stream;
    {
        engine::MutexLock lock(m_recvLock);
        stream = std::move(m_stream);
    }
    ReleaseNetStream(std::move(stream), true);
}

int ConnectionBase::SendMsg(int id, const MessageObject& msg, bool isRaw) {
    if (!m_router || !Connected()) {
        return -1;
    }
    const int requestId = m_router->SendMsg(id, msg, isRaw);
    if (requestId >= 0) {
        // No lock of the router is held here; the transport takes the message from its queue.
        SendPendingMessage(false);
    }
    return requestId;
}

void ConnectionBase::SendPendingMessage(bool /*onLastSent*/) {
    if (!m_router) {
        return;
    }
    // Checked under the lock: the main thread and a send completion may pump at once, and
    // without several sends in flight only one of them may start a send.
    engine::MutexLock lock(m_releaseLock);
    if (!CanSendMessage()) {
        return;
    }
    if (auto message = m_router->GetPendingSend()) {
        SendMessage(std::move(*message));
    }
}

ConnectionBase::StateLock::StateLock(ConnectionBase& connection) : m_connection(connection) {
    m_connection.m_stateLock.lock();
    // Set after locking and cleared before unlocking, so a thread that finds its own id here does
    // hold the lock.
    m_connection.m_lockHolder.store(std::this_thread::get_id(), std::memory_order_release);
}

ConnectionBase::StateLock::~StateLock() {
    // Notices not fetched with TakeHeld() are dropped here, also when a throw leaves the scope, so
    // none reaches the next holder of the lock.
    m_connection.m_held = HeldNotices{};
    m_connection.m_lockHolder.store(std::thread::id(), std::memory_order_release);
    m_connection.m_stateLock.unlock();
}

void ConnectionBase::Connect(std::uint32_t kind, const std::string& ip, int port) {
    std::optional<EConnectionError> failure;
    HeldNotices held;
    {
        StateLock lock(*this);
        m_ip = ip;
        m_port = port;
        SetConnectionType(kind);
        // Moved on before the stream is swapped: a receive for the old socket that gets m_recvLock
        // after the swap sees a newer epoch and cannot add its bytes to the fresh stream.
        m_epoch.fetch_add(1, std::memory_order_acq_rel);
        auto fresh = GetNetStreamFromPool(true);
        std::unique_ptr<NetStream> old;
        {
            engine::MutexLock recv(m_recvLock);
            old = std::move(m_stream);
            m_stream = std::move(fresh);
            m_link = {};
            // The base for Link(): with 40 messages queued in total now and 43 later, it reports 3
            // sent on this socket.
            m_linkQueuedFrom = m_router ? m_router->QueuedTotal() : 0;
        }
        ReleaseNetStream(std::move(old), true);
        failure = DoConnect(ip, port);
        if (!failure) {
            m_closed.store(false, std::memory_order_release);
        }
        held = TakeHeld();
    }
    ReportException(std::move(held.exception));
    if (held.connected) {
        NotifyConnected();
    }
    // A failure returned by DoConnect() goes before a close parked during it. A returned None
    // closes nothing and leaves m_closed as it was.
    if (failure && *failure != EConnectionError::None) {
        Close(true, *failure);
    } else if (held.close) {
        Close(held.close->lost, held.close->error);
    }
    NotifyStartConnect();
}

void ConnectionBase::ReConnect() {
    std::string ip;
    int port = 0;
    HeldNotices held;
    {
        StateLock lock(*this);
        // Closes only the transport: the router is not shut down here and RaiseCloseNotices() is
        // not run. The epoch moves on later, in Connect().
        DoClose();
        // A deliberate close clears m_ip and saves the address; a lost connection keeps it. After
        // a connect to port 7000 and a deliberate close, m_port is 0 and m_lastPort is 7000, so
        // 7000 is used again.
        ip = m_ip.empty() ? m_lastIP : m_ip;
        port = m_ip.empty() ? m_lastPort : m_port;
        held = TakeHeld();
    }
    // A close asked for while the old transport closed is overtaken by the connect.
    ReportException(std::move(held.exception));
    Connect(ConnectionType(), ip, port);
}

void ConnectionBase::Close(bool lost, EConnectionError error) {
    // A transport may ask for a close from inside DoConnect() on the thread that holds the lock.
    // The request is then parked, the first one winning, and Connect() carries it out once the
    // lock is released.
    if (HoldsStateLock()) {
        if (!m_held.close) {
            m_held.close = CloseNotices{lost, error};
        }
        return;
    }
    CloseNotices notices;
    HeldNotices held;
    {
        StateLock lock(*this);
        notices = CloseLocked(lost, error);
        held = TakeHeld();
    }
    ReportException(std::move(held.exception));
    RaiseCloseNotices(notices);
    WaitForOtherCloseNotices();
}

// Closes only while the connection is still the one the caller's epoch belongs to. If a socket was
// opened in epoch 4 and Close() moved on to 5, its late notice with 4 returns false and raises no
// handlers. Unlike Close(), this does not wait for the close notices of other threads.
bool ConnectionBase::CloseIfCurrent(std::uint64_t epoch, bool lost, EConnectionError error) {
    // A notice that a transport raises while this connection closes it carries a stale epoch
    // and ends here.
    if (Epoch() != epoch) {
        return false;
    }
    if (HoldsStateLock()) {
        Close(lost, error);  // held until the lock is released
        return true;
    }
    bool current = false;
    CloseNotices notices;
    HeldNotices held;
    {
        StateLock lock(*this);
        // Checked again, since another thread may have closed or reconnected before the lock was
        // obtained.
        if (Epoch() == epoch) {
            current = true;
            notices = CloseLocked(lost, error);
        }
        held = TakeHeld();
    }
    if (!current) {
        return false;
    }
    ReportException(std::move(held.exception));
    RaiseCloseNotices(notices);
    return true;
}

// Needs the state lock. One RaiseCloseNotices() on the same thread must follow each call, or
// WaitForOtherCloseNotices() on another thread never returns.
ConnectionBase::CloseNotices ConnectionBase::CloseLocked(bool lost, EConnectionError error) {
    m_epoch.fetch_add(1, std::memory_order_acq_rel);
    m_closed.store(true, std::memory_order_release);
    CloseNotices notices;
    if (!lost) {
        if (!m_ip.empty()) {
            m_lastIP = m_ip;
            m_lastPort = m_port;
        }
        m_port = 0;
        m_ip.clear();
    } else if (!m_ip.empty() && m_port > 0) {
        // A loss is told only while there is an address. After a deliberate close m_ip is empty,
        // so only onConnectionClosed follows.
        notices.lost = true;
        notices.error = error;
    }
    // No more decoding into the receive stream from here on.
    ReleaseReceiveStream();
    if (m_router) {
        m_router->Shutdown();
    }
    DoClose();
    // Counted before the state lock goes, so a close that comes after it waits for the notices.
    engine::MutexLock noticeLock(m_noticeLock);
    m_raisingCloseNotices.push_back(std::this_thread::get_id());
    return notices;
}

void ConnectionBase::RaiseCloseNotices(const CloseNotices& notices) {
    struct Done {
        ConnectionBase& self;
        ~Done() {
            engine::MutexLock lock(self.m_noticeLock);
            auto& raising = self.m_raisingCloseNotices;
            // A close called from a handler lists its thread a second time. Each round removes one
            // entry, so the outer round still counts until it ends; being in a destructor, this
            // also happens when a handler throws.
            raising.erase(std::find(raising.begin(), raising.end(), std::this_thread::get_id()));
            self.m_closeNoticesDone.notify_all();
        }
    } done{*this};
    if (notices.lost) {
        NotifyConnectionLost(notices.error);
    }
    NotifyConnectionClosed();
}

void ConnectionBase::WaitForOtherCloseNotices() {
    const auto self = std::this_thread::get_id();
    engine::MutexLock lock(m_noticeLock);
    // Entries of this thread are passed over, because a handler that calls Close() would otherwise
    // wait for itself.
    while (!std::all_of(m_raisingCloseNotices.begin(), m_raisingCloseNotices.end(),
                        [&](std::thread::id id) { return id == self; })) {
        m_closeNoticesDone.wait(lock);
    }
}

void ConnectionBase::ChangeType(std::uint32_t destType, std::uint32_t configure) {
    SetConnectionType(destType);
    SetConfigure(configure);
    NotifyStartConnect();
    if (Connected()) {
        NotifyConnected();
    }
}

void ConnectionBase::Update() {
    KESTROW_ASSERT_MAIN_THREAD();
    if (m_router) {
        m_router->Dispatch();
    }
    OnUpdate();
}

std::string ConnectionBase::IP() const {
    engine::MutexLock lock(m_stateLock);
    return m_ip;
}

int ConnectionBase::Port() const {
    engine::MutexLock lock(m_stateLock);
    return m_port;
}

std::string ConnectionBase::LastIP() const {
    engine::MutexLock lock(m_stateLock);
    return m_lastIP;
}

int ConnectionBase::LastPort() const {
    engine::MutexLock lock(m_stateLock);
    return m_lastPort;
}

void ConnectionBase::SetRouter(std::shared_ptr<NetMsgRouter> router) {
    m_router = std::move(router);
    if (m_router) {
        // Brings the new router up to date with values set before it came; later changes reach it
        // through the setters.
        m_router->SetStreamPool(StreamPool());
        m_router->SetKind(ConnectionType());
        m_router->SetConfigure(Configure());
    }
}

void ConnectionBase::SetConnectionType(std::uint32_t kind) {
    m_connectionType.store(kind, std::memory_order_release);
    if (m_router) {
        m_router->SetKind(kind);
    }
}

void ConnectionBase::SetConfigure(std::uint32_t configure) {
    m_configure.store(configure, std::memory_order_release);
    if (m_router) {
        m_router->SetConfigure(configure);
    }
}

void ConnectionBase::SetHandlers(ConnectionHandlers handlers) {
    m_handlers.store(std::make_shared<const ConnectionHandlers>(std::move(handlers)));
}

void ConnectionBase::SetStreamPool(std::shared_ptr<NetMsgStreamPoolProvider> streams) {
    if (m_router) {
        m_router->SetStreamPool(streams);
    }
    m_streams.store(std::move(streams));
}

std::unique_ptr<NetStream> ConnectionBase::GetNetStreamFromPool(bool isInput) const {
    return StreamPool()->GetStream(isInput, HasConfigure(Config::BIG_ENDIAN_STREAMS));
}

void ConnectionBase::ReleaseNetStream(std::unique_ptr<NetStream> stream, bool isInput) const {
    if (stream) {
        StreamPool()->ReleaseStream(std::move(stream), isInput);
    }
}

void ConnectionBase::NotifyConnected() {
    if (HoldsStateLock()) {
        m_held.connected = true;
        return;
    }
    auto handlers = Handlers();
    if (handlers->onConnected) {
        handlers->onConnected(ConnectionType());
    }
}

void ConnectionBase::NotifyStartConnect() {
    auto handlers = Handlers();
    if (handlers->onStartConnect) {
        handlers->onStartConnect(ConnectionType());
    }
}

void ConnectionBase::NotifySent() {
    auto handlers = Handlers();
    if (handlers->onSent) {
        handlers->onSent(ConnectionType());
    }
}

void ConnectionBase::NotifyReceived() {
    auto handlers = Handlers();
    if (handlers->onReceived) {
        handlers->onReceived(ConnectionType());
    }
}

void ConnectionBase::NotifyConnectionClosed() {
    auto handlers = Handlers();
    if (handlers->onConnectionClosed) {
        handlers->onConnectionClosed(ConnectionType());
    }
}

void ConnectionBase::NotifyConnectionLost(EConnectionError error) {
    auto handlers = Handlers();
    if (handlers->onConnectionLost) {
        handlers->onConnectionLost(ConnectionType(), error);
    }
}

bool ConnectionBase::ReceiveBacklogged() const {
    return m_router && m_router->PendingReceived() >= m_router->MaxPendingReceived();
}

std::size_t ConnectionBase::FrameCap() const {
    const auto serializer = m_router ? m_router->Serializer() : nullptr;
    // The cast gives null for a missing serializer as well as for one of another kind; both get
    // the default of 8388608 bytes.
    const auto* codec = dynamic_cast<const ProtobufMsgSerializer*>(serializer.get());
    return static_cast<std::size_t>(codec != nullptr ? codec->MaxFrameLength()
                                                     : ProtobufMsgSerializer::kDefaultMaxFrameLength);
}

ConnectionBase::LinkCount ConnectionBase::Link() const {
    engine::MutexLock lock(m_recvLock);
    LinkCount link = m_link;
    // A message is queued only while connected, so every one since the connect is this socket's.
    link.sent = m_router ? m_router->QueuedTotal() - m_linkQueuedFrom : 0;
    return link;
}

void ConnectionBase::NoteLocalPort(std::uint64_t epoch, int port) {
    engine::MutexLock lock(m_recvLock);
    // Connect() moves the epoch on before it resets m_link under this lock, so a port noted for an
    // old socket is either wiped by that reset or refused here.
    if (Epoch() == epoch) {
        m_link.localPort = port;
    }
}

bool ConnectionBase::ReceiveMessages(std::uint64_t epoch, const std::uint8_t* buffer, std::size_t count) {
    bool framed = true;
    {
        engine::MutexLock lock(m_recvLock);
        // A connect swaps the stream under this lock after moving the epoch on.
        if (!m_stream || !m_router || Epoch() != epoch) {
            return false;
        }
        m_stream->Add(buffer, count);
        // Reading starts again at the first byte held, so a frame cut short last time is retried
        // with the new bytes. With a head, a 10-byte frame that came as 4 and then 6 bytes is
        // decoded on the second call.
        m_stream->ReadSeek(0);
        const std::int64_t before = m_router->ReceivedTotal();
        framed = m_router->RecvData(*m_stream);
        m_link.received += m_router->ReceivedTotal() - before;
        if (framed) {
            m_stream->Trim();
        }
    }
    // Done after m_recvLock is released: closing takes the state lock and then m_recvLock, as
    // Connect() does, and asking for them in the opposite order here could deadlock.
    if (!framed) {
        // The bytes after a bad frame cannot be framed again: the connection is lost.
        CloseIfCurrent(epoch, true, EConnectionError::ProtocolError);
        return false;
    }
    return true;
}

void ConnectionBase::PumpQueue(engine::Mutex& pumpLock,
                               const std::function<std::exception_ptr(NetOutMessage)>& deliver,
                               bool sentAfterError) {
    const auto& router = Router();
    if (!router) {
        return;
    }
    for (;;) {
        std::exception_ptr error;
        {
            // Held from the check through delivery, so two threads pumping at once cannot deliver
            // messages out of queue order.
            engine::MutexLock lock(pumpLock);
            if (!CanSendMessage()) {
                return;
            }
            auto message = router->GetPendingSend();
            if (!message) {
                return;
            }
            error = deliver(std::move(*message));
        }
        // Reported outside pumpLock, so a handler may send again. An error does not end the loop;
        // it goes on until sending is not possible or the queue is empty.
        ReportException(error);
        if (!error || sentAfterError) {
            NotifySent();
        }
    }
}

}  // namespace kestrow::net
